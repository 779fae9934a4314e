#include "text/text_layout.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "platform/fonts/screen_font.h"
#include "text/font_catalogue.h"
#include "text/text_attr.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace {

int truncate(double value) {
    return static_cast<int>(value);
}

int codeAt(const TextBlock& block, int index) {
    const TextChar* character = block.getChar(index);
    return character ? character->Char : 0;
}

bool isSpaceAt(const TextBlock& block, int index) {
    return codeAt(block, index) == TextChar::kSpace;
}

bool isReturnAt(const TextBlock& block, int index) {
    return codeAt(block, index) == TextChar::kReturn;
}

bool isWhitespaceAt(const TextBlock& block, int index) {
    return TextChar::isWhitespace(codeAt(block, index));
}

TextAttr& attrOf(TextBlock& block, int index, TextAttr& defaultAttr) {
    TextAttr* attr = block.getCharAttr(index);
    return attr ? *attr : defaultAttr;
}

// A measured character as breaking uses it. A character whose font is not usable keeps the
// ascent, descent and external leading of the last measured one, with no advance or height.
struct Measure {
    int advance = 0;
    int height = 0;
    int ascent = 0;
    int descentWithLeading = 0;
    double charWidth = 0.0;
};

class CharMeasurer {
  public:
    CharMeasurer(TextBlock& block, TextAttr& defaultAttr) : block_(block), default_(defaultAttr) {}

    // Measures the character and stores its width and metrics in it.
    Measure measure(int index) {
        TextChar& character = *block_.getChar(index);
        TextAttr& attr = attrOf(block_, index, default_);
        CharMetrics metrics;
        Measure result;
        if (measureOnce(character.Char, attr, metrics)) {
            last_ = metrics;
            result.advance = metrics.advance;
            result.height = metrics.ascent + metrics.descent + metrics.externalLeading;
            result.charWidth =
                metrics.advance + (attr.Spacing + attr.Kerning) * attr.EmWidth * 0.001;
        }
        result.ascent = last_.ascent;
        result.descentWithLeading = last_.descent + last_.externalLeading;
        character.CharWidth = result.charWidth;
        character.GlyphMetrics = {double(last_.ascent), double(last_.descent),
                                  double(last_.externalLeading), 0.0, 0.0};
        return result;
    }

  private:
    // A run's metrics for a code are read from the font once per layout: the layout of a long
    // text repeats few codes in few runs, and each reading hints the glyph again.
    bool measureOnce(int code, TextAttr& attr, CharMetrics& out) {
        const auto key = std::make_pair(&attr, code);
        if (auto found = measured_.find(key); found != measured_.end()) {
            if (found->second) out = *found->second;
            return found->second.has_value();
        }
        std::optional<CharMetrics> metrics;
        CharMetrics read;
        if (measureTextChar(code, attr, read)) metrics = read;
        measured_.emplace(key, metrics);
        if (metrics) out = *metrics;
        return metrics.has_value();
    }

    TextBlock& block_;
    TextAttr& default_;
    CharMetrics last_;
    std::map<std::pair<const TextAttr*, int>, std::optional<CharMetrics>> measured_;
};

// Closing a line before index: the whitespace right before it stops counting in the width.
void dropTrailingWhitespace(const TextBlock& block, LineInfo& line, int before) {
    for (int j = before - 1; j >= line.start && isWhitespaceAt(block, j); --j)
        line.width = truncate(line.width - block.getChar(j)->CharWidth);
}

struct WordMeasure {
    int width = 0;
    int height = 0;
    int ascent = 0;
    int leading = 0;
};

class LineBreaker {
  public:
    LineBreaker(TextBlock& block, LineTable& lines, int wrapWidth, TextAttr& defaultAttr)
        : block_(block), lines_(lines), wrapWidth_(wrapWidth), default_(defaultAttr),
          measurer_(block, defaultAttr) {}

    void run() {
        startFirstLine();
        const int count = block_.getCharCount();
        int i = 0;
        while (i < count) {
            const int before = i;
            i = takeSpaces(i);
            i = takeWord(i);
            i = takeReturns(i);
            // A placeholder or line feed is whitespace that neither a space run nor a return
            // consumes: it is stepped over as a zero-width space so that the walk ends.
            if (i == before) {
                measurer_.measure(i);
                block_.getChar(i)->CharWidth = 0.0;
                ++i;
            }
        }
    }

