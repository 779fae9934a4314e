#include "app/panels/orvik_output_panel.h"

#include <algorithm>

#include "animation/anim_globals.h"
#include "app/dialogs/value_prompts.h"
#include "app/panels/output_settings.h"
#include "document/scene_manager.h"
#include "render/scene_renderer.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

namespace {

using namespace outputsettings;

vqWindowOptions outputPanelOptions() {
    vqWindowOptions options;
    options.visible = false;
    return options;
}

struct OutputMenuItem {
    const char* text;  // null: a separator
    int value;
};

constexpr OutputMenuItem kPixelAspectItems[] = {{"Square Pixels (1.0)", 1},
                                          {nullptr, 0},
                                          {"D1/DV NTSC (0.91)", 2},
                                          {"D1/DV NTSC Widescreen (1.21)", 3},
                                          {"D1/DV PAL (1.09)", 4},
                                          {"D1/DV PAL Widescreen (1.46)", 5},
                                          {"HDV 1080/DVCPRO HD 720 (1.33)", 6},
                                          {"DVCPRO HD 1080 (1.5)", 7},
                                          {"Anamorphic 2:1 (2.0)", 8}};
constexpr OutputMenuItem kAntiAliasItems[] = {
    {"No AntiAliasing", 1}, {"2x2", 2},       {"2x2 +0.6", 3},  {"2x2 +1.0", 4},
    {"2x2 +1.5", 5},        {"3x3", 6},       {"3x3 +0.6", 7},  {"3x3 +1.0", 8},
    {"3x3 +1.5", 9},        {"4x4", 10},      {"4x4 +0.6", 11}, {"4x4 +1.0", 12},
    {"4x4 +1.5", 13},       {"5x5", 14},      {"5x5 +0.6", 15}, {"5x5 +1.0", 16},
    {"5x5 +1.5", 17}};
constexpr OutputMenuItem kRendererItems[] = {
    {"Orvikalunde Renderer", 1}, {"OpenGL Renderer", 2}, {"Ray Tracer", 3}};
// Two selection groups: the range, then (after the separator) the field rendering.
constexpr OutputMenuItem kRangeItems[] = {{"Work Area", 1},
                                    {"Project", 2},
                                    {nullptr, 0},
                                    {"Full Frame Rendering", 4},
                                    {"Field Render-Upper Fields First", 5},
                                    {"Field Render-Lower Fields First", 6}};
constexpr int kRangeGroupBoundary = 2;
constexpr OutputMenuItem kMotionBlurItems[] = {
    {"Off", 1},
    {"Motion Blur - 4 Passes", 4},
    {"Motion Blur - 6 Passes", 6},
    {"Motion Blur - 8 Passes", 8},
    {"Motion Blur - 12 Passes", 12},
    {"Motion Blur - 16 Passes", 16},
    {"Motion Blur - 32 Passes", 32},
    {"Custom Motion Blur...", kCustomMotionBlur}};
// The preset menu's rules fall before these values.
constexpr int kPresetGroupStarts[] = {3, 11, 16};

void addItems(vqMenu& menu, std::span<const OutputMenuItem> items) {
    for (const OutputMenuItem& item : items) {
        if (item.text) menu.addItem(item.text, item.value);
        else menu.addSeparator();
    }
}

// The separators' grey, 8-bit 120 in every channel.
constexpr uint16_t kOutputSeparatorGrey = 0x7878;

constexpr const char* kTextSubstitutionTip = "Changes 3D text models during batch rendering";
constexpr const char* kTextSubstitutionHelp =
    "Create a tab-delimited control file\rwhere each column is a different\rtype of data (name, "
    "position, city, etc.)\rand each row is a different batch.\r\rUse variables (<<1>>, <<2>>, "
    "etc.) in\rthe 3D text blocks and new 3D models\rwill be created for every batch.\r\rNOTE: "
    "<<1:ColumnLabel>> '1\xD3 refers\rto column 1 in the control file.\rAnything after the "
    "number is ignored.";
constexpr const char* kRangeHelp =
    "Work Area - Renders the section of time\rbetween the green and red markers in the\rtime "
    "line.\r\rProject \xD0 Renders the full duration of time,\reven if nothing is "
    "moving.\r\rFull Frame Rendering \xD0 Used for computer\rplayback or progressive TV "
    "playback.\r\rField Rendering \xD0 Used for interlaced video\rplayback such as NTSC, PAL or "
    "SECAM.\rWithout Field Rendering, fast movement\roften appears stuttery and difficult to "
    "watch.\rInstead of Field Rendering you can use\rMotion Blur to overcome the stuttery "
    "effect\rof quick motion.";

}  // namespace

