// A swatch dragged onto the scene view: the view shows the swatch's outline at the pointer while
// the drag is over it and applies the dropped swatch to the object under the point or to the
// selection: a material by the view's own rule (app/views/material_view_drop.h), a style through
// the manager of its kind.

#include <memory>

#include "app/views/material_view_drop.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/swatch_drops.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "document/swatch_style.h"
#include "managers/orvik_material_manager.h"
#include "managers/orvik_object_manager.h"
#include "managers/swatch_library_manager.h"
#include "managers/swatch_list.h"
#include "toolkit/controls/vq_drag_ctl.h"

namespace swatchdrop {

namespace {

constexpr AcceptedDrag kAcceptedDrags[] = {{1, kMaterial, 60, 60},
                                           {3, kObjectStyle, 74, 83},
                                           {4, kLightingStyle, 120, 83}};

// The swatch control as the style managers' drop handling sees it: a control of the manager's
// kind showing the dropped swatch, which the drop applies to the selection.
class DroppedSwatchControl : public SwatchControlView {
  public:
    DroppedSwatchControl(int kind, OrvikStyle& swatch) : kind_(kind), swatch_(swatch) {}
    int controlKind() const override { return kind_; }
    OrvikStyle* shownSwatch() const override { return &swatch_; }
    int cellRow() const override { return SwatchList::kUnplacedRow; }
    int cellColumn() const override { return SwatchList::kUnplacedRow; }
    bool copiesOnDrop() const override { return false; }

  private:
    int kind_;
    OrvikStyle& swatch_;
};

// Applies a style swatch through its manager's own drop handling, with the swatch as the one
// being dragged for the length of the call.
void applyStyleSwatch(SwatchLibraryManager& manager, int kind, OrvikStyle& swatch) {
    OrvikStyle* wasDragged = SwatchControlView::draggedSwatch();
    SwatchControlView::setDraggedSwatch(&swatch);
    DroppedSwatchControl source(kind, swatch);
    manager.handleSwatchDrop(source, nullptr, 0);
    SwatchControlView::setDraggedSwatch(wasDragged);
}

}  // namespace

const AcceptedDrag* acceptedDrag(int dragKind) {
    for (const AcceptedDrag& accepted : kAcceptedDrags)
        if (accepted.dragKind == dragKind) return &accepted;
    return nullptr;
}

}  // namespace swatchdrop

namespace {

OrvikStyle* swatchOf(vqDragCtl* source) {
    auto* swatchSource = dynamic_cast<SwatchDragSource*>(source);
    return swatchSource ? swatchSource->getSwatch() : nullptr;
}

}  // namespace

bool OrvikSceneView::canAcceptDrop(vqDragCtl* source, vqEvent& event) {
    if (!dropEnabled_ || !source) return false;
    const swatchdrop::AcceptedDrag* accepted = swatchdrop::acceptedDrag(source->getDragKind());
    if (!accepted || !swatchOf(source)) return false;
    dropKind_ = accepted->dropKind;
    dropMarker_ = {event.point.x, event.point.y, accepted->markerWidth, accepted->markerHeight};
    refresh();
    return true;
}

bool OrvikSceneView::onDragOver(vqDragCtl*, vqEvent& event, bool* showFeedback) {
    if (!dropEnabled_) return false;
    if (showFeedback) *showFeedback = true;
    if (dropKind_ != swatchdrop::kNone) {
        dropMarker_.x = event.point.x;
        dropMarker_.y = event.point.y;
        refresh();
    }
    return false;
}

bool OrvikSceneView::onDragLeave(vqDragCtl*, vqEvent&) {
    if (!dropEnabled_) return false;
    dropKind_ = swatchdrop::kNone;
    dropMarker_.x = dropMarker_.y = -1;
    refresh();
    return true;
}

bool OrvikSceneView::onDrop(vqDragCtl* source, vqEvent& event) {
    if (!dropEnabled_) return false;
    dropMarker_.x = dropMarker_.y = -1;
    const int kind = dropKind_;
    dropKind_ = swatchdrop::kNone;
    OrvikStyle* swatch = source ? swatchOf(source) : nullptr;
    SceneX* scene = documentScene();
    if (!swatch || !scene || kind == swatchdrop::kNone) return false;
    // The toolkit hands a drag's events over in the target's own coordinates, rows from the top;
    // the pick counts them from the bottom, as the camera's image does.
    vqRect client;
    getClientRect(client);
    const vqPoint point(event.point.x, client.height() - 1 - event.point.y);
    applyDroppedSwatch(kind, *swatch, client, point, event.altDown);
    refresh();
    return true;
}

void OrvikSceneView::applyDroppedSwatch(int kind, OrvikStyle& swatch, const vqRect& client,
                                        const vqPoint& point, bool alt) {
    SceneX* scene = documentScene();
    if (kind == swatchdrop::kMaterial && dropManagers_.materials) {
        auto* material = dynamic_cast<OrvikMaterialStyle*>(&swatch);
        if (!material) return;
        // A view that shows listed nodes picks among them only.
        std::unique_ptr<NameRefArray> listed;
        if (useShownNodes_) {
            listed = std::make_unique<NameRefArray>();
            for (const AString& name : shownNodes_)
                listed->appendName(scene->getNameTable(), name.c_str());
        }
        // The pick sees the view as a click's does: the view's own parameters, the camera at the
        // view's aspect (the document frame the view draws in would move the points).
        const ViewRenderParams& params = renderParams_;
        dropMaterialOnView(*dropManagers_.materials, params, *material, client, point, alt,
                           getCamera(), listed.get());
        dropManagers_.materials->swatches().selectSwatch(&swatch, false);
    } else if (kind == swatchdrop::kObjectStyle && dropManagers_.objectStyles &&
               dropManagers_.objects) {
        auto* style = dynamic_cast<OrvikObjectStyle*>(&swatch);
        if (!style) return;
        // Onto a selected object (or nothing): the selection takes it; onto another object: that
        // object alone.
        const ViewRenderParams& params = renderParams_;
        const OrvikObjectManager::ViewDropPoint drop{client.width(), client.height(),
                                                     double(point.x), double(point.y)};
        if (!dropManagers_.objects->applyObjectStyleToSelection(&params, style, drop, alt,
                                                                getCamera()))
            dropManagers_.objects->applyObjectStyleToObject(params, style, drop, alt, getCamera());
        dropManagers_.objectStyles->swatches().selectSwatch(&swatch, false);
    } else if (kind == swatchdrop::kLightingStyle && dropManagers_.lightingStyles) {
        swatchdrop::applyStyleSwatch(*dropManagers_.lightingStyles,
                                     SwatchControlView::kLightingStyleKind, swatch);
        dropManagers_.lightingStyles->swatches().selectSwatch(&swatch, false);
    }
}
