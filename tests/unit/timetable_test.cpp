/*
 * Compares the timetable's entries and the words of the exit question with a second copy written
 * out here. The order of the entries is part of the check, as they are compared index by index and
 * a fixed index is used at compile time.
 */
#include "timetable/timetable.h"

#include <gtest/gtest.h>

#include <set>

namespace jadwal::timetable {
namespace {

struct Expected {
  Day day;
  Slot slot;
  std::u16string_view text;
  // Counted apart from the text, so a space lost from both copies still shows up as a wrong size.
  std::size_t length;
};

// Written out again on purpose: a typo in either copy fails the test.
constexpr Expected expected[] = {
    {Day::monday, Slot::first,
     u"10:45-13:45 > SISTEM INFORMASI MANAJEMEN > WYL > R-201", 54},
    {Day::monday, Slot::second,
     u"13:45-16:00 > STATISTIKA DESKRIPTIF  > FKB > R-201", 50},
    {Day::tuesday, Slot::only,
     u"07:45-10:00 > TEKNIK PEMROGRAMAN > GEV > R-201", 46},
    {Day::wednesday, Slot::first,
     u"10:00-12:15 > SISTEM OPERASI  > LPW > R-201", 43},
    {Day::wednesday, Slot::second,
     u"13:00-15:15 > INTERAKSI MANUSIA KOMPUTER > MDF > R-201", 54},
    {Day::thursday, Slot::only,
     u"12:15-15:15 > PEMROGRAMAN VISUAL I > BZK > R-306", 48},
    {Day::friday, Slot::only,
     u"Hari JUM'AT gak ada jam kuliah, Silahkan Istirahat di rumah..", 61},
    {Day::saturday, Slot::only,
     u"Hari SABTU gak ada jam kuliah, Silahkan Istirahat di rumah..", 60},
    {Day::sunday, Slot::only,
     u"TERSERAH Anda mau ke mana,,,namanya juga hari Libur ", 52},
};

// For pairs known to exist: findEntry gives null for others, such as Tuesday's second slot, and
// this dereferences the result unchecked.
const Entry& entry(Day day, Slot slot) { return *findEntry(day, slot); }

TEST(TimetableEntries, AreTheNineInWeekdayOrderWithExactTexts) {
  // Guards the indexing of expected in the loop.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].day, expected[i].day);
    EXPECT_EQ(entries[i].slot, expected[i].slot);
    EXPECT_EQ(entries[i].text, expected[i].text);
    EXPECT_EQ(entries[i].text.size(), expected[i].length);
  }
}

TEST(TimetableEntries, KeepTheirIrregularSpacingAndPunctuation) {
  // Two spaces stand before the '>' here and in Wednesday's first entry; tidying them to one would
  // fail these searches.
  EXPECT_NE(entry(Day::monday, Slot::second).text.find(u"DESKRIPTIF  > "),
            std::u16string_view::npos);
  EXPECT_NE(entry(Day::wednesday, Slot::first).text.find(u"OPERASI  > "),
            std::u16string_view::npos);
  EXPECT_EQ(entry(Day::sunday, Slot::only).text.back(), u' ');
  EXPECT_NE(entry(Day::sunday, Slot::only).text.find(u"mana,,,namanya"),
            std::u16string_view::npos);
  EXPECT_TRUE(entry(Day::friday, Slot::only).text.ends_with(u"rumah.."));
  EXPECT_TRUE(entry(Day::saturday, Slot::only).text.ends_with(u"rumah.."));
}

TEST(TimetableEntries, CoverEveryDayWithTwoSlotsOnMondayAndWednesday) {
  // A multiset keeps repeated days, so count gives the entries per day: five days with one and two
  // days with two make the nine.
  std::multiset<Day> days;
  for (const Entry& entry : entries) days.insert(entry.day);
  for (Day day :
       {Day::tuesday, Day::thursday, Day::friday, Day::saturday, Day::sunday})
    EXPECT_EQ(days.count(day), 1u);
  EXPECT_EQ(days.count(Day::monday), 2u);
  EXPECT_EQ(days.count(Day::wednesday), 2u);
}

TEST(TimetableEntries, AreFoundOnlyByTheirOwnDayAndSlot) {
  // Comparing addresses also rules out two entries with the same day and slot, since a lookup can
  // return just one of them.
  for (const Entry& each : entries)
    EXPECT_EQ(findEntry(each.day, each.slot), &each);
  EXPECT_EQ(findEntry(Day::tuesday, Slot::second), nullptr);
  // A day with two lessons uses first and second, so asking for its only slot finds nothing.
  EXPECT_EQ(findEntry(Day::monday, Slot::only), nullptr);
  static_assert(findEntry(Day::wednesday, Slot::second) == &entries[4]);
}

TEST(ExitQuestion, HasExactlyItsWords) {
  EXPECT_EQ(exitQuestion.prompt, u"Anda yakin akan keluar ? ");
  // The trailing space is the 25th character; without it the size would be 24.
  EXPECT_EQ(exitQuestion.prompt.size(), 25u);
  EXPECT_EQ(exitQuestion.title, u"informasi");
}

}  // namespace
}  // namespace jadwal::timetable
