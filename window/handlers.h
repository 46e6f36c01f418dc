// What the window does: one handler per bound event, and the binding table.
#pragma once

#include <array>

#include "platform/runtime.h"

namespace jadwal::window {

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
