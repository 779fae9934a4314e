#pragma once
// vqScale: the editor of three scale values X, Y and Z. It shows a small box in oblique view with
// the control's name above it and, optionally, three numeric fields on its right. Dragging scales
// from the values at the press by f = 1 + a / 200 for a drag of a pixels (right or up positive;
// 0 at 200 pixels or more the other way): a horizontal edge X, a vertical edge Y, a receding edge
// Z, inside the box all three in proportion (with Ctrl all three become X × f). Typed values are
// always taken, and the parent hears the values each time.

#include "toolkit/controls/vq_rotation_editor_axes.h"

struct vqScaleOptions {
    const char* label = "";
    Vector3 scale{1, 1, 1};
    bool withFields = false;  // three fields right of the box
};

class vqScale : public vqAxisEditor {
  public:
    enum GrabbedPart : int {
        kNothing = 0,
        kInside = 1,
        kHorizontalEdge = 2,
        kVerticalEdge = 3,
        kRecedingEdge = 4
    };
    static constexpr int kFirstBoxPicture = 28120;
    static constexpr int kCorners = 7;

    vqScale(const vqRect& rect, vqWindow* parent, int id, const vqScaleOptions& options = {});
    ~vqScale() override;

    // The fields' typed values, and Tab in them.
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    bool draw(vqEvent& event) override;
    int hitTestPress() override;

    // C0, C6, C4, C5: the front square (top left, top right, bottom right, bottom left); C1, C2,
    // C3: top left, top right and bottom right of the back square, up and right by half a side.
    const vqPoint& getCorner(int i) const { return corners_[i]; }
    int getSide() const { return side_; }
    vqPoint getFieldPosition() const { return vqPoint(fieldX_, fieldY_); }
    // The scale factor of a drag amount in pixels.
    static double factorFor(int amount);

  protected:
    bool applyDrag() override;

  private:
    void drawWireframe(vqDevice& device);

    vqPoint corners_[kCorners];
    int nameWidth_ = 0;
    int fieldX_ = 0;
    int fieldY_ = 0;
    int side_ = 0;
    int boxX_ = 0;
    int boxY_ = 0;
};
