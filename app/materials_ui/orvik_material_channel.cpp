// The channel row: its header, loading a channel, the stack of entries and its operations, the
// selection over the row's thumbnails, and what the row's controls and entries do.

#include "app/materials_ui/orvik_material_channel.h"

#include <algorithm>
#include <utility>

#include "app/materials_ui/orvik_shader_block.h"
#include "core/alert_beep.h"
#include "materials/material_channel.h"
#include "materials/shader.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_event.h"

namespace {

constexpr const char* kChannelThumbnailTip = "If blank, click to Load a Texture Map.";
constexpr const char* kChannelThumbnailHelp =
    "Once you see a little arrow next to the thumbnail,\rclick it to disclose the shader "
    "controls.\r\rHoles in a texture map reveal the base color or\ranother map lower in the "
    "stack.";

// An entry's notice of a change to its layer: the blend control, or a control of either shader
// line.
bool isLayerEditNotice(int notice) {
    return notice == OrvikShaderBlock::kBlendControlId ||
           (notice >= OrvikShaderBlock::kRgbThumbnailId &&
            notice <= OrvikShaderBlock::kAlphaTypeMenuId);
}

}  // namespace

OrvikMaterialChannel::OrvikMaterialChannel(const vqRect& rect, vqWindow* parent, int id,
                                           int closedHeight, bool grayscale)
    : vqTwirlyPane(rect, parent, id,
                   vqTwirlyPaneOptions{.title = "",
                                       .open = false,
                                       .boxed = true,
                                       .boxedTitleHeight = closedHeight}),
      grayscale_(grayscale),
      placeholderPicture_(std::make_unique<vqPicture>(kPlaceholderPicture)) {
    vqWindow* contents = getContents();
    const int w = rect.width();
    thumbnail_ = std::make_unique<vqPictureFrame>(
        vqRect(15, 5, 15 + kThumbnailWidth, 5 + kThumbnailHeight), contents, kThumbnailId);
    thumbnail_->setToolTip(kChannelThumbnailTip, false);
    thumbnail_->setHelpText(kChannelThumbnailHelp, false);
    thumbnail_->setPicture(placeholderPicture_.get());
    activeBox_ = std::make_unique<vqCheckbox>(
        vqRect(51, 0, 146, 18), contents, kActiveBoxId,
        vqCheckboxOptions{.label = "Channel", .background = background()});
    activeBox_->setToolTip("Turns this channel On or Off", false);
    addButton_ = std::make_unique<vqPictureButton>(vqRect(w - 22, 5, w - 7, 20), contents,
                                                   kAddButtonId);
    addButton_->setNormalPicture(kAddPicture);
    addButton_->setOnPicture(kAddPicture);
    addButton_->setBackgroundColor(background(), false);
    addButton_->setToolTip("Add a new shader to this channel", false);
    hideTwirl(false);
}

// The entries and the header's controls go before the contents window they stand in (the
// pane's).
OrvikMaterialChannel::~OrvikMaterialChannel() = default;

// ---------------------------------------------------------------------------- the channel

void OrvikMaterialChannel::setChannel(MaterialChannel* channel) {
    if (!channel) return;
    channel_ = channel;
    rebuildEntries(channel->getLayers(), false);
    composeThumbnail(channel);
    showTwirlForEntries();
    layoutBlocks();
}

void OrvikMaterialChannel::rebuildEntries(const std::vector<std::unique_ptr<ShaderBlock>>& layers,
                                          bool lumFromChannel) {
    blocks_.clear();
    const bool singleValued =
        channel_ && channel_->getValueMode() == MaterialChannel::kValueSingle;
    for (const std::unique_ptr<ShaderBlock>& layer : layers) {
        addBlock(channel_ ? channel_->getDefaultLayer() : nullptr, -1);
        OrvikShaderBlock& entry = *blocks_.back();
        if (lumFromChannel && channel_) entry.getLayer().setUseLumForAlpha(channel_->usesRaytracing());
        entry.loadFrom(layer.get(), singleValued);
    }
}

void OrvikMaterialChannel::setChannelLabel(const char* label) {
    activeBox_->setLabel(label ? label : "");
}

void OrvikMaterialChannel::setActive(bool on) {
    on ? activeBox_->check() : activeBox_->uncheck();
}

bool OrvikMaterialChannel::isActive() const {
    return activeBox_->isChecked();
}

bool OrvikMaterialChannel::hasVisibleContent() {
    if (!isActive()) return false;
    return std::any_of(blocks_.begin(), blocks_.end(),
                       [](const std::unique_ptr<OrvikShaderBlock>& entry) {
                           return entry->getLayer().isActive();
                       });
}

