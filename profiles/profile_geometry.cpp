#include "profiles/profile_geometry.h"

#include <cmath>

ProfileGeometry::ProfileGeometry(const ProfileGeometry& other)
    : Shape2DB(other),
      cache_(other.cache_ ? std::make_unique<PackedObjDB>(*other.cache_) : nullptr) {}

ProfileGeometry& ProfileGeometry::operator=(const ProfileGeometry& other) {
    if (this == &other) return *this;
    Shape2DB::operator=(other);
    cache_ = other.cache_ ? std::make_unique<PackedObjDB>(*other.cache_) : nullptr;
    return *this;
}

ProfileGeometry::~ProfileGeometry() {
    // The cache goes before the points it was made from.
    cache_.reset();
}

double ProfileGeometry::contourArea(int i) const {
    const Contour* c = contour(i);
    if (!c) return 0.0;
    const IntArray& idx = c->points;
    const int n = idx.count();
    double sum = 0.0;
    for (int k = 0; k < n; ++k) {
        const Vector2* a = getPoint(idx[k]);
        const Vector2* b = getPoint(idx[(k + 1) % n]);
        if (!a || !b) continue;
        sum += (*a)[0] * (*b)[1] - (*b)[0] * (*a)[1];
    }
    return std::fabs(0.5 * sum);
}

int ProfileGeometry::removeSmallContours(double minArea) {
    int removed = 0;
    for (int i = 0; i < getContourCount();) {
        if (contour(i)->points.count() > 2 && contourArea(i) < minArea) {
            removeContour(i);
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

void ProfileGeometry::updateContourLengths() {
    for (int i = 0; i < getContourCount(); ++i)
        updateContourLength(i);
}

Bounds2D ProfileGeometry::getContoursBounds() const {
    Bounds2D box;
    for (int i = 0; i < getContourCount(); ++i)
        extendRange2D(box, getContourBounds(i));
    return box;
}
