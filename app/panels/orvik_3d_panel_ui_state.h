#pragma once
// Orvik3DPanelUIState: what the user set up in the 3D Preview panel and expects to find again
// after a project or workspace is opened: the shelf's mode and tool, the draw quality, the
// background, the view layout with its split fractions, the camera of every view of every layout,
// the floor and the overlay guides. The panel fills it (captureUIState) and reads it back
// (applyUIState); the frame manager writes it as a keyword block named after the class and reads
// it through the class's keyword table.
//
// The selection names live only in memory (a workspace switch inside one run keeps them); they
// are never written. The background image and its thumbnail are left out of the block while the
// preferences file is written. UI thread only.

#include <array>
#include <memory>
#include <vector>

#include "core/a_string.h"
#include "core/vectors.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_ui_state.h"

class Orvik3DPanelUIState : public vqUIState {
  public:
    static constexpr const char* kClassName = "Orvik3DPanelUIState";
    // The layouts (the value of ViewsActive): one view, two one above the other, two side by side,
    // four.
    static constexpr int kOneView = 1, kTwoVertical = 2, kTwoHorizontal = 3, kFourViews = 4;
    // The camera slots, in the order of their keywords: the one view's, the two-vertical pair,
    // the two-horizontal pair, the four views'.
    enum CameraSlot {
        kOneCamera,
        kTwoVertCamera1,
        kTwoVertCamera2,
        kTwoHorizCamera1,
        kTwoHorizCamera2,
        kFourCamera1,
        kFourCamera2,
        kFourCamera3,
        kFourCamera4,
        kCameraSlotCount
    };
    using CameraSlots = std::array<AString, kCameraSlotCount>;
    // The slots' defaults: the main camera alone, beside or above the top view, and the top,
    // main, front and right cameras in four views.
    static CameraSlots defaultCameras();
    // The slot of view n (1 to 4) in the layout; -1 for a view the layout does not show.
    static int slotOfView(int layout, int view);

    // The defaults of every field.
    Orvik3DPanelUIState();
    ~Orvik3DPanelUIState() override;
    // The factory the workspace reader calls for the block keyword.
    static vqUIState* create() { return new Orvik3DPanelUIState(); }

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }

    // ---------------------------------------------------------------- the record's fields
    std::vector<AString> selectionNames;  // in memory only
    int mode = 0;                          // Camera
    int tool = 4;                          // Tumble
    int subTool = 4;
    int viewQuality = 2;  // 0 draft, 1, 2 shaded
    ColorF backgroundColor{0.9f, 0.9f, 0.9f, 1.0f};
    AString backgroundImage;
    double backgroundOpacity = 1.0;
    bool backgroundImageOn = true;
    bool backgroundImageLocked = false;
    std::unique_ptr<vqPicture> thumbnail;
    bool objectAxisMode = false;
    bool simulationOn = true;
    int viewsActive = kFourViews;
    double viewsHorizPercent = 0.5;
    double viewsVertPercent = 0.5;
    CameraSlots cameras = defaultCameras();
    bool showFloor = true;
    bool alphaCheckers = false;
    bool gridActionSafe = false;
    bool gridTitleSafe = false;
    bool gridLowerThird = false;
    bool gridUpperThird = false;
    bool grid12Field = false;
    bool grid4x3Inside16x9 = false;

  private:
    void registerCommands();
};