const char* const OrvikOutputPanel::kDescription =
    "If you are running a plug-in version\rof the software, some settings that\rusually appear "
    "here are controlled\rby the host software instead.\r\rFor instance, resolution and "
    "animation\rlength are controlled by the host.\r\rThe plug-in version also has no "
    "Render\rMovie button because that's controlled\rby the host too.";

// ---------------------------------------------------------------------------- construction

OrvikOutputPanel::OrvikOutputPanel(vqWindow* parent, OrvikSceneManager& scenes)
    : vqPanelChild(vqRect(0, 0, 295, 233), parent, "OrvikOutputPanel", outputPanelOptions()),
      scenes_(scenes) {
    create();
    setTitle(kTitle);
    setDescription(kDescription);
    createSizeControls();
    createQualityMenus();
    createRenderControls();
    createTextSubstitutionControls();
    createMotionBlurControls();
    layOut();
    refreshFromDocument();
}

OrvikOutputPanel::~OrvikOutputPanel() {
    if (renders_ && renders_->watcher() == this) renders_->watch(nullptr);
}

void OrvikOutputPanel::createSizeControls() {
    const vqRect caption(0, 0, 18, 17), field(0, 0, 50, 17);
    vqCaptionOptions text;
    text.text = "W:";
    widthCaption_ = std::make_unique<vqCaption>(caption, this, text);
    text.text = "H:";
    heightCaption_ = std::make_unique<vqCaption>(caption, this, text);
    widthField_ = std::make_unique<vqEditField>(field, this, kWidthId);
    heightField_ = std::make_unique<vqEditField>(field, this, kHeightId);
    for (vqEditField* edit : {widthField_.get(), heightField_.get()})
        edit->setRange(kMinRenderSize, 10000.0);
    widthField_->setToolTip("Set the output width - in pixels", true);
    heightField_->setToolTip("Set the output height - in pixels", true);

    presetMenu_ = std::make_unique<vqMenu>(vqRect(0, 0, 140, 17), this, kPresetId);
    presetMenu_->setTitle("Resolution Presets", true, false);
    for (const ResolutionPreset& preset : resolutionPresets()) {
        if (std::find(std::begin(kPresetGroupStarts), std::end(kPresetGroupStarts),
                      preset.value) != std::end(kPresetGroupStarts))
            presetMenu_->addSeparator();
        presetMenu_->addItem(preset.label, preset.value);
    }
    presetMenu_->addSeparator();
    presetMenu_->addItem("Custom", kCustomPreset);
    presetMenu_->selectIndex(0);
    presetMenu_->setToolTip("Each preset sets the Width, Height and Pixel Aspect.", true);

    vqCheckboxOptions alpha;
    alpha.label = "Alpha Channel";
    alphaBox_ = std::make_unique<vqCheckbox>(vqRect(0, 0, 100, 17), this, kAlphaId, alpha);
    alphaBox_->check();
    alphaBox_->setToolTip(
        "If checked, an alpha channel\rwill be exported with the video/images", true);
}

void OrvikOutputPanel::createQualityMenus() {
    const vqRect menu(0, 0, 140, 17);
    pixelAspectMenu_ = std::make_unique<vqMenu>(menu, this, kPixelAspectId);
    pixelAspectMenu_->setTitle("Pixel Aspect", true, false);
    addItems(*pixelAspectMenu_, kPixelAspectItems);
    pixelAspectMenu_->selectIndex(0);
    pixelAspectMenu_->setToolTip("Changes the shape of the pixels", true);
    pixelAspectMenu_->setHelpText(
        "This parameter is set for you when\ryou choose a Resolution Preset.", true);

    antiAliasMenu_ = std::make_unique<vqMenu>(menu, this, kAntiAliasId);
    addItems(*antiAliasMenu_, kAntiAliasItems);
    antiAliasMenu_->selectItemById(6);
    antiAliasMenu_->setToolTip("AntiAliasing\rSmoothes object\redges during final\rrendering",
                               true);
    antiAliasMenu_->setHelpText(
        "Higher value = smoother edges.\rDoesn't affect Orvikalunde Renderer too\rmuch but can "
        "slow down OpenGL a lot.",
        true);

    rendererMenu_ = std::make_unique<vqMenu>(menu, this, kRendererId);
    addItems(*rendererMenu_, kRendererItems);
    rendererMenu_->selectIndex(0);
    rendererMenu_->setToolTip("Select which renderer to use", true);
    rendererMenu_->setHelpText(
        "OpenGL is the fastest but doesn't\rsupport true reflections or "
        "refractions.\r\rOrvikalunde Renderer is high quality\rand supports all features.\r\rThe "
        "Ray Tracer has the highest quality, but may be slower,\rand doesn't support wireframe "
        "or hidden line rendering.",
        true);

    rangeMenu_ = std::make_unique<vqMenu>(menu, this, kRenderRangeId);
    rangeMenu_->setTitle("Render", true, false);
    addItems(*rangeMenu_, kRangeItems);
    rangeMenu_->setGroupBoundary(kRangeGroupBoundary);
    rangeMenu_->selectItemById(1);
    rangeMenu_->selectItemById(4);
    rangeMenu_->setToolTip("Choose project rendering options", true);
    rangeMenu_->setHelpText(kRangeHelp, true);
}

