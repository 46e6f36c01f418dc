#include "timetable/timetable.h"

#include <stdexcept>
#include <string>

namespace jadwal::timetable {

const Entry& entryFor(std::string_view control) {
  if (const Entry* entry = findEntry(control)) return *entry;
  throw std::out_of_range("no timetable entry for " + std::string(control));
}

void select(const Entry& entry, platform::TextBox& resultBox) {
  if (resultBox.putText(entry.text) != platform::Status::ok)
    throw platform::RuntimeError(resultBox.name(), "setting its text failed");
}

void confirmExit(platform::Form& form) {
  const int answer = form.messageBox(exitQuestion.prompt, exitQuestion.flags,
                                     exitQuestion.title);
  if (answer == platform::box::answerOk) form.end();
}

}  // namespace jadwal::timetable
