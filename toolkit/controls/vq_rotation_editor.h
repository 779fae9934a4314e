#pragma once
// vqRotation: the editor of three rotation angles X, Y and Z in degrees. It shows a trackball
// dial (with the control's name in a label column on its left) and, optionally, three numeric
// fields under the dial. Dragging turns the angles, one pixel a degree: on the outer rim Z, on
// the flat horizontal ring Y, on the upright ring X, on the ball X and Y together (Z with Ctrl).
// Angles are never wrapped and keep their fractions. Typed values are taken when they differ
// from the angle; the parent then hears the field's value.

#include "toolkit/controls/vq_rotation_editor_axes.h"

class vqRotation : public vqAxisEditor {
  public:
    enum GrabbedPart : int { kNothing = 0, kBall = 1, kUprightRing = 2, kFlatRing = 3, kRim = 4 };
    static constexpr int kFirstDialPicture = 28110;

    vqRotation(const char* name, const vqRect& rect, vqWindow* parent, int id, double x, double y,
               double z, int labelWidth, bool withFields);
    ~vqRotation() override;

    bool onCommand(vqEvent& event) override;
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
