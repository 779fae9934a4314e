#pragma once
// OrvikShaderBlock: one entry of a channel row's stack (OrvikMaterialChannel), 80 pixels high,
// that shows and edits one layer: a colour (RGB) shader and an alpha shader with the settings that
// lay the layer over the ones below it. The top band selects the layer (its block thumbnail),
// switches it on or off, sets its blend mode and opacity, and moves or deletes it; below, one
// line for each of the two shaders: its thumbnail, its settings, transform, blur, invert and
// repeat buttons, and the menu of shader types.
//
// The entry holds its own copy of the layer (loadFrom) and edits only that; its row copies the
// layers back into the channel when the host asks. After every change the entry renders its
// three thumbnails again (shader_thumbnails.h) and tells its parent, the row's contents window
// (vqControl::notifyParent, the entry's id), one of the notices below as an int; the part is the
// control the change came from. An edit of the layer is one change in phases: it begins before
// anything changes (the parent records its undo step there), its steps go on (a drag's, or a
// dialog's live edits), and it ends when it is complete, with kChangeCancelled when its dialog
// was cancelled and nothing changed. A notice that is no edit (a selection, a button the row
// carries out) is a change complete in itself.
//
// Files: this entry's life, loading, selection and drawing (orvik_shader_block.cpp), its commands
// and the dialogs it runs (orvik_shader_block_commands.cpp). UI thread only; the transform and
// blur dialogs run modal loops of their own.

#include <memory>

#include "materials/raster_image.h"
#include "materials/shader_block.h"
#include "toolkit/controls/vq_control.h"

class OrvikTransformDialog;
class OrvikValueDialog;
class Scene;
class Shader;
class Transform;
class vqCaption;
class vqCheckbox;
class vqMenu;
class vqMenuSlider;
class vqPictureButton;
class vqPictureFrame;

class OrvikShaderBlock : public vqControl {
  public:
    // ---------------------------------------------------------------- control ids
    enum ControlId : int {
        kBlockThumbnailId = 9,
        kActiveBoxId = 10,
        kBlendControlId = 11,
        kMoveUpId = 12,
        kMoveDownId = 13,
        kDeleteId = 14,
        kRgbThumbnailId = 15,
        kRgbSettingsId = 16,
        kRgbTransformId = 17,
        kRgbBlurId = 18,
        kRgbInvertId = 19,
        kRgbRepeatId = 20,
        kRgbTypeMenuId = 21,
        kAlphaThumbnailId = 22,
        kAlphaSettingsId = 23,
        kAlphaTransformId = 24,
        kAlphaBlurId = 25,
        kAlphaInvertId = 26,
        kAlphaRepeatId = 27,
        kAlphaTypeMenuId = 28,
    };
    // The ids the entry's dialogs and editors send it (as a command's id) while they change a
    // shader: the transform dialog of the RGB (1) and the alpha shader (2), the blur dialog (3,
    // 4), the shader's own editor (5, 6).
    enum LiveCommandId : int {
        kRgbTransformLive = 1,
        kAlphaTransformLive = 2,
        kRgbBlurLive = 3,
        kAlphaBlurLive = 4,
        kRgbEditorLive = 5,
        kAlphaEditorLive = 6,
    };

    // ---------------------------------------------------------------- what the parent hears
    // The end of a change that was not made after all (its dialog was cancelled): the parent
    // takes back the step it recorded at its begin when nothing changed.
    static constexpr int kChangeCancelled = 30;
    // One of the entry's thumbnails is about to be selected, then was selected.
    static constexpr int kSelecting = 7;
    static constexpr int kSelected = 8;
    // The block thumbnail was double-clicked.
    static constexpr int kBlockDoubleClicked = 9;
    // Every other notice is the id of the control whose change it reports (10 the layer switched
    // on or off, 11 blend mode or opacity, 12 to 14 move up, move down and delete pressed, which
    // the row carries out, 15 to 21 the RGB shader: 15 edited after a double click on its
    // thumbnail, 16 edited in its editor or by a live dialog, 17 to 21 its transform, blur,
    // invert, repeat or type; 22 to 28 the same for the alpha shader).

    // ---------------------------------------------------------------- menus
    // The type menus' items: the value is the shader kind it makes (Shader::Kind); None removes
    // the shader.
    static constexpr int kTypeNone = 1;
    static constexpr int kTypeSeparator = 9999;

    // ---------------------------------------------------------------- places and pictures
    static constexpr int kHeight = 80;
    // The band's and the controls' grey 0.7; the left strip's grey 0.5; the outline's grey 0.6.
    static constexpr uint16_t kBandGrey = 45874;
    static constexpr uint16_t kStripGrey = 32767;
    static constexpr uint16_t kOutlineGrey = 39321;
    static constexpr int kDeletePicture = 20645;
    static constexpr int kMoveUpPicture = 20649;
    static constexpr int kMoveDownPicture = 20650;
    static constexpr int kSettingsPicture = 20638;
    static constexpr int kTransformPicture = 20651;
    static constexpr int kBlurPicture = 20837;
    static constexpr int kInvertPicture = 20652;
    static constexpr int kInvertOnPicture = 20653;
    static constexpr int kRepeatPicture = 20654;
    static constexpr int kRepeatOnPicture = 20655;
    static constexpr int kStripPicture = 20656;

    // An entry on rect in the parent, with every control made and a new default layer without
    // shaders (white thumbnails). grayscale: the layer's shaders show as intensities.
    OrvikShaderBlock(const vqRect& rect, vqWindow* parent, int id, bool grayscale);
    ~OrvikShaderBlock() override;

    void getTypeName(char* out) const override;
    // The live commands of the dialogs and editors the entry opened; handled.
    bool onCommand(vqEvent& event) override;
    // Every change of the entry's controls; handled.
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    bool draw(vqEvent& event) override;

