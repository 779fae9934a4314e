#include "app/panes/orvik_direction_ball.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/matrix_ops.h"
#include "materials/raster_image.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

// The ball's ground from the program's bitmap, rows from the top; null without the bitmap.
std::unique_ptr<RasterImage> readDirectionBallGround() {
    const vqPicture bitmap(OrvikDirectionBall::kGroundBitmap);
    if (bitmap.isEmpty()) return nullptr;
    auto ground = std::make_unique<RasterImage>(bitmap.getWidth(), bitmap.getHeight(),
                                                RasterImage::kFloatRGBA);
    for (int y = 0; y < bitmap.getHeight(); ++y) {
        for (int x = 0; x < bitmap.getWidth(); ++x) {
            const int64_t rgb = bitmap.pixel(x, y);  // 0x00RRGGBB
            const float pixel[4] = {float((rgb >> 16) & 0xFF) / 255.0f,
                                    float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f,
                                    1.0f};
            ground->setPixel(x, y, pixel);
        }
    }
    return ground;
}

uint8_t directionChannelByte(float value) {
    return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

}  // namespace

Matrix4 directionPreviewRotation(double first, double second, bool twoAngles) {
    if (twoAngles) return makeEulerRotationMatrix(-first, -second, 0, "zyx");
    return makeEulerRotationMatrix(-90, first, 0, "zyx");
}

void copyImageIntoPicture(const RasterImage& image, vqPicture& picture) {
    const int width = std::min(image.getWidth(), picture.getWidth());
    const int height = std::min(image.getHeight(), picture.getHeight());
    float rgba[4] = {0, 0, 0, 0};
    for (int y = 0; y < height; ++y) {
        uint8_t* row = picture.pixelAddress(0, y);
        if (!row) continue;
        for (int x = 0; x < width; ++x) {
            image.getPixel(x, y, rgba);
            row[3 * x] = directionChannelByte(rgba[2]);
            row[3 * x + 1] = directionChannelByte(rgba[1]);
            row[3 * x + 2] = directionChannelByte(rgba[0]);
        }
    }
}

OrvikDirectionBall::OrvikDirectionBall(const vqRect& rect, vqWindow* parent, int id,
                                             const vqDirectionOptions& options)
    : vqDirection(rect, parent, id, options), ground_(readDirectionBallGround()) {}

OrvikDirectionBall::~OrvikDirectionBall() = default;

std::unique_ptr<RasterImage> OrvikDirectionBall::drawArrow(int width, int height,
                                                              const Matrix4& rotation) {
    auto arrow = std::make_unique<RasterImage>(width, height, RasterImage::kFloatRGBA);
    const Vector3 tip = rotation.getAxis(2);
    const double cx = width / 2.0, cy = height / 2.0;
    const double radius = std::max(0.0, std::min(cx, cy) - 4.0);
    const float ink[4] = {0.15f, 0.15f, 0.2f, 1.0f};
    const float towards[4] = {0.8f, 0.1f, 0.1f, 1.0f};
    // Screen y runs down: the arrow's y is drawn upwards.
    const double dx = tip[0] * radius, dy = -tip[1] * radius;
    const auto plot = [&](int x, int y, const float* colour) {
        if (x >= 0 && y >= 0 && x < width && y < height) arrow->setPixel(x, y, colour);
    };
    const int steps = std::max(1, int(std::ceil(std::hypot(dx, dy))));
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        plot(int(cx + dx * t), int(cy + dy * t), ink);
    }
    if (tip[2] > 0) {
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                plot(int(cx + dx) + x, int(cy + dy) + y, towards);
    }
    return arrow;
}

void OrvikDirectionBall::makePreview() {
    preview_.reset();
    vqRect client;
    getClientRect(client);
    const int width = std::max(1, client.width());
    const int height = std::max(1, client.height());
    preview_ = std::make_unique<vqPicture>(width, height, 24);
    double first = 0, second = 0;
    getAngles(&first, &second);
    std::unique_ptr<RasterImage> face =
        drawArrow(width, height, directionPreviewRotation(first, second, isSphereMode()));
    // Over the ground when the sizes agree; a face of another size keeps the arrow alone.
    face->compositeOver(ground_.get(), true, false);
    copyImageIntoPicture(*face, *preview_);
}

bool OrvikDirectionBall::draw(vqEvent&) {
    makePreview();
    vqOffscreenDevice buffer(this);
    preview_->draw(buffer, 0, 0, 0);
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return true;
}

bool OrvikDirectionBall::onCommand(vqEvent& event) {
    draw(event);
    return true;
}

bool OrvikDirectionBall::onMouseMove(vqEvent& event) {
    vqDirection::onMouseMove(event);
    if (isMouseDown()) requestRedraw();
    return true;
}