// ---------------------------------------------------------------------------- selection

bool OrvikMaterialChannel::isThumbnailSelected() const {
    return thumbnail_->isSelected();
}

void OrvikMaterialChannel::deselectAll() {
    thumbnail_->setSelected(false, false);
    for (const std::unique_ptr<OrvikShaderBlock>& entry : blocks_)
        entry->deselectAll();
}

ShaderBlock* OrvikMaterialChannel::getSelectedShaderBlock() {
    OrvikShaderBlock* entry = getSelectedBlockControl(nullptr);
    return entry ? entry->getSelectedShaderBlock() : nullptr;
}

OrvikShaderBlock* OrvikMaterialChannel::getSelectedBlockControl(int* index) {
    for (size_t i = 0; i < blocks_.size(); ++i) {
        if (blocks_[i]->getSelectedShaderBlock()) {
            if (index) *index = int(i);
            return blocks_[i].get();
        }
    }
    return nullptr;
}

Shader* OrvikMaterialChannel::getSelectedShader() {
    for (const std::unique_ptr<OrvikShaderBlock>& entry : blocks_)
        if (Shader* shader = entry->getSelectedShader()) return shader;
    return nullptr;
}

bool OrvikMaterialChannel::hasSelectedShader() {
    return std::any_of(blocks_.begin(), blocks_.end(),
                       [](const std::unique_ptr<OrvikShaderBlock>& entry) {
                           return entry->hasSelectedShader();
                       });
}

bool OrvikMaterialChannel::replaceSelectedShader(const Shader* shader) {
    for (const std::unique_ptr<OrvikShaderBlock>& entry : blocks_)
        if (entry->replaceSelectedShader(shader)) return true;
    return false;
}

// ---------------------------------------------------------------------------- the stack

OrvikShaderBlock* OrvikMaterialChannel::getBlock(int index) const {
    if (index < 0 || index >= int(blocks_.size())) return nullptr;
    return blocks_[size_t(index)].get();
}

int OrvikMaterialChannel::indexOfEntry(const OrvikShaderBlock* entry) const {
    for (size_t i = 0; i < blocks_.size(); ++i)
        if (blocks_[i].get() == entry) return int(i);
    return -1;
}

void OrvikMaterialChannel::layoutBlocks() {
    int y = getClosedHeight();
    for (size_t i = 0; i < blocks_.size(); ++i) {
        OrvikShaderBlock& entry = *blocks_[i];
        vqRect r;
        entry.getRect(r);
        r.offset(0, y - r.top());
        entry.setId(kFirstEntryId + int(i));
        entry.setRect(r);
        y += r.height() + kEntryGap;
    }
}

int OrvikMaterialChannel::layoutAndMeasure() {
    layoutBlocks();
    if (blocks_.empty()) return getClosedHeight();
    vqRect last;
    blocks_.back()->getRect(last);
    return last.bottom();
}

bool OrvikMaterialChannel::addBlock(const ShaderBlock* source, int position) {
    vqRect client;
    getClientRect(client);
    const int count = int(blocks_.size());
    const vqRect rect(kEntryLeft, 0, client.width(), kEntryHeight);
    auto made = std::make_unique<OrvikShaderBlock>(rect, getContents(), kFirstEntryId + count,
                                                   grayscale_);
    OrvikShaderBlock* entry = made.get();
    if (source) entry->getLayer().assign(*source);
    if (position > 0) {
        blocks_.insert(blocks_.begin() + std::min(position, count), std::move(made));
        entry->selectBlock();
    } else {
        blocks_.push_back(std::move(made));
    }
    layoutBlocks();
    return true;
}

bool OrvikMaterialChannel::removeBlock(int index) {
    if (index < 0 || index >= int(blocks_.size())) return false;
    blocks_.erase(blocks_.begin() + index);
    return true;
}

bool OrvikMaterialChannel::moveBlockUp(int index) {
    if (index < 1 || index >= int(blocks_.size())) return false;
    std::swap(blocks_[size_t(index)], blocks_[size_t(index - 1)]);
    layoutBlocks();
    return true;
}

bool OrvikMaterialChannel::moveBlockDown(int index) {
    if (index < 0 || index >= int(blocks_.size()) - 1) return false;
    std::swap(blocks_[size_t(index)], blocks_[size_t(index + 1)]);
    layoutBlocks();
    return true;
}

