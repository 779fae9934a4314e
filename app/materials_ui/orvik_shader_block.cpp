// The shader entry: its controls, loading a layer into them, its thumbnails and their tips, the
// selection of its thumbnails, and its drawing.

#include "app/materials_ui/orvik_shader_block.h"

#include <cstring>
#include <initializer_list>

#include "app/materials_ui/shader_thumbnails.h"
#include "materials/material_services.h"
#include "materials/shader.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_menu_slider.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

vqColor shaderBlockGrey(uint16_t level) {
    return vqColor(level, level, level, vqColor::kRGB);
}

// The blend modes as the blend control's menu offers them; the values are the layer's codes.
struct ShaderBlockMenuItem {
    const char* text;
    int value;
};
constexpr ShaderBlockMenuItem kBlendModeItems[] = {
    {"Normal", kBlendNormal},         {"Screen", kBlendScreen},
    {"Multiply", kBlendMultiply},     {"Overlay", kBlendOverlay},
    {"Soft Light", kBlendSoftLight},  {"Add", kBlendAdd},
    {"Magic Glue 1", kBlendMagicGlue1}, {"Magic Glue 2", kBlendMagicGlue2},
    {"Magic Glue 3", kBlendMagicGlue3},
};
// The type menus after "None" and its separator: the shader kind each item makes.
constexpr ShaderBlockMenuItem kShaderTypeItems[] = {
    {"Color", Shader::kKindColor},
    {"Image", Shader::kKindImage},
    {"Gradient", Shader::kKindGradient},
    {"Cloudy Noise", Shader::kKindNoisePerlin},
    {"Cellular Noise", Shader::kKindNoiseWorley},
    {"Grid", Shader::kKindGrid},
};

constexpr const char* kBlendControlTip = "Blend Mode\rThe slider sets Opacity";
constexpr const char* kBlendControlHelp =
    "Sets how this shader is combined\rwith the shaders below it.\r\rThe slider sets how much "
    "this layer\rcontributes to the blending.\r\rIf slider dragging gets slow, hold\rthe Shift "
    "key down to turn off\rreal-time interaction.";
constexpr const char* kTypeMenuHelp =
    "If you are running the plug-in version,\rLayer Maps will appear at the bottom\rof this "
    "menu.\r\rTo get Layer Maps to appear, activate\rthem in the host application's Effect "
    "Controls\rwindow.";
constexpr const char* kShaderRepeatTip = "ON repeats the texture. OFF limits\rthe texture to 1 application.";

// What differs between the RGB line and the alpha line: where it sits, its ids and its texts.
struct ShaderLineSpec {
    const char* caption;
    int captionX, captionWidth;
    int thumbnailX, buttonsX;
    int firstId;  // the thumbnail's; the buttons and the menu follow
    const char* thumbnailTip;
    const char* settingsTip;
    const char* transformTip;
    const char* blurTip;
    const char* blurHelp;
    const char* invertTip;
    const char* invertHelp;
    const char* typeTip;
};
constexpr ShaderLineSpec kShaderLines[2] = {
    {"RGB", 24, 29, 53, 91, OrvikShaderBlock::kRgbThumbnailId,
     "Double-click to change the settings for the RGB shader",
     "Change the settings for the RGB shader", "Change the transform for the RGB shader",
     "Change the blur amount for the RGB shader",
     "Since the blur effect must be done for every shader evaluation,\rthis operation can "
     "increase render times.",
     "Invert the RGB shader", "This is a quick way to invert a\rblack and white image.",
     "Choose which type of shader\rwill create the RGB color"},
    {"Alpha", 162, 33, 195, 233, OrvikShaderBlock::kAlphaThumbnailId,
     "Double-click to change the settings for the Alpha shader",
     "Change the settings for the Alpha shader", "Change the transform for the Alpha shader",
     nullptr, nullptr, "Flips the effect of the alpha channel", nullptr,
     "Choose which type of shader\rwill create the Alpha mask"},
};
constexpr int kShaderLineTop = 44;
constexpr int kShaderLineButtonSize = 14;
constexpr int kShaderBandButtonSize = 15;
constexpr int kShaderThumbnailSize[2] = {36, 32};

void setShaderBlockTips(vqWindow& window, const char* tip, const char* help = nullptr) {
    if (tip) window.setToolTip(tip, false);
    if (help) window.setHelpText(help, false);
}

