#include "window/handlers.h"

#include "timetable/timetable.h"
#include "window/form1.h"

namespace jadwal::window {

namespace {

void showEntryOf(std::string_view button, platform::Form& form) {
  timetable::select(timetable::entryFor(button), form.textBox(resultBox));
}

}  // namespace

void cmdsenin_Click(platform::Form& form) { showEntryOf("cmdsenin", form); }
void cmdsenin2_Click(platform::Form& form) { showEntryOf("cmdsenin2", form); }
void cmdselasa_Click(platform::Form& form) { showEntryOf("cmdselasa", form); }
void cmdrabu_Click(platform::Form& form) { showEntryOf("cmdrabu", form); }
void cmdrabu2_Click(platform::Form& form) { showEntryOf("cmdrabu2", form); }
void cmdkamis_Click(platform::Form& form) { showEntryOf("cmdkamis", form); }
void cmdjumat_Click(platform::Form& form) { showEntryOf("cmdjumat", form); }
void cmdsabtu_Click(platform::Form& form) { showEntryOf("cmdsabtu", form); }
void cmdminggu_Click(platform::Form& form) { showEntryOf("cmdminggu", form); }

void cmdkeluar_Click(platform::Form& form) { timetable::confirmExit(form); }

}  // namespace jadwal::window
