#pragma once
// The charstrings of a Type 1 font and their interpreter.
//
// Type1Charstrings is the program the private part of a font gives: its subroutines by number,
// its glyph charstrings by name (all decrypted, viewed in the buffer that holds the private part),
// lenIV and the font matrix. Type1CharstringInterpreter runs one glyph's charstring into its
// glyph record through the PostScript outline builder: operands, path operators, the side
// bearing and width, div, subroutine calls with flex and hint replacement, and seac.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/a_string.h"
#include "core/ptr_array.h"
#include "text/font.h"
#include "text/font_read_budget.h"
#include "text/ps_outline_builder.h"

namespace tolbrent {

using ByteSpan = std::span<const uint8_t>;

struct Type1Charstrings {
    struct Glyph {
        AString name;
        ByteSpan bytes;  // decrypted, lenIV bytes included
    };

    // Subroutines by number; an entry without data is a subroutine the font does not have.
    PtrArray<ByteSpan> subrs;
    // The CharStrings dictionary in file order.
    PtrArray<Glyph> glyphs;
    int lenIV = 4;
    // The font matrix times 1000, when it is not the standard one.
    bool hasMatrix = false;
    double matrix[6] = {1, 0, 0, 1, 0, 0};

    // Sorts the names for findGlyph; called once the dictionary is read.
    void indexNames();
    // The glyph of a name; -1 when the font has none.
    int findGlyph(std::string_view name) const;

  private:
    PtrArray<int> byName_;  // glyph numbers sorted by name
};

class Type1CharstringInterpreter {
  public:
    // Limits of one glyph: the operand stack, the subroutine nesting (deeper calls are passed
    // over) and the bytes it may interpret, subroutines and accent included.
    static constexpr int kMaxStack = 256;
    static constexpr int kMaxCallDepth = 10;
    static constexpr long kMaxGlyphWork = 1 << 20;

    Type1CharstringInterpreter(const Type1Charstrings& program, FontReadBudget& budget)
        : program_(program), budget_(budget), glyphPath_(budget) {
        if (program.hasMatrix) glyphPath_.setMatrix(program.matrix);
    }

    // Draws glyph `glyph` of the program into the record, its advance from hsbw or sbw. Null when
    // it was read; else the error, and the record is left for the caller to empty.
    const char* interpret(int glyph, GlyphRecord& record);

  private:
    // How the interpretation of one charstring goes on after an operator.
    enum class Next { Go, Fail };

    Next run(ByteSpan code);
    Next pushOperand(int32_t value);
    Next pathOperator(int op);
    Next metricOperator(int op);
    Next arithmeticOperator();
    Next subroutineOperator(int op);
    Next callSubroutine();
    Next endFlex();
    Next composeAccented();
    Next fail(const char* message);
    double arg(int i) const { return i < count_ ? stack_[i] : 0; }

    const Type1Charstrings& program_;
    FontReadBudget& budget_;
    PsOutlineBuilder glyphPath_;
    PsOutlineBuilder* path_ = nullptr;  // the glyph's, or an accent part's
    GlyphRecord* record_ = nullptr;
    double stack_[kMaxStack] = {};
    int count_ = 0;
    double otherStack_[kMaxStack] = {};  // what callothersubr hands to pop
    int otherCount_ = 0;
    int callDepth_ = 0;
    bool inFlex_ = false;
    bool component_ = false;  // drawing the base or accent of an accented character
    bool keepStack_ = false;  // the operator leaves the stack for the next one
    long work_ = 0;
    const char* error_ = nullptr;
};

}  // namespace tolbrent
