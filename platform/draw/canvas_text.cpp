// Text on the Canvas: lines placed by the text layout, drawn by Pango through Cairo.

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/draw/canvas.h"
#include "platform/draw/canvas_state.h"
#include "platform/draw/text_layout.h"

namespace platform {

int Canvas::drawText(std::string_view text, const Rect& box, unsigned format) {
    State& s = *s_;
    if (!s.surface) return 0;
    detail::TextLayout layout(s.dc.font, text, box, format);
    // The height is the answer even when nothing of the text can be seen.
    if (layout.lines().empty() || !s.drawable()) return layout.height();
    DrawingCall call(s);
    cairo_t* cr = s.cairoForDrawing();
    cairo_save(cr);
    if (!(format & TextFormat::NoClip)) {
        cairo_rectangle(cr, box.left, box.top, box.width(), box.height());
        cairo_clip(cr);
    }
    if (s.dc.backgroundMode == BackgroundMode::Opaque) {
        const Rgb bg = s.dc.backgroundColor;
        cairo_set_source_rgb(cr, bg.r / 255.0, bg.g / 255.0, bg.b / 255.0);
        for (const detail::PlacedLine& line : layout.lines()) {
            const double x0 = std::floor(line.x);
            const double y0 = std::floor(line.top);
            cairo_rectangle(cr, x0, y0, std::ceil(line.x + line.width) - x0,
                            std::ceil(line.top + layout.lineHeight()) - y0);
        }
        cairo_fill(cr);
    }
    // Glyphs blend onto what is there, edges anti-aliased in grey.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    const Rgb c = s.dc.textColor;
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    for (const detail::PlacedLine& line : layout.lines()) {
        cairo_move_to(cr, line.x, line.baseline);
        pango_cairo_show_layout_line(cr, line.line);
        // The line's cell and its ink (which may reach past the cell) have changed.
        PangoRectangle ink;
        pango_layout_line_get_pixel_extents(line.line, &ink, nullptr);
        const double right = std::max(line.x + line.width, line.x + ink.x + ink.width);
        s.touchUser(std::min(line.x, line.x + ink.x), std::min(line.top, line.baseline + ink.y),
                    right,
                    std::max(line.top + layout.lineHeight(), line.baseline + ink.y + ink.height));
    }
    cairo_restore(cr);
    return layout.height();
}

Size Canvas::textExtent(std::string_view text) const {
    return platform::textExtent(s_->dc.font, text);
}

Size Canvas::measureText(std::string_view text, int maxWidth, unsigned format) const {
    return platform::measureText(s_->dc.font, text, maxWidth, format);
}

TextMetrics Canvas::metrics() const {
    return fontMetrics(s_->dc.font);
}

int Canvas::charAdvance(char32_t character) const {
    return platform::charAdvance(s_->dc.font, character);
}

}  // namespace platform
