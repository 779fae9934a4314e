#pragma once
// The window of the "Attention !" message box (vq_message.h): the text over an OK button,
// measured and laid out once when the box is made.

#include <string>

#include "platform/draw/font.h"
#include "toolkit/window/vq_window.h"

class vqMessageBox : public vqWindow {
  public:
    // Layout, in pixels.
    static constexpr int kMargin = 16;         // around the text
    static constexpr int kMinTextWidth = 160;  // narrow texts still get a box the OK fits under
    static constexpr int kMaxTextWidth = 520;  // longer lines wrap
    static constexpr int kButtonWidth = 75;
    static constexpr int kButtonHeight = 23;
    static constexpr int kButtonGap = 14;  // between the text and the button
    static constexpr int kBottomMargin = 12;

    // The box for text, placed over the owner's window (null: centred on the screen), hidden
    // until shown.
    vqMessageBox(const char* text, platform::Win* owner);
    ~vqMessageBox() override;

    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onKeyDown(vqEvent& event) override;
    bool onOtherMessage(vqEvent& event) override;

    // Where the OK button and the text lie, in client coordinates.
    vqRect buttonRect() const { return button_; }
    vqRect textRect() const { return text_; }
    // The user closed the box.
    bool isDone() const { return done_; }
    // The text shown, as given.
    const std::string& message() const { return message_; }

    // The interface font of the box.
    static platform::Font font();

  private:
    void close();
    bool onButton(const vqPoint& p) const;

    std::string message_;
    vqRect text_;
    vqRect button_;
    bool pressed_ = false;
    bool inside_ = false;
    bool done_ = false;
};
