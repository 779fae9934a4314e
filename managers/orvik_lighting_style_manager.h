#pragma once
// OrvikLightingStyleManager: the library of lighting styles. A lighting style holds a whole set of
// lights in a scene of its own and is applied to a scene's lights as a whole, light by light in
// the order of the scene's light array. The placed styles fill the Lighting Style Swatches bin,
// one to a row.
//
// Library files carry no scene block: each style's block carries its own lights. Loading a file
// whose style names clash with the library asks once per load whether to replace the old
// styles, rename the new ones or ignore them. The Lighting Style Swatches panel writes its
// library file itself through writeCommands. UI thread only.

#include <memory>

#include "managers/swatch_library_manager.h"

class AFile;
class OrvikLightingStyle;
class SceneX;

class OrvikLightingStyleManager : public SwatchLibraryManager {
  public:
    static constexpr const char* kClassName = "OrvikLightingStyleManager";
    static constexpr int kColumns = 1;

    OrvikLightingStyleManager();
    ~OrvikLightingStyleManager() override;

    CommandTable* getCommandTable() override {
        return classCommandTable<OrvikLightingStyleManager>();
    }
    const char* getClassName() override { return kClassName; }
    // The placed styles, each as its block with its name, so that a library read back names its
    // styles as they were.
    int writeCommands(CommandIO& io) override;

    // Merges a lighting-style library file into the library (replaceAll: the whole library and
    // its files removed first).
    void loadLibrary(AFile& file, bool replaceAll);
    // The scene's lights take the style's lights, matched by their index in the light arrays;
    // the scene's lights keep their names (the style's lights take them). A style with fewer
    // lights than the scene changes nothing, neither the scene nor the style. Recorded for undo
    // as one step. Nothing without a style, a scene or the style's scene.
    void applyLightingStyle(OrvikLightingStyle* style, SceneX* scene);
    // Drops and double clicks among lighting-style swatch controls.
    int handleSwatchDrop(SwatchControlView& source, SwatchControlView* target,
                         int dropFlag = 0) override;

  protected:
    int controlKind() const override { return SwatchControlView::kLightingStyleKind; }
    const char* recordClassName() const override;
    std::unique_ptr<OrvikStyle> newReadingRecord(SceneX* scene) override;
    bool hasSceneBlock() const override { return false; }
    PanelId swatchPanel() const override { return PanelId::lightingStyleSwatches; }
    std::unique_ptr<OrvikStyle> copyDroppedSwatch(OrvikStyle& dragged) override;
    void applySwatch(OrvikStyle& swatch, int dropFlag) override;

  private:
    void registerCommands();
    // One incoming style of a read library merged under the conflict answer (asked at most once
    // per load through `answer`).
    void mergeIncomingStyle(OrvikLightingStyle& incoming, int oldRowCount,
                            ConflictAnswer& answer);
};
