#pragma once
// What a render to file (document/render_to_file.h) asks of the render window registry: a window
// that shows the frames as they are made, and the messages handled between frames. The defaults
// are those of a program without windows: no window is opened, and the render goes on unseen.

#include <memory>
#include <string>

#include "core/services.h"

class RasterImage;

class RenderWindowServices {
  public:
    virtual ~RenderWindowServices() = default;

    // The render window of a render to file, made at its first frame: showing the image (shared
    // with the render, which writes it) under the title, with the alpha display flag and the
    // background colour (R, G, B, A); registered, fitted to the image, shown and focused. Its id,
    // or 0 for none: the render then goes on unseen.
    virtual int openRenderWindow(const char* /*title*/,
                                 std::shared_ptr<const RasterImage> /*image*/,
                                 bool /*showAlpha*/, const float (& /*background*/)[4]) {
        return 0;
    }
    // The window's title replaced; the window shows the image and redraws. Nothing.
    virtual void setRenderWindowTitle(int /*window*/, const char* /*title*/) {}
    virtual void setRenderWindowImage(int /*window*/,
                                      std::shared_ptr<const RasterImage> /*image*/) {}
    // How many render windows the application lists (a new window's title numbers itself one
    // more). None: 0.
    virtual int renderWindowCount() { return 0; }
    // The window unregistered and deleted (not called for a window the user closed, which
    // raises kCancelRenderWindowClosed and goes by itself). Nothing.
    virtual void closeRenderWindow(int /*window*/) {}
    // The window messages waiting handled (paint, resize, close, keys). Nothing.
    virtual void pumpPendingMessages() {}
    // The 3D preview's live redraw held while frames are rendered, so that it does not draw
    // every frame the render steps through, and let go afterwards. Nothing.
    virtual void setPreviewLiveRedraw(bool /*on*/) {}
    // The renderer's output-rendering flag, under which a change of time leaves the timeline
    // alone: set to the value, the former value returned. No timeline: false.
    virtual bool setRenderingOutput(bool /*on*/) { return false; }
    // Whether that flag is set: a render to file is stepping through its frames. No: false.
    virtual bool isRenderingOutput() const { return false; }
    // The caption long operations tell the user their progress in (the MDI client window's
    // title, which the frame window shows after its own): as it stands, and replaced. None:
    // empty, and nothing.
    virtual std::string progressCaption() { return {}; }
    virtual void setProgressCaption(const std::string& /*text*/) {}
};

inline RenderWindowServices& renderWindowServices() {
    return Service<RenderWindowServices>::get();
}
