// The shader settings dialog: its layout, the live round trip of every change, the buttons and
// keys that end it, and the preview.

#include "app/dialogs/orvik_shader_dialog.h"

#include <algorithm>
#include <cstring>

#include "app/dialogs/orvik_shader_dialog_rows.h"
#include "materials/shader.h"
#include "materials/shader_param.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_control.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_window.h"

namespace {

constexpr int kShaderButtonWidth = 60;
constexpr int kShaderButtonHeight = 16;
constexpr int kCheckerSquare = 8;

}  // namespace

OrvikShaderDialog::OrvikShaderDialog(const vqRect& rect, const char* title, Shader& shader,
                                     ShaderParamEntries& entries, vqWindow* applyTarget,
                                     int applyCommandId)
    : vqTabbedWindow(rect, nullptr, title, vqWindowOptions{.visible = false, .topLevel = true}),
      shader_(shader),
      entries_(entries),
      applyTarget_(applyTarget),
      applyCommandId_(applyCommandId) {
    const int w = rect.width(), h = rect.height();
    setCenterOnCreate(false);
    create();
    setClientSize(w, h);

    preview_ = std::make_unique<vqPictureFrame>(shaderDialogBox(5, 5, kPreviewSize, kPreviewSize),
                                                this, 4);
    const char* modeLabels[3] = {"Show RGBA", "Show RGB", "Show Alpha"};
    for (int i = 0; i < 3; ++i) {
        modeBoxes_[i] = std::make_unique<vqCheckbox>(shaderDialogBox(10 + 85 * i, 260, 84, 15),
                                                     this, kShowRgbaId + i,
                                                     vqCheckboxOptions{.label = modeLabels[i]});
    }
    modeBoxes_[0]->check();

    // The entries top to bottom, each on the next free ids, 5 pixels apart.
    int id = kFirstEntryId, y = 5;
    for (int i = 0; i < entries_.count(); ++i) {
        OrvikShaderParam& entry = entries_.at(i);
        rows_.push_back(EntryControls::make(entry, this, id, kColumnX, y, kColumnWidth));
        rows_.back()->update();
        if (entry.isInTabOrder() && rows_.back()->mainControl())
            addControl(rows_.back()->mainControl());
        id += entry.idCount;
        y += entry.rowHeight + 5;
    }

    cancel_ = std::make_unique<vqButton>(
        shaderDialogBox(w - 140, h - 26, kShaderButtonWidth, kShaderButtonHeight), this, kCancelId,
        vqButtonOptions{.label = "Cancel"});
    ok_ = std::make_unique<vqButton>(
        shaderDialogBox(w - 70, h - 26, kShaderButtonWidth, kShaderButtonHeight), this, kOkId,
        vqButtonOptions{.label = "OK"});
    if (applyTarget_)
        apply_ = std::make_unique<vqButton>(
            shaderDialogBox(w - 210, h - 26, kShaderButtonWidth, kShaderButtonHeight), this,
            kApplyId, vqButtonOptions{.label = "Apply"});
    renderPreview();
    show();
    setKeyboardFocus(this);
}

OrvikShaderDialog::~OrvikShaderDialog() {
    removeAllControls();
}

void OrvikShaderDialog::getTypeName(char* out) const {
    std::strcpy(out, "OrvikShaderDialog");
}

vqWindow* OrvikShaderDialog::entryControl(int index) const {
    return rows_.at(size_t(index))->mainControl();
}

int OrvikShaderDialog::entryFirstId(int index) const {
    return rows_.at(size_t(index))->firstId();
}

vqControl* OrvikShaderDialog::findControl(int id) const {
    for (int i = 0; i < childCount(); ++i)
        if (auto* control = dynamic_cast<vqControl*>(childAt(i)); control && control->getId() == id)
            return control;
    return nullptr;
}

void OrvikShaderDialog::readEntries(int source) {
    for (const std::unique_ptr<EntryControls>& row : rows_)
        row->read(source);
}

void OrvikShaderDialog::end(bool accepted) {
    if (ended_) return;
    ended_ = true;
    accepted_ = accepted;
    vqEndLoop();
}

void OrvikShaderDialog::applyEntries(int source) {
    readEntries(source);
    shader_.applyEditorParams(entries_);
    // What the shader made of the entries (a preset fills many) shows in every row.
    for (const std::unique_ptr<EntryControls>& row : rows_)
        row->update();
    renderPreview();
    // The window that opened the editor follows the edit as it goes.
    if (applyTarget_) applyTarget_->sendCommand(applyCommandId_, 0);
}

