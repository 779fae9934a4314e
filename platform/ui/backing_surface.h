#pragma once
// The pixels of a top-level window: one Cairo image surface per top-level or pop-up window, in
// that window's own coordinates, which every window inside it paints into. The display shows it;
// tests read it. Internal to platform/ui.

#include "platform/rect.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::detail {

class BackingSurface {
  public:
    BackingSurface() = default;
    ~BackingSurface();
    BackingSurface(const BackingSurface&) = delete;
    BackingSurface& operator=(const BackingSurface&) = delete;

    // The surface at this size: made (white) when there is none, remade when the size changed,
    // keeping what fits of the old pixels so that a resize does not flash. Null for an empty size.
    cairo_surface_t* ensure(Size size);
    cairo_surface_t* get() const { return surface_; }
    void reset();

  private:
    cairo_surface_t* surface_ = nullptr;
};

}  // namespace platform::detail
