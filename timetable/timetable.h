// The class's fixed weekly timetable, and the words of the question asked
// before exit.
#pragma once

#include <array>
#include <string_view>

namespace jadwal::timetable {

enum class Day {
  monday,
  tuesday,
  wednesday,
  thursday,
  friday,
  saturday,
  sunday
};

enum class Slot { only, first, second };

struct Entry {
  Day day;
  Slot slot;
  std::u16string_view text;  // what is shown of it, whole
};

// The texts are kept exactly as the class wrote them, double spaces and
// trailing space included.
inline constexpr auto entries = std::to_array<Entry>({
    {Day::monday, Slot::first,
     u"10:45-13:45 > SISTEM INFORMASI MANAJEMEN > WYL > R-201"},
    {Day::monday, Slot::second,
     u"13:45-16:00 > STATISTIKA DESKRIPTIF  > FKB > R-201"},
    {Day::tuesday, Slot::only,
     u"07:45-10:00 > TEKNIK PEMROGRAMAN > GEV > R-201"},
    {Day::wednesday, Slot::first,
     u"10:00-12:15 > SISTEM OPERASI  > LPW > R-201"},
    {Day::wednesday, Slot::second,
     u"13:00-15:15 > INTERAKSI MANUSIA KOMPUTER > MDF > R-201"},
    {Day::thursday, Slot::only,
     u"12:15-15:15 > PEMROGRAMAN VISUAL I > BZK > R-306"},
    {Day::friday, Slot::only,
     u"Hari JUM'AT gak ada jam kuliah, Silahkan Istirahat di rumah.."},
    {Day::saturday, Slot::only,
     u"Hari SABTU gak ada jam kuliah, Silahkan Istirahat di rumah.."},
    {Day::sunday, Slot::only,
     u"TERSERAH Anda mau ke mana,,,namanya juga hari Libur "},
});

// The entry of that day and slot; null if there is none.
constexpr const Entry* findEntry(Day day, Slot slot) {
  for (const Entry& entry : entries)
    if (entry.day == day && entry.slot == slot) return &entry;
  return nullptr;
}

// The question asked before exit. Its rule: only OK ends the program.
struct ExitQuestion {
  std::u16string_view prompt;
  std::u16string_view title;
};

inline constexpr ExitQuestion exitQuestion{u"Anda yakin akan keluar ? ",
                                           u"informasi"};

}  // namespace jadwal::timetable
