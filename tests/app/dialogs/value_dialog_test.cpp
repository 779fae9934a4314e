// The value dialog on the headless window layer: the size of each form, and how typing, the keys
// and the buttons end it with its value.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/dialogs/orvik_value_dialog.h"
#include "tests/app/app_test_fixture.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_slider.h"

namespace value_dialog_test {

namespace T = platform::test;
namespace Key = platform::Key;
using Dialog = OrvikValueDialog;

class ValueDialogTest : public apptest::AppTest {
  protected:
    std::unique_ptr<Dialog> open(bool slider, vqWindow* parent = nullptr,
                                 const char* label = "Blur Amount") {
        return std::make_unique<Dialog>(vqRect(40, 40, 340, 230), parent, "Shader Blur", label, 50,
                                        slider, 0.0, 10.0, nullptr, 7);
    }
};

TEST_F(ValueDialogTest, EachFormHasItsSize) {
    vqWindow owner(vqRect(0, 0, 400, 300), nullptr, "Owner",
                   vqWindowOptions{.visible = false, .topLevel = true});
    owner.create();
    auto shortField = open(false, nullptr, "N:");
    EXPECT_EQ(shortField->clientWidth(), 150) << "a short label still gets the least width";
    EXPECT_EQ(shortField->clientHeight(), 68);
    EXPECT_NE(shortField->valueField(), nullptr);
    EXPECT_EQ(shortField->valueSlider(), nullptr);
    EXPECT_EQ(shortField->getNotifyCookie(), 7);

    const std::string longLabel = "The number of motion blur passes for every frame";
    auto longField = open(false, nullptr, longLabel.c_str());
    EXPECT_GT(longField->clientWidth(), 150);
    // The field sits right of the label, 20 pixels past its text.
    vqRect field;
    longField->valueField()->getRect(field);
    EXPECT_EQ(longField->clientWidth(), field.left() - 20 + 30 + 50);

    auto slider = open(true, &owner);
    EXPECT_EQ(slider->clientWidth(), 150);
    EXPECT_EQ(slider->clientHeight(), 82 + 35);
    EXPECT_EQ(slider->valueField(), nullptr);
    ASSERT_NE(slider->valueSlider(), nullptr);
    EXPECT_EQ(slider->getValue(), 0.0) << "the slider starts at the minimum";
}

TEST_F(ValueDialogTest, TypingKeysAndButtonsEndItWithItsValue) {
    struct Case {
        const char* name;
        bool slider;
        std::function<void(Dialog&)> act;
        bool accepted;
        double value;
    };
    auto inField = [](Dialog& d, const char* text, int key) {
        // The field's text is selected when it takes the focus: typing replaces it.
        d.valueField()->setFocus(0);
        T::pumpUntilIdle();
        T::text(text);
        T::key(key);
    };
    auto onDialog = [](Dialog& d, int key) {
        d.setKeyboardFocus(&d);
        T::key(key);
    };
    const Case cases[] = {
        {"typed and Return", false, [&](Dialog& d) { inField(d, "3.5", Key::Return); }, true, 3.5},
        {"typed and Escape", false, [&](Dialog& d) { inField(d, "3.5", Key::Escape); }, false,
         2.5},
        {"Return on the dialog", false, [&](Dialog& d) { onDialog(d, Key::Return); }, true, 2.5},
        {"Escape on the dialog", false, [&](Dialog& d) { onDialog(d, Key::Escape); }, false,
         2.5},
        {"the OK button", true, [](Dialog& d) { d.sendCommand(Dialog::kOkId, 0); }, true, 2.5},
        {"Escape on the slider form", true, [&](Dialog& d) { onDialog(d, Key::Escape); }, false,
         2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = open(c.slider);
        dialog->setValue(2.5);
        nextIdleStep = [&] { c.act(*dialog); };
        vqRunModalLoop(dialog.get());
        ASSERT_FALSE(runaway) << "the dialog did not end";
        EXPECT_TRUE(dialog->isClosed());
        EXPECT_EQ(dialog->isAccepted(), c.accepted);
        EXPECT_EQ(dialog->getValue(), c.value);
    }
}

}  // namespace value_dialog_test
