#pragma once
// CffCharstringInterpreter: runs the Type 2 charstring of one glyph of a CFF table into its glyph
// record through the PostScript outline builder: operands (16.16 ones keep their fraction), the
// width and hints, path operators, arithmetic and stack operators, and local and global
// subroutine calls.

#include <cstddef>
#include <cstdint>

#include "core/ptr_array.h"
#include "text/font.h"
#include "text/font_read_budget.h"
#include "text/ps_outline_builder.h"

namespace tolbrent {

// An INDEX of a CFF table: count items at dataStart + offsets[i] - 1, offsets as stored (from 1).
struct CffIndex {
    int count = 0;
    PtrArray<uint32_t> offsets;
    size_t dataStart = 0;  // table position of the byte before the first item
    // The table position and length of item i; false outside the INDEX.
    bool item(int i, size_t& start, size_t& length) const;
};

// Subroutines a charstring may call, with the bias their numbers carry; none without an INDEX.
struct CffSubrs {
    const CffIndex* index = nullptr;
    int bias = 0;
};

class CffCharstringInterpreter {
  public:
    // Type 2 limits of one glyph: argument stack depth and subroutine nesting, and the bytes it
    // may interpret, subroutine calls included.
    static constexpr int kMaxStack = 48;
    static constexpr int kMaxSubrDepth = 10;
    static constexpr long kMaxGlyphWork = 1 << 20;

    // `table` holds the charstrings and subroutines; `matrix` is the font matrix times 1000, or
    // null for the standard one. One interpreter reads every glyph of a font: its transient
    // array carries over from glyph to glyph.
    CffCharstringInterpreter(const uint8_t* table, const CffSubrs& globalSubrs,
                             const double* matrix, FontReadBudget& budget)
        : table_(table), globalSubrs_(globalSubrs), budget_(budget), path_(budget) {
        path_.setMatrix(matrix);
    }

    // Draws the charstring at `code` into the record with the glyph's local subroutines. Null
    // when it was read; else the error, and the record is left for the caller to empty.
    const char* interpret(const uint8_t* code, size_t length, const CffSubrs& localSubrs,
                          GlyphRecord& record);

  private:
    enum class Next { Go, Fail };
    // The bytes of the charstring or subroutine being run.
    struct Cursor {
        const uint8_t* p;
        const uint8_t* end;
    };

    Next run(Cursor code, int depth);
    Next pushOperand(Cursor& code, int b0);
    Next push(double value);
    Next hintOperator(Cursor& code, int op);
    Next moveOperator(int op);
    void lineOperator(int op);
    void curveOperator(int op);
    Next callSubroutine(int op, int depth);
    Next escapedOperator(Cursor& code);
    Next stackOperator(int op);
    Next arithmeticOperator(int op);
    Next stackManipulation(int op);
    Next flexOperator(int op);
    Next fail(const char* message);
    Next underflow();
    void dropBottom(int n);
    void takeWidth(bool present);

    const uint8_t* table_;
    CffSubrs globalSubrs_;
    CffSubrs localSubrs_;
    FontReadBudget& budget_;
    PsOutlineBuilder path_;
    double stack_[kMaxStack] = {};
    int count_ = 0;
    bool widthPending_ = false;
    bool firstHintMask_ = false;
    int hintCount_ = 0;
    double transient_[32] = {};
    uint32_t randomState_ = 1;
    long work_ = 0;
    long workLimit_ = 0;          // the work past which a limit is reached
    bool pathMayBeOver_ = false;  // the path over its limits, as of the last operator
    const char* error_ = nullptr;
};

}  // namespace tolbrent
