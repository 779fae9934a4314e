#pragma once
// Inside the drawing module: text broken into lines and placed in a box the way drawText
// draws it. Lines are spaced by the font's cell (or, for smooth fonts, its line spacing)
// rather than by Pango's own line heights, so positions follow the font's metrics.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/draw/font.h"
#include "platform/draw/font_detail.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoLayoutLine PangoLayoutLine;

namespace platform::detail {

struct PlacedLine {
    PangoLayoutLine* line;
    double x;         // left edge of the line's ink origin
    double top;       // top of the line's cell
    double baseline;  // y of the baseline
    double width;     // advance width of the line
};

class TextLayout {
  public:
    TextLayout(const Font& font, std::string_view text, const Rect& box, unsigned format);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    const std::vector<PlacedLine>& lines() const { return lines_; }
    const ResolvedFont& font() const { return *font_; }
    double lineHeight() const { return font_->lineHeight; }
    // Height of all lines (what drawText returns), and the box measureText reports.
    int height() const;
    Size measuredSize() const;

  private:
    std::shared_ptr<const ResolvedFont> font_;
    bool smooth_ = false;
    PangoLayout* layout_ = nullptr;
    std::vector<PlacedLine> lines_;
    double widest_ = 0;
};

}  // namespace platform::detail
