#pragma once
// ProfileGeometry: a profile's outline flattened into polygons, the result of the profiles'
// flattened-profile ports.
//
// The contours come in the order of the outline's composites: each contour's kind is 0 for a
// closed and 2 for an open chain, and its tag is the index of the composite it came from plus 1
// (a composite whose curves break apart, such as a gear and its hole, gives several contours with
// one tag). Besides the contours the geometry may hold loose points (the bounds markers).
//
// It may also carry a packed mesh made from it by a consumer; the profiles never fill it. A copy
// copies the cache too.

#include <memory>

#include "geometry/packed_obj_db.h"
#include "geometry/shape2d_db.h"

class ProfileGeometry : public Shape2DB {
  public:
    ProfileGeometry() = default;
    ProfileGeometry(const ProfileGeometry& other);
    ProfileGeometry& operator=(const ProfileGeometry& other);
    ~ProfileGeometry() override;

    // The optional packed mesh (null when none). Setting one takes ownership.
    PackedObjDB* getCache() const { return cache_.get(); }
    void setCache(std::unique_ptr<PackedObjDB> cache) { cache_ = std::move(cache); }

    // Removes every contour with more than 2 points whose area (half the absolute shoelace sum
    // over its points, closing from the last to the first) is below minArea; the later contours
    // move down. Contours of 2 or fewer points stay. The number removed.
    int removeSmallContours(double minArea);
    // The area of contour i as removeSmallContours measures it; 0 out of range.
    double contourArea(int i) const;
    // Recomputes the stored length of every contour (kind 3 excepted).
    void updateContourLengths();
    // The union of the bounds of every contour's points (loose points do not count); the empty
    // box when there are no contour points.
    Bounds2D getContoursBounds() const;

  private:
    std::unique_ptr<PackedObjDB> cache_;
};