    // ---------------------------------------------------------------- the layer
    // The layer becomes a copy of source (the entry's own useLumForAlpha kept; nothing is copied
    // when source is the entry's own layer), relinked against the document scene; the controls
    // show it and the thumbnails are rendered again.
    void loadFrom(const ShaderBlock* source, bool grayscale);
    ShaderBlock& getLayer() { return layer_; }
    const ShaderBlock& getLayer() const { return layer_; }
    bool isGrayscale() const { return grayscale_; }
    // The layer as the channel thumbnail lays it: 36 x 32 float RGBA, straight colours.
    RasterImage* getPreviewImage() { return previewImage_.get(); }
    void relinkImages(Scene* scene);

    // ---------------------------------------------------------------- thumbnails
    // Renders what the mask asks: kRenderRgb the RGB thumbnail, kRenderAlpha the alpha thumbnail,
    // kRenderBlock the block thumbnail and the preview from the two; then the tool tips.
    enum RenderMask : int { kRenderBlock = 1, kRenderRgb = 2, kRenderAlpha = 4, kRenderAll = 7 };
    void renderThumbnails(const ShaderBlock& layer, bool grayscale, int mask);
    // The thumbnails' tool tips become their shaders' help texts (forced on for an image); none
    // without a shader.
    void updateThumbnailTips();

    // ---------------------------------------------------------------- selection
    // Selects the block thumbnail as a click does: kSelecting, selected, kSelected.
    void selectBlock();
    // Clears the three thumbnails' selection without notices.
    void deselectAll();
    // The layer when the block thumbnail is selected; null otherwise.
    ShaderBlock* getSelectedShaderBlock();
    // The RGB shader when its thumbnail is selected and there is one, else the alpha shader
    // likewise; null otherwise.
    Shader* getSelectedShader();
    bool hasSelectedShader() const;
    // The shader of the selected RGB (else alpha) thumbnail becomes a copy of the given one and
    // the thumbnail is selected again (with its notices); no re-render. False when neither is
    // selected.
    bool replaceSelectedShader(const Shader* shader);

    // ---------------------------------------------------------------- the controls
    vqPictureFrame* blockThumbnail() const { return blockThumbnail_.get(); }
    vqPictureFrame* rgbThumbnail() const { return shaderLines_[0].thumbnail.get(); }
    vqPictureFrame* alphaThumbnail() const { return shaderLines_[1].thumbnail.get(); }
    vqCheckbox* activeBox() const { return activeBox_.get(); }
    vqMenuSlider* blendControl() const { return blendControl_.get(); }
    vqMenu* rgbTypeMenu() const { return shaderLines_[0].typeMenu.get(); }
    vqMenu* alphaTypeMenu() const { return shaderLines_[1].typeMenu.get(); }
    // The control of the entry with the id (ControlId); null for any other.
    vqControl* findControl(int id) const;

    // ---------------------------------------------------------------- dialogs
    // Runs the transform dialog on the shader's transform (the scale shown as the texture's size,
    // the reciprocals of the mapping's factors) and answers the transform to store: the dialog's
    // when accepted, the one given when cancelled. The dialog sends dialogCommandId while it runs.
    Transform editTransform(const Transform& current, int dialogCommandId);
    // Runs the blur dialog (0 to 10) and answers the blur to store.
    double editBlur(double current, int dialogCommandId);
    // Where the two dialogs open, as each was left when it last closed (the screen's corner before
    // the first use: the dialog then centres itself), and the transform dialog's Auto Apply: one
    // memory for the whole program, as every entry's dialogs are one dialog to the user.
    struct DialogMemory {
        vqPoint transformAt{-10000, -10000};
        bool transformAutoApply = true;
        vqPoint blurAt{-10000, -10000};
    };
    static DialogMemory dialogMemory;
    // A new shader of the kind a type menu value names (null for None and unknown values), a copy
    // of current when it is of that kind already; its editor opened at once.
    std::unique_ptr<Shader> createShaderForMenuValue(int value, int editorCommandId,
                                                     Shader* current);

  private:
    // One of the two shader lines: RGB (0) and alpha (1).
    struct ShaderLine {
        std::unique_ptr<vqCaption> caption;
        std::unique_ptr<vqPictureFrame> thumbnail;
        std::unique_ptr<vqPictureButton> settings, transform, blur, invert, repeat;
        std::unique_ptr<vqMenu> typeMenu;
    };
    void makeBand();
    void makeShaderLine(int line);
    void showLayerInControls();
    void showShaderType(vqMenu& menu, const Shader* shader);
    void notifyEntryParent(int notice, int part, vqChangePhase phase = vqChangePhase::single);
    // Loads the own layer again and tells the parent the notice: the end of every command.
    void finishCommand(int notice, int part, vqChangePhase phase = vqChangePhase::single);
    bool onThumbnailChange(int id, const vqControlChange& change);
    void onBlendChange(const vqControlChange& change);
    void onShaderLineCommand(int id, int value);
    void onLiveCommand(int id);
    int lineOfControl(int id) const;

    bool grayscale_ = false;
    ShaderBlock layer_;
    std::unique_ptr<vqPictureFrame> blockThumbnail_;
    std::unique_ptr<RasterImage> previewImage_;
    std::unique_ptr<vqCheckbox> activeBox_;
    std::unique_ptr<vqMenuSlider> blendControl_;
    std::unique_ptr<vqPictureButton> upButton_, downButton_, deleteButton_;
    ShaderLine shaderLines_[2];
    OrvikTransformDialog* transformDialog_ = nullptr;
    OrvikValueDialog* blurDialog_ = nullptr;
};

inline OrvikShaderBlock::DialogMemory OrvikShaderBlock::dialogMemory;
