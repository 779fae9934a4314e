// The shader entry's commands: what each of its controls does to the entry's layer, the live
// commands of the dialogs and editors it opens, the transform and blur dialogs, and the shaders
// the type menus make.
//
// Every command that changes the layer ends the same way: the entry loads its own layer again
// (the controls and thumbnails show it) and tells its parent the notice of the control.

#include <algorithm>
#include <cmath>

#include "app/dialogs/orvik_transform_dialog.h"
#include "app/dialogs/orvik_value_dialog.h"
#include "app/materials_ui/orvik_shader_block.h"
#include "core/alert_beep.h"
#include "core/transform.h"
#include "materials/shader_color.h"
#include "materials/shader_gradient.h"
#include "materials/shader_grid.h"
#include "materials/shader_image.h"
#include "materials/shader_noise_perlin.h"
#include "materials/shader_noise_worley.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_menu_slider.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_loops.h"

namespace {

// The two dialogs' size, and the position that means "not opened yet".
constexpr int kShaderDialogWidth = 300;
constexpr int kShaderDialogHeight = 190;
constexpr int kShaderDialogNotOpened = -10000;
constexpr double kLargestShaderBlur = 10.0;

// Where a control sits on its shader line: the thumbnail, then the buttons, then the menu.
enum ShaderLinePlace : int {
    kLineThumbnail = 0,
    kLineSettings = 1,
    kLineTransform = 2,
    kLineBlur = 3,
    kLineInvert = 4,
    kLineRepeat = 5,
    kLineTypeMenu = 6,
};

bool isFiniteShaderTransform(const Transform& t) {
    for (const Vector3& v : {t.getTranslate(), t.getRotate(), t.getScale()})
        for (int axis = 0; axis < 3; ++axis)
            if (!std::isfinite(v[axis])) return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------- routing

bool OrvikShaderBlock::onControlChange(vqControl&, const vqControlChange& change) {
    const int id = change.id;
    if (change.holds<vqHover>() || change.holds<vqTabOut>()) return true;
    switch (id) {
        case kBlockThumbnailId:
        case kRgbThumbnailId:
        case kAlphaThumbnailId:
            return onThumbnailChange(id, change);
        case kActiveBoxId:
            if (!change.holds<bool>()) return true;
            notifyEntryParent(id, id, vqChangePhase::begins);
            layer_.setActive(activeBox_->isChecked());
            finishCommand(id, id, vqChangePhase::ends);
            return true;
        case kBlendControlId:
            onBlendChange(change);
            return true;
        case kMoveUpId:
        case kMoveDownId:
        case kDeleteId:
            // The row carries these out (and may delete this entry when it hears the last).
            if (const vqClick* click = change.get<vqClick>(); click && click->count == 1)
                finishCommand(id, id);
            return true;
        default:
            break;
    }
    if (lineOfControl(id) < 0) return true;
    if (const vqMenuChoice* choice = change.get<vqMenuChoice>()) {
        onShaderLineCommand(id, choice->value);
    } else if (const vqClick* click = change.get<vqClick>(); click && click->count == 1) {
        onShaderLineCommand(id, 0);
    }
    return true;
}

bool OrvikShaderBlock::onCommand(vqEvent& event) {
    if (event.id >= kRgbTransformLive && event.id <= kAlphaEditorLive) onLiveCommand(event.id);
    return true;
}

void OrvikShaderBlock::notifyEntryParent(int notice, int part, vqChangePhase phase) {
    notifyParent({notice, phase, 0, part});
}

void OrvikShaderBlock::finishCommand(int notice, int part, vqChangePhase phase) {
    loadFrom(&layer_, grayscale_);
    notifyEntryParent(notice, part, phase);
}

// ---------------------------------------------------------------------------- the controls

bool OrvikShaderBlock::onThumbnailChange(int id, const vqControlChange& change) {
    vqPictureFrame* frame = static_cast<vqPictureFrame*>(findControl(id));
    if (const bool* selected = change.get<bool>()) {
        if (!*selected) return true;
        // The frame selected itself before it said so: the parent hears that a selection is
        // coming first (and may clear every other one, this frame's too), then the frame is
        // selected again and the parent hears that it is.
        std::shared_ptr<const bool> alive = lifeToken();
        frame->setSelected(false, false);
        notifyEntryParent(kSelecting, id);
        if (!*alive) return true;
        frame->setSelected(true, false);
        notifyEntryParent(kSelected, id);
        return true;
    }
    const vqClick* click = change.get<vqClick>();
    if (!click || click->count != 2) return true;
    if (id == kBlockThumbnailId) {
        finishCommand(kBlockDoubleClicked, id);
        return true;
    }
    // A double click on a shader's thumbnail opens its settings; the notice names the thumbnail.
    const int line = lineOfControl(id);
    const Shader* shader = line == 0 ? layer_.getColorShader() : layer_.getAlphaShader();
    notifyEntryParent(id, id, vqChangePhase::begins);
    if (!shader || !shader->hasEditor()) {
        if (shader) alertBeep();
        notifyEntryParent(kChangeCancelled, id, vqChangePhase::ends);
        return true;
    }
    Shader* editable = line == 0 ? layer_.getColorShader() : layer_.getAlphaShader();
    std::shared_ptr<const bool> alive = lifeToken();
    const bool changed =
        editable->openEditor(this, line == 0 ? kRgbEditorLive : kAlphaEditorLive, 0, 1);
    if (!*alive) return true;
    if (changed)
        finishCommand(id, id, vqChangePhase::ends);
    else
        notifyEntryParent(kChangeCancelled, id, vqChangePhase::ends);
    return true;
}

void OrvikShaderBlock::onBlendChange(const vqControlChange& change) {
    // The opacity slider's press or key begins the change; a new blend mode does too.
    bool began = false;
    if (change.part == kMenuSliderTop &&
        (change.phase == vqChangePhase::begins || change.phase == vqChangePhase::single)) {
        notifyEntryParent(kBlendControlId, kBlendControlId, vqChangePhase::begins);
        began = true;
    }
    const int style = blendControl_->getMenu()->getSelectedValue();
    if (style > 0 && style != layer_.getBlendingStyle()) {
        if (!began) notifyEntryParent(kBlendControlId, kBlendControlId, vqChangePhase::begins);
        began = true;
        layer_.setBlendingStyle(style);
    }
    layer_.setBlendingAmount(blendControl_->getValue(true) * 0.01);
    // A change complete in itself ends the change it began; a drag's steps go on as they came
    // (its press, which began the change, is one step of it).
    const vqChangePhase phase = change.phase != vqChangePhase::single ? change.phase
                                : began                               ? vqChangePhase::ends
                                                                      : vqChangePhase::single;
    finishCommand(kBlendControlId, kBlendControlId, phase);
}

void OrvikShaderBlock::onShaderLineCommand(int id, int value) {
    const int line = lineOfControl(id);
    const int place = id - (line == 0 ? kRgbThumbnailId : kAlphaThumbnailId);
    Shader* shader = line == 0 ? layer_.getColorShader() : layer_.getAlphaShader();
    std::shared_ptr<const bool> alive = lifeToken();
    // Whether the change began (the parent heard its begin, and hears its end).
    bool began = true;
    switch (place) {
        case kLineSettings:
            notifyEntryParent(id, id, vqChangePhase::begins);
            if (!shader || !shader->hasEditor()) {
                if (shader) alertBeep();
                notifyEntryParent(kChangeCancelled, id, vqChangePhase::ends);
                return;
            }
            if (!shader->openEditor(this, line == 0 ? kRgbEditorLive : kAlphaEditorLive, 0, 0)) {
                if (*alive) notifyEntryParent(kChangeCancelled, id, vqChangePhase::ends);
                return;
            }
            break;
        case kLineTransform: {
            if (!shader) {
                alertBeep();
                began = false;
                break;
            }
            notifyEntryParent(id, id, vqChangePhase::begins);
            const Transform edited = editTransform(
                shader->getMappingTransform(), line == 0 ? kRgbTransformLive : kAlphaTransformLive);
            if (!*alive) return;
            // The dialog may have replaced nothing, but a live edit may have: the layer's shader
            // is asked for again.
            if (Shader* now = line == 0 ? layer_.getColorShader() : layer_.getAlphaShader())
                now->setMappingTransform(edited);
            break;
        }
        case kLineBlur: {
            if (!shader) {
                alertBeep();
                began = false;
                break;
            }
            notifyEntryParent(id, id, vqChangePhase::begins);
            const double current = line == 0 ? layer_.getRgbBlur() : layer_.getAlphaBlur();
            const double blur = editBlur(current, line == 0 ? kRgbBlurLive : kAlphaBlurLive);
            if (!*alive) return;
            line == 0 ? layer_.setRgbBlur(blur) : layer_.setAlphaBlur(blur);
            break;
        }
        case kLineInvert:
            notifyEntryParent(id, id, vqChangePhase::begins);
            if (line == 0) {
                layer_.setRgbInverted(!layer_.isRgbInverted());
            } else {
                layer_.setAlphaInverted(!layer_.isAlphaInverted());
            }
            break;
        case kLineRepeat:
            notifyEntryParent(id, id, vqChangePhase::begins);
            if (line == 0) {
                layer_.setRgbRepeat(!layer_.isRgbRepeat());
            } else {
                layer_.setAlphaRepeat(!layer_.isAlphaRepeat());
            }
            break;
        case kLineTypeMenu: {
            notifyEntryParent(id, id, vqChangePhase::begins);
            std::unique_ptr<Shader> made = createShaderForMenuValue(
                value, line == 0 ? kRgbEditorLive : kAlphaEditorLive, shader);
            if (!*alive) return;
            line == 0 ? layer_.setColorShader(std::move(made))
                      : layer_.setAlphaShader(std::move(made));
            break;
        }
        default:
            began = false;
            break;
    }
    if (*alive) finishCommand(id, id, began ? vqChangePhase::ends : vqChangePhase::single);
}

void OrvikShaderBlock::onLiveCommand(int id) {
    const bool rgb = id == kRgbTransformLive || id == kRgbBlurLive || id == kRgbEditorLive;
    Shader* shader = rgb ? layer_.getColorShader() : layer_.getAlphaShader();
    switch (id) {
        case kRgbTransformLive:
        case kAlphaTransformLive:
            if (!transformDialog_ || !shader) return;
            {
                const Transform live = transformDialog_->readTransform(nullptr, nullptr, nullptr, true);
                if (!isFiniteShaderTransform(live)) return;
                shader->setMappingTransform(live);
            }
            break;
        case kRgbBlurLive:
        case kAlphaBlurLive:
            if (!blurDialog_) return;
            {
                const double blur = std::clamp(blurDialog_->getValue(), 0.0, kLargestShaderBlur);
                if (!std::isfinite(blur)) return;
                rgb ? layer_.setRgbBlur(blur) : layer_.setAlphaBlur(blur);
            }
            break;
        default:
            break;
    }
    // A step of the change its dialog's opening began.
    const int notice = rgb ? kRgbSettingsId : kAlphaSettingsId;
    finishCommand(notice, notice, vqChangePhase::continues);
}

// ---------------------------------------------------------------------------- dialogs

namespace {

// Where a dialog opens: where it was left, or over the middle of the window that opens it.
vqRect shaderDialogRect(vqWindow& opener, const vqPoint& remembered) {
    int x = remembered.x, y = remembered.y;
    if (x == kShaderDialogNotOpened && y == kShaderDialogNotOpened) {
        int ox = 0, oy = 0, ow = 0, oh = 0;
        opener.getScreenPosition(&ox, &oy);
        opener.getScreenSize(&ow, &oh);
        x = ox + (ow - kShaderDialogWidth) / 2;
        y = oy + (oh - kShaderDialogHeight) / 2;
    }
    vqRect rect;
    rect.setXYWH(x, y, kShaderDialogWidth, kShaderDialogHeight);
    return rect;
}

vqPoint shaderDialogPlace(vqWindow& dialog) {
    int x = 0, y = 0;
    dialog.getScreenPosition(&x, &y);
    return vqPoint(x, y);
}

}  // namespace

Transform OrvikShaderBlock::editTransform(const Transform& current, int dialogCommandId) {
    // Kept apart: the dialog's live changes reach the shader the transform given may belong to.
    const Transform before = current;
    OrvikTransformDialog dialog(shaderDialogRect(*this, dialogMemory.transformAt), "Transform",
                                false, false, this, dialogCommandId, true);
    dialog.setAutoApply(dialogMemory.transformAutoApply);
    // The dialog shows the size of the texture on the tile: the mapping's scale turned over.
    Transform shown = before;
    Vector3 scale = shown.getScale();
    for (int axis = 0; axis < 3; ++axis)
        if (scale[axis] != 0.0) scale[axis] = 1.0 / scale[axis];
    shown.setScale(scale);
    dialog.setTransform(shown, true, true, true);
    std::shared_ptr<const bool> alive = lifeToken();
    transformDialog_ = &dialog;
    vqRunModalLoop(&dialog);
    if (!*alive) return before;
    transformDialog_ = nullptr;
    dialogMemory.transformAt = shaderDialogPlace(dialog);
    dialogMemory.transformAutoApply = dialog.isAutoApply();
    if (!dialog.isAccepted()) return before;
    const Transform edited = dialog.readTransform(nullptr, nullptr, nullptr, true);
    return isFiniteShaderTransform(edited) ? edited : before;
}

double OrvikShaderBlock::editBlur(double current, int dialogCommandId) {
    OrvikValueDialog dialog(shaderDialogRect(*this, dialogMemory.blurAt), nullptr, "Shader Blur",
                            "Blur Amount", 0, true, 0.0, kLargestShaderBlur, this, dialogCommandId);
    dialog.setValue(current);
    std::shared_ptr<const bool> alive = lifeToken();
    blurDialog_ = &dialog;
    vqRunModalLoop(&dialog);
    if (!*alive) return current;
    blurDialog_ = nullptr;
    dialogMemory.blurAt = shaderDialogPlace(dialog);
    if (!dialog.isAccepted()) return current;
    // A radius beyond the dialog's range, or no number at all, is brought back into it.
    const double blur = dialog.getValue();
    return std::isfinite(blur) ? std::clamp(blur, 0.0, kLargestShaderBlur) : current;
}

std::unique_ptr<Shader> OrvikShaderBlock::createShaderForMenuValue(int value, int editorCommandId,
                                                                   Shader* current) {
    std::unique_ptr<Shader> made;
    switch (value) {
        case Shader::kKindColor: made = std::make_unique<ShaderColor>(); break;
        case Shader::kKindImage: made = std::make_unique<ShaderImage>(); break;
        case Shader::kKindGradient: made = std::make_unique<ShaderGradient>(); break;
        case Shader::kKindNoisePerlin: made = std::make_unique<ShaderNoisePerlin>(); break;
        case Shader::kKindNoiseWorley: made = std::make_unique<ShaderNoiseWorley>(); break;
        case Shader::kKindGrid: made = std::make_unique<ShaderGrid>(); break;
        default: return nullptr;
    }
    // The type the shader has already: the user edits a copy of it.
    if (current && current->getKind() == value) made->assign(*current);
    made->openEditor(this, editorCommandId, 1, 0);
    return made;
}
