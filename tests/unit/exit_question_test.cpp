/*
 * Runs confirmExit against FakeForm, which records the question, returns a preset answer and
 * throws Ended when told to end, so a plain return means the program goes on.
 */
#include <gtest/gtest.h>

#include "fake_form.h"
#include "timetable/timetable.h"

namespace jadwal::timetable {
namespace {

TEST(ExitQuestion, IsAskedWithExactlyItsPromptTitleAndFlags) {
  testing::FakeForm form;
  confirmExit(form);
  ASSERT_EQ(form.questions.size(), 1u);
  EXPECT_EQ(form.questions[0].prompt, u"Anda yakin akan keluar ? ");
  // The 25 units include the spaces before and after the question mark, so trimming either fails
  // here.
  EXPECT_EQ(form.questions[0].prompt.size(), 25u);
  EXPECT_EQ(form.questions[0].title, u"informasi");
  EXPECT_EQ(form.questions[0].flags, 33);
}

TEST(ExitQuestion, OnlyOkEnds) {
  struct Case {
    int answer;
    bool ends;
  };
  // 1 and 2 are what the box returns; the others guard the comparison.
  for (const Case c : {Case{1, true}, Case{2, false}, Case{0, false},
                       Case{6, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.answer);
    testing::FakeForm form;
    form.resultBox.content = u"left alone";
    form.answer = c.answer;
    bool returned = false;
    try {
      confirmExit(form);
      // Reached only if end was not called, since FakeForm::end throws. A Raised error would pass
      // the catch below and fail the test.
      returned = true;
    } catch (const testing::Ended&) {
    }
    EXPECT_EQ(form.ends, c.ends ? 1 : 0);
    EXPECT_EQ(returned, !c.ends);
    EXPECT_EQ(form.resultBox.puts, 0);
    EXPECT_EQ(form.resultBox.content, u"left alone");
  }
}

TEST(ExitQuestion, CanBeCancelledAgainAndAgain) {
  testing::FakeForm form;
  for (int i = 0; i < 5; ++i) confirmExit(form);
  EXPECT_EQ(form.questions.size(), 5u);
  EXPECT_EQ(form.ends, 0);
}

}  // namespace
}  // namespace jadwal::timetable
