#pragma once
// OrvikObjectEditorPanelUIState: what the user set up in the Object Drawing panel and expects to
// find again after a workspace or project is opened: the shelf's mode, tool and sub-tool with the
// sub-tool each tool was last left on, the draw quality, the background (colour, image, its
// placement and whether it shows), the colour scheme of the paths with the opacities of selected
// and unselected objects, and where the small edge view stands inside the canvas. The panel fills
// it (saveUIState) and reads it back (restoreUIState); the frame manager writes it as a keyword
// block named after the class and reads it through the class's keyword table.
//
// The background image, its thumbnail, its on and locked states and its placement belong to one
// project: they are left out of the block while the preferences file is written. UI thread only.

#include <memory>
#include <vector>

#include "core/a_string.h"
#include "core/transform.h"
#include "core/vectors.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_ui_state.h"

class OrvikObjectEditorPanelUIState : public vqUIState {
  public:
    static constexpr const char* kClassName = "OrvikObjectEditorPanelUIState";
    // The colour schemes of paths and outlines, by value: the menu shows 1 as "Medium".
    static constexpr int kSchemeDefault = 1, kSchemeLight = 2, kSchemeDark = 3;
    // LastSubTool lines name an index of the shelf's tool list; an index outside [0, this) is a
    // damaged line (no shelf has that many tools), refused rather than grown to.
    static constexpr int kMaxLastSubTools = 256;

    // The defaults of every field.
    OrvikObjectEditorPanelUIState();
    ~OrvikObjectEditorPanelUIState() override;
    // The factory the workspace reader calls for the block keyword.
    static vqUIState* create() { return new OrvikObjectEditorPanelUIState(); }

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }

    // The keyword of a scheme ("Light", "Dark", "Default" for any other value), and the scheme of
    // a keyword (exact spelling; 0 for none).
    static const char* schemeName(int scheme);
    static int schemeOfName(const char* name);

    // ---------------------------------------------------------------- the record's fields
    int mode = 0;  // Camera
    int tool = 4;  // Tumble
    int subTool = 4;
    // Per index of the shelf's tool list, the tool mode id of the sub-tool that tool had last.
    std::vector<int> lastSubTools;
    int viewQuality = 2;
    ColorF backgroundColor{0.9f, 0.9f, 0.9f, 1.0f};
    AString backgroundImage;
    double backgroundOpacity = 1.0;
    bool backgroundImageOn = true;
    bool backgroundImageLocked = false;
    std::unique_ptr<vqPicture> thumbnail;
    Transform backgroundImageTransform{"trs", "xyz"};
    int colorScheme = kSchemeLight;
    double selectedOpacity = 0.75;
    double unselectedOpacity = 0.25;
    // The edge view's edges as fractions of the canvas.
    double insetLeft = 0.65, insetRight = 1.0, insetTop = 0.65, insetBottom = 1.0;

  private:
    void registerCommands();
};