void OrvikShaderDialog::chooseDisplayMode(int id) {
    displayMode_ = id;
    for (int i = 0; i < 3; ++i)
        kShowRgbaId + i == id ? modeBoxes_[i]->check() : modeBoxes_[i]->uncheck();
    renderPreview();
}

bool OrvikShaderDialog::onControlChange(vqControl& control, const vqControlChange& change) {
    if (change.holds<vqHover>()) return true;
    // Tab in a slider's field moves the focus along the entries.
    if (change.holds<vqTabOut>()) return vqTabbedWindow::onControlChange(control, change);
    switch (change.id) {
        case kOkId:
            end(true);
            return true;
        case kCancelId:
            end(false);
            return true;
        case kApplyId:
            // The live changes have reached the shader already: Apply tells the target.
            readEntries(kNoSource);
            shader_.applyEditorParams(entries_);
            if (applyTarget_) applyTarget_->sendCommand(applyCommandId_, 0);
            return true;
        case kShowRgbaId:
        case kShowRgbId:
        case kShowAlphaId:
            chooseDisplayMode(change.id);
            return true;
        default:
            break;
    }
    if (change.id >= kFirstEntryId) applyEntries(change.id);
    return true;
}

bool OrvikShaderDialog::onCommand(vqEvent& event) {
    if (event.id == kOkId) end(true);
    if (event.id == kCancelId) end(false);
    return false;
}

bool OrvikShaderDialog::onKeyDown(vqEvent& event) {
    const int key = event.keyCode();
    if (key == 13 || key == 3) {
        sendCommand(kOkId, 0);
        return true;
    }
    if (key == 27) {
        sendCommand(kCancelId, 0);
        return true;
    }
    return false;
}

void OrvikShaderDialog::renderPreview() {
    vqRect client;
    preview_->getClientRect(client);
    const int w = client.width(), h = client.height();
    if (w < 2 || h < 2) return;
    vqPicture picture(w, h, 24);
    const double du = 1.0 / (w - 1), dv = 1.0 / (h - 1);
    // The first evaluation builds what the shader builds on first use, before threads share it.
    float first[4];
    shader_.evaluate(first, false, 0.0, 0.0, 0.0, 0.0, 0.0, false, 0, 0);
    const int mode = displayMode_;
    const Shader& shader = shader_;
#pragma omp parallel for schedule(dynamic, 1)
    for (int r = 0; r < h; ++r) {
        const double v = 1.0 - r * dv;
        for (int c = 0; c < w; ++c) {
            const double u = c * du;
            float px[4];
            shader.evaluate(px, false, u, v, u, v, 0.0, false, 0, 0);
            if (mode == kShowAlphaId) {
                px[0] = px[1] = px[2] = px[3];
                px[3] = 1.0f;
            } else if (mode == kShowRgbId) {
                px[3] = 1.0f;
            } else if (px[3] < 1.0f) {
                // Laid over the white and grey checkerboard ("over" on straight alpha).
                const float back = (r / kCheckerSquare + c / kCheckerSquare) % 2 == 0 ? 1.0f : 0.8f;
                const float a = px[3];
                for (int k = 0; k < 3; ++k)
                    px[k] = back * (1.0f - a) + px[k] * a;
                px[3] = (1.0f - a) + a;
            }
            picture.setPixel(c, r, px);
        }
    }
    preview_->setPicture(&picture);
}

bool runOrvikShaderDialog(const ShaderDialogRequest& request) {
    ShaderDialogPlace unplaced;
    ShaderDialogPlace& place = request.place ? *request.place : unplaced;
    int x = place.x, y = place.y;
    if (x == ShaderDialogPlace::kNotOpened && y == ShaderDialogPlace::kNotOpened) {
        int ox = 0, oy = 0, ow = request.width, oh = request.height;
        if (request.caller) {
            request.caller->getScreenPosition(&ox, &oy);
            request.caller->getScreenSize(&ow, &oh);
        }
        x = ox + (ow - request.width) / 2;
        y = oy + (oh - request.height) / 2;
        // Centred over a small caller near an edge, a tall dialog would hang off the screen.
        x = std::max(0, std::min(x, vqGetScreenWidth() - request.width));
        y = std::max(0, std::min(y, vqGetScreenHeight() - request.height));
    }
    OrvikShaderDialog dialog(shaderDialogBox(x, y, request.width, request.height), request.title,
                             *request.shader, *request.entries, request.caller, request.commandId);
    vqRunModalLoop(&dialog);
    dialog.getScreenPosition(&place.x, &place.y);
    dialog.hide();
    if (dialog.isAccepted()) dialog.readEntries(OrvikShaderDialog::kNoSource);
    return dialog.isAccepted();
}
