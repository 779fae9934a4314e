// The Material Editor's selection in its rows and the shader clipboard: a whole channel (a row's
// thumbnail), one shader block of a stack, or one shader of a block is selected, and copied,
// pasted, duplicated or deleted through the application's clipboard, which holds one stack, one
// block or one shader at a time and outlives the material edited. Every search goes over the ten
// rows in channel order, the hidden ones too. Each change is one undo step, applied and
// published as the row's own edits are.

#include <functional>
#include <memory>
#include <vector>

#include "app/materials_ui/orvik_material_channel.h"
#include "app/materials_ui/orvik_shader_block.h"
#include "app/commands/ui_notices.h"
#include "app/panels/orvik_material_panel.h"
#include "core/alert_beep.h"
#include "document/object_scrap.h"
#include "materials/material_channel.h"
#include "materials/material_x.h"
#include "materials/shader_block.h"
#include "toolkit/controls/vq_menu.h"

// ---------------------------------------------------------------------------- what is selected

int OrvikMaterialPanel::getSelectionKind() const {
    for (const auto& row : channelRows_) {
        if (row->isThumbnailSelected()) return kChannelSelected;
        if (row->getSelectedShaderBlock()) return kBlockSelected;
        if (row->hasSelectedShader()) return kShaderSelected;
    }
    return kNothingSelected;
}

int OrvikMaterialPanel::firstRowWhere(bool (*test)(OrvikMaterialChannel&)) const {
    for (int i = 0; i < kRowCount; ++i)
        if (test(*channelRows_[size_t(i)])) return i;
    return -1;
}

namespace {

bool channelSelected(OrvikMaterialChannel& row) {
    return row.isThumbnailSelected();
}
bool blockSelected(OrvikMaterialChannel& row) {
    return row.getSelectedShaderBlock() != nullptr;
}
bool shaderSelected(OrvikMaterialChannel& row) {
    return row.getSelectedShader() != nullptr;
}

}  // namespace

void OrvikMaterialPanel::deselectAllShaderBlocks() {
    for (const auto& row : channelRows_)
        row->deselectAll();
}

void OrvikMaterialPanel::onUiNotice(const UiNotice& notice) {
    if (notice.kind == UiNotice::Kind::sceneViewPressed) deselectAllShaderBlocks();
}

// ---------------------------------------------------------------------------- the menu

bool OrvikMaterialPanel::canPaste(int* kind) {
    const int selected = getSelectionKind();
    if (kind) *kind = selected;
    if (!clipboard_) return false;
    ShaderBlockArray stack;
    if (clipboard_->getCopiedLayers(stack).count() > 0 && firstRowWhere(channelSelected) >= 0)
        return true;
    if (clipboard_->getCopiedLayer() && firstRowWhere(blockSelected) >= 0) return true;
    return clipboard_->getCopiedShader() && firstRowWhere(shaderSelected) >= 0;
}

void OrvikMaterialPanel::updateCommandMenu() {
    int kind = kNothingSelected;
    const bool pastes = canPaste(&kind);
    commandMenu_->setItemEnabled(kDeleteSelectedShaderBlock, kind == kBlockSelected);
    commandMenu_->setItemEnabled(kDuplicateSelectedShaderBlock, kind == kBlockSelected);
    commandMenu_->setItemEnabled(kCopySelection, kind != kNothingSelected);
    commandMenu_->setItemEnabled(kPasteSelection, kind != kNothingSelected && pastes);
}

// ---------------------------------------------------------------------------- the Edit commands

bool OrvikMaterialPanel::copy() {
    if (!clipboard_) return false;
    if (const int i = firstRowWhere(channelSelected); i >= 0) {
        ShaderBlockArray stack;
        for (const std::unique_ptr<ShaderBlock>& layer : channelRows_[size_t(i)]->copyLayersIfSelected())
            stack.append(*layer);
        clipboard_->setCopiedLayers(stack);
        return true;
    }
    if (const int i = firstRowWhere(blockSelected); i >= 0) {
        clipboard_->setCopiedLayer(channelRows_[size_t(i)]->getSelectedShaderBlock());
        return true;
    }
    if (const int i = firstRowWhere(shaderSelected); i >= 0) {
        clipboard_->setCopiedShader(channelRows_[size_t(i)]->getSelectedShader());
        return true;
    }
    return false;
}

