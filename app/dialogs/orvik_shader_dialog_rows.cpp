// Each entry kind of the shader settings dialog as its controls: where they stand in the row,
// how the entry's values are shown in them and taken back.

#include "app/dialogs/orvik_shader_dialog_rows.h"

#include <cstdint>

#include "materials/shader_param.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_divider.h"
#include "toolkit/controls/vq_dropper.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

namespace shader_dialog_rows {

using EntryControls = OrvikShaderDialog::EntryControls;

// Every control of an entry shows the entry's tool tip and help text.
template <typename Control>
Control* labelled(Control* control, const OrvikShaderParam& entry) {
    control->setToolTip(entry.toolTip.c_str(), false);
    control->setHelpText(entry.helpText.c_str(), false);
    return control;
}

// 16-bit swatch channels from 0..1, rounded: a colour shown and read back unchanged stays as it
// was, however often every row is shown and read again.
uint16_t channel16(float v) {
    const double scaled = double(v) * 65535.0 + 0.5;
    return scaled <= 0.0 ? 0 : scaled >= 65535.0 ? 65535 : uint16_t(scaled);
}

class DividerControls : public EntryControls {
  public:
    DividerControls(OrvikShaderParamDivider& entry, vqWindow* parent, int id, int x, int y, int w)
        : EntryControls(id) {
        entry.rowHeight = 20;
        divider_.reset(labelled(
            new vqDivider(shaderDialogBox(x, y + entry.rowHeight / 2 - 1, w, 2), parent), entry));
        divider_->setColor(vqColor(26214, 26214, 26214, vqColor::kRGB));
    }
    void update() override {}
    void read(int) override {}
    vqWindow* mainControl() const override { return divider_.get(); }

  private:
    std::unique_ptr<vqDivider> divider_;
};

class CheckboxControls : public EntryControls {
  public:
    CheckboxControls(OrvikShaderParamCheckbox& entry, vqWindow* parent, int id, int x, int y, int w)
        : EntryControls(id), entry_(entry) {
        box_.reset(labelled(new vqCheckbox(shaderDialogBox(x, y, w, 17), parent, id,
                                           vqCheckboxOptions{.label = entry.label.c_str()}),
                            entry));
    }
    void update() override { entry_.value ? box_->check() : box_->uncheck(); }
    void read(int) override { entry_.value = box_->isChecked(); }
    vqWindow* mainControl() const override { return box_.get(); }

  private:
    OrvikShaderParamCheckbox& entry_;
    std::unique_ptr<vqCheckbox> box_;
};

class SliderControls : public EntryControls {
  public:
    SliderControls(OrvikShaderParamSlider& entry, vqWindow* parent, int id, int x, int y, int w)
        : EntryControls(id), entry_(entry) {
        entry.rowHeight = 28;
        slider_.reset(labelled(new vqSlider(shaderDialogBox(x, y, w, 28), parent, id,
                                            vqSliderOptions{.label = entry.label.c_str(),
                                                            .minimum = entry.minimum,
                                                            .maximum = entry.maximum,
                                                            .value = entry.value,
                                                            .decimals = entry.numberFormat,
                                                            .kneeScale = entry.knee,
                                                            .knee = entry.kneeValue}),
                               entry));
    }
    void update() override { slider_->setValueRaw(entry_.value); }
    void read(int) override { entry_.value = slider_->getValue(); }
    vqWindow* mainControl() const override { return slider_.get(); }

  private:
    OrvikShaderParamSlider& entry_;
    std::unique_ptr<vqSlider> slider_;
};

class DoubleSliderControls : public EntryControls {
  public:
    DoubleSliderControls(OrvikShaderParamDoubleSlider& entry, vqWindow* parent, int id, int x,
                         int y, int w)
        : EntryControls(id), entry_(entry) {
        entry.rowHeight = 28;
        slider_.reset(labelled(new vqSlider(shaderDialogBox(x, y, w, 28), parent, id,
                                            vqSliderOptions{.label = entry.label.c_str(),
                                                            .minimum = entry.minimum,
                                                            .maximum = entry.maximum,
                                                            .value = entry.first,
                                                            .decimals = entry.numberFormat,
                                                            .doubleSlider = true,
                                                            .secondValue = entry.second}),
                               entry));
    }
    void update() override {
        slider_->setValueRaw(entry_.first);
        slider_->setSecondValue(entry_.second);
    }
    void read(int) override {
        entry_.first = slider_->getValue();
        entry_.second = slider_->getSecondValue();
    }
    vqWindow* mainControl() const override { return slider_.get(); }