std::unique_ptr<vqPictureButton> makeShaderBlockButton(vqWindow* parent, int x, int y, int size,
                                                       int id, int normal, int on,
                                                       const char* tip, const char* help = nullptr) {
    auto button =
        std::make_unique<vqPictureButton>(vqRect(x, y, x + size, y + size), parent, id);
    button->setButtonType(1);
    button->setNormalPicture(normal);
    button->setOnPicture(on);
    setShaderBlockTips(*button, tip, help);
    return button;
}

void fillShaderTypeMenu(vqMenu& menu) {
    menu.addItem("None", OrvikShaderBlock::kTypeNone);
    menu.addSeparator();
    for (const ShaderBlockMenuItem& item : kShaderTypeItems)
        menu.addItem(item.text, item.value);
}

void showShaderButtonState(vqPictureButton& button, bool on) {
    on ? button.setOn() : button.setOff();
}

}  // namespace

OrvikShaderBlock::OrvikShaderBlock(const vqRect& rect, vqWindow* parent, int id, bool grayscale)
    : vqControl(rect, parent, "", id),
      grayscale_(grayscale),
      previewImage_(std::make_unique<RasterImage>(shaderthumbnails::kWidth,
                                                  shaderthumbnails::kHeight,
                                                  RasterImage::kFloatRGBA)) {
    create();
    setBackgroundColor(shaderBlockGrey(kBandGrey), false);
    makeBand();
    makeShaderLine(0);
    makeShaderLine(1);
    // A new entry shows a black RGB picture and a white alpha picture until a layer is loaded.
    const float white[3] = {1.0f, 1.0f, 1.0f};
    vqPicture alpha(kShaderThumbnailSize[0], kShaderThumbnailSize[1], 24);
    alpha.fill(white);
    shaderLines_[1].thumbnail->setPicture(&alpha);
}

OrvikShaderBlock::~OrvikShaderBlock() = default;

void OrvikShaderBlock::getTypeName(char* out) const {
    std::strcpy(out, "OrvikShaderBlock");
}

void OrvikShaderBlock::makeBand() {
    vqRect client;
    getClientRect(client);
    const int w = client.width();
    const vqColor band = shaderBlockGrey(kBandGrey);
    blockThumbnail_ = std::make_unique<vqPictureFrame>(vqRect(5, 5, 41, 37), this,
                                                       kBlockThumbnailId);
    setShaderBlockTips(*blockThumbnail_, "Click to select the Shader Block",
            "Select this thumbnail to use the Delete, Duplicate,\rCopy and Paste commands, found "
            "in the Material\rCommands menu.");
    activeBox_ = std::make_unique<vqCheckbox>(vqRect(42, 1, 60, 19), this, kActiveBoxId,
                                              vqCheckboxOptions{.background = band});
    setShaderBlockTips(*activeBox_, "Turn this shader On or Off");
    blendControl_ = std::make_unique<vqMenuSlider>(
        vqRect(102, 6, 202, 30), this, kBlendControlId,
        vqMenuSliderOptions{.minimum = 0, .maximum = 100, .value = 100, .topSlider = true});
    blendControl_->setBackgroundColor(band, true);
    setShaderBlockTips(*blendControl_, kBlendControlTip, kBlendControlHelp);
    vqMenu* menu = blendControl_->getMenu();
    for (const ShaderBlockMenuItem& item : kBlendModeItems)
        menu->addItem(item.text, item.value);
    menu->setTakesFocus(true);
    setShaderBlockTips(*menu, kBlendControlTip, kBlendControlHelp);
    deleteButton_ = makeShaderBlockButton(this, w - 22, 5, kShaderBandButtonSize, kDeleteId,
                                          kDeletePicture, kDeletePicture, "Delete this shader");
    downButton_ = makeShaderBlockButton(this, w - 37, 5, kShaderBandButtonSize, kMoveDownId,
                                        kMoveDownPicture, kMoveDownPicture,
                                        "Move this shader down in the stack");
    upButton_ = makeShaderBlockButton(this, w - 52, 5, kShaderBandButtonSize, kMoveUpId,
                                      kMoveUpPicture, kMoveUpPicture,
                                      "Move this shader up in the stack");
}