bool OrvikMaterialPanel::cut() {
    // Channels, blocks and shaders are copied, never cut; the command is the editor's all the
    // same, so that no selected object goes either.
    if (getSelectionKind() == kNothingSelected) return false;
    alertBeep();
    return true;
}

bool OrvikMaterialPanel::paste(bool, bool onNewLayer) {
    return !onNewLayer && pasteSelection();
}

bool OrvikMaterialPanel::pasteSelection() {
    if (!canPaste(nullptr) || !editedMaterial()) return false;
    ShaderBlockArray stack;
    if (const int i = firstRowWhere(channelSelected);
        i >= 0 && clipboard_->getCopiedLayers(stack).count() > 0) {
        std::vector<std::unique_ptr<ShaderBlock>> layers;
        for (const ShaderBlock& layer : stack)
            layers.push_back(std::make_unique<ShaderBlock>(layer));
        pasteIntoRow(i, [&](OrvikMaterialChannel& row) {
            // The row tells the panel of its new entries itself, which writes them back.
            row.replaceLayers(layers);
            return false;
        });
        return true;
    }
    if (const int i = firstRowWhere(blockSelected); i >= 0 && clipboard_->getCopiedLayer()) {
        int at = -1;
        channelRows_[size_t(i)]->getSelectedBlockControl(&at);
        pasteIntoRow(i, [&](OrvikMaterialChannel& row) {
            ShaderBlock& layer = *row.getSelectedShaderBlock();
            layer.assign(*clipboard_->getCopiedLayer());
            MaterialChannel* channel = editedMaterial()->getChannel(i);
            layer.setUseLumForAlpha(channel && channel->usesRaytracing());
            return true;
        }, at);
        return true;
    }
    if (const int i = firstRowWhere(shaderSelected); i >= 0 && clipboard_->getCopiedShader()) {
        pasteIntoRow(i, [&](OrvikMaterialChannel& row) {
            return row.replaceSelectedShader(clipboard_->getCopiedShader());
        });
        return true;
    }
    return false;
}

void OrvikMaterialPanel::pasteIntoRow(int index,
                                      const std::function<bool(OrvikMaterialChannel&)>& edit,
                                      int selectAfter) {
    const int id = kFirstRowId + index;
    recordMaterialUndo(id);
    OrvikMaterialChannel& row = *channelRows_[size_t(index)];
    if (edit(row)) onRowCommand(index, OrvikMaterialChannel::kEntriesChanged);
    // The entries show the layers as the channel now holds them.
    if (MaterialChannel* channel = editedMaterial()->getChannel(index)) row.setChannel(channel);
    if (OrvikShaderBlock* entry = row.getBlock(selectAfter)) entry->selectBlock();
    row.setOpenHeight(row.layoutAndMeasure());
    layoutRows(true);
    finishGesture(id);
}

bool OrvikMaterialPanel::deleteSelectedShaderBlock() {
    const int i = firstRowWhere(blockSelected);
    if (i < 0) return false;
    int index = -1;
    channelRows_[size_t(i)]->getSelectedBlockControl(&index);
    pasteIntoRow(i, [&](OrvikMaterialChannel& row) { return row.removeBlock(index); });
    return true;
}

bool OrvikMaterialPanel::duplicateSelectedShaderBlock() {
    const int i = firstRowWhere(blockSelected);
    if (i < 0 || !clipboard_) return false;
    int index = -1;
    OrvikMaterialChannel& row = *channelRows_[size_t(i)];
    ShaderBlock* selected = row.getSelectedBlockControl(&index)->getSelectedShaderBlock();
    // The block goes onto the clipboard as a copy would put it there, and its copy comes in
    // after it, selected.
    clipboard_->setCopiedLayer(selected);
    const ShaderBlock copied(*clipboard_->getCopiedLayer());
    deselectAllShaderBlocks();
    pasteIntoRow(
        i, [&](OrvikMaterialChannel& target) { return target.addBlock(&copied, index + 1); },
        index + 1);
    return true;
}

bool OrvikMaterialPanel::duplicate() {
    return duplicateSelectedShaderBlock();
}

bool OrvikMaterialPanel::deleteSelection() {
    if (deleteSelectedShaderBlock()) return true;
    if (getSelectionKind() == kNothingSelected) return false;
    alertBeep();
    return true;
}
