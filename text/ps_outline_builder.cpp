#include "text/ps_outline_builder.h"

#include <algorithm>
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

// The whole unit at or below a held coordinate.
int32_t storedCoordinate(double value) {
    const int32_t whole = int32_t(value);  // toward zero, within range as the value is held
    return whole > value ? whole - 1 : whole;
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

void PsOutlineBuilder::begin(GlyphRecord& record) {
    record_ = &record;
    originX_ = originY_ = 0;
    x_ = y_ = 0;
    open_ = false;
    points_ = 0;
    contour_.clear();
}

void PsOutlineBuilder::addPoint(bool onCurve) {
    contour_.push_back(GlyphPoint{storedCoordinate(x_), storedCoordinate(y_), uint8_t(onCurve)});
    ++points_;
}

void PsOutlineBuilder::beginContour() {
    contour_.clear();
    open_ = true;
    addPoint(true);
}

void PsOutlineBuilder::closeContour() {
    if (!open_) return;
    open_ = false;
    if (contour_.size() < 2) return;
    const GlyphPoint first = contour_.front();
    const GlyphPoint last = contour_.back();
    if (first.x != last.x || first.y != last.y) {
        contour_.push_back(GlyphPoint{last.x, last.y, 0});
        contour_.push_back(GlyphPoint{first.x, first.y, 0});
        contour_.push_back(GlyphPoint{first.x, first.y, 1});
        points_ += 3;
    }
    budget_.spendPoints(long(contour_.size()));
    GlyphContour& stored = record_->contours[record_->contours.append(GlyphContour())];
    stored.setCapacity(int(contour_.size()));
    stored.setCount(int(contour_.size()));
    std::copy(contour_.begin(), contour_.end(), stored.begin());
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
