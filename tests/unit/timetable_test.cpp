#include "timetable/timetable.h"

#include <gtest/gtest.h>

#include <set>

namespace jadwal::timetable {
namespace {

struct Expected {
  std::string_view control;
  std::u16string_view caption;
  std::u16string_view text;
  std::size_t length;
};

// Written out again on purpose: a typo in either copy fails the test.
constexpr Expected expected[] = {
    {"cmdsenin", u"&SENIN",
     u"10:45-13:45 > SISTEM INFORMASI MANAJEMEN > WYL > R-201", 54},
    {"cmdsenin2", u"Jam ke 2",
     u"13:45-16:00 > STATISTIKA DESKRIPTIF  > FKB > R-201", 50},
    {"cmdselasa", u"&SELASA", u"07:45-10:00 > TEKNIK PEMROGRAMAN > GEV > R-201",
     46},
    {"cmdrabu", u"&RABU", u"10:00-12:15 > SISTEM OPERASI  > LPW > R-201", 43},
    {"cmdrabu2", u"Jam ke 2",
     u"13:00-15:15 > INTERAKSI MANUSIA KOMPUTER > MDF > R-201", 54},
    {"cmdkamis", u"&KAMIS", u"12:15-15:15 > PEMROGRAMAN VISUAL I > BZK > R-306",
     48},
    {"cmdjumat", u"&JUM'AT",
     u"Hari JUM'AT gak ada jam kuliah, Silahkan Istirahat di rumah..", 61},
    {"cmdsabtu", u"&SABTU",
     u"Hari SABTU gak ada jam kuliah, Silahkan Istirahat di rumah..", 60},
    {"cmdminggu", u"&MINGGU",
     u"TERSERAH Anda mau ke mana,,,namanya juga hari Libur ", 52},
};

TEST(TimetableEntries, AreTheNineInWeekdayOrderWithExactTexts) {
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(expected[i].control);
    EXPECT_EQ(entries[i].control, expected[i].control);
    EXPECT_EQ(entries[i].caption, expected[i].caption);
    EXPECT_EQ(entries[i].text, expected[i].text);
    EXPECT_EQ(entries[i].text.size(), expected[i].length);
  }
}

TEST(TimetableEntries, KeepTheirIrregularSpacingAndPunctuation) {
  EXPECT_NE(entry("cmdsenin2").text.find(u"DESKRIPTIF  > "),
            std::u16string_view::npos);
  EXPECT_NE(entry("cmdrabu").text.find(u"OPERASI  > "),
            std::u16string_view::npos);
  EXPECT_EQ(entry("cmdminggu").text.back(), u' ');
  EXPECT_NE(entry("cmdminggu").text.find(u"mana,,,namanya"),
            std::u16string_view::npos);
  EXPECT_TRUE(entry("cmdjumat").text.ends_with(u"rumah.."));
  EXPECT_TRUE(entry("cmdsabtu").text.ends_with(u"rumah.."));
}

TEST(TimetableEntries, CoverEveryDayWithTwoSlotsOnMondayAndWednesday) {
  std::multiset<Day> days;
  for (const Entry& entry : entries) days.insert(entry.day);
  for (Day day :
       {Day::tuesday, Day::thursday, Day::friday, Day::saturday, Day::sunday})
    EXPECT_EQ(days.count(day), 1u);
  EXPECT_EQ(days.count(Day::monday), 2u);
  EXPECT_EQ(days.count(Day::wednesday), 2u);
  EXPECT_EQ(entry("cmdsenin2").slot, Slot::second);
  EXPECT_EQ(entry("cmdrabu2").slot, Slot::second);
}

TEST(TimetableEntries, AreFoundOnlyByTheirOwnControl) {
  for (const Entry& each : entries) EXPECT_EQ(findEntry(each.control), &each);
  EXPECT_EQ(findEntry("cmdkeluar"), nullptr);
  EXPECT_EQ(findEntry("CMDSENIN"), nullptr);
  EXPECT_EQ(findEntry(""), nullptr);
  static_assert(&entry("cmdrabu2") == &entries[4]);
}

}  // namespace
}  // namespace jadwal::timetable
