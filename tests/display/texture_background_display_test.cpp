// The texture transform editor, the background chooser and the picture frame on an X display,
// driven with xdotool: a value typed into the editor's scale field (the locked proportions carry
// the other axis along), a press on a spin button dragged off before its release, clicks on the
// chooser's checkbox and lock, and a click that selects a frame.

#include "display_fixture.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_background_chooser.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/controls/vq_transform.h"
#include "toolkit/graphics/vq_picture.h"

namespace displaytest {
namespace {

class TextureBackgroundDisplayTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        vqTransform::setProportionLocked(true);
        host = window("host", {100, 100, 460, 330});
        host->logMoves = false;
        host->logOther = false;
    }
    void TearDown() override {
        controls.clear();
        freePictureCache();
        vqTransform::setProportionLocked(true);
        DisplayTest::TearDown();
    }
    // xdotool's arguments for moving the pointer to a point of w's client area.
    static std::vector<std::string> at(vqWindow* w, int x, int y) {
        platform::Point s = platform::mapPoint(w->getNativeHandle(), nullptr, {x, y});
        return {"mousemove", std::to_string(s.x), std::to_string(s.y)};
    }
    void clickOn(vqWindow* w, int x, int y) {
        user({"sleep", "0.6"});  // never a double click
        std::vector<std::string> args = at(w, x, y);
        args.insert(args.end(), {"click", "1"});
        user(args);
    }
    template <typename T>
    T* add(std::unique_ptr<T> control) {
        T* raw = control.get();
        controls.push_back(std::move(control));
        return raw;
    }
    std::vector<std::string> heard(int id) { return tktest::changesHeard(take(), "host", id); }

    RecWindow* host = nullptr;
    std::vector<std::unique_ptr<vqWindow>> controls;
};

TEST_F(TextureBackgroundDisplayTest, TypingDraggingAndClickingAsAUserWould) {
    auto* editor =
        add(std::make_unique<vqTransform>(vqRect(10, 10, 250, 10 + vqTransform::kCompactHeight),
                                          host, 20, vqTransformOptions{.twoDimensional = true}));
    auto* chooser = add(std::make_unique<vqBackgroundChooser>(
        vqRect(10, 120, 92, 147), host, 21, vqBackgroundChooserOptions{.withLock = true}));
    auto* frame = add(std::make_unique<vqPictureFrame>(vqRect(120, 120, 184, 168), host, 22));
    settle();
    take();

    // A typed scale of 50% with the proportions locked: Y follows.
    vqEditField* scaleX = editor->findField(vqTransform::kScaleX);
    ASSERT_NE(scaleX, nullptr);
    scaleX->setFocus(0);  // the field selects its whole text
    settle();
    user({"type", "--delay", "20", "50"});
    user({"key", "Return"});
    EXPECT_DOUBLE_EQ(editor->transform.getScale()[0], 0.5);
    EXPECT_DOUBLE_EQ(editor->transform.getScale()[1], 0.5);
    EXPECT_EQ(heard(20), (std::vector<std::string>{"part 30: xyz 0.5 0.5 0.5"}));

    // The position X spin button pressed on its upper half, dragged off and released: one step.
    vqWindow* spin = nullptr;
    for (int i = 0; i < editor->childCount(); ++i) {
        if (editor->childAt(i)->getId() == vqTransform::kPositionX + 10000)
            spin = editor->childAt(i);
    }
    ASSERT_NE(spin, nullptr);
    std::vector<std::string> press = at(spin, 7, 3);
    press.insert(press.end(), {"mousedown", "1"});
    user(press);
    user(at(spin, 40, 40));
    user({"mouseup", "1"});
    EXPECT_DOUBLE_EQ(editor->transform.getTranslate()[0], 10);
    EXPECT_EQ(heard(20), (std::vector<std::string>{"part 13: xyz 10 0 0"}));

    // The chooser's checkbox and lock, each heard once as its part.
    clickOn(chooser, 76, 21);
    EXPECT_FALSE(chooser->isImageOn());
    EXPECT_EQ(heard(21), std::vector<std::string>{"part 4: bool false"});
    clickOn(chooser, 75, 7);
    EXPECT_TRUE(chooser->isLockOn());
    EXPECT_EQ(heard(21), std::vector<std::string>{"part 3: bool true"});

    // A click selects the frame.
    clickOn(frame, 30, 20);
    EXPECT_TRUE(frame->isSelected());
    EXPECT_EQ(heard(22), (std::vector<std::string>{"bool true"}));
}

}  // namespace
}  // namespace displaytest
