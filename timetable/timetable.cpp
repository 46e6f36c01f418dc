/*
 * Asks the exit question in a message box and ends the form only on OK.
 */
#include "timetable/timetable.h"

namespace jadwal::timetable {

void confirmExit(platform::Form& form) {
  const int answer = form.messageBox(exitQuestion.prompt, exitQuestion.flags,
                                     exitQuestion.title);
  if (answer == platform::box::answerOk) form.end();
}

}  // namespace jadwal::timetable
