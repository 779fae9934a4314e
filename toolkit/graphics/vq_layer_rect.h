#pragma once
// The toolkit's rectangles and the window layer's: the same edges (left, top, right, bottom).

#include "core/vq_rect.h"
#include "platform/rect.h"

inline platform::Rect toLayerRect(const vqRect& r) {
    return {r.left(), r.top(), r.right(), r.bottom()};
}

inline vqRect fromLayerRect(const platform::Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}
