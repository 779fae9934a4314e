#pragma once
// vqEditField: the toolkit's one-line (optionally multi-line) text and number field. It owns a
// native "EDIT" window of the layer whose procedure it replaces with its own (editWindowProc) to
// filter typed characters, commit or revert the text on Tab, Return and Escape, commit on focus
// loss, and report each of these to its parent with a command notification (type 22) carrying
// the field's window id:
//   -12345  a commit is about to change the value;   1  committed;   0  the last step of a
//   commit, also after a revert, a focus-loss change and notifyEdited;   2  Tab was typed (after
//   the commit), so a tabbed parent moves the focus on (Shift+Tab: back);
//   a Ctrl+click on the field: the value is the field's notification token (fromNotifyValue).
//
// Two copies of the text: the committed text, which Escape restores, and the current text, the
// last text reported, against which a change is found when the focus leaves. Both hold at most
// 255 bytes; reads of the window text (getText) take at most 63. The minimum, maximum and step
// values are stored for the owner; the field never checks its value against them.

#include <cstdint>

#include "platform/draw/font.h"
#include "platform/ui/msg.h"
#include "toolkit/controls/vq_control.h"

class vqEditField : public vqControl {
  public:
    static constexpr int kTextCapacity = 256;  // 255 bytes and the terminating zero
    static constexpr int kReadLimit = 64;      // getText: 63 bytes
    static constexpr int kNotifyEditTab = 2;

    // The native window is made and subclassed here.
    vqEditField(const vqRect& rect, vqWindow* parent, int windowId, bool digitsOnly,
                bool multiLine, bool upperCase, bool allowEmpty, bool keepFocusAfterCommit);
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
    // The parent's sendCommand with the window id, the value and type 22, whatever type says
    // and whether or not the field is disabled.
    void notifyParent(int value, int type) override;

    virtual void setRange(double minimum, double maximum);
    virtual void setMinimum(double minimum);
    virtual void setMaximum(double maximum);
    virtual void setStepValues(double first, double second, double third);
    // Committed and current text become the text (at most 255 bytes), shown at once; no
    // notification.
    virtual void setText(const char* text);
    virtual void setInt(int value);
    // "0" for zero (either sign), else "%g".
    virtual void setFloat(double value);
    // The window's text, at most 63 bytes; out needs room for 64.
    virtual void getText(char* out);
    // The number at the start of the text (blanks skipped); 0 when there is none.
    virtual int getInt();
    virtual double getFloat();
    virtual void notifyEdited();
    virtual void commit();
    virtual void revert();
    virtual bool hasFocus();
    virtual void setCommitOnFocusLoss(bool on) { commitOnFocusLoss_ = on; }
    virtual void setTag(int tag);
    virtual int getTag() { return tagSet_ ? tag_ : 0; }
    virtual void commitIfChanged();
    virtual void setPassSpaceToParent(bool on) { passSpaceToParent_ = on; }
    virtual bool getPassSpaceToParent() { return passSpaceToParent_; }
    virtual void setAuxFlag(bool on) { auxFlag_ = on; }
    virtual bool getAuxFlag() { return auxFlag_; }

    // The procedure that replaces the native window's own.
    static intptr_t editWindowProc(platform::Win* win, platform::Msg& msg);

    // The field a Ctrl+click notification's value stands for (null when none lives): a pointer
    // does not fit a notification value, so the value is a token of the field.
    static vqEditField* fromNotifyValue(int value);
    int notifyToken() const { return notifyToken_; }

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
    int notifyToken_ = 0;
};