  private:
    LineInfo& line() { return lines_.back(); }

    void startFirstLine() {
        lines_.clear();
        LineInfo first;
        first.paragraphStart = 1;
        TextAttr& attr = attrOf(block_, 0, default_);
        CharMetrics space;
        if (measureTextChar(TextChar::kSpace, attr, space)) {
            first.ascent = space.ascent;
            first.descent = space.descent + space.externalLeading;
            first.height = space.ascent + space.descent + space.externalLeading;
            first.leading = leadingMagnitude(attr);
        }
        lines_.push_back(first);
    }

    int takeSpaces(int i) {
        const int count = block_.getCharCount();
        for (; i < count && isSpaceAt(block_, i); ++i) {
            const Measure m = measurer_.measure(i);
            LineInfo& current = line();
            if (current.width == 0) current.height = current.ascent = current.descent = 0;
            runningDescent_ = std::max(current.descent, m.descentWithLeading);
            current.height = std::max(current.height, m.height);
            current.ascent = std::max(current.ascent, m.ascent);
            current.descent = std::max(current.descent, runningDescent_);
            current.width += m.advance;
            const double leading = leadingMagnitude(attrOf(block_, i, default_));
            current.leading = i == current.start ? leading : std::max(current.leading, leading);
        }
        return i;
    }

    int takeWord(int i) {
        const int count = block_.getCharCount();
        const int wordStart = i;
        WordMeasure word;
        for (; i < count && !isWhitespaceAt(block_, i); ++i) {
            const Measure m = measurer_.measure(i);
            word.width = truncate(word.width + m.charWidth);
            word.height = std::max(word.height, m.height);
            word.ascent = std::max(word.ascent, m.ascent);
            runningDescent_ = std::max(runningDescent_, m.descentWithLeading);
            word.leading = truncate(
                std::max(double(word.leading), leadingMagnitude(attrOf(block_, i, default_))));
        }
        if (i == wordStart) return i;
        if (wordStart != line().start && line().width + word.width > wrapWidth_ - 5) {
            dropTrailingWhitespace(block_, line(), wordStart);
            LineInfo wrapped;
            wrapped.start = wordStart;
            wrapped.leading = word.leading;
            lines_.push_back(wrapped);
        }
        LineInfo& current = line();
        current.width += word.width;
        current.height = std::max(current.height, word.height);
        current.ascent = std::max(current.ascent, word.ascent);
        current.descent = std::max(current.descent, runningDescent_);
        current.leading = wordStart == current.start
                              ? double(word.leading)
                              : std::max(current.leading, double(word.leading));
        return i;
    }

    int takeReturns(int i) {
        const int count = block_.getCharCount();
        for (; i < count && isReturnAt(block_, i); ++i) {
            const Measure m = measurer_.measure(i);
            block_.getChar(i)->CharWidth = 0.0;
            const double leading = leadingMagnitude(attrOf(block_, i, default_));
            LineInfo& current = line();
            runningDescent_ = std::max(current.descent, m.descentWithLeading);
            // An empty line (a return right at its start) takes its look from that return.
            if (current.start == i) {
                current.height = m.height;
                current.ascent = m.ascent;
                current.descent = m.descentWithLeading;
                current.leading = leading;
            }
            dropTrailingWhitespace(block_, current, i);
            LineInfo next;
            next.start = i + 1;
            next.height = m.height;
            next.ascent = m.ascent;
            next.descent = m.descentWithLeading;
            next.leading = leading;
            next.paragraphStart = 1;
            lines_.push_back(next);
        }
        return i;
    }

    TextBlock& block_;
    LineTable& lines_;
    int wrapWidth_;
    TextAttr& default_;
    CharMeasurer measurer_;
    int runningDescent_ = 0;
};

class CharPlacer {
  public:
    CharPlacer(TextBlock& block, LineTable& lines, int wrapWidth, TextAttr& defaultAttr,
               const PlacedCharSink& sink)
        : block_(block), lines_(lines), wrapWidth_(wrapWidth), default_(defaultAttr),
          sink_(sink) {}

    void run() {
        if (lines_.empty()) return;
        const int count = block_.getCharCount();
        y_ = truncate(lines_[0].leading);
        startLine(0, attrOf(block_, 0, default_).Alignment);
        for (int i = 0; i < count; ++i) placeChar(i);
    }

