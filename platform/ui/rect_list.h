#pragma once
// A set of pixels kept as non-overlapping rectangles: the update region of a window.
//
// Small and exact while it holds few rectangles; past a limit it becomes its bounding box, which
// only ever paints a little more than asked.

#include <vector>

#include "platform/rect.h"

namespace platform::detail {

class RectList {
  public:
    static constexpr size_t MaxRects = 32;

    void add(const Rect& r);
    void subtract(const Rect& r);
    void intersect(const Rect& r);
    void clear() { rects_.clear(); }

    bool isEmpty() const { return rects_.empty(); }
    Rect bounds() const;
    const std::vector<Rect>& rects() const { return rects_; }

  private:
    std::vector<Rect> rects_;
};

// The parts of a that lie outside b (at most four rectangles), appended to out.
void subtractRect(const Rect& a, const Rect& b, std::vector<Rect>& out);

}  // namespace platform::detail
