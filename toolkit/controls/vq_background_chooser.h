#pragma once
// vqBackgroundChooser: the small composite (82 x 27) that sets a view's background: a colour
// swatch, a picture slider holding the background image and setting its opacity, a checkbox that
// shows or hides the image and, optionally, a lock against editing the background.
//
// Every change of a part reaches the parent as the chooser's, with the part's id as its part:
// 1 the colour (vqColor), 2 the opacity (double, as a drag) or the image's path (std::string),
// 3 the lock's state (bool), 4 whether the image shows (bool). While the lock is forced it stays
// on, and a click on it only beeps.

#include "core/a_path.h"
#include "toolkit/controls/vq_control.h"

class vqCheckbox;
class vqColorControl;
class vqPicture;
class vqPictureButton;
class vqPictureChooser;
class vqPictureSlider;

struct vqBackgroundChooserOptions {
    // A lock button against editing the background.
    bool withLock = false;
};

class vqBackgroundChooser : public vqControl {
  public:
    // The parts' ids, which are also the values the parent hears.
    enum PartId : int { kColorPart = 1, kImagePart = 2, kLockPart = 3, kShowImagePart = 4 };
    static constexpr int kWidth = 82;
    static constexpr int kHeight = 27;
    static constexpr int kLockButtonType = 5;
    static constexpr int kLockPicture = 1651;
    static constexpr int kLockOnPicture = 1650;

    vqBackgroundChooser(const vqRect& rect, vqWindow* parent, int id,
                        const vqBackgroundChooserOptions& options = {});
    ~vqBackgroundChooser() override;

    // The chooser's own tip, then the fixed tips of the parts.
    void setToolTip(const char* text, bool force) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // The background; an enabled chooser then has its parts redrawn (true), a disabled one
    // shows nothing (false).
    bool draw(vqEvent& event) override;
    // The parts take the mouse themselves.
    bool onMouseDown(vqEvent&) override { return false; }
    bool onMouseUp(vqEvent&) override { return false; }
    bool onMouseMove(vqEvent&) override { return false; }
    // Option flag off, no parts (nothing deleted).
    void initialize() override;

    // A flag kept for the owner: on after construction.
    bool getOption() const { return option_; }
    void setOption(bool on) { option_ = on; }

    // Channels 0 to 1 (out of range clamped, NaN as 0); the fourth value is not used.
    void setColor(float red, float green, float blue, float alpha);
    // Red, green, blue of the swatch and, fourth, the opacity.
    void getColor(float out[4]);
    // 0 to 1 (clamped; NaN changes nothing).
    void setOpacity(double opacity);
    double getOpacity();
    // The image well's file and picture; a null or empty path forgets the file.
    void setImageFile(const char* path, const vqPicture* picture);
    // The loaded image's path, null when none.
    const APath* getImageFile();
    // The loaded image's picture (the well's, at its size), null when no image is loaded.
    vqPicture* getImage();
    void setImageOn(bool on);
    bool isImageOn();
    // On when asked or while the lock is forced; nothing without a lock button.
    void setLock(bool on);
    bool isLockOn();
    // While forced the lock stays on; forcing also sets the image well's option flag.
    void setLockForced(bool forced);
    bool isLockForced() const { return lockForced_; }

    vqColorControl* getSwatch() const { return swatch_; }
    vqPictureSlider* getSlider() const { return slider_; }
    vqCheckbox* getCheckbox() const { return checkbox_; }
    vqPictureButton* getLockButton() const { return lock_; }

  private:
    vqPictureChooser* imageChooser();

    bool option_ = false;
    bool lockForced_ = false;
    vqColorControl* swatch_ = nullptr;   // owned
    vqPictureSlider* slider_ = nullptr;  // owned
    vqCheckbox* checkbox_ = nullptr;     // owned
    vqPictureButton* lock_ = nullptr;    // owned; null without the lock
};
