#include "platform/draw/text_layout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace platform::detail {

TextLayout::TextLayout(const Font& font, std::string_view text, const Rect& box, unsigned format)
    : font_(resolveFont(font)), smooth_(font.smooth) {
    std::string valid = layoutText(text);
    if (valid.empty()) return;
    if (format & TextFormat::SingleLine) {
        std::replace(valid.begin(), valid.end(), '\r', ' ');
        std::replace(valid.begin(), valid.end(), '\n', ' ');
    }

    layout_ = makeLayout(*font_, smooth_, valid);
    const double pad = font_->padding;
    const double innerWidth = std::max(1.0, box.width() - 2 * pad);
    const bool wrap = (format & TextFormat::WordBreak) && !(format & TextFormat::SingleLine);
    if (wrap) {
        pango_layout_set_width(layout_, static_cast<int>(innerWidth * PANGO_SCALE));
        // Whole-pixel text breaks only between words, a word too long for the box running
        // past it; smooth text breaks such a word between characters.
        pango_layout_set_wrap(layout_, smooth_ ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_WORD);
    } else if ((format & TextFormat::EndEllipsis) && box.width() > 0) {
        pango_layout_set_width(layout_, static_cast<int>(innerWidth * PANGO_SCALE));
        pango_layout_set_ellipsize(layout_, PANGO_ELLIPSIZE_END);
    }

    // Lines first, then their places in the box.
    for (GSList* l = pango_layout_get_lines_readonly(layout_); l; l = l->next) {
        auto* line = static_cast<PangoLayoutLine*>(l->data);
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        double width = static_cast<double>(logical.width) / PANGO_SCALE;
        const double originX = static_cast<double>(logical.x) / PANGO_SCALE;
        if (!smooth_) width = std::round(width);
        lines_.push_back({line, -originX, 0, 0, width});
        widest_ = std::max(widest_, width);
    }
    const double lineHeight = font_->lineHeight;
    const double total = lineHeight * static_cast<double>(lines_.size());
    double top = box.top;
    if (format & TextFormat::VCenter) {
        top = smooth_ ? box.top + (box.height() - total) / 2
                      : box.top + static_cast<int>((box.height() - total)) / 2;
    } else if (format & TextFormat::Bottom) {
        top = box.bottom - total;
    }
    for (size_t i = 0; i < lines_.size(); ++i) {
        PlacedLine& p = lines_[i];
        double x;
        if (format & TextFormat::Center) {
            x = smooth_ ? box.left + pad + (innerWidth - p.width) / 2
                        : box.left + static_cast<int>(box.width() - p.width) / 2;
        } else if (format & TextFormat::Right) {
            x = box.right - pad - p.width;
        } else {
            x = box.left + pad;
        }
        p.x += x;
        p.top = top + lineHeight * static_cast<double>(i);
        p.baseline = p.top + font_->ascent;
    }
}

TextLayout::~TextLayout() {
    if (layout_) g_object_unref(layout_);
}

int TextLayout::height() const {
    return static_cast<int>(std::ceil(font_->lineHeight * static_cast<double>(lines_.size())));
}

Size TextLayout::measuredSize() const {
    if (lines_.empty()) return {0, 0};
    const double width = widest_ + 2 * font_->padding;
    return {static_cast<int>(std::ceil(width - 1e-9)), height()};
}

}  // namespace platform::detail
