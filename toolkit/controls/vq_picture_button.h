#pragma once
// Picture buttons: controls that show interface bitmaps instead of text.
//
// vqPictureButton is a two-state (off 0, on 1) button with up to six pictures: normal, hover,
// on, on-hover, pressed and disabled, each a bitmap id whose picture comes from the shared
// picture cache (the button never deletes those). The picture is centred in the client area,
// or in an area of a given size at the client origin, then moved by an offset. A click notifies
// the parent with 0 (at the release over the button, or at the press with notify-on-press), a
// double click adds 1 when asked to. The button never changes its own state on a click: its
// owner calls setOn, setOff or toggle.
//
// vqTriPictureButton shows one of three state pictures (or a disabled one) at its top-left
// corner and reports every release as a click, wherever the pointer is; its owner moves it on
// with advanceState.
//
// Both notify through notifyParent with type 22, optionally preceded by -12345 (the
// notify-before-change flag), and can be dragged like every vqDragCtl.

#include "toolkit/controls/vq_drag_ctl.h"

class vqDevice;
class vqPicture;

class vqPictureButton : public vqDragCtl {
  public:
    // The picture is centred in the client area or, when areaWidth or areaHeight is above 0, in
    // an area of areaWidth × areaHeight at the client origin, then moved by the offset. Creates
    // the window at once.
    vqPictureButton(const vqRect& rect, vqWindow* parent, int id, int dragData = 0,
                    int offsetX = 0, int offsetY = 0, int areaWidth = 0, int areaHeight = 0);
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
    virtual void setButtonType(int type);
    virtual int getButtonType() { return buttonType_; }
    virtual void setReportDoubleClicks(bool on) { reportDoubleClicks_ = on; }
    virtual bool getReportDoubleClicks() { return reportDoubleClicks_; }
    // Each takes a bitmap id (0: none); the same id again changes nothing, another one takes its
    // cached picture and redraws.
    virtual void setNormalPicture(int bitmapId);
    virtual void setOnPicture(int bitmapId);
    virtual void setOnHoverPicture(int bitmapId);
    virtual void setHoverPicture(int bitmapId);
    virtual void setPressedPicture(int bitmapId);
    virtual void setDisabledPicture(int bitmapId);
    virtual bool isOn() { return state_ == 1; }
    // setOn, setOff: state 1 or 0 and a redraw; toggle swaps 0 and 1 and leaves any other state.
    // None of them notifies.
    virtual void setOn();
    virtual void setOff();
    virtual void toggle();
    virtual vqPicture* getNormalPicture() { return pictures_[kNormal]; }
    virtual vqPicture* getOnPicture() { return pictures_[kOn]; }
    virtual vqPicture* getHoverPicture() { return pictures_[kHover]; }
    virtual vqPicture* getPressedPicture() { return pictures_[kPressed]; }
    virtual vqPicture* getDisabledPicture() { return pictures_[kDisabled]; }
    // Draws the picture the button's look calls for (choosePicture) at its place.
    virtual void drawPicture(vqDevice& device);
    // Deletes the normal picture when the button owns it.
    virtual void releasePictures();
    // Cached pictures are shared: nothing to release.
    virtual void releasePicture(vqPicture** /*slot*/) {}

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

    virtual void setButtonType(int type);
    virtual int getButtonType() { return buttonType_; }
    virtual void setState(int state);
    virtual int getState() { return state_; }
    // By bitmap id: the state 0, disabled, state 1 and state 2 pictures.
    virtual void setPicture1(int bitmapId);
    virtual void setPicture2(int bitmapId);
    virtual void setPicture3(int bitmapId);
    virtual void setPicture4(int bitmapId);
    // The state 1, state 2, state 0 and disabled pictures.
    virtual vqPicture* getPicture1() { return pictures_[kState1]; }
    virtual vqPicture* getPicture2() { return pictures_[kState2]; }
    virtual vqPicture* getPicture3() { return pictures_[kState0]; }
    virtual vqPicture* getPicture4() { return pictures_[kDisabled]; }
    virtual void releasePicture(vqPicture** /*slot*/) {}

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