void OrvikShaderBlock::makeShaderLine(int index) {
    const ShaderLineSpec& spec = kShaderLines[index];
    ShaderLine& line = shaderLines_[index];
    const vqColor band = shaderBlockGrey(kBandGrey);
    line.caption = std::make_unique<vqCaption>(
        vqRect(spec.captionX, 53, spec.captionX + spec.captionWidth, 68), this,
        vqCaptionOptions{.text = spec.caption});
    line.caption->setBackgroundColor(band, false);
    const int tx = spec.thumbnailX;
    line.thumbnail = std::make_unique<vqPictureFrame>(
        vqRect(tx, kShaderLineTop, tx + kShaderThumbnailSize[0], kShaderLineTop + kShaderThumbnailSize[1]), this,
        spec.firstId);
    setShaderBlockTips(*line.thumbnail, spec.thumbnailTip);
    const int bx = spec.buttonsX, id = spec.firstId;
    const int step = kShaderLineButtonSize;
    line.settings = makeShaderBlockButton(this, bx, kShaderLineTop, step, id + 1, kSettingsPicture,
                                          kSettingsPicture, spec.settingsTip);
    line.transform = makeShaderBlockButton(this, bx + step, kShaderLineTop, step, id + 2,
                                           kTransformPicture, kTransformPicture,
                                           spec.transformTip);
    line.blur = makeShaderBlockButton(this, bx + 2 * step, kShaderLineTop, step, id + 3, kBlurPicture,
                                      kBlurPicture, spec.blurTip, spec.blurHelp);
    line.invert = makeShaderBlockButton(this, bx + 3 * step, kShaderLineTop, step, id + 4,
                                        kInvertPicture, kInvertOnPicture, spec.invertTip,
                                        spec.invertHelp);
    line.repeat = makeShaderBlockButton(this, bx + 4 * step, kShaderLineTop, step, id + 5,
                                        kRepeatPicture, kRepeatOnPicture, kShaderRepeatTip);
    line.typeMenu = std::make_unique<vqMenu>(vqRect(bx, 59, bx + 70, 76), this, id + 6,
                                             vqMenuOptions{.color = band});
    fillShaderTypeMenu(*line.typeMenu);
    setShaderBlockTips(*line.typeMenu, spec.typeTip, kTypeMenuHelp);
}

// ---------------------------------------------------------------------------- the layer

void OrvikShaderBlock::loadFrom(const ShaderBlock* source, bool grayscale) {
    if (source && source != &layer_) {
        // The entry's way of reading alpha is its own: its row decides it, not the layer copied.
        const bool lum = layer_.getUseLumForAlpha();
        layer_.assign(*source);
        layer_.setUseLumForAlpha(lum);
    }
    layer_.relinkImages(Service<MaterialServices>::get().documentScene());
    showLayerInControls();
    renderThumbnails(layer_, grayscale, kRenderAll);
    requestRedraw();
}

void OrvikShaderBlock::showLayerInControls() {
    layer_.isActive() ? activeBox_->check() : activeBox_->uncheck();
    blendControl_->getMenu()->selectItemById(layer_.getBlendingStyle());
    blendControl_->setValue(layer_.getBlendingAmount() * 100.0, true);
    showShaderButtonState(*shaderLines_[0].invert, layer_.isRgbInverted());
    showShaderButtonState(*shaderLines_[0].repeat, layer_.isRgbRepeat());
    showShaderButtonState(*shaderLines_[1].invert, layer_.isAlphaInverted());
    showShaderButtonState(*shaderLines_[1].repeat, layer_.isAlphaRepeat());
    showShaderType(*shaderLines_[0].typeMenu, layer_.getColorShader());
    showShaderType(*shaderLines_[1].typeMenu, layer_.getAlphaShader());
}

void OrvikShaderBlock::showShaderType(vqMenu& menu, const Shader* shader) {
    if (shader) {
        menu.selectItemById(shader->getKind());
        menu.setTitle(shader->getTypeName(), false, false);
    } else {
        menu.selectItemById(kTypeNone);
        menu.setTitle("None", false, false);
    }
}

void OrvikShaderBlock::relinkImages(Scene* scene) {
    layer_.relinkImages(scene);
}

// ---------------------------------------------------------------------------- thumbnails

void OrvikShaderBlock::renderThumbnails(const ShaderBlock& layer, bool grayscale, int mask) {
    vqPicture picture(shaderthumbnails::kWidth, shaderthumbnails::kHeight, 24);
    if (mask & kRenderRgb) {
        shaderthumbnails::renderRgbThumbnail(layer, grayscale, picture);
        rgbThumbnail()->setPicture(&picture);
        rgbThumbnail()->redraw();
    }
    if (mask & kRenderAlpha) {
        shaderthumbnails::renderAlphaThumbnail(layer, picture);
        alphaThumbnail()->setPicture(&picture);
        alphaThumbnail()->redraw();
    }
    if (mask & kRenderBlock) {
        shaderthumbnails::combineBlockThumbnail(*rgbThumbnail()->getPicture(),
                                                *alphaThumbnail()->getPicture(), picture,
                                                *previewImage_);
        blockThumbnail_->setPicture(&picture);
        blockThumbnail_->redraw();
    }
    updateThumbnailTips();
}