void OrvikOutputPanel::createRenderControls() {
    const vqRect button(0, 0, 140, 25);
    vqButtonOptions label;
    label.label = "Render Frame";
    renderFrameButton_ = std::make_unique<vqButton>(button, this, kRenderFrameId, label);
    renderFrameButton_->setToolTip("Render the current frame\rto a separate window", true);
    renderFrameButton_->setHelpText(
        "Once rendered this frame can\rbe saved using the Save Image\rcommand in the File menu.",
        true);
    label.label = "Render Movie";
    renderMovieButton_ = std::make_unique<vqButton>(button, this, kRenderMovieId, label);
    renderMovieButton_->setToolTip("Render the project to a movie file\ror image sequence", true);
    if (!renderAvailable) {
        renderFrameButton_->disable();
        renderMovieButton_->disable();
    }
}

void OrvikOutputPanel::createTextSubstitutionControls() {
    vqFillOptions grey;
    grey.color = vqColor(kOutputSeparatorGrey, kOutputSeparatorGrey, kOutputSeparatorGrey, vqColor::kRGB);
    upperSeparator_ = std::make_unique<vqFill>(vqRect(0, 0, 1, 1), this, grey);
    vqCaptionOptions text;
    text.text = "Text Substitution File:";
    text.alignment = kCaptionCenter | kCaptionVerticalCenter;
    textCaption_ = std::make_unique<vqCaption>(vqRect(0, 0, 140, 17), this, text);
    textCaption_->setToolTip(kTextSubstitutionTip, true);
    textCaption_->setHelpText(kTextSubstitutionHelp, true);
    textFileButton_ = std::make_unique<vqButton>(vqRect(0, 0, 140, 17), this, kTextFileId);
    textFileButton_->setToolTip(kTextSubstitutionTip, true);
    textFileButton_->setHelpText(kTextSubstitutionHelp, true);

    vqCapEdOptions batch;
    batch.caption = "Batch #:";
    batch.captionWidth = 45;
    batch.fieldWidth = 30;
    batch.value = 1;
    batchField_ = std::make_unique<vqCapEd>(this, kBatchId, batch);
    batchField_->setRange(1.0, 100.0);
    batchField_->setToolTip("Set the batch number for Text Substitution", true);
    batchField_->setPartsHelpText(
        "Each row in a Text Substitution\rfile is a different batch. Changing\rthe batch number "
        "will substitute\rall text variables at once.");
    batchCount_ = std::make_unique<vqCaption>(vqRect(0, 0, 25, 17), this);
}

void OrvikOutputPanel::createMotionBlurControls() {
    vqFillOptions grey;
    grey.color = vqColor(kOutputSeparatorGrey, kOutputSeparatorGrey, kOutputSeparatorGrey, vqColor::kRGB);
    lowerSeparator_ = std::make_unique<vqFill>(vqRect(0, 0, 1, 1), this, grey);
    motionBlurMenu_ = std::make_unique<vqMenu>(vqRect(0, 0, 140, 17), this, kMotionBlurId);
    motionBlurMenu_->setTitle("Motion Blur Off", true, true);
    addItems(*motionBlurMenu_, kMotionBlurItems);
    motionBlurMenu_->setToolTip(
        "Motion Blur smoothes out any stuttery motion that\ryou might see when playing back the "
        "animation.",
        true);
    motionBlurMenu_->setHelpText(
        "Only needed when objects are moving quickly.\r\rThe more passes, the longer the "
        "rendering time.",
        true);
    vqSliderOptions shutter;
    shutter.label = "Shutter Angle";
    shutter.minimum = 0;
    shutter.maximum = 360;
    shutter.value = 180;
    shutterSlider_ = std::make_unique<vqSlider>(vqRect(0, 0, 140, 28), this, kShutterId, shutter);
    shutterSlider_->setToolTip("Sets the length of the motion blur.", true);
    shutterSlider_->setHelpText("The higher the value the longer the motion blur.", true);
    shutterSlider_->disable();
}

