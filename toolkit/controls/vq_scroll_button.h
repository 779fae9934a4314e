#pragma once
// vqScrollButton: the small up/down (spin) button beside a numeric edit field, its buddy. A press
// on the upper half adds the up step to the field's number, a press on the lower half the down
// step (negative in practice); with Shift held the Shift steps. After each step the field reports
// its text to its parent, as when a user types and commits a number; the button itself reports
// nothing. While a half is held the button shows its up or down picture.
//
// A field whose text is not a number ("(12.5)" counts as 12.5) makes the press do nothing. There
// is no repeat while the button is held, and a press neither takes the focus nor captures the
// mouse. The up and down pictures are the button's own (loaded from their bitmaps, deleted with
// it); the normal and disabled pictures are the shared ones of vqPictureButton.

#include "toolkit/controls/vq_picture_button.h"

class vqEditField;

struct vqScrollButtonOptions {
    vqEditField* buddy = nullptr;  // not owned
    double upStep = 1;
    double downStep = -1;
    double shiftUpStep = 10;
    double shiftDownStep = -10;
};

class vqScrollButton : public vqPictureButton {
  public:
    enum Half { kNoHalf = 0, kUpperHalf = 1, kLowerHalf = 2 };

    vqScrollButton(const vqRect& rect, vqWindow* parent, int id,
                   const vqScrollButtonOptions& options = {});
    ~vqScrollButton() override;

    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    // Pressed half 0, no pictures (nothing deleted).
    void initialize() override;

    // The button's own pictures. They are not the shared pictures vqPictureButton releases, so
    // they are released under names of their own: deletes the picture in the slot, empties it.
    virtual void releaseStepPicture(vqPicture** slot);
    virtual void releaseStepPictures();
    // By bitmap id (0: none); the current id again changes nothing. Redraws.
    void setUpPicture(int bitmapId);
    void setDownPicture(int bitmapId);
    bool isUp() const { return pressedHalf_ == kUpperHalf; }
    bool isDown() const { return pressedHalf_ == kLowerHalf; }
    void setUp();
    void setDown();
    vqPicture* getUpPicture() const { return upPicture_; }
    vqPicture* getDownPicture() const { return downPicture_; }

    vqEditField* getBuddy() const { return buddy_; }
    int getPressedHalf() const { return pressedHalf_; }
    // The picture drawn now (null: the cross).
    vqPicture* chooseStepPicture();

  private:
    // The buddy's number, unwrapped from parentheses into the field; false when the text is not
    // a number.
    bool readBuddyNumber();
    void setStepPicture(vqPicture** slot, int* idSlot, int bitmapId);

    int pressedHalf_ = kNoHalf;
    vqEditField* buddy_ = nullptr;  // not owned
    double upStep_ = 0;
    double downStep_ = 0;
    double shiftUpStep_ = 0;
    double shiftDownStep_ = 0;
    int upPictureId_ = 0;
    int downPictureId_ = 0;
    vqPicture* upPicture_ = nullptr;    // owned
    vqPicture* downPicture_ = nullptr;  // owned
};
