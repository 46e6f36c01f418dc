/*
 * Runs confirmExit on a recording surface and checks what it asked and whether it ended the
 * program. The surface answers Cancel unless answerOk is set, and its end throws Ended, so a plain
 * return from confirmExit means that nothing was ended.
 */
#include <gtest/gtest.h>

#include "recording_surface.h"
#include "window/handlers.h"
#include "window/project.h"

namespace jadwal::window {
namespace {

TEST(ExitQuestion, IsAskedWithExactlyItsPromptTitleAndFlags) {
  // 33 is 32 for the question icon plus 1 for the Cancel button, the two parts that the recorded
  // icon and withCancel show below.
  EXPECT_EQ(exitQuestionFlags, 33);
  testing::RecordedForm recorded(project);
  confirmExit(recorded.form);
  const auto& questions = recorded.surface.questions;
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].prompt, u"Anda yakin akan keluar ? ");
  EXPECT_EQ(questions[0].prompt.size(), 25u);
  EXPECT_EQ(questions[0].title, u"informasi");
  EXPECT_EQ(questions[0].icon, platform::Icon::question);
  EXPECT_TRUE(questions[0].withCancel);
}

TEST(ExitQuestion, OnlyOkEnds) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    testing::RecordedForm recorded(project);
    recorded.text("txthasil") = u"left alone";
    recorded.surface.answerOk = ok;
    bool returned = false;
    try {
      confirmExit(recorded.form);
      returned = true;
    } catch (const testing::Ended& ended) {
      EXPECT_EQ(ended.exitCode, 0);
    }
    EXPECT_EQ(recorded.surface.ends, ok ? 1 : 0);
    EXPECT_EQ(returned, !ok);
    EXPECT_EQ(recorded.puts("txthasil"), 0);
    EXPECT_EQ(recorded.text("txthasil"), u"left alone");
  }
}

TEST(ExitQuestion, CanBeCancelledAgainAndAgain) {
  testing::RecordedForm recorded(project);
  // answerOk stays false, so a call that ended the program would throw out of this loop.
  for (int i = 0; i < 5; ++i) confirmExit(recorded.form);
  EXPECT_EQ(recorded.surface.questions.size(), 5u);
  EXPECT_EQ(recorded.surface.ends, 0);
}

}  // namespace
}  // namespace jadwal::window