// ---------------------------------------------------------------------------- refresh

OrvikSceneRenderer& OrvikOutputPanel::renderer() const {
    return scenes_.getRenderer();
}

AnimGlobals* OrvikOutputPanel::animGlobals() const {
    return getAnimGlobals(scenes_.getDocumentScene());
}

void OrvikOutputPanel::refreshFromDocument() {
    showSize();
    selectMatchingPreset();
    const ViewRenderParams& params = renderer().params;
    if (params.flattenOnBackground) alphaBox_->uncheck();
    else alphaBox_->check();
    pixelAspectMenu_->selectItemById(renderer().getPixelAspectPreset());
    antiAliasMenu_->selectItemById(renderer().getAntiAliasPreset());
    rendererMenu_->selectItemById(params.renderMethod);
    rangeMenu_->selectItemById(params.renderWhat);
    rangeMenu_->selectItemById(params.fieldMode);
    updateTextSubstitutionControls();
    showMotionBlur();
}

void OrvikOutputPanel::showSize() {
    const OrvikSceneRenderer& settings = renderer();
    const int unit = settings.resolutionPreset;
    const double width = settings.params.outputWidth, height = settings.params.outputHeight;
    if (unit == kUnitPixels) {
        widthField_->setInt(int(width));
        heightField_->setInt(int(height));
        return;
    }
    widthField_->setFloat(convertRenderSize(width, kUnitPixels, unit, settings.renderDPI));
    heightField_->setFloat(convertRenderSize(height, kUnitPixels, unit, settings.renderDPI));
}

void OrvikOutputPanel::showMotionBlur() {
    const AnimGlobals* globals = animGlobals();
    const int passes = globals ? globals->getMotionBlurPasses() : 1;
    const double shutter = globals ? globals->getMotionBlurShutter() : 180.0;
    motionBlurMenu_->selectItemById(isListedPassCount(passes) ? passes : kCustomMotionBlur);
    ViewRenderParams& params = renderer().params;
    params.motionBlurPasses = passes;
    shutterSlider_->setValueRaw(shutter);
    params.motionBlurShutter = shutter / 360.0;
    if (passes == 1) shutterSlider_->disable();
    else shutterSlider_->enable();
}

void OrvikOutputPanel::selectMatchingPreset() {
    const ViewRenderParams& params = renderer().params;
    presetMenu_->selectItemById(matchingResolutionPreset(
        params.outputWidth, params.outputHeight, renderer().getPixelAspectPreset()));
}

void OrvikOutputPanel::applyResolutionPreset(int value) {
    const ResolutionPreset* preset = findResolutionPreset(value);
    if (!preset) {
        selectMatchingPreset();
        return;
    }
    renderer().setPixelAspectPreset(1);
    if (preset->pixelAspect != 1) renderer().setPixelAspectPreset(preset->pixelAspect);
    widthField_->setInt(preset->width);
    heightField_->setInt(preset->height);
    pixelAspectMenu_->selectItemById(renderer().getPixelAspectPreset());
    ViewRenderParams& params = renderer().params;
    // The frame size goes with the output size, as a project's size line sets both.
    params.outputWidth = params.frameWidth = preset->width;
    params.outputHeight = params.frameHeight = preset->height;
    presetMenu_->selectItemById(value);
}

void OrvikOutputPanel::updateTextSubstitutionControls() {
    textFileButton_->setLabel(textFileButtonLabel(scenes_.textVariableFile.c_str()).c_str());
    batchField_->setValue(double(scenes_.textVariableBatchNumber));
    batchField_->redraw();
    batchCount_->setText(batchCountText(scenes_.getTextVariableBatchCount()).c_str());
}

bool OrvikOutputPanel::askMotionBlurPasses(int& passes) {
    int typed = passes;
    if (!askForInteger(this, "Motion Blur Passes", "Set the number of motion blur passes:",
                       std::min(passes, kMaxCustomPasses), &typed))
        return false;
    passes = typed;
    return true;
}