  private:
    int lineEndBeforeNext(int lineIndex) const {
        return lineIndex + 1 < int(lines_.size()) ? lines_[lineIndex + 1].start - 1
                                                  : block_.getCharCount() - 1;
    }

    void startLine(int lineIndex, int alignment) {
        line_ = lineIndex;
        LineInfo& current = lines_[lineIndex];
        current.xOffset = alignedLineOffset(alignment, wrapWidth_, current.width);
        const bool last = lineIndex + 1 >= int(lines_.size());
        const int end = lineEndBeforeNext(lineIndex);
        if (alignment == TextRunLook::kAlignJustifyLastLeft && !last && !isReturnAt(block_, end))
            justifyLine(wrapWidth_, block_, current.start, end, false);
        if (alignment == TextRunLook::kAlignJustifyAll)
            justifyLine(wrapWidth_, block_, current.start, end, true);
    }

    void advanceLine(int alignment) {
        x_ = 0;
        y_ = truncate(y_ + lines_[line_ + 1].leading);
        startLine(line_ + 1, alignment);
    }

    bool nextLineStartsAt(int index) const {
        return line_ + 1 < int(lines_.size()) && lines_[line_ + 1].start == index;
    }

    void placeChar(int i) {
        TextChar& character = *block_.getChar(i);
        TextAttr& attr = attrOf(block_, i, default_);
        const bool isReturn = character.Char == TextChar::kReturn;
        if (!isReturn && nextLineStartsAt(i)) advanceLine(attr.Alignment);
        const LineInfo& current = lines_[line_];
        int lineX = x_;
        if (attr.Alignment == TextRunLook::kAlignCenter)
            lineX = truncate((wrapWidth_ - current.width - 5) * 0.5 + x_);
        else if (attr.Alignment == TextRunLook::kAlignRight)
            lineX = x_ - current.width - 5 + wrapWidth_;
        const int baseline = truncate(y_ - attr.BaseShift * 0.01 * current.height);
        character.CharPosX = lineX + 2.5 - wrapWidth_ * 0.5;
        character.CharPosY = baseline;
        character.CharBaseY = y_ - current.leading;
        character.CharBaseShift = y_ - baseline;
        character.ProfileOffset = {character.CharPosX, current.leading - character.CharPosY, 0.0};
        character.ProfileScale = {attr.WidthScale * 0.01 * attr.Size,
                                  attr.HeightScale * 0.01 * attr.Size, 1.0};
        if (sink_) sink_(PlacedChar{i, lineX, baseline, y_, line_});
        if (!isReturn) {
            x_ = truncate(x_ + character.CharWidth);
        } else if (nextLineStartsAt(i + 1)) {
            const int follower = i + 1 < block_.getCharCount() ? i + 1 : i;
            advanceLine(attrOf(block_, follower, default_).Alignment);
        }
    }

    TextBlock& block_;
    LineTable& lines_;
    int wrapWidth_;
    TextAttr& default_;
    const PlacedCharSink& sink_;
    int x_ = 0;
    int y_ = 0;
    int line_ = 0;
};

}  // namespace

bool isTextAttrUsable(TextAttr& attr) {
    const InstalledFontList& fonts = getFontList();
    if (attr.Index < 0 || attr.Index >= fonts.count() || !fonts[attr.Index]) return false;
    return attr.getScreenFont() || attr.makeScreenFont();
}

bool measureTextChar(int code, TextAttr& attr, CharMetrics& out) {
    if (!isTextAttrUsable(attr)) return false;
    const platform::fonts::ScreenFont& font = *attr.getScreenFont();
    const platform::fonts::ScreenFontMetrics& metrics = font.metrics();
    out.advance = truncate(attr.WidthScale * 0.01 * font.charWidth(code));
    out.ascent = metrics.ascent;
    out.descent = metrics.descent;
    out.maxCharWidth = truncate(attr.WidthScale * 0.01 * metrics.maxCharWidth);
    out.externalLeading = metrics.externalLeading;
    return true;
}

double leadingMagnitude(const TextAttr& attr) {
    return attr.getLeading();
}

int32_t alignedLineOffset(int alignment, int wrapWidth, int lineWidth) {
    if (alignment == TextRunLook::kAlignCenter) return truncate((wrapWidth - lineWidth - 5) * 0.5);
    if (alignment == TextRunLook::kAlignRight) return wrapWidth - lineWidth - 5;
    return 0;
}