void OrvikMaterialChannel::relinkImages(Scene* scene) {
    if (channel_) channel_->relinkImages(scene);
    for (const std::unique_ptr<OrvikShaderBlock>& entry : blocks_)
        entry->relinkImages(scene);
}

std::vector<std::unique_ptr<ShaderBlock>> OrvikMaterialChannel::copyLayersIfSelected() {
    std::vector<std::unique_ptr<ShaderBlock>> copies;
    if (!isThumbnailSelected()) return copies;
    for (const std::unique_ptr<OrvikShaderBlock>& entry : blocks_)
        copies.push_back(std::make_unique<ShaderBlock>(entry->getLayer()));
    return copies;
}

void OrvikMaterialChannel::storeLayers(MaterialChannel* channel) {
    if (!channel) return;
    // The channel's stack becomes the entries' layers, one for one: grown, copied and cut.
    ShaderBlockStack layers;
    for (const std::unique_ptr<OrvikShaderBlock>& entry : blocks_)
        layers.push_back(std::make_unique<ShaderBlock>(entry->getLayer()));
    channel->setLayers(layers);
}

void OrvikMaterialChannel::replaceLayers(const std::vector<std::unique_ptr<ShaderBlock>>& layers) {
    rebuildEntries(layers, true);
    storeLayers(channel_);
    notifyHost(kEntriesChanged, kThumbnailId);
    composeThumbnail(channel_);
    showTwirlForEntries();
    layoutBlocks();
}

void OrvikMaterialChannel::showTwirlForEntries() {
    if (blocks_.empty()) {
        hideTwirl(true);
    } else {
        showTwirl(false);
    }
}

// ---------------------------------------------------------------------------- changes

void OrvikMaterialChannel::notifyHost(int notice, int part, vqChangePhase phase) {
    notifyParent({notice, phase, 0, part});
}

bool OrvikMaterialChannel::reportSliderChange(const vqControlChange& change, int sliderId) {
    if (change.id != sliderId || !(change.holds<double>() || change.holds<Vector2>())) return true;
    if (change.phase == vqChangePhase::single) {
        // A typed value or a key: a change complete in itself.
        reportSettingEdit(sliderId);
        return true;
    }
    // The press begins the change before its value is taken; the press's value is its first
    // step.
    if (change.phase == vqChangePhase::begins)
        notifyHost(kSettingChanged, sliderId, vqChangePhase::begins);
    notifyHost(kSettingChanged, sliderId,
               change.phase == vqChangePhase::ends ? vqChangePhase::ends : vqChangePhase::continues);
    return true;
}

void OrvikMaterialChannel::reportSettingEdit(int part) {
    notifyHost(kSettingChanged, part, vqChangePhase::begins);
    notifyHost(kSettingChanged, part, vqChangePhase::ends);
}

bool OrvikMaterialChannel::onControlChange(vqControl& control, const vqControlChange& change) {
    // The twirl, and Tab among the row's controls.
    if (vqTwirlyPane::onControlChange(control, change)) return true;
    if (auto* entry = dynamic_cast<OrvikShaderBlock*>(&control)) return onEntryChange(*entry, change);
    if (change.holds<vqHover>() || change.holds<vqTabOut>()) return true;
    switch (change.id) {
        case kAddButtonId:
            if (const vqClick* click = change.get<vqClick>(); click && click->count == 1)
                onAddButton(0);
            return true;
        case kActiveBoxId:
            if (change.holds<bool>()) reportSettingEdit(kActiveBoxId);
            return true;
        case kThumbnailId:
            if (const bool* selected = change.get<bool>(); selected && *selected)
                onThumbnailSelected();
            return true;
        default:
            return false;
    }
}

bool OrvikMaterialChannel::onEntryChange(OrvikShaderBlock& entry, const vqControlChange& change) {
    const int* notice = change.get<int>();
    if (!notice) return true;
    // The picture of an entry being added is part of the add, which the host hears of as one
    // change of the stack.
    if (choosingPicture_) return true;
    // The entry's place now, not its id: ids are renumbered only by the next layout.
    const int index = indexOfEntry(&entry);
    if (index < 0) return true;
    const int part = change.id;
    switch (*notice) {
        case OrvikShaderBlock::kChangeCancelled:
            notifyHost(kChangeCancelled, part, change.phase);
            return true;
        case OrvikShaderBlock::kSelecting:
            notifyHost(kSelecting, part);
            return true;
        case OrvikShaderBlock::kSelected:
            notifyHost(kEntrySelected, part);
            return true;
        case OrvikShaderBlock::kActiveBoxId:
            notifyHost(kSettingChanged, part, change.phase);
            return true;
        case OrvikShaderBlock::kMoveUpId:
        case OrvikShaderBlock::kMoveDownId: {
            const bool up = *notice == OrvikShaderBlock::kMoveUpId;
            if (up ? !moveBlockUp(index) : !moveBlockDown(index)) {
                alertBeep();
                return true;
            }
            reportSettingEdit(part);
            return true;
        }
        case OrvikShaderBlock::kDeleteId:
            // The entry is gone after this: nothing of it is touched.
            deleteEntry(index, part);
            return true;
        default:
            if (isLayerEditNotice(*notice)) notifyHost(kSettingChanged, part, change.phase);
            return true;
    }
}

