/*
 * Answers the window's button clicks: a day button puts its fixed timetable entry into the result
 * box, and cmdkeluar asks before ending the form.
 */
#include "window/handlers.h"

#include "window/form1.h"

namespace jadwal::window {

namespace {

void show(const timetable::Entry& entry, platform::Form& form) {
  // The text replaces what the previous click showed; a failed write is raised on the form under
  // the box's name.
  if (form.textBox(resultBox).putText(entry.text) != platform::Status::ok)
    form.raise({resultBox, "setting its text failed"});
}

}  // namespace

void confirmExit(platform::Form& form) {
  const timetable::ExitQuestion& question = timetable::exitQuestion;
  if (form.messageBox(question.prompt, exitQuestionFlags, question.title) ==
      platform::box::answerOk)
    form.end();
}

// The name is resolved during compilation: "cmdsenin" gives monday and first, hence the
// 10:45-13:45 text, while a name absent from dayButtons would dereference null and stop the build.
void cmdsenin_Click(platform::Form& form) { show(entry("cmdsenin"), form); }
void cmdsenin2_Click(platform::Form& form) { show(entry("cmdsenin2"), form); }
void cmdselasa_Click(platform::Form& form) { show(entry("cmdselasa"), form); }
void cmdrabu_Click(platform::Form& form) { show(entry("cmdrabu"), form); }
void cmdrabu2_Click(platform::Form& form) { show(entry("cmdrabu2"), form); }
void cmdkamis_Click(platform::Form& form) { show(entry("cmdkamis"), form); }
void cmdjumat_Click(platform::Form& form) { show(entry("cmdjumat"), form); }
void cmdsabtu_Click(platform::Form& form) { show(entry("cmdsabtu"), form); }
void cmdminggu_Click(platform::Form& form) { show(entry("cmdminggu"), form); }

void cmdkeluar_Click(platform::Form& form) { confirmExit(form); }

}  // namespace jadwal::window
