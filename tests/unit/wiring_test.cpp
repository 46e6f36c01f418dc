/*
 * Checks how bindings become click handlers and how a SurfaceForm passes calls between handlers
 * and a surface. ClickHandlers turns bindings by control name into handlers by place, the index in
 * the window's controls. SurfaceForm runs the handler for a clicked place, hands out text boxes by
 * name, and turns message flags into a question. Errors go to the surface as a report followed by
 * end, which throws Ended here, so the tests catch that and then read the reports.
 */
#include "platform/wiring.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "recording_surface.h"
#include "window/form1.h"
#include "window/handlers.h"
#include "window/project.h"

namespace jadwal::platform {
namespace {

using window::Form1;

// Throws for an unknown name, so that a misspelt control cannot pass for one without a handler.
std::size_t placeOf(std::string_view control) {
  for (std::size_t place = 0; place < Form1.controls.size(); ++place)
    if (Form1.controls[place].name == control) return place;
  throw std::invalid_argument(std::string(control));
}

TEST(ClickHandlers, GiveEachBoundButtonItsHandlerAndNothingElseOne) {
  const ClickHandlers clicks({Form1, window::bindings});
  ASSERT_FALSE(clicks.error().has_value());
  for (std::size_t place = 0; place < Form1.controls.size(); ++place) {
    SCOPED_TRACE(Form1.controls[place].name);
    // Stays null for a control without a binding, which is then what at must return for the
    // labels, the text box and the picture.
    Handler expected = nullptr;
    for (const EventBinding& binding : window::bindings)
      if (binding.control == Form1.controls[place].name)
        expected = binding.handler;
    EXPECT_EQ(clicks.at(place), expected);
    EXPECT_EQ(clicks.at(place) != nullptr,
              Form1.controls[place].kind == ControlKind::commandButton);
  }
  // One past the last place is answered with null, so a place out of range does not need a check
  // by the caller.
  EXPECT_EQ(clicks.at(Form1.controls.size()), nullptr);
}

TEST(ClickHandlers, AWrongBindingIsTheErrorAndBindsNothing) {
  struct Case {
    // Owned by the case, so the bindings outlive the ClickHandlers made from them in the loop.
    std::vector<EventBinding> bindings;
    std::string_view control;
    std::string_view description;
  };
  // The first case puts a good binding before the misspelt one: cmdsenin must end up without a
  // handler too, as one error leaves the whole table empty. The last case binds one button to two
  // different handlers.
  const Case cases[] = {
      {{{"cmdsenin", Event::click, window::cmdsenin_Click},
        {"cmdsenen", Event::click, window::cmdsenin_Click}},
       "cmdsenen",
       "has no Click to bind"},
      {{{"Label1", Event::click, window::cmdsenin_Click}},
       "Label1",
       "has no Click to bind"},
      {{{"txthasil", Event::click, window::cmdsenin_Click}},
       "txthasil",
       "has no Click to bind"},
      {{{"Image1", Event::click, window::cmdsenin_Click}},
       "Image1",
       "has no Click to bind"},
      {{{"cmdrabu", Event::click, window::cmdrabu_Click},
        {"cmdrabu", Event::click, window::cmdrabu2_Click}},
       "cmdrabu",
       "has its Click bound twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    const ClickHandlers clicks({Form1, c.bindings});
    ASSERT_TRUE(clicks.error().has_value());
    EXPECT_EQ(clicks.error()->control, c.control);
    EXPECT_EQ(clicks.error()->description, c.description);
    for (std::size_t place = 0; place < Form1.controls.size(); ++place)
      EXPECT_EQ(clicks.at(place), nullptr) << Form1.controls[place].name;
  }
  EXPECT_EQ(ClickHandlers({Form1, {}}).at(placeOf("cmdsenin")), nullptr);
}

// A window with two text boxes, and a button bound to a handler that puts
// into the second.
constexpr ControlDescription twoBoxes[] = {
    {.kind = ControlKind::textBox, .name = "txthasil"},
    {.kind = ControlKind::commandButton, .name = "cmdisi"},
    {.kind = ControlKind::textBox, .name = "txtlain"},
};
// Its places are 0 for txthasil, 1 for cmdisi and 2 for txtlain, the numbers that the tests below
// use for clicks and for the recorded texts.
constexpr WindowDescription twoBoxesWindow{.name = "Form2",
                                           .caption = u"Form2",
                                           .background = 0,
                                           .clientWidth = 4800,
                                           .clientHeight = 3600,
                                           .font = {u"MS Sans Serif", 825, 400},
                                           .controls = twoBoxes};
// Writes to the box at place 2, not the first one, so a form that mixed up its text boxes would
// show it.
void putIntoTheOther(Form& form) {
  if (form.textBox("txtlain").putText(u"isi") != Status::ok)
    form.raise({"txtlain", "setting its text failed"});
}
constexpr EventBinding twoBoxesBindings[] = {
    {"cmdisi", Event::click, putIntoTheOther}};

TEST(SurfaceForm, FindsTextBoxesByNameAndRaisesAnUnknownName) {
  testing::RecordedForm recorded({twoBoxesWindow, twoBoxesBindings});
  EXPECT_EQ(recorded.surface.built, &twoBoxesWindow);
  TextBox& first = recorded.form.textBox("txthasil");
  TextBox& second = recorded.form.textBox("txtlain");
  EXPECT_EQ(first.name(), "txthasil");
  EXPECT_EQ(second.name(), "txtlain");
  ASSERT_EQ(first.putText(u"satu"), Status::ok);
  ASSERT_EQ(second.putText(u"dua"), Status::ok);
  // The keys are places: the second box is 2, because the button between them takes 1 although it
  // is no text box.
  EXPECT_EQ(recorded.surface.texts,
            (std::map<std::size_t, std::u16string>{{0, u"satu"}, {2, u"dua"}}));
  // A name in different case, the name of a button and an empty name must all be refused.
  for (std::string_view wrong : {"txtHasil", "cmdisi", ""}) {
    SCOPED_TRACE(wrong);
    // Drops the report of the previous name, since the check below expects exactly one.
    recorded.surface.reports.clear();
    try {
      recorded.form.textBox(wrong);
      ADD_FAILURE() << "no error raised";
    } catch (const testing::Ended& ended) {
      EXPECT_EQ(ended.exitCode, failureExitCode);
    }
    EXPECT_EQ(
        recorded.surface.reports,
        std::vector<std::u16string>{u"jadwal|Run-time error in " +
                                    std::u16string(wrong.begin(), wrong.end()) +
                                    u": no such text box"});
  }
}

TEST(SurfaceForm, RunsTheHandlerOfAClickByItsPlaceOnly) {
  testing::RecordedForm recorded({twoBoxesWindow, twoBoxesBindings});
  // Places 0 and 2 are text boxes without a handler, 3 is one past the end and 99 far beyond it.
  // None of these clicks may do or report anything.
  for (std::size_t place : {0u, 2u, 3u, 99u}) recorded.form.click(place);
  EXPECT_TRUE(recorded.surface.texts.empty());
  recorded.form.click(1);
  EXPECT_EQ(recorded.surface.texts,
            (std::map<std::size_t, std::u16string>{{2, u"isi"}}));
  EXPECT_TRUE(recorded.surface.reports.empty());
  EXPECT_EQ(recorded.surface.ends, 0);
}

TEST(SurfaceForm, AWrongBindingIsReportedBeforeAnythingIsBuilt) {
  const EventBinding wrong[] = {{"txtlain", Event::click, putIntoTheOther}};
  // Declared outside the try block because the form's constructor throws, and the surface has to
  // be read afterwards.
  testing::RecordingSurface surface;
  try {
    SurfaceForm form({twoBoxesWindow, wrong}, surface);
    ADD_FAILURE() << "no error raised";
  } catch (const testing::Ended& ended) {
    EXPECT_EQ(ended.exitCode, failureExitCode);
  }
  // build sets this pointer, so null shows that the bindings were checked before the window was
  // handed to the surface.
  EXPECT_EQ(surface.built, nullptr);
  EXPECT_EQ(surface.reports,
            std::vector<std::u16string>{
                u"jadwal|Run-time error in txtlain: has no Click to bind"});
}

TEST(SurfaceForm, ReadsAQuestionsFlagsAsWindowsDoes) {
  struct Case {
    int flags;
    Icon icon;
    bool withCancel;
  };
  // Bit 1 asks for Cancel, while 16 and 32 choose the icon; 33 is 32 + 1 and gives both. In the
  // last row, 64 | 1 is 65: the icon is not one of the two, but Cancel is still kept.
  const Case cases[] = {
      {0, Icon::none, false},
      {1, Icon::none, true},
      {32, Icon::question, false},
      {33, Icon::question, true},
      {16, Icon::error, false},
      {17, Icon::error, true},
      // Other buttons and icons than these are shown as OK alone, no icon.
      {3, Icon::none, false},
      {64 | 1, Icon::none, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // Both answers are tried for each row, so even a question without a Cancel button must return
    // answerCancel when the surface answers false.
    for (const bool ok : {true, false}) {
      testing::RecordedForm recorded(window::project);
      recorded.surface.answerOk = ok;
      EXPECT_EQ(recorded.form.messageBox(u"tanya", c.flags, u"judul"),
                ok ? box::answerOk : box::answerCancel);
      ASSERT_EQ(recorded.surface.questions.size(), 1u);
      const auto& asked = recorded.surface.questions[0];
      EXPECT_EQ(asked.prompt, u"tanya");
      EXPECT_EQ(asked.title, u"judul");
      EXPECT_EQ(asked.icon, c.icon);
      EXPECT_EQ(asked.withCancel, c.withCancel);
    }
  }
}

}  // namespace
}  // namespace jadwal::platform
