// What the window does: the button that shows each timetable entry, the
// exit question's buttons and icon, one handler per bound event, and the
// binding table.
#pragma once

#include <array>
#include <string_view>

#include "platform/runtime.h"
#include "timetable/timetable.h"

namespace jadwal::window {

struct DayButton {
  std::string_view control;
  timetable::Day day;
  timetable::Slot slot;
};

inline constexpr auto dayButtons = std::to_array<DayButton>({
    {"cmdsenin", timetable::Day::monday, timetable::Slot::first},
    {"cmdsenin2", timetable::Day::monday, timetable::Slot::second},
    {"cmdselasa", timetable::Day::tuesday, timetable::Slot::only},
    {"cmdrabu", timetable::Day::wednesday, timetable::Slot::first},
    {"cmdrabu2", timetable::Day::wednesday, timetable::Slot::second},
    {"cmdkamis", timetable::Day::thursday, timetable::Slot::only},
    {"cmdjumat", timetable::Day::friday, timetable::Slot::only},
    {"cmdsabtu", timetable::Day::saturday, timetable::Slot::only},
    {"cmdminggu", timetable::Day::sunday, timetable::Slot::only},
});

// The entry that this button shows; null if it shows none.
constexpr const timetable::Entry* findEntry(std::string_view control) {
  for (const DayButton& button : dayButtons)
    if (button.control == control)
      return timetable::findEntry(button.day, button.slot);
  return nullptr;
}

// The entry this button shows, found while compiling: a control that shows
// none does not compile.
consteval const timetable::Entry& entry(std::string_view control) {
  return *findEntry(control);
}

inline constexpr int exitQuestionFlags =
    platform::box::okCancel | platform::box::questionIcon;

// Asks the exit question; ends the program on OK, otherwise returns having
// changed nothing.
void confirmExit(platform::Form& form);

// The handlers share one signature so that the table below can hold them; the form to act on comes
// in as the argument, and they keep no state of their own.
void cmdsenin_Click(platform::Form& form);
void cmdsenin2_Click(platform::Form& form);
void cmdselasa_Click(platform::Form& form);
void cmdrabu_Click(platform::Form& form);
void cmdrabu2_Click(platform::Form& form);
void cmdkamis_Click(platform::Form& form);
void cmdjumat_Click(platform::Form& form);
void cmdsabtu_Click(platform::Form& form);
void cmdminggu_Click(platform::Form& form);
void cmdkeluar_Click(platform::Form& form);

// Declaring a handler does not connect it: the row here does, by the control's name as spelt in
// form1Controls. A new day button also needs a timetable entry under that name, for its caption
// and its text.
inline constexpr auto bindings = std::to_array<platform::EventBinding>({
    {"cmdsenin", platform::Event::click, cmdsenin_Click},
    {"cmdsenin2", platform::Event::click, cmdsenin2_Click},
    {"cmdselasa", platform::Event::click, cmdselasa_Click},
    {"cmdrabu", platform::Event::click, cmdrabu_Click},
    {"cmdrabu2", platform::Event::click, cmdrabu2_Click},
    {"cmdkamis", platform::Event::click, cmdkamis_Click},
    {"cmdjumat", platform::Event::click, cmdjumat_Click},
    {"cmdsabtu", platform::Event::click, cmdsabtu_Click},
    {"cmdminggu", platform::Event::click, cmdminggu_Click},
    {"cmdkeluar", platform::Event::click, cmdkeluar_Click},
});

}  // namespace jadwal::window
