// The class's fixed weekly timetable, and the question asked before exit.
#pragma once

#include <array>
#include <string_view>

#include "platform/runtime.h"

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
  std::string_view control;  // the button that selects it
  std::u16string_view caption;
  Day day;
  Slot slot;
  std::u16string_view text;  // the result box's whole content once selected
};

// The texts are kept exactly as the class wrote them, double spaces and
// trailing space included.
inline constexpr auto entries = std::to_array<Entry>({
    {"cmdsenin", u"&SENIN", Day::monday, Slot::first,
     u"10:45-13:45 > SISTEM INFORMASI MANAJEMEN > WYL > R-201"},
    {"cmdsenin2", u"Jam ke 2", Day::monday, Slot::second,
     u"13:45-16:00 > STATISTIKA DESKRIPTIF  > FKB > R-201"},
    {"cmdselasa", u"&SELASA", Day::tuesday, Slot::only,
     u"07:45-10:00 > TEKNIK PEMROGRAMAN > GEV > R-201"},
    {"cmdrabu", u"&RABU", Day::wednesday, Slot::first,
     u"10:00-12:15 > SISTEM OPERASI  > LPW > R-201"},
    {"cmdrabu2", u"Jam ke 2", Day::wednesday, Slot::second,
     u"13:00-15:15 > INTERAKSI MANUSIA KOMPUTER > MDF > R-201"},
    {"cmdkamis", u"&KAMIS", Day::thursday, Slot::only,
     u"12:15-15:15 > PEMROGRAMAN VISUAL I > BZK > R-306"},
    {"cmdjumat", u"&JUM'AT", Day::friday, Slot::only,
     u"Hari JUM'AT gak ada jam kuliah, Silahkan Istirahat di rumah.."},
    {"cmdsabtu", u"&SABTU", Day::saturday, Slot::only,
     u"Hari SABTU gak ada jam kuliah, Silahkan Istirahat di rumah.."},
    {"cmdminggu", u"&MINGGU", Day::sunday, Slot::only,
     u"TERSERAH Anda mau ke mana,,,namanya juga hari Libur "},
});

constexpr const Entry* findEntry(std::string_view control) {
  for (const Entry& entry : entries)
    if (entry.control == control) return &entry;
  return nullptr;
}

// The entry selected by this button, found while compiling: a control that
// selects none does not compile.
consteval const Entry& entry(std::string_view control) {
  return *findEntry(control);
}

struct ExitQuestion {
  std::u16string_view prompt;
  std::u16string_view title;
  int flags;
};

inline constexpr ExitQuestion exitQuestion{
    u"Anda yakin akan keluar ? ", u"informasi",
    platform::box::okCancel | platform::box::questionIcon};

// Asks the exit question; ends the program on OK, otherwise returns having
// changed nothing.
void confirmExit(platform::Form& form);

}  // namespace jadwal::timetable
