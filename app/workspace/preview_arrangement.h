#pragma once
// PreviewArrangement: what a workspace layout keeps of the 3D preview panel beside its frames:
// how the preview divides into views, its split fractions and the cameras its views look
// through. The frame manager takes them into the layouts it stores and gives them back to the
// preview when it shows one; the program hands it the one that reaches its preview
// (app/services/app_preview_arrangement.h).

class vqFrameTree;

class PreviewArrangement {
  public:
    virtual ~PreviewArrangement() = default;
    // The preview's arrangement, split fractions and cameras into the layout's fields.
    virtual void captureInto(vqFrameTree& layout) const = 0;
    // The layout's arrangement and split fractions shown by the preview (a layout without an
    // arrangement changes nothing).
    virtual void applyFrom(const vqFrameTree& layout) = 0;
};
