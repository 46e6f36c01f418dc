/*
 * Checks the table of click bindings and the handlers behind it by running them on a form whose
 * surface records puts, questions, reports and ends. Setting recorded.text directly fills the box
 * without counting as a put, so the tests can tell what a handler wrote from what was there
 * before. Where the program ends, the surface throws Ended, which the tests catch.
 */
#include "window/handlers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/layout.h"
#include "recording_surface.h"
#include "timetable/timetable.h"
#include "window/form1.h"
#include "window/project.h"

namespace jadwal::window {
namespace {

TEST(Bindings, AreTheClicksOfTheTenButtons) {
  std::set<std::string_view> bound;
  for (const platform::EventBinding& binding : bindings) {
    EXPECT_EQ(binding.event, platform::Event::click);
    const auto* control = platform::findControl(Form1, binding.control);
    ASSERT_NE(control, nullptr) << binding.control;
    EXPECT_EQ(control->kind, platform::ControlKind::commandButton);
    bound.insert(binding.control);
  }
  // Equal sizes mean that no control is bound twice. As each bound control is a command button,
  // matching the number of buttons below shows that none is left unbound.
  EXPECT_EQ(bound.size(), bindings.size());
  std::size_t buttons = 0;
  for (const auto& control : Form1.controls)
    buttons += control.kind == platform::ControlKind::commandButton;
  EXPECT_EQ(bound.size(), buttons);
}

TEST(Bindings, EachDayButtonShowsItsOwnEntryAndAsksNothing) {
  for (const DayButton& day : dayButtons) {
    SCOPED_TRACE(day.control);
    const timetable::Entry& entry = *findEntry(day.control);
    const auto* binding =
        std::find_if(bindings.begin(), bindings.end(),
                     [&](auto& b) { return b.control == day.control; });
    ASSERT_NE(binding, bindings.end());
    testing::RecordedForm recorded(project);
    recorded.text(resultBox) = u"typed";
    binding->handler(recorded.form);
    EXPECT_EQ(recorded.text(resultBox), entry.text);
    EXPECT_EQ(recorded.puts(resultBox), 1);
    // The map has a key for each place that was put into or looked up, so a size of 1 after the
    // check above means that no other box was written.
    EXPECT_EQ(recorded.surface.puts.size(), 1u);
    EXPECT_TRUE(recorded.surface.questions.empty());
    EXPECT_EQ(recorded.surface.ends, 0);
  }
}

TEST(Bindings, TheExitButtonAsksAndEndsOnlyOnOk) {
  testing::RecordedForm recorded(project);
  recorded.text(resultBox) = u"kept";
  // answerOk is still false, so this first click counts as Cancel and returns.
  cmdkeluar_Click(recorded.form);
  EXPECT_EQ(recorded.surface.questions.size(), 1u);
  EXPECT_EQ(recorded.surface.ends, 0);
  EXPECT_EQ(recorded.text(resultBox), u"kept");

  recorded.surface.answerOk = true;
  try {
    cmdkeluar_Click(recorded.form);
    ADD_FAILURE() << "did not end";
  } catch (const testing::Ended& ended) {
    EXPECT_EQ(ended.exitCode, 0);
  }
  EXPECT_EQ(recorded.surface.ends, 1);
  EXPECT_EQ(recorded.puts(resultBox), 0);
  EXPECT_TRUE(recorded.surface.reports.empty());
}

TEST(Bindings, TheLastPressedDayWinsInAnyOrder) {
  testing::RecordedForm recorded(project);
  // The numbers index both bindings and dayButtons, so the nine day bindings must stand in the
  // order of dayButtons. The first run ends with 2, which is cmdselasa, and the last presses
  // buttons twice in a row.
  for (auto order : {std::array{8, 0, 4, 2}, std::array{1, 7, 3, 5},
                     std::array{6, 6, 0, 0}}) {
    for (int i : order)
      bindings[static_cast<std::size_t>(i)].handler(recorded.form);
    EXPECT_EQ(
        recorded.text(resultBox),
        findEntry(dayButtons[static_cast<std::size_t>(order.back())].control)
            ->text);
  }
}

TEST(Bindings, AFailedPutIsRaisedForTheResultBox) {
  testing::RecordedForm recorded(project);
  // With this set, the surface counts the put but returns failed and stores nothing, which is why
  // the box is still empty at the end.
  recorded.surface.failPuts = true;
  try {
    cmdkamis_Click(recorded.form);
    FAIL() << "no error raised";
  } catch (const testing::Ended& ended) {
    EXPECT_EQ(ended.exitCode, 1);
  }
  EXPECT_EQ(recorded.surface.reports,
            std::vector<std::u16string>{
                u"jadwal|Run-time error in txthasil: setting its text failed"});
  EXPECT_TRUE(recorded.text(resultBox).empty());
}

TEST(Bindings, EachReplacesWhateverTheBoxHeld) {
  // An empty box, another day's entry, typed text and a very long text: the handler must replace
  // them all and append to none.
  const std::u16string before[] = {u"", std::u16string(entry("cmdkamis").text),
                                   u"typed by the user",
                                   std::u16string(100000, u'x')};
  for (const std::u16string& held : before) {
    testing::RecordedForm recorded(project);
    recorded.text(resultBox) = held;
    cmdrabu_Click(recorded.form);
    EXPECT_EQ(recorded.text(resultBox), entry("cmdrabu").text);
    EXPECT_EQ(recorded.puts(resultBox), 1);
    // Twice gives the same content.
    cmdrabu_Click(recorded.form);
    EXPECT_EQ(recorded.text(resultBox), entry("cmdrabu").text);
  }
}

}  // namespace
}  // namespace jadwal::window
