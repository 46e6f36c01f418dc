/*
 * Puts a chosen entry's text in the result box and asks before ending the program, acting only
 * through the objects passed in.
 */
#include "timetable/timetable.h"

namespace jadwal::timetable {

platform::Status select(const Entry& entry, platform::TextBox& resultBox) {
  return resultBox.putText(entry.text);
}

void confirmExit(platform::Form& form) {
  const int answer = form.messageBox(exitQuestion.prompt, exitQuestion.flags,
                                     exitQuestion.title);
  // Cancel, or any answer but OK, leaves the form running.
  if (answer == platform::box::answerOk) form.end();
}

}  // namespace jadwal::timetable
