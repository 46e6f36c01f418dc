/*
 * Calls the handlers in the bindings table directly, with FakeForm in place of the runtime. The
 * first test ties the table to the form's buttons; the others check what a click writes, asks,
 * ends or raises.
 */
#include "window/handlers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fake_form.h"
#include "platform/layout.h"
#include "timetable/timetable.h"
#include "window/form1.h"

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
  // A control bound twice would make the set smaller than the table. With the equal button count
  // below, each command button has exactly one binding.
  EXPECT_EQ(bound.size(), bindings.size());
  std::size_t buttons = 0;
  for (const auto& control : Form1.controls)
    buttons += control.kind == platform::ControlKind::commandButton;
  EXPECT_EQ(bound.size(), buttons);
}

TEST(Bindings, EachDayButtonShowsItsOwnEntryAndAsksNothing) {
  for (const timetable::Entry& entry : timetable::entries) {
    SCOPED_TRACE(entry.control);
    const auto* binding =
        std::find_if(bindings.begin(), bindings.end(),
                     [&](auto& b) { return b.control == entry.control; });
    // Must stop here when nothing matches, since the end iterator is dereferenced below.
    ASSERT_NE(binding, bindings.end());
    testing::FakeForm form;
    form.resultBox.content = u"typed";
    binding->handler(form);
    EXPECT_EQ(form.resultBox.content, entry.text);
    EXPECT_EQ(form.resultBox.puts, 1);
    EXPECT_TRUE(form.questions.empty());
    EXPECT_EQ(form.ends, 0);
  }
}

TEST(Bindings, TheExitButtonAsksAndEndsOnlyOnOk) {
  testing::FakeForm form;
  form.resultBox.content = u"kept";
  // The fake answers Cancel until told otherwise, so this first click returns and the same form
  // can be asked again.
  cmdkeluar_Click(form);
  EXPECT_EQ(form.questions.size(), 1u);
  EXPECT_EQ(form.ends, 0);
  EXPECT_EQ(form.resultBox.content, u"kept");

  form.answer = platform::box::answerOk;
  EXPECT_THROW(cmdkeluar_Click(form), testing::Ended);
  EXPECT_EQ(form.ends, 1);
  EXPECT_EQ(form.resultBox.puts, 0);
}

// One index picks both the handler and the expected entry, so the first nine bindings must follow
// the order of timetable::entries. For 8, 0, 4, 2 the box must end with the text of entry 2. The
// last order also presses the same day twice running.
TEST(Bindings, TheLastPressedDayWinsInAnyOrder) {
  testing::FakeForm form;
  for (auto order : {std::array{8, 0, 4, 2}, std::array{1, 7, 3, 5},
                     std::array{6, 6, 0, 0}}) {
    for (int i : order) bindings[static_cast<std::size_t>(i)].handler(form);
    EXPECT_EQ(form.resultBox.content,
              timetable::entries[static_cast<std::size_t>(order.back())].text);
  }
}

TEST(Bindings, AFailedPutIsRaisedForTheResultBox) {
  testing::FakeForm form;
  form.resultBox.failPuts = true;
  try {
    cmdkamis_Click(form);
    // Reached only if the handler returns in spite of the failed put.
    FAIL() << "no error raised";
  } catch (const testing::Raised& error) {
    EXPECT_EQ(error.control, "txthasil");
    EXPECT_EQ(error.description, "setting its text failed");
  }
  // The failing put leaves content alone, so the box still has its initial empty text.
  EXPECT_TRUE(form.resultBox.content.empty());
}

}  // namespace
}  // namespace jadwal::window
