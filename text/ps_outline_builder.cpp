#include "text/ps_outline_builder.h"

#include <cmath>
#include <cstdint>

namespace tolbrent {

namespace {

// Coordinates stay within the int32 range (a value that is not a number counts as 0), so that
// every stored point is the unit at or below the current point.
double heldCoordinate(double value) {
    if (std::isnan(value)) return 0;
    if (value > double(INT32_MAX)) return double(INT32_MAX);
    if (value < double(INT32_MIN)) return double(INT32_MIN);
    return value;
}

int32_t storedCoordinate(double value) {
    return int32_t(std::floor(value));
}

}  // namespace

void PsOutlineBuilder::mapDelta(double& dx, double& dy) const {
    if (!matrix_) return;
    const double x = dx, y = dy;
    dx = matrix_[0] * x + matrix_[2] * y;
    dy = matrix_[1] * x + matrix_[3] * y;
}

void PsOutlineBuilder::advance(double dx, double dy) {
    x_ = heldCoordinate(x_ + dx);
    y_ = heldCoordinate(y_ + dy);
}

void PsOutlineBuilder::addPoint(bool onCurve) {
    record_.contours.fromEnd(0)->append(
        GlyphPoint{storedCoordinate(x_), storedCoordinate(y_), uint8_t(onCurve)});
    ++points_;
    budget_.spendPoints(1);
}

void PsOutlineBuilder::beginContour() {
    record_.contours.append(GlyphContour());
    open_ = true;
    addPoint(true);
}

void PsOutlineBuilder::closeContour() {
    if (!open_) return;
    open_ = false;
    GlyphContour& contour = *record_.contours.fromEnd(0);
    if (contour.count() < 2) {
        record_.contours.remove(record_.contours.count() - 1);
        return;
    }
    const GlyphPoint first = contour[0];
    const GlyphPoint last = *contour.fromEnd(0);
    if (first.x == last.x && first.y == last.y) return;
    contour.append(GlyphPoint{last.x, last.y, 0});
    contour.append(GlyphPoint{first.x, first.y, 0});
    contour.append(GlyphPoint{first.x, first.y, 1});
    points_ += 3;
    budget_.spendPoints(3);
}

void PsOutlineBuilder::moveBy(double dx, double dy) {
    closeContour();
    mapDelta(dx, dy);
    advance(dx, dy);
    beginContour();
}

void PsOutlineBuilder::lineBy(double dx, double dy) {
    if (!open_) beginContour();
    mapDelta(dx, dy);
    addPoint(false);
    advance(dx, dy);
    addPoint(false);
    addPoint(true);
}

void PsOutlineBuilder::curveBy(double dx1, double dy1, double dx2, double dy2, double dx3,
                               double dy3) {
    if (!open_) beginContour();
    mapDelta(dx1, dy1);
    mapDelta(dx2, dy2);
    mapDelta(dx3, dy3);
    advance(dx1, dy1);
    addPoint(false);
    advance(dx2, dy2);
    addPoint(false);
    advance(dx3, dy3);
    addPoint(true);
}

void PsOutlineBuilder::setCurrentPoint(double x, double y) {
    if (matrix_) {
        const double fx = x, fy = y;
        x = matrix_[0] * fx + matrix_[2] * fy + matrix_[4];
        y = matrix_[1] * fx + matrix_[3] * fy + matrix_[5];
    }
    x_ = heldCoordinate(heldCoordinate(x) + originX_);
    y_ = heldCoordinate(heldCoordinate(y) + originY_);
}

}  // namespace tolbrent
