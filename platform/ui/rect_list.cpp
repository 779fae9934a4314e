#include "platform/ui/rect_list.h"

namespace platform::detail {

void subtractRect(const Rect& a, const Rect& b, std::vector<Rect>& out) {
    if (a.isEmpty()) return;
    Rect cut = a.intersected(b);
    if (cut.isEmpty()) {
        out.push_back(a);
        return;
    }
    // Bands above and below the cut span the full width; the sides fill the cut's rows.
    if (cut.top > a.top) out.push_back({a.left, a.top, a.right, cut.top});
    if (cut.bottom < a.bottom) out.push_back({a.left, cut.bottom, a.right, a.bottom});
    if (cut.left > a.left) out.push_back({a.left, cut.top, cut.left, cut.bottom});
    if (cut.right < a.right) out.push_back({cut.right, cut.top, a.right, cut.bottom});
}

void RectList::add(const Rect& r) {
    if (r.isEmpty()) return;
    // Only the parts not covered yet join, so the rectangles never overlap.
    std::vector<Rect> pieces{r};
    for (const Rect& have : rects_) {
        std::vector<Rect> next;
        for (const Rect& p : pieces)
            subtractRect(p, have, next);
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
    if (rects_.size() > MaxRects) {
        Rect all = bounds();
        rects_.assign(1, all);
    }
}

void RectList::subtract(const Rect& r) {
    if (r.isEmpty() || rects_.empty()) return;
    std::vector<Rect> next;
    for (const Rect& have : rects_)
        subtractRect(have, r, next);
    rects_.swap(next);
    if (rects_.size() > MaxRects) {
        // Too fragmented to keep exactly: keep what remains as its bounding box.
        Rect all = bounds();
        rects_.assign(1, all);
    }
}

void RectList::intersect(const Rect& r) {
    std::vector<Rect> next;
    for (const Rect& have : rects_) {
        Rect cut = have.intersected(r);
        if (!cut.isEmpty()) next.push_back(cut);
    }
    rects_.swap(next);
}

Rect RectList::bounds() const {
    Rect all;
    for (const Rect& r : rects_)
        all = all.united(r);
    return all;
}

}  // namespace platform::detail
