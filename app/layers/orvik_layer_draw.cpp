// OrvikLayer: painting the row. The icons paint themselves; the row paints its indent strip and
// its name box, whose colour tells the selection, the lock and visibility, and a drop under way.

#include "animation/anim_track.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_rows.h"
#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_host.h"
#include "core/dag_node.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"

namespace {

using LayerRgb = OrvikLayer::Rgb;

constexpr LayerRgb kLayerIndentGrey{126, 126, 126};
constexpr LayerRgb kLayerDropInto{127, 76, 76};
constexpr LayerRgb kLayerUnselected{238, 238, 238};
constexpr LayerRgb kLayerPartlySelected{192, 167, 167};
constexpr LayerRgb kLayerDimmed{157, 157, 157};
constexpr LayerRgb kLayerAncestorSelected{120, 106, 214};
constexpr LayerRgb kLayerCurrent{153, 32, 31};
constexpr LayerRgb kLayerSelected{85, 149, 110};
constexpr LayerRgb kLayerFrameGrey{100, 100, 100};
constexpr LayerRgb kLayerDropBand{255, 232, 0};
constexpr LayerRgb kLayerWhite{255, 255, 255};
constexpr LayerRgb kLayerBlack{0, 0, 0};

// The brush takes 16-bit channels.
vqBrush layerBrush(const LayerRgb& c) {
    return vqBrush(c.red * 257, c.green * 257, c.blue * 257);
}

bool layerAncestorSelected(const DAGNode* node) {
    for (const DAGNode* p = node ? node->getParent() : nullptr; p && !p->isRoot();
         p = p->getParent())
        if (p->isSelected()) return true;
    return false;
}

}  // namespace

OrvikLayer::NameBoxLook OrvikLayer::nameBoxLook() const {
    DAGNode* node = getMemberNode();
    bool selected = selected_;
    bool ancestorSelected = false;
    bool partly = false;
    if (kind_ == kObjectRow) ancestorSelected = layerAncestorSelected(node);
    if (kind_ == kObjectRow || kind_ == kTrackRow) {
        OrvikTrackManager* tracks = host_ ? host_->trackManager() : nullptr;
        AnimTrack* row = tracks ? tracks->findRowTrackOfNode(node, nullptr) : nullptr;
        AnimTrack* track = row;
        if (track) {
            selected = track->isSelected();
            if (track->getTrackType() == AnimTrack::kObjectTrack) {
                const DAGNode* trackNode = track->getTrackNode();
                if (trackNode && trackNode->isSelected()) {
                    selected = true;
                } else if ((isTopLevelNode(node) && firstSelectedSegment(*row) >= 0) ||
                           (kind_ == kTrackRow && track->isSelected())) {
                    selected = false;
                    partly = true;
                } else {
                    selected = isSelected();
                    if (kind_ == kObjectRow && isTopLevelNode(node) && track->isSelected()) {
                        selected = false;
                        partly = true;
                    }
                }
            }
        } else if (kind_ == kTrackRow) {
            selected = false;
        }
    }

    NameBoxLook look;
    look.partlySelected = partly;
    const OrvikObjectManager* objects = host_ ? host_->objectManager() : nullptr;
    const bool isCurrent =
        objects && node && static_cast<const DAGNode*>(objects->primary()) == node;
    if (dropActive_ && dropInto_)
        look.fill = kLayerDropInto;
    else if (!selected && !ancestorSelected)
        look.fill = (partly || hasSelectedDescendant_) ? kLayerPartlySelected : kLayerUnselected;
    else if (isLockedOn() || (visibilityToggle_ && !visibilityToggle_->isOn()))
        look.fill = kLayerDimmed;
    else if (ancestorSelected)
        look.fill = kLayerAncestorSelected;
    else if (kind_ == kRenderItemRow || isCurrent)
        look.fill = kLayerCurrent;
    else
        look.fill = kLayerSelected;
    const bool whiteText = (dropActive_ && dropInto_) || selected || ancestorSelected;
    look.text = whiteText ? kLayerWhite : kLayerBlack;
    look.dropBand = dropActive_ && !dropInto_;
    look.dropBandTop = dropAbove_;
    return look;
}

bool OrvikLayer::draw(vqEvent&) {
    if (kind_ != kRenderItemRow && !getSceneMember()) return false;
    vqOffscreenDevice buffer(this);
    vqRect client;
    getClientRect(client);
    const int height = client.height();
    // The indent strip behind the expander; a row without a shown visibility toggle is all grey
    // behind its icons.
    if (visibilityToggle_ && !visibilityToggle_->isHidden()) {
        const int left = kIconWidth * leftIconCount();
        buffer.fillRect(vqRect(left, 0, left + kIndent * indentLevel() + kIconWidth, height),
                        layerBrush(kLayerIndentGrey));
    } else {
        buffer.fillRect(client, layerBrush(kLayerIndentGrey));
    }

    const vqRect box = nameBox();
    const NameBoxLook look = nameBoxLook();
    buffer.fillRect(box, layerBrush(look.fill));
    // A raised frame: grey along the top and right, black along the left and bottom.
    buffer.fillRect(vqRect(box.left(), box.top(), box.right(), box.top() + 1),
                    layerBrush(kLayerFrameGrey));
    buffer.fillRect(vqRect(box.right() - 1, box.top(), box.right(), box.bottom()),
                    layerBrush(kLayerFrameGrey));
    buffer.fillRect(vqRect(box.left(), box.top(), box.left() + 1, box.bottom()),
                    layerBrush(kLayerBlack));
    buffer.fillRect(vqRect(box.left(), box.bottom() - 1, box.right(), box.bottom()),
                    layerBrush(kLayerBlack));
    if (look.dropBand) {
        const int top = look.dropBandTop ? box.top() : box.bottom() - 3;
        buffer.fillRect(vqRect(box.left(), top, box.right(), top + 3), layerBrush(kLayerDropBand));
    }

    AString text;
    getDisplayText(text);
    vqRect textRect = box;
    textRect.offset(5, 4);
    textRect.setBottom(textRect.bottom() - 1);
    buffer.setTextBrush(platform::Rgb{static_cast<uint8_t>(look.text.red),
                                      static_cast<uint8_t>(look.text.green),
                                      static_cast<uint8_t>(look.text.blue)});
    buffer.drawTextTransparent(text.c_str(), textRect, kTextVerticalCenter, true);

    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return false;
}
