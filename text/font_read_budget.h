#pragma once
// What reading one font may cost, and the tally of the glyphs that could not be read.
//
// A glyph is bounded on its own (each reader has its per-glyph limits), but a small hostile file
// can ask for one expensive glyph from every slot, or reference it many times from composites.
// FontReadBudget bounds the whole font: every point a reader stores and every charstring byte it
// interprets is spent from it, and a reader whose budget runs out fails the font.
//
// Damage inside one glyph never fails the font: the reader empties that glyph and carries on.
// GlyphFailures counts those glyphs and, at the end of the read, reports them through the font:
// a font of which no glyph could be read fails with the first glyph's error, otherwise that error
// stays as a warning (Font::setWarning).

#include "text/font.h"

namespace tolbrent {

struct FontReadBudget {
    // Far above what a real font's glyphs hold together (all of DejaVu Sans: about 220 000
    // points), far below what would take gigabytes once built into outlines.
    static constexpr long kMaxPoints = 1L << 22;
    static constexpr long kMaxWork = 1L << 26;

    long points = 0;
    long work = 0;

    // False once the font has spent more than its budget.
    bool spendPoints(long n) {
        points += n;
        return points <= kMaxPoints;
    }
    bool spendWork(long n) {
        work += n;
        return work <= kMaxWork;
    }
    bool spent() const { return points > kMaxPoints || work > kMaxWork; }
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
