/*
 * Checks how a form's names are joined to code: click bindings to the places of controls, and text
 * boxes to the objects that stand for them. ClickHandlers takes a form with its bindings and is
 * then asked by place in Form1.controls, or for the one error that made it bind nothing. TextBoxes
 * owns the boxes added to it and reports an unknown name through the form it is given.
 */
#include "platform/wiring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_form.h"
#include "window/form1.h"
#include "window/handlers.h"

namespace jadwal::platform {
namespace {

using window::Form1;

// Turns a name into the index that ClickHandlers::at() takes. Throws on an unknown name, so a
// misspelt one can't pass for a control without a handler.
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
    // Stays null for a control that no binding names, which is what at() must then return.
    Handler expected = nullptr;
    for (const EventBinding& binding : window::bindings)
      if (binding.control == Form1.controls[place].name)
        expected = binding.handler;
    EXPECT_EQ(clicks.at(place), expected);
    EXPECT_EQ(clicks.at(place) != nullptr,
              Form1.controls[place].kind == ControlKind::commandButton);
  }
  // One past the last place is a legal question and answers null.
  EXPECT_EQ(clicks.at(Form1.controls.size()), nullptr);
}

TEST(ClickHandlers, AWrongBindingIsTheErrorAndBindsNothing) {
  struct Case {
    std::vector<EventBinding> bindings;
    std::string_view control;
    std::string_view description;
  };
  // The first case starts with a correct binding for cmdsenin; the loop below expects even that
  // one to stay unbound because of the wrong one after it.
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
    // Has to stop the test when there is no error, as the next lines read it.
    ASSERT_TRUE(clicks.error().has_value());
    EXPECT_EQ(clicks.error()->control, c.control);
    EXPECT_EQ(clicks.error()->description, c.description);
    for (std::size_t place = 0; place < Form1.controls.size(); ++place)
      EXPECT_EQ(clicks.at(place), nullptr) << Form1.controls[place].name;
  }
  // No bindings at all is not an error: the button simply has no handler.
  EXPECT_EQ(ClickHandlers({Form1, {}}).at(placeOf("cmdsenin")), nullptr);
}

TEST(TextBoxes, AreFoundByNameAndAnUnknownNameIsRaised) {
  TextBoxes boxes;
  auto first = std::make_unique<testing::FakeTextBox>("txthasil");
  auto second = std::make_unique<testing::FakeTextBox>("txtlain");
  // Taken before the moves, which leave first and second null; the boxes themselves keep their
  // addresses.
  TextBox* const firstBox = first.get();
  TextBox* const secondBox = second.get();
  boxes.add(std::move(first));
  boxes.add(std::move(second));
  testing::FakeForm form;
  EXPECT_EQ(&boxes.find("txthasil", form), firstBox);
  EXPECT_EQ(&boxes.find("txtlain", form), secondBox);
  // A name in the wrong case, a control that is no text box, and no name.
  for (std::string_view wrong : {"txtHasil", "cmdsenin", ""}) {
    try {
      boxes.find(wrong, form);
      ADD_FAILURE() << "no error raised for " << wrong;
    } catch (const testing::Raised& error) {
      EXPECT_EQ(error.control, wrong);
      EXPECT_EQ(error.description, "no such text box");
    }
  }
}

}  // namespace
}  // namespace jadwal::platform
