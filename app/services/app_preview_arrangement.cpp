#include "app/services/app_preview_arrangement.h"

#include "app/panels/orvik_3d_panel.h"
#include "app/shell/frame_manager.h"
#include "app/workspace/vq_frame_tree.h"
#include "managers/manager_services.h"

namespace {

Orvik3DPanel* previewOf(const OrvikFrameManager& frames) {
    return dynamic_cast<Orvik3DPanel*>(frames.getPanel(int(PanelId::preview3D)));
}

}  // namespace

void AppPreviewArrangement::captureInto(vqFrameTree& layout) const {
    Orvik3DPanel* preview = previewOf(frames_);
    if (!preview) return;
    layout.threeDPanelViewType = preview->getViewLayout();
    layout.threeDPanelHorizSplit = preview->getViewsHorizPercent();
    layout.threeDPanelVertSplit = preview->getViewsVertPercent();
    for (int n = 1; n <= 4; ++n)
        layout.threeDPanelCameras[n - 1] = preview->getViewCameraName(n);
}

void AppPreviewArrangement::applyFrom(const vqFrameTree& layout) {
    if (layout.threeDPanelViewType < 1 || layout.threeDPanelViewType > 4) return;
    Orvik3DPanel* preview = previewOf(frames_);
    if (!preview) return;
    preview->setViewLayout(layout.threeDPanelViewType);
    preview->setViewsHorizPercent(layout.threeDPanelHorizSplit);
    preview->setViewsVertPercent(layout.threeDPanelVertSplit);
}