  private:
    OrvikShaderParamDoubleSlider& entry_;
    std::unique_ptr<vqSlider> slider_;
};

class ColorControls : public EntryControls {
  public:
    ColorControls(OrvikShaderParamColor& entry, vqWindow* parent, int id, int x, int y, int)
        : EntryControls(id), entry_(entry) {
        entry.rowHeight = 30;
        entry.idCount = 2;
        const int lw = entry.labelWidth;
        caption_.reset(labelled(new vqCaption(shaderDialogBox(x + 10, y, lw, 20), parent,
                                              vqCaptionOptions{.text = entry.label.c_str()}),
                                entry));
        swatch_.reset(labelled(new vqColorControl(shaderDialogBox(x + lw + 10, y, 26, 20), parent,
                                                  entry.label.c_str(), id, vqColor()),
                               entry));
        dropper_.reset(labelled(
            new vqDropper(shaderDialogBox(x + lw + 41, y, 20, 20), parent, id + 1, swatch_.get()),
            entry));
    }
    void update() override {
        const ColorF& c = entry_.color;
        swatch_->setColor(
            vqColor(channel16(c[0]), channel16(c[1]), channel16(c[2]), vqColor::kRGB));
    }
    // The swatch holds no opacity: what comes back is opaque.
    void read(int) override {
        const vqColor& c = *swatch_->getColor();
        entry_.color = {float(c.getRed() / 65535.0), float(c.getGreen() / 65535.0),
                        float(c.getBlue() / 65535.0), 1.0f};
    }
    vqWindow* mainControl() const override { return swatch_.get(); }

  private:
    OrvikShaderParamColor& entry_;
    std::unique_ptr<vqCaption> caption_;
    std::unique_ptr<vqColorControl> swatch_;
    std::unique_ptr<vqDropper> dropper_;
};

class MenuControls : public EntryControls {
  public:
    MenuControls(OrvikShaderParamMenu& entry, vqWindow* parent, int id, int x, int y, int w)
        : EntryControls(id), entry_(entry) {
        vqRect menuBox = shaderDialogBox(x, y, w, 17);
        if (entry.showLabel) {
            entry.idCount = 2;
            caption_.reset(
                labelled(new vqCaption(shaderDialogBox(x + 10, y + 2, w / 2 - 10, 17), parent,
                                       vqCaptionOptions{.text = entry.label.c_str()}),
                         entry));
            menuBox = shaderDialogBox(x + w / 2, y, w / 2, 17);
        }
        menu_.reset(labelled(new vqMenu(menuBox, parent, id), entry));
        for (size_t i = 0; i < entry.itemTexts.size(); ++i)
            menu_->addItem(entry.itemTexts[i].c_str(), entry.itemValues[i]);
        if (entry.takesFocus) menu_->setTakesFocus(true);
    }
    void update() override {
        if (entry_.value >= 0) {
            menu_->selectItemById(entry_.value);
        } else {
            menu_->setTitle(entry_.label.c_str(), false, false);
        }
    }
    // A command menu (no choice before) hands on the item chosen in it once: read for any other
    // control's change it says "no choice" again.
    void read(int source) override {
        const bool commandMenu = entry_.value == OrvikShaderParamMenu::kNoChoice;
        entry_.value = menu_->getSelectedValue(nullptr);
        if (!commandMenu) return;
        menu_->setTitle(entry_.label.c_str(), false, false);
        if (source != firstId()) entry_.value = OrvikShaderParamMenu::kNoChoice;
    }
    vqWindow* mainControl() const override { return menu_.get(); }

  private:
    OrvikShaderParamMenu& entry_;
    std::unique_ptr<vqCaption> caption_;
    std::unique_ptr<vqMenu> menu_;
};

}  // namespace shader_dialog_rows

std::unique_ptr<OrvikShaderDialog::EntryControls> OrvikShaderDialog::EntryControls::make(
    OrvikShaderParam& entry, vqWindow* parent, int id, int x, int y, int w) {
    using Kind = OrvikShaderParam::Kind;
    namespace rows = shader_dialog_rows;
    entry.idCount = 1;
    switch (entry.kind()) {
        case Kind::divider:
            return std::make_unique<rows::DividerControls>(
                static_cast<OrvikShaderParamDivider&>(entry), parent, id, x, y, w);
        case Kind::checkbox:
            return std::make_unique<rows::CheckboxControls>(
                static_cast<OrvikShaderParamCheckbox&>(entry), parent, id, x, y, w);
        case Kind::slider:
            return std::make_unique<rows::SliderControls>(
                static_cast<OrvikShaderParamSlider&>(entry), parent, id, x, y, w);
        case Kind::doubleSlider:
            return std::make_unique<rows::DoubleSliderControls>(
                static_cast<OrvikShaderParamDoubleSlider&>(entry), parent, id, x, y, w);
        case Kind::color:
            return std::make_unique<rows::ColorControls>(static_cast<OrvikShaderParamColor&>(entry),
                                                         parent, id, x, y, w);
        case Kind::menu:
            return std::make_unique<rows::MenuControls>(static_cast<OrvikShaderParamMenu&>(entry),
                                                        parent, id, x, y, w);
    }
    return nullptr;
}
