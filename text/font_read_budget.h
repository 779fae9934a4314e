#pragma once
// What reading one font may cost, and the tally of the glyphs that could not be read.
//
// A glyph is bounded on its own (each reader has its per-glyph limits), but a small hostile file
// can ask for one expensive glyph from every slot, or reference it many times from composites.
// FontReadBudget bounds the whole read: every point a reader stores and every charstring byte it
// interprets is spent from it, and a reader whose budget runs out fails the font. The budget
// grows with the glyphs asked for, by far more than real glyphs cost (a glyph of DejaVu Sans
// holds 35 points on average, a Nimbus charstring runs 150 bytes with its subroutines), from a
// floor that lets any one glyph use its whole own limit; points have a ceiling too, as every
// point becomes part of an outline in memory.
//
// Damage inside one glyph never fails the font: the reader empties that glyph and carries on.
// GlyphFailures counts those glyphs and, at the end of the read, reports them through the font:
// a font of which no glyph could be read fails with the first glyph's error, otherwise that error
// stays as a warning (Font::setWarning).

#include <algorithm>

#include "text/font.h"

namespace tolbrent {

struct FontReadBudget {
    static constexpr long kPointsPerGlyph = 2048;
    static constexpr long kMinPoints = 1L << 20;
    static constexpr long kMaxPoints = 1L << 22;
    static constexpr long kWorkPerGlyph = 1L << 14;
    static constexpr long kMinWork = 1L << 21;
    static constexpr long kMaxWork = 1L << 27;

    FontReadBudget() = default;
    // The budget of a read of that many glyphs.
    explicit FontReadBudget(long glyphs)
        : maxPoints(std::clamp(glyphs * kPointsPerGlyph, kMinPoints, kMaxPoints)),
          maxWork(std::clamp(glyphs * kWorkPerGlyph, kMinWork, kMaxWork)) {}

    long maxPoints = kMinPoints;
    long maxWork = kMinWork;
    long points = 0;
    long work = 0;

    // False once the font has spent more than its budget.
    bool spendPoints(long n) {
        points += n;
        return points <= maxPoints;
    }
    bool spendWork(long n) {
        work += n;
        return work <= maxWork;
    }
    bool spent() const { return points > maxPoints || work > maxWork; }
};

class GlyphFailures {
  public:
    // After a glyph was read into its record: `error` (static text) null when it was read; else
    // the record is emptied and the error counted.
    void settle(GlyphRecord& record, const char* error) {
        if (error) {
            record.contours.clear();
            if (!first_) first_ = error;
            ++failed_;
        } else if (record.contours.count() > 0) {
            ++read_;
        }
    }

    // Fails the font when glyphs failed and none was read; else leaves the first failure as its
    // warning.
    void report(Font& font) const {
        if (failed_ == 0) return;
        if (read_ == 0) {
            font.setError(first_);
        } else {
            font.setWarning(first_);
        }
    }

  private:
    const char* first_ = nullptr;
    int failed_ = 0;
    int read_ = 0;
};

}  // namespace tolbrent
