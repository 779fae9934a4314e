#include "app/layers/orvik_layer_holder.h"

#include <cstring>

#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_list.h"
#include "toolkit/window/vq_event.h"

OrvikLayerHolder::OrvikLayerHolder(const vqRect& rect, OrvikLayerList* list, int id)
    : vqDragCtl(rect, list, "OrvikLayerHolder", id, OrvikLayer::kLayerDragKind), list_(list) {
    create();
}

OrvikLayerHolder::~OrvikLayerHolder() = default;

void OrvikLayerHolder::getTypeName(char* out) const {
    std::strcpy(out, "OrvikLayerHolder");
}

int OrvikLayerHolder::getDragKind() {
    return OrvikLayer::kLayerDragKind;
}

bool OrvikLayerHolder::onCommand(vqEvent& event) {
    if (event.commandValue() == OrvikLayerList::kEmptyAreaClick && event.id == getId())
        return list_->handleCommand(getId(), OrvikLayerList::kEmptyAreaClick, event.shiftDown,
                                    event.controlDown);
    return list_->onCommand(event);
}

bool OrvikLayerHolder::canAcceptDrop(vqDragCtl* source, vqEvent& event) {
    if (!source || source->getDragKind() != OrvikLayer::kLayerDragKind) return false;
    bool feedback = true;
    return onDragOver(source, event, &feedback);
}

bool OrvikLayerHolder::onDragOver(vqDragCtl* source, vqEvent&, bool*) {
    if (!source || source->getDragKind() != OrvikLayer::kLayerDragKind) return false;
    requestRedraw();
    return true;
}

bool OrvikLayerHolder::onDragLeave(vqDragCtl*, vqEvent&) {
    requestRedraw();
    return true;
}

bool OrvikLayerHolder::onDrop(vqDragCtl*, vqEvent& event) {
    list_->handleCommand(getId(), OrvikLayerList::kEmptyAreaDrop, event.shiftDown,
                         event.controlDown);
    requestRedraw();
    return true;
}

bool OrvikLayerHolder::onMouseDown(vqEvent& event) {
    // A press on the empty area below the rows (a press on a row never reaches the holder).
    list_->handleCommand(getId(), OrvikLayerList::kEmptyAreaClick, event.shiftDown,
                         event.controlDown);
    return false;
}
