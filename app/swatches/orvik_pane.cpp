// The swatch bin's pane: the swatches' changes passed to the panel, drops on the empty bin.

#include "app/swatches/orvik_pane.h"

#include "app/swatches/orvik_swatch_control.h"
#include "toolkit/graphics/vq_device.h"

OrvikPane::OrvikPane(const vqRect& rect, vqWindow* parent, int id, int dragKind)
    : vqDragCtl(rect, parent, "", id, 0), dragKind_(dragKind) {
    create();
}

OrvikPane::~OrvikPane() = default;

bool OrvikPane::draw(vqEvent&) {
    vqPaintDevice device(this);
    drawBackground(device);
    return false;
}

// The pane is pressed only for its click: it drags nothing.
bool OrvikPane::onMouseMove(vqEvent& event) {
    return vqControl::onMouseMove(event);
}

bool OrvikPane::onControlChange(vqControl& control, const vqControlChange& change) {
    return vqPassControlChange(getParent(), control, change);
}

bool OrvikPane::canAcceptDrop(vqDragCtl* source, vqEvent&) {
    return source && dragKind_ != 0 && source->getDragKind() == dragKind_;
}

bool OrvikPane::onDrop(vqDragCtl* source, vqEvent&) {
    if (!source || dragKind_ == 0 || source->getDragKind() != dragKind_) return false;
    int row = -1, column = -1;
    if (auto* swatch = dynamic_cast<OrvikSwatchControl*>(source))
        swatch->getBinPosition(row, column);
    notifyChange(row < 0 ? kDropFromElsewhere : kDropFromBin);
    return true;
}
