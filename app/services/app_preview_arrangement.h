#pragma once
// The program's PreviewArrangement: its frame manager's 3D Preview panel (nothing while the
// panel is not made).

#include "app/workspace/preview_arrangement.h"

class OrvikFrameManager;

class AppPreviewArrangement : public PreviewArrangement {
  public:
    explicit AppPreviewArrangement(const OrvikFrameManager& frames) : frames_(frames) {}
    void captureInto(vqFrameTree& layout) const override;
    void applyFrom(const vqFrameTree& layout) override;

  private:
    const OrvikFrameManager& frames_;
};