void OrvikShaderBlock::updateThumbnailTips() {
    const Shader* shaders[2] = {layer_.getColorShader(), layer_.getAlphaShader()};
    for (int line = 0; line < 2; ++line) {
        vqPictureFrame& thumbnail = *shaderLines_[line].thumbnail;
        if (const Shader* shader = shaders[line]) {
            // An image's tip names its file: shown even with the tips turned off.
            thumbnail.setToolTip(shader->getHelpText(), shader->getKind() == Shader::kKindImage);
        } else {
            thumbnail.setToolTip("", false);
        }
    }
}

// ---------------------------------------------------------------------------- selection

void OrvikShaderBlock::selectBlock() {
    blockThumbnail_->select();
}

void OrvikShaderBlock::deselectAll() {
    blockThumbnail_->setSelected(false, false);
    rgbThumbnail()->setSelected(false, false);
    alphaThumbnail()->setSelected(false, false);
}

ShaderBlock* OrvikShaderBlock::getSelectedShaderBlock() {
    return blockThumbnail_->isSelected() ? &layer_ : nullptr;
}

Shader* OrvikShaderBlock::getSelectedShader() {
    if (rgbThumbnail()->isSelected() && layer_.getColorShader()) return layer_.getColorShader();
    if (alphaThumbnail()->isSelected() && layer_.getAlphaShader()) return layer_.getAlphaShader();
    return nullptr;
}

bool OrvikShaderBlock::hasSelectedShader() const {
    return rgbThumbnail()->isSelected() || alphaThumbnail()->isSelected();
}

bool OrvikShaderBlock::replaceSelectedShader(const Shader* shader) {
    if (!shader) return false;
    if (rgbThumbnail()->isSelected()) {
        layer_.setColorShaderCopy(*shader);
        rgbThumbnail()->select();
        return true;
    }
    if (alphaThumbnail()->isSelected()) {
        layer_.setAlphaShaderCopy(*shader);
        alphaThumbnail()->select();
        return true;
    }
    return false;
}

vqControl* OrvikShaderBlock::findControl(int id) const {
    switch (id) {
        case kBlockThumbnailId: return blockThumbnail_.get();
        case kActiveBoxId: return activeBox_.get();
        case kBlendControlId: return blendControl_.get();
        case kMoveUpId: return upButton_.get();
        case kMoveDownId: return downButton_.get();
        case kDeleteId: return deleteButton_.get();
        default: break;
    }
    const int line = lineOfControl(id);
    if (line < 0) return nullptr;
    const ShaderLine& l = shaderLines_[line];
    vqControl* controls[] = {l.thumbnail.get(), l.settings.get(), l.transform.get(),
                             l.blur.get(),      l.invert.get(),   l.repeat.get(),
                             l.typeMenu.get()};
    return controls[id - kShaderLines[line].firstId];
}

int OrvikShaderBlock::lineOfControl(int id) const {
    if (id >= kRgbThumbnailId && id <= kRgbTypeMenuId) return 0;
    if (id >= kAlphaThumbnailId && id <= kAlphaTypeMenuId) return 1;
    return -1;
}

// ---------------------------------------------------------------------------- drawing

bool OrvikShaderBlock::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    vqRect client;
    getClientRect(client);
    const int w = client.width(), h = client.height();
    buffer.fillRect(vqRect(0, 41, 23, h), vqBrush(shaderBlockGrey(kStripGrey)));
    buffer.fillRect(vqRect(1, 1, w, 40), vqBrush(shaderBlockGrey(kBandGrey)));
    const vqColor outline = shaderBlockGrey(kOutlineGrey);
    vqPen pen(1, &outline);
    pen.selectInto(&buffer);
    buffer.moveTo(0, 0);
    for (vqPoint p : {vqPoint(w - 1, 0), vqPoint(w - 1, h - 1), vqPoint(23, h - 1),
                      vqPoint(23, 40), vqPoint(0, 40), vqPoint(0, 0)})
        buffer.lineTo(p.x, p.y);
    buffer.moveTo(23, 40);
    buffer.lineTo(w - 1, 40);
    pen.deselect();
    if (vqPicture* strip = getCachedPicture(kStripPicture)) strip->draw(buffer, 12, 41, 0);
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return false;
}
