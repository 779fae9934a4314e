#pragma once
// vqDirection: the direction control, the model behind a ball on which the user points a
// direction (a light's, the wind's). It keeps two angles in degrees and converts them to and from
// a unit vector. In sphere mode h is the elevation (above the horizon positive) and v the
// azimuth; in plane mode h alone is a direction in the plane.
//
// The mouse: a drag turns the direction by one degree a pixel (sphere: sideways the azimuth,
// mirrored when the press was on the back half; up and down the elevation, held to -90..90;
// plane: sideways the direction); a click points at the spot under it, a preset spot (centre,
// the four edges, the four diagonals) taking its preset angles; a double click points at the back
// of the spot. The ball's face is the application's to draw (a subclass overrides draw): this
// class paints only the window's background.
//
// What the parent hears: the angles (Vector2: h, v), as a drag that begins at the press,
// continues at each drag move while the real-time sliders preference differs from the Shift
// state, and ends at the release (a click's spot taken first); a double click's back direction,
// and the value 1 command, as single changes.
//
// Vectors and angles: getDirectionVector gives (-cos h sin v, sin h, cos h cos v) in sphere mode
// and (-sin h, cos h, 0) in plane mode; setDirectionVector is its exact inverse, so a vector read
// and set again gives the same direction. A vector shorter than 1e-5 (or not finite) points
// nowhere: both angles become 0. Angles that are not finite are refused.

#include "toolkit/controls/vq_control.h"

struct vqDirectionOptions {
    const char* label = "";
    // The angles in degrees (not finite: 0).
    double h = 0;
    double v = 0;
    // A ball (elevation and azimuth) instead of a direction in the plane.
    bool sphere = false;
};

class vqDirection : public vqControl {
  public:
    vqDirection(const vqRect& rect, vqWindow* parent, int id,
                const vqDirectionOptions& options = {});
    ~vqDirection() override;

    // A command with a non-zero id and the value 1 redraws and reports the angles; others are
    // ignored. False.
    bool onCommand(vqEvent& event) override;
    // The background, through an off-screen buffer.
    bool draw(vqEvent& event) override;
    bool onDoubleClick(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    // Angles 0, plane mode, no drag.
    void initialize() override;

    // Stores the angles where the pointers are not null.
    void getAngles(double* h, double* v) const;
    void getDirectionVector(double* x, double* y, double* z);
    void setDirectionVector(double x, double y, double z);
    // Stores both and redraws; no notification. A value that is not finite keeps its angle.
    void setAngles(double h, double v);
    bool isSphereMode() const { return sphere_; }
    // The unit direction of the angles; each pointer may be null.
    void computeDirectionVector(double* x, double* y, double* z);
    // The angles of a vector; no redraw, no notification.
    void setFromVector(double x, double y, double z);
    // True, with the spot's angles stored through the pointers, when (x, y) lies on a preset
    // spot of the ball centred at (cx, cy); back asks for the back of the centre spot.
    virtual bool hitTestPresetSpot(double* h, double* v, int x, int y, int cx, int cy, bool back);

    bool isDragging() const { return dragging_; }

  private:
    // The ball's centre and half sizes for the mouse rules.
    struct Ball {
        int cx, cy, hw, hh;
    };
    Ball ball();
    // The angles of the spot (x, y) on the ball's front, or with back on its back.
    void pointAt(const vqPoint& spot, bool back);

    bool sphere_;
    double h_;
    double v_;
    bool dragging_ = false;
    vqPoint press_;
    vqPoint hover_;
    double pressH_ = 0;
    double pressV_ = 0;
    bool backSide_ = false;
};
