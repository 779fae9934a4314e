#pragma once
// The program's answer to the document's renders (document/render_progress.h): each render's
// first frame opens an OrvikRenderWindow, listed in the application's render window registry,
// shown and focused; every later frame retitles it and shows its picture, and then the messages
// waiting are handled, so that the window paints, scrolls and can be closed while the rest of
// the program waits for the render. At the end the window closes, unless the render was a
// single frame for the user to keep. A window the user closes leaves the registry at once and
// stops the render (OrvikRenderWindow raises the cancel the render polls); its object is deleted
// at the next render told here, or with the follower, never inside its own close.
//
// While frames render, the document's change deliveries are held (LoopChangeDelivery), so that
// the 3D preview does not redraw for every frame the render steps through; the notices gathered
// meanwhile are delivered together when the hold ends.
//
// The windows stay in the registry after their render and call back here when the user closes
// them: the follower must outlive the registry's windows. UI thread only.

#include <functional>
#include <memory>
#include <vector>

#include "document/render_progress.h"

class LoopChangeDelivery;
class OrvikRenderWindow;
class RenderWindowRegistry;
class vqWindow;

class RenderWindowFollower final : public RenderProgressListener {
  public:
    // Without a delivery nothing is held; the workspace (may answer null) is redrawn behind a
    // window that opens over it.
    RenderWindowFollower(RenderWindowRegistry& registry, LoopChangeDelivery* delivery,
                         std::function<vqWindow*()> workspace);
    ~RenderWindowFollower();
    RenderWindowFollower(const RenderWindowFollower&) = delete;
    RenderWindowFollower& operator=(const RenderWindowFollower&) = delete;

    void renderBegan(const RenderStart& start) override;
    void frameReady(const RenderedFrame& frame) override;
    void renderEnded(const RenderEnd& end) override;

    // The window of the render under way; null between renders, before its first frame and
    // after the user closed it.
    OrvikRenderWindow* window() const;

  private:
    // A render under way (renders may run inside one another: the innermost is the last).
    struct Render {
        RenderStart start;
        OrvikRenderWindow* window = nullptr;  // null: none yet, or the user closed it
        bool opened = false;                  // its first frame came
    };
    void open(Render& render, const RenderedFrame& first);
    // Deletes the windows the user closed since the last call.
    void deleteClosedWindows();

    RenderWindowRegistry& registry_;
    LoopChangeDelivery* delivery_;
    std::function<vqWindow*()> workspace_;
    std::vector<Render> renders_;
    std::vector<std::unique_ptr<OrvikRenderWindow>> closed_;
};
