#pragma once
// Picture buttons: controls that show interface bitmaps instead of text.
//
// vqPictureButton is a two-state (off 0, on 1) button with up to six pictures: normal, hover,
// on, on-hover, pressed and disabled, each a bitmap id whose picture comes from the shared
// picture cache (the button never deletes those). The picture is centred in the client area,
// or in an area of a given size at the client origin, then moved by an offset. A click reports
// vqClick (1) to the parent (at the release over the button, or at the press with
// notify-on-press), a double click adds vqClick (2) when asked to. The button never changes its
// own state on a click: its owner calls setOn, setOff or toggle.
//
// vqTriPictureButton shows one of three state pictures (or a disabled one) at its top-left
// corner and reports every release as a click, wherever the pointer is; its owner moves it on
// with advanceState.
//
// Both can be dragged like every vqDragCtl.

#include "toolkit/controls/vq_drag_ctl.h"

class vqDevice;
class vqPicture;

struct vqPictureButtonOptions {
    // What a drop target recognises the button by (vqDragCtl); 0: the button is not dragged.
    int dragData = 0;
    // Where the picture goes: centred in the client area or, when areaWidth or areaHeight is
    // above 0, in an area of areaWidth × areaHeight at the client origin; then moved by the
    // offset.
    int offsetX = 0;
    int offsetY = 0;
    int areaWidth = 0;
    int areaHeight = 0;
};

class vqPictureButton : public vqDragCtl {
  public:
    // Creates the window at once.
    vqPictureButton(const vqRect& rect, vqWindow* parent, int id,
                    const vqPictureButtonOptions& options = {});
    ~vqPictureButton() override;

    bool draw(vqEvent& event) override;
    bool onDoubleClick(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    // Clears the ownership flag, the state, the pictures, the offset and the area (the type and
    // the double-click flag stay).
    void initialize() override;

    // An attribute kept for the owner (3 unless set); the button's behaviour ignores it.
    void setButtonType(int type);
    int getButtonType() const { return buttonType_; }
    void setReportDoubleClicks(bool on) { reportDoubleClicks_ = on; }
    bool getReportDoubleClicks() const { return reportDoubleClicks_; }
    // Each takes a bitmap id (0: none); the same id again changes nothing, another one takes its
    // cached picture and redraws.
    void setNormalPicture(int bitmapId);
    void setOnPicture(int bitmapId);
    void setOnHoverPicture(int bitmapId);
    void setHoverPicture(int bitmapId);
    void setPressedPicture(int bitmapId);
    void setDisabledPicture(int bitmapId);
    bool isOn() const { return state_ == 1; }
    // setOn, setOff: state 1 or 0 and a redraw; toggle swaps 0 and 1 and leaves any other state.
    // None of them notifies.
    void setOn();
    void setOff();
    void toggle();
    vqPicture* getNormalPicture() const { return pictures_[kNormal]; }
    vqPicture* getOnPicture() const { return pictures_[kOn]; }
    vqPicture* getHoverPicture() const { return pictures_[kHover]; }
    vqPicture* getPressedPicture() const { return pictures_[kPressed]; }
    vqPicture* getDisabledPicture() const { return pictures_[kDisabled]; }
    // Draws the picture the button's look calls for (choosePicture) at its place.
    virtual void drawPicture(vqDevice& device);
    // Deletes the normal picture when the button owns it.
    virtual void releasePictures();

    // The picture the button shows now (null: none), following its state, the pointer and the
    // pictures it has.
    vqPicture* choosePicture();
    // Where that picture's top-left corner goes, in client coordinates.
    vqPoint picturePosition(const vqPicture& picture);
    int getState() const { return state_; }

  protected:
    enum Slot { kNormal, kHover, kOn, kOnHover, kPressed, kDisabled, kSlotCount };
    void setPicture(Slot slot, int bitmapId);

    bool ownsNormalPicture_ = false;
    int buttonType_ = 3;
    int state_ = 0;
    bool reportDoubleClicks_ = false;
    int bitmapIds_[kSlotCount] = {};
    vqPicture* pictures_[kSlotCount] = {};
    int offsetX_ = 0;
    int offsetY_ = 0;
    int areaWidth_ = 0;
    int areaHeight_ = 0;
};

class vqTriPictureButton : public vqDragCtl {
  public:
    // Type 3, state 0, no pictures; creates the window at once.
    vqTriPictureButton(const vqRect& rect, vqWindow* parent, int id);
    ~vqTriPictureButton() override;

    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    void initialize() override;

    void setButtonType(int type);
    int getButtonType() const { return buttonType_; }
    void setState(int state);
    int getState() const { return state_; }
    // By bitmap id: the state 0, disabled, state 1 and state 2 pictures.
    void setPicture1(int bitmapId);
    void setPicture2(int bitmapId);
    void setPicture3(int bitmapId);
    void setPicture4(int bitmapId);
    // The state 1, state 2, state 0 and disabled pictures.
    vqPicture* getPicture1() const { return pictures_[kState1]; }
    vqPicture* getPicture2() const { return pictures_[kState2]; }
    vqPicture* getPicture3() const { return pictures_[kState0]; }
    vqPicture* getPicture4() const { return pictures_[kDisabled]; }

    // 0 → 1 → 2 → 0; any other state stays; redraws either way.
    void advanceState();
    // The picture the button shows now (null: none).
    vqPicture* choosePicture();

  private:
    enum Slot { kState1, kState2, kState0, kDisabled, kSlotCount };
    void setPicture(Slot slot, int bitmapId);

    int buttonType_ = 3;
    int state_ = 0;
    int bitmapIds_[kSlotCount] = {};
    vqPicture* pictures_[kSlotCount] = {};
};