void OrvikMaterialChannel::deleteEntry(int index, int part) {
    notifyHost(kEntriesChanged, part, vqChangePhase::begins);
    notifyHost(removeBlock(index) ? kEntriesChanged : kChangeCancelled, part, vqChangePhase::ends);
    showTwirlForEntries();
}

bool OrvikMaterialChannel::onCommand(vqEvent& event) {
    const int value = event.commandValue();
    if (event.id == kAddButtonId && value != kEventNoValue) {
        onAddButton(value);
        return true;
    }
    if (event.id == OrvikShaderBlock::kDeleteId) {
        int index = -1;
        if (OrvikShaderBlock* selected = getSelectedBlockControl(&index))
            deleteEntry(index, selected->getId());
        return true;
    }
    return vqTwirlyPane::onCommand(event);
}

void OrvikMaterialChannel::onAddButton(int position) {
    notifyHost(kEntriesChanged, kAddButtonId, vqChangePhase::begins);
    const bool wasActive = isActive();
    if (!wasActive) activeBox_->check();
    OrvikShaderBlock* entry = nullptr;
    if (position < 0) {
        // An image shader at the bottom, whose editor opens at once to choose the picture.
        addBlock(channel_ ? channel_->getSecondaryLayer() : nullptr, -1);
        entry = blocks_.back().get();
        std::shared_ptr<const bool> alive = entry->lifeToken();
        std::shared_ptr<const bool> rowAlive = lifeToken();
        choosingPicture_ = true;
        const bool chosen = choosePictureOfNewEntry(*entry);
        if (!*rowAlive) return;
        choosingPicture_ = false;
        if (!*alive) {
            notifyHost(kChangeCancelled, kAddButtonId, vqChangePhase::ends);
            return;
        }
        if (!chosen) {
            // No picture, no entry: the row is left as it was.
            removeBlock(indexOfEntry(entry));
            layoutBlocks();
            if (!wasActive) activeBox_->uncheck();
            notifyHost(kChangeCancelled, kAddButtonId, vqChangePhase::ends);
            return;
        }
    } else {
        addBlock(channel_ ? channel_->getDefaultLayer() : nullptr, position);
        entry = position > 0 ? blocks_[size_t(std::min(position, int(blocks_.size()) - 1))].get()
                             : blocks_.back().get();
    }
    entry->loadFrom(&entry->getLayer(), grayscale_);
    showTwirl(true);
    notifyHost(kEntriesChanged, kAddButtonId, vqChangePhase::ends);
}

bool OrvikMaterialChannel::choosePictureOfNewEntry(OrvikShaderBlock& entry) {
    const Shader* before = entry.getLayer().getColorShader();
    const std::unique_ptr<Shader> wasShader = before ? before->clone() : nullptr;
    std::shared_ptr<const bool> alive = entry.lifeToken();
    if (vqControl* settings = entry.findControl(OrvikShaderBlock::kRgbSettingsId))
        entry.onControlChange(*settings, {vqClick{1}, vqChangePhase::single,
                                          OrvikShaderBlock::kRgbSettingsId, 0});
    if (!*alive) return false;
    // The editor leaves the shader as the template made it when the user cancelled.
    const Shader* after = entry.getLayer().getColorShader();
    return after && (!wasShader || !after->isEqual(*wasShader));
}

void OrvikMaterialChannel::onThumbnailSelected() {
    // The frame selected itself before it said so: the host hears of the selection to come
    // (and may clear every row's, this one's too), then the frame is selected again.
    thumbnail_->setSelected(false, false);
    notifyHost(kSelecting, kThumbnailId);
    thumbnail_->setSelected(true, false);
    // The first click on an empty channel's thumbnail loads a picture into it.
    if (blocks_.empty()) onAddButton(-1);
}
