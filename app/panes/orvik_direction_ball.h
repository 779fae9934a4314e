#pragma once
// OrvikDirectionBall: the direction ball of the Forces panel, and the face of the Animation
// Controls panel's (OrvikDirectionControl, app/anim_controls/): a vqDirection whose face is a
// preview picture of an arrow turned by the control's angles, laid over the ball's ground (bitmap
// 28102, a white disc on the panels' grey, 45 x 45: the size both creators give the control).
// The preview is made anew at every draw, every command and every move of a drag; a client area
// of another size shows the arrow without the ground.
//
// The arrow is the rotated z axis of directionPreviewRotation, drawn as a line from the ball's
// centre to its projection, with a dot at its tip while it points towards the viewer. (The
// preview scene that would render a shaded arrow is not part of the program yet.)

#include <memory>

#include "core/matrix4.h"
#include "toolkit/controls/vq_direction.h"

class RasterImage;
class vqPicture;

// The rotation of the arrow for the control's angles, in degrees: with twoAngles, x = -first and
// y = -second; without, x = -90 and y = first (a direction in the plane). Axis order "zyx".
Matrix4 directionPreviewRotation(double first, double second, bool twoAngles);

// The image's pixels into the 24-bit picture (sizes clipped to the smaller): blue, green, red
// bytes of each channel x 255, truncated, channels clamped to 0..1; image row y into picture
// row y.
void copyImageIntoPicture(const RasterImage& image, vqPicture& picture);

class OrvikDirectionBall : public vqDirection {
  public:
    static constexpr int kGroundBitmap = 28102;
    static constexpr int kSize = 45;

    OrvikDirectionBall(const vqRect& rect, vqWindow* parent, int id,
                          const vqDirectionOptions& options = {});
    ~OrvikDirectionBall() override;

    // Any command: the preview made again and drawn; the base's handling (a notification of
    // the parent) does not run. True.
    bool onCommand(vqEvent& event) override;
    // The preview, through an off-screen buffer: the whole face.
    bool draw(vqEvent& event) override;
    // The base turns the direction while pressed; the preview follows.
    bool onMouseMove(vqEvent& event) override;

    // Makes the preview picture for the client size and the angles.
    void makePreview();
    // Null until the first preview.
    const vqPicture* previewPicture() const { return preview_.get(); }
    // Null when the program has no bitmap 28102.
    const RasterImage* backgroundImage() const { return ground_.get(); }

  private:
    // The arrow on a transparent image of the size, rows from the top.
    static std::unique_ptr<RasterImage> drawArrow(int width, int height, const Matrix4& rotation);

    std::unique_ptr<RasterImage> ground_;
    std::unique_ptr<vqPicture> preview_;
};