void justifyLine(int wrapWidth, TextBlock& block, int from, int to, bool betweenLetters) {
    from = std::max(from, 0);
    to = std::min(to, block.getCharCount() - 1);
    while (to >= from && isWhitespaceAt(block, to)) --to;
    int spaces = 0;
    int letters = 0;
    int total = 0;
    for (int k = from; k <= to; ++k) {
        (isWhitespaceAt(block, k) ? spaces : letters) += 1;
        total = truncate(total + block.getChar(k)->CharWidth);
    }
    if (total == 0) return;
    const double extra = wrapWidth - total - 5;
    const double perSpace = spaces > 0 ? extra / spaces : 0.0;
    const double perLetter =
        betweenLetters && spaces == 0 && letters > 1 ? extra / (letters - 1) : 0.0;
    double spaceSum = 0.0;
    int spaceDone = 0;
    double letterSum = 0.0;
    int letterDone = 0;
    for (int k = from; k <= to; ++k) {
        TextChar& character = *block.getChar(k);
        if (character.isWhitespace()) {
            character.CharWidth += truncate(spaceSum + perSpace - spaceDone);
            spaceSum += perSpace;
            spaceDone = truncate(spaceSum);
        } else if (perLetter != 0.0 && k != to) {
            character.CharWidth += truncate(letterSum + perLetter - letterDone);
            letterSum += perLetter;
            letterDone = truncate(letterSum);
        }
    }
}

void breakTextLines(TextBlock& block, LineTable& lines, int wrapWidth, TextAttr& defaultAttr) {
    for (int i = 0; i < block.getAttrCount(); ++i) {
        TextAttr& attr = *block.getAttr(i);
        // A name no installed font has falls back to the first one.
        attr.Index = std::max(findInstalledFontIndex(attr.Name), 0);
    }
    LineBreaker(block, lines, wrapWidth, defaultAttr).run();
}

void placeTextChars(TextBlock& block, LineTable& lines, int wrapWidth, TextAttr& defaultAttr,
                    const PlacedCharSink& sink) {
    CharPlacer(block, lines, wrapWidth, defaultAttr, sink).run();
}

void layoutTextBlock(TextBlock& block, LineTable& lines, int wrapWidth, TextAttr& defaultAttr,
                     const PlacedCharSink& sink) {
    breakTextLines(block, lines, wrapWidth, defaultAttr);
    placeTextChars(block, lines, wrapWidth, defaultAttr, sink);
}

namespace {

// The line whose band [top, top + leading) holds y; -1 below the last line.
int lineAtHeight(const LineTable& lines, int y) {
    int top = 0;
    for (int k = 0; k < int(lines.size()); ++k) {
        const int bottom = top + truncate(lines[k].leading);
        if (y >= top && y < bottom) return k;
        top = bottom;
    }
    return -1;
}

}  // namespace

int textIndexAtPoint(const TextBlock& block, const LineTable& lines, int x, int y,
                     bool toLineEnd) {
    const int count = block.getCharCount();
    if (y < 0 || lines.empty()) return 0;
    const int k = lineAtHeight(lines, y);
    if (k < 0) return count;
    const LineInfo& line = lines[k];
    const bool last = k + 1 == int(lines.size());
    const bool startsWithReturn = isReturnAt(block, line.start);
    if (x < line.xOffset) return startsWithReturn ? line.start + 1 : line.start;
    if (toLineEnd && x >= line.xOffset + line.width && !last)
        return startsWithReturn ? lines[k + 1].start - 1 : lines[k + 1].start;
    int lastCandidate = last ? count : lines[k + 1].start - 1;
    if (lastCandidate < count - 1 && isReturnAt(block, lastCandidate + 1)) ++lastCandidate;
    double pos = line.xOffset;
    double from = line.xOffset;
    for (int i = line.start; i < lastCandidate && i < count; ++i) {
        const double width = block.getChar(i)->CharWidth;
        const double midpoint = pos + width * 0.5;
        if (x >= from && x < midpoint) return i;
        from = midpoint;
        pos += width;
    }
    return lastCandidate;
}

int layoutTextHeight(const LineTable& lines) {
    int height = 0;
    int deepest = 0;
    for (const LineInfo& line : lines) {
        height = truncate(height + line.leading);
        deepest = std::max(deepest, line.descent);
    }
    return height + deepest;
}

int layoutTextWidth(const LineTable& lines) {
    int widest = 0;
    for (const LineInfo& line : lines) widest = std::max(widest, line.width);
    return widest;
}
