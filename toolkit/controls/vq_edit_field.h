#pragma once
// vqEditField: the toolkit's one-line (optionally multi-line) text and number field. It owns a
// native "EDIT" window of the layer whose procedure it replaces with its own (editWindowProc) to
// filter typed characters, commit or revert the text on Tab, Return and Escape, commit on focus
// loss, and report each of these to its parent under the field's window id:
//   the text (std::string), as a single change: after a commit, a revert (the committed text
//   back), a change found when the focus leaves, and notifyEdited;
//   vqTabOut after the commit of a Tab (backwards with Shift), so a tabbed parent moves the focus
//   on;
//   vqClick for a Ctrl+click on the field.
//
// Two copies of the text: the committed text, which Escape restores, and the current text, the
// last text reported, against which a change is found when the focus leaves. Both hold at most
// 255 bytes; reads of the window text (getText) take at most 63. The minimum, maximum and step
// values are stored for the owner; the field never checks its value against them.

#include <cstdint>

#include "platform/draw/font.h"
#include "platform/ui/msg.h"
#include "toolkit/controls/vq_control.h"

struct vqEditFieldOptions {
    // Only digits, the point, the minus and Backspace are typed.
    bool digitsOnly = false;
    bool multiLine = false;
    // Typed letters become capitals.
    bool upperCase = false;
    // An empty text may be committed (otherwise the committed text comes back).
    bool allowEmpty = false;
    // A commit hands the focus to the field's host and reports nothing.
    bool keepFocusAfterCommit = false;
};

class vqEditField : public vqControl {
  public:
    static constexpr int kTextCapacity = 256;  // 255 bytes and the terminating zero
    static constexpr int kReadLimit = 64;      // getText: 63 bytes

    // The native window is made and subclassed here; the field reports under windowId.
    vqEditField(const vqRect& rect, vqWindow* parent, int windowId,
                const vqEditFieldOptions& options = {});
    ~vqEditField() override;

    void getTypeName(char* out) const override;
    void setRect(const vqRect& rect) override;
    // Unless disabled: the native window takes the keyboard focus.
    void setFocus(int) override;
    // Key-down events are left to the native control.
    bool onKeyDown(vqEvent&) override { return true; }
    uint32_t getExtendedStyle() const override;
    uint32_t getWindowStyle() const override;
    void getClassName(char* out) const override;
    // Step values back to 1, 1, 10; digits-only, multi-line and pass-space-to-parent cleared.
    void initialize() override;
    void redraw() override { markForRedraw(); }
    // The native window only: isDisabled keeps its answer.
    void disable() override;
    void enable() override;
    // False when the field has the focus already; otherwise takes it.
    bool takeTabFocus() override;
    bool takeBackTabFocus() override;

    void setRange(double minimum, double maximum);
    void setMinimum(double minimum);
    void setMaximum(double maximum);
    void setStepValues(double first, double second, double third);
    // Committed and current text become the text (at most 255 bytes), shown at once; no
    // notification.
    void setText(const char* text);
    void setInt(int value);
    // "0" for zero (either sign), else "%g".
    void setFloat(double value);
    // The window's text, at most 63 bytes; out needs room for 64.
    void getText(char* out);
    // The number at the start of the text (blanks skipped); 0 when there is none.
    int getInt();
    double getFloat();
    // Reports the window's text as it stands.
    void notifyEdited();
    void commit();
    void revert();
    bool hasFocus();
    void setCommitOnFocusLoss(bool on) { commitOnFocusLoss_ = on; }
    void setTag(int tag);
    int getTag() const { return tagSet_ ? tag_ : 0; }
    void commitIfChanged();
    void setPassSpaceToParent(bool on) { passSpaceToParent_ = on; }
    bool getPassSpaceToParent() const { return passSpaceToParent_; }
    void setAuxFlag(bool on) { auxFlag_ = on; }
    bool getAuxFlag() const { return auxFlag_; }

    // The procedure that replaces the native window's own.
    static intptr_t editWindowProc(platform::Win* win, platform::Msg& msg);

    const char* committedText() const { return committed_; }
    const char* currentText() const { return current_; }
    double getMinimum() const { return minimum_; }
    double getMaximum() const { return maximum_; }
    double getStepValue(int i) const { return steps_[i]; }
    bool isDigitsOnly() const { return digitsOnly_; }
    bool isMultiLine() const { return multiLine_; }
    bool isUpperCase() const { return upperCase_; }
    bool allowsEmpty() const { return allowEmpty_; }
    const platform::Font& font() const { return font_; }
    // The font every field draws in: "MS Sans Serif", 10 pixels, anti-aliased.
    static platform::Font fieldFont();

  private:
    // What the character filter makes of a typed character; 0 drops it.
    char32_t filterCharacter(char32_t ch) const;
    // A Return typed on the main keyboard of a multi-line field: false when the tag's limit on
    // line breaks refuses it.
    bool acceptsLineBreak();
    // Copies the window's text into the current text (the Tab and Ctrl+click steps).
    void takeWindowText();
    // Reports a text to the parent.
    void reportText(const char* text);

    platform::WinProc previousProc_ = nullptr;
    platform::Font font_;
    double minimum_ = 0;
    double maximum_ = 0;
    double steps_[3] = {1.0, 1.0, 10.0};
    bool digitsOnly_ = false;
    bool multiLine_ = false;
    bool upperCase_ = false;
    bool tagSet_ = false;
    int tag_ = 0;
    bool keepFocusAfterCommit_ = false;
    bool commitOnFocusLoss_ = false;
    bool allowEmpty_ = false;
    char committed_[kTextCapacity] = {};
    char current_[kTextCapacity] = {};
    bool passSpaceToParent_ = false;
    bool auxFlag_ = false;
};
