#pragma once
// vqRotation: the editor of three rotation angles X, Y and Z in degrees. It shows a trackball
// dial (with the control's name in a label column on its left) and, optionally, three numeric
// fields under the dial. Dragging turns the angles, one pixel a degree: on the outer rim Z, on
// the flat horizontal ring Y, on the upright ring X, on the ball X and Y together (Z with Ctrl).
// Angles are never wrapped and keep their fractions. Typed values are taken when they differ
// from the angle; the parent then hears the angles.

#include "toolkit/controls/vq_rotation_editor_axes.h"

struct vqRotationOptions {
    const char* label = "";
    Vector3 angles{0, 0, 0};  // X, Y and Z in degrees
    int labelWidth = 0;       // the label column left of the dial
    bool withFields = false;  // three fields under the dial
};

class vqRotation : public vqAxisEditor {
  public:
    enum GrabbedPart : int { kNothing = 0, kBall = 1, kUprightRing = 2, kFlatRing = 3, kRim = 4 };
    static constexpr int kFirstDialPicture = 28110;

    vqRotation(const vqRect& rect, vqWindow* parent, int id, const vqRotationOptions& options = {});
    ~vqRotation() override;

    // The fields' typed angles, and Tab in them.
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    bool draw(vqEvent& event) override;
    int hitTestPress() override;

    int getLabelWidth() const { return labelWidth_; }
    int getRadius() const { return radius_; }
    vqPoint getCentre() const { return vqPoint(centreX_, centreY_); }

  protected:
    bool applyDrag() override;

  private:
    int labelWidth_ = 0;
    int radius_ = 0;
    int centreX_ = 0;
    int centreY_ = 0;
};
