#pragma once
// The application's render windows as a render to file sees them (document/
// render_window_services.h): each render opens an OrvikRenderWindow at its first frame, listed in
// the application's render window registry, and feeds it one frame after another; between
// frames only that window's waiting messages are handled, so that it paints, scrolls and can be
// closed while the rest of the program waits for the render.
//
// Windows are known to the render by an id that never comes back (0 is none). A window the user
// closes leaves the registry at once and raises the render's cancel (OrvikRenderWindow); its
// object is deleted by the next call here, or when the services go, never inside its own close.
//
// While frames are rendered the document's change deliveries are held (LoopChangeDelivery), so
// that the 3D preview does not redraw for every frame the render steps through; the notices
// gathered meanwhile are delivered together when the hold ends.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/services/app_managers.h"
#include "document/render_window_services.h"

class OrvikRenderWindow;
class RenderItemUnit;

class AppRenderWindowServices : public RenderWindowServices {
  public:
    explicit AppRenderWindowServices(const AppManagers& managers);
    ~AppRenderWindowServices() override;
    AppRenderWindowServices(const AppRenderWindowServices&) = delete;
    AppRenderWindowServices& operator=(const AppRenderWindowServices&) = delete;

    // Without the application's registry no window is opened (0).
    int openRenderWindow(const char* title, std::shared_ptr<const RasterImage> image,
                         bool showAlpha, const float (&background)[4]) override;
    void setRenderWindowTitle(int window, const char* title) override;
    void setRenderWindowImage(int window, std::shared_ptr<const RasterImage> image) override;
    void closeRenderWindow(int window) override;
    // The windows the application's registry lists (0 without it).
    int renderWindowCount() override;
    // The messages waiting for the window last opened or fed (any window's paint and timer
    // messages; pointer messages of other windows end the pump), Escape read by the render itself.
    void pumpPendingMessages() override;
    void setPreviewLiveRedraw(bool on) override;
    bool setRenderingOutput(bool on) override;

    // While set, a change of time comes from a render to file and the timeline leaves its
    // display alone.
    bool isRenderingOutput() const override { return renderingOutput_; }
    // The MDI client window's title (empty, and nothing, before the frame window is made).
    std::string progressCaption() override;
    void setProgressCaption(const std::string& text) override;
    // The window of an id; null when there is none, it was closed or deleted.
    OrvikRenderWindow* window(int id);

  private:
    struct OpenWindow {
        int id = 0;
        OrvikRenderWindow* window = nullptr;
        std::shared_ptr<const bool> alive;
    };
    // Deletes the windows the user closed since the last call.
    void deleteClosedWindows();

    const AppManagers& managers_;
    std::vector<OpenWindow> windows_;
    std::vector<std::unique_ptr<OrvikRenderWindow>> closed_;
    int nextId_ = 1;
    int current_ = 0;  // the window whose messages the pump handles
    bool renderingOutput_ = false;
};

// Renders a queued project to its output (OrvikSceneManager::renderItemToFile), its frames shown
// in a render window that closes at the end unless the user closed it; keepRendering (may be
// null) is the queue's switch, cleared to stop after the current frame. The render's result
// (0, -3 when stopped or the project does not open, or the output's failure), or -1 without the
// application's scene manager.
int renderQueuedProject(const AppManagers& managers, const RenderItemUnit& item,
                        const uint8_t* keepRendering);
