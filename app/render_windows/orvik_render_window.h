#pragma once
// OrvikRenderWindow: the document window in which a final render shows its frames, one after the
// other as they are made, and from which the last one is saved to an image file.
//
// It shows its image at one screen pixel per image pixel over its background colour, with a
// scroll bar along each edge where the image does not fit (render_window_layout.h). A render
// hands it each new frame with setImage; the picture drawn is made from the frame once there, so
// a paint only copies the visible part. The image is shared with the render that made it, which
// neither changes nor frees it while the window shows it.
//
// The user closing the window (its native window destroyed) stops the render it shows: the
// program-wide cancel is raised with kCancelRenderWindowClosed, and the owner hears of it through
// the closedByUser hook, which takes the window out of the application's list; the object itself
// is left for the owner to delete outside the close. Deleting the window does not cancel
// anything.
//
// Renders reach render windows through the program's answer to what they tell
// (render_window_follower.h); the File menu's Save Picture calls saveWithDialog.
// UI thread only.

#include <functional>
#include <memory>

#include "platform/bitmap.h"
#include "toolkit/controls/vq_tabbed_window.h"

class OrvikRenderWindow;
class RasterImage;
class vqFileSpec;
class vqScrollbar;

// What the window tells whoever keeps it.
struct OrvikRenderWindowHooks {
    // The user closed the window: it is to leave the list of render windows.
    std::function<void(OrvikRenderWindow&)> closedByUser;
    // A picture was saved under the name: the window is to take it as its title.
    std::function<void(OrvikRenderWindow&, const char* name)> saved;
};

class OrvikRenderWindow : public vqTabbedWindow {
  public:
    // The scroll bars' control ids.
    static constexpr int kHorizontalBarId = 0;
    static constexpr int kVerticalBarId = 1;
    // The title the picture save dialog shows.
    static constexpr const char* kSaveDialogPrompt = "Save Rendering to File";

    // A hidden, resizable document window of the rectangle's size, centred on the screen,
    // showing the image (may be null) over the background colour (R, G, B; alpha unused).
    OrvikRenderWindow(const vqRect& rect, const char* title,
                      std::shared_ptr<const RasterImage> image, const float (&background)[4],
                      OrvikRenderWindowHooks hooks = {});
    ~OrvikRenderWindow() override;

    // ---- vqWindow ----
    void getTypeName(char* out) const override;  // "OrvikRenderWindow"
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    void getMinimumSize(vqPoint& out) override;  // 20 by 20
    // The image and the bars: its width and height plus 15.
    void getMaximumSize(vqPoint& out) override;
    bool draw(vqEvent& event) override;
    bool onDestroy(vqEvent& event) override;
    bool onResize(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseWheel(float dx, float dy) override;
    // Redraws the native window at its next paint.
    virtual void refresh();

    // ---- The image ----
    // Shows the image from now on (null: nothing); with buildPicture the picture drawn is made
    // from it at once (a render always asks for it), otherwise nothing is drawn until it is. The
    // bars follow the new size at the next resize.
    void setImage(std::shared_ptr<const RasterImage> image, bool buildPicture = true);
    const RasterImage* image() const { return image_.get(); }
    std::shared_ptr<const RasterImage> sharedImage() const { return image_; }
    // The picture drawn: the image flattened over the background colour; null without one.
    const platform::Bitmap* picture() const { return picture_.get(); }

    // Sizes the window to show its image inside the frame window's client area; nothing without
    // a native window or a client area.
    void fitToImage();

    // ---- Saving ----
    // Writes the image to the file's path, given the kind's extension first (core/file_kind.h);
    // `file` then names what was written. Kinds without alpha are flattened over
    // the background given (the project's, not the window's). 0, or -1 when the writer failed
    // (no image, no format for the extension, the file cannot be written).
    int saveImage(vqFileSpec& file, int kind, const float (&background)[4]);
    // Asks for a file among the kinds, kindIndex (the position of the kind chosen last, which
    // the caller keeps from one save to the next) preselected, and saves it there; kindIndex
    // becomes the kind chosen, 0 after a cancel. A saved picture retitles the window with the
    // file's name (hook `saved`). -1 when there is nothing to save (no image, an empty one) or
    // the write failed; 0 when the user cancelled or the picture was written.
    int saveWithDialog(const int* kinds, int count, int& kindIndex,
                       const float (&background)[4]);

    // ---- What the tests read ----
    vqScrollbar* horizontalBar() const { return horizontalBar_; }
    vqScrollbar* verticalBar() const { return verticalBar_; }
    // The scroll origin the next paint uses (the bars' values, pulled back inside the image).
    vqPoint paintOrigin();

  private:
    // Places the bars for the current client size, or shrinks the window to the image first.
    void layOut();
    int imageWidth() const;
    int imageHeight() const;

    std::shared_ptr<const RasterImage> image_;
    std::unique_ptr<platform::Bitmap> picture_;
    float background_[4] = {0, 0, 0, 0};
    vqScrollbar* horizontalBar_ = nullptr;  // owned children
    vqScrollbar* verticalBar_ = nullptr;
    OrvikRenderWindowHooks hooks_;
};
