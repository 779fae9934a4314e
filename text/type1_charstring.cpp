#include "text/type1_charstring.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "text/font_data.h"
#include "text/font_trace.h"
#include "text/type1_encodings.h"

namespace tolbrent {

namespace {

const char* commandName(int op) {
    static const char* const names[32] = {
        nullptr,   "hstem",     nullptr,     "vstem",    "vmoveto", "rlineto", "hlineto",
        "vlineto", "rrcurveto", "closepath", "callsubr", "return",  nullptr,   "hsbw",
        "endchar", nullptr,     nullptr,     nullptr,    nullptr,   nullptr,   nullptr,
        "rmoveto", "hmoveto",   nullptr,     nullptr,    nullptr,   nullptr,   nullptr,
        nullptr,   nullptr,     "vhcurveto", "hvcurveto"};
    switch (op) {
        case 1200:
            return "dotsection";
        case 1201:
            return "vstem3";
        case 1202:
            return "hstem3";
        case 1206:
            return "seac";
        case 1207:
            return "sbw";
        case 1212:
            return "div";
        case 1216:
            return "callothersubr";
        case 1217:
            return "pop";
        case 1233:
            return "setcurrentpoint";
        default:
            return op >= 0 && op < 32 ? names[op] : nullptr;
    }
}

void traceOperator(int op) {
    if (const char* name = commandName(op)) {
        fontTrace(" %s", name);
    } else {
        fontTrace(" UNKNOWN_CMD(%d,%d)", op >= 1200 ? 12 : op, op >= 1200 ? op - 1200 : 0);
    }
}

// A sum held within the int32 range, as coordinates are.
double heldSum(double a, double b) {
    return std::clamp(a + b, double(INT32_MIN), double(INT32_MAX));
}

constexpr const char* kCharstringBudgetSpent = "Invalid Type 1 font (charstrings run too long).";

}  // namespace

// ---- The program ----

void Type1Charstrings::indexNames() {
    byName_.removeAll();
    byName_.setCapacity(glyphs.count());
    for (int i = 0; i < glyphs.count(); ++i)
        byName_.append(i);
    std::stable_sort(byName_.begin(), byName_.end(), [&](int a, int b) {
        return std::strcmp(glyphs[a].name.c_str(), glyphs[b].name.c_str()) < 0;
    });
}

int Type1Charstrings::findGlyph(std::string_view name) const {
    // The first of equal names, as a search from the start of the dictionary finds it.
    const int* found = std::lower_bound(byName_.begin(), byName_.end(), name, [&](int g, auto n) {
        return std::string_view(glyphs[g].name.c_str(), size_t(glyphs[g].name.length())) < n;
    });
    if (found == byName_.end()) return -1;
    const AString& candidate = glyphs[*found].name;
    return std::string_view(candidate.c_str(), size_t(candidate.length())) == name ? *found : -1;
}

// ---- Interpretation ----

const char* Type1CharstringInterpreter::interpret(int glyph, GlyphRecord& record) {
    PsOutlineBuilder& path = glyphPath_;
    path.begin(record);
    path_ = &path;
    record_ = &record;
    count_ = otherCount_ = callDepth_ = 0;
    inFlex_ = false;
    work_ = 0;
    error_ = nullptr;
    const Next next = run(program_.glyphs[glyph].bytes);
    path.closeContour();
    budget_.spendWork(work_);
    path_ = nullptr;
    return next == Next::Fail ? error_ : nullptr;
}

Type1CharstringInterpreter::Next Type1CharstringInterpreter::fail(const char* message) {
    error_ = message;
    return Next::Fail;
}

Type1CharstringInterpreter::Next Type1CharstringInterpreter::run(ByteSpan code) {
    const size_t skipped = std::min(size_t(std::max(program_.lenIV, 0)), code.size());
    const uint8_t* p = code.data() + skipped;
    const uint8_t* end = code.data() + code.size();
    while (p < end) {
        if (++work_ > kMaxGlyphWork) return fail("Invalid Type 1 font (charstring runs too long).");
        if (path_->overGlyphLimit()) return fail("Invalid Type 1 font (too many points).");
        if (path_->overFontBudget() || budget_.work + work_ > budget_.maxWork) {
            return fail(kCharstringBudgetSpent);
        }
        const int v = *p++;
        if (v >= 32) {
            // An operand cut short by the end of the charstring ends it.
            int32_t value;
            if (v <= 246) {
                value = v - 139;
            } else if (v <= 254) {
                if (p >= end) break;
                const int w = *p++;
                value = v <= 250 ? (v - 247) * 256 + w + 108 : -(v - 251) * 256 - w - 108;
            } else {
                if (end - p < 4) break;
                value = int32_t(peekU32(p));
                p += 4;
            }
            if (pushOperand(value) == Next::Fail) return Next::Fail;
            continue;
        }
        int op = v;
        if (v == 12) {
            if (p >= end) break;
            op = 1200 + *p++;
        }
        if (isFontTraceEnabled()) traceOperator(op);
        keepStack_ = false;
        Next next = Next::Go;
        switch (op) {
            case 4:   // vmoveto
            case 5:   // rlineto
            case 6:   // hlineto
            case 7:   // vlineto
            case 8:   // rrcurveto
            case 9:   // closepath
            case 21:  // rmoveto
            case 22:  // hmoveto
            case 30:  // vhcurveto
            case 31:  // hvcurveto
                next = pathOperator(op);
                break;
            case 13:    // hsbw
            case 1207:  // sbw
            case 1233:  // setcurrentpoint
                next = metricOperator(op);
                break;
            case 1212:  // div
                next = arithmeticOperator();
                break;
            case 10:    // callsubr
            case 11:    // return
            case 1216:  // callothersubr
            case 1217:  // pop
                next = subroutineOperator(op);
                break;
            case 1206:  // seac (an accented character's parts are not accented themselves)
                if (!component_) next = composeAccented();
                break;
            default:  // hints, dotsection, endchar and the operators the format does not have
                break;
        }
        if (next == Next::Fail) return Next::Fail;
        if (!keepStack_ && !inFlex_) count_ = 0;
    }
    return Next::Go;
}

Type1CharstringInterpreter::Next Type1CharstringInterpreter::pushOperand(int32_t value) {
    if (count_ >= kMaxStack) return fail("Invalid Type 1 font (charstring stack overflow).");
    stack_[count_++] = value;
    fontTrace(" %d", value);
    return Next::Go;
}

Type1CharstringInterpreter::Next Type1CharstringInterpreter::pathOperator(int op) {
    PsOutlineBuilder& path = *path_;
    switch (op) {
        case 4:  // vmoveto; inside a flex the move is collected as the pair (0, dy)
            if (inFlex_) {
                const double dy = arg(count_ - 1);
                if (count_ >= 1) --count_;
                if (count_ + 2 > kMaxStack) {
                    return fail("Invalid Type 1 font (charstring stack overflow).");
                }
                stack_[count_++] = 0;
                stack_[count_++] = dy;
            } else {
                path.moveBy(0, arg(0));
            }
            break;
        case 21:  // rmoveto; inside a flex its pair stays on the stack
            if (!inFlex_) path.moveBy(arg(0), arg(1));
            break;
        case 22:  // hmoveto; inside a flex the move is collected as the pair (dx, 0)
            if (inFlex_) {
                if (count_ < 1) break;
                if (count_ + 1 > kMaxStack) {
                    return fail("Invalid Type 1 font (charstring stack overflow).");
                }
                stack_[count_++] = 0;
            } else {
                path.moveBy(arg(0), 0);
            }
            break;
        case 5:  // rlineto
            path.lineBy(arg(0), arg(1));
            break;
        case 6:  // hlineto
            path.lineBy(arg(0), 0);
            break;
        case 7:  // vlineto
            path.lineBy(0, arg(0));
            break;
        case 8:  // rrcurveto
            path.curveBy(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5));
            break;
        case 30:  // vhcurveto
            path.curveBy(0, arg(0), arg(1), arg(2), arg(3), 0);
            break;
        case 31:  // hvcurveto
            path.curveBy(arg(0), 0, arg(1), arg(2), 0, arg(3));
            break;
        case 9:  // closepath
            path.closeContour();
            break;
        default:
            break;
    }
    return Next::Go;
}

Type1CharstringInterpreter::Next Type1CharstringInterpreter::metricOperator(int op) {
    // The parts of an accented character keep the character's own advance.
    switch (op) {
        case 13:  // hsbw: side bearing x, width
            if (!component_) record_->advanceWidth = arg(1);
            path_->setCurrentPoint(arg(0), 0);
            break;
        case 1207:  // sbw: side bearing x and y, width x and y
            if (!component_) record_->advanceWidth = arg(2);
            path_->setCurrentPoint(arg(0), arg(1));
            break;
        default:  // setcurrentpoint, after a flex
            path_->setCurrentPoint(arg(0), arg(1));
            break;
    }
    return Next::Go;
}

Type1CharstringInterpreter::Next Type1CharstringInterpreter::arithmeticOperator() {
    // div: a real quotient, rounded to the 1/65536 that the format's fixed-point numbers hold;
    // division by zero gives the largest integer.
    keepStack_ = true;
    if (count_ < 2) return Next::Go;
    const double divisor = stack_[--count_];
    const double dividend = stack_[count_ - 1];
    double quotient = double(INT32_MAX);
    if (divisor != 0) quotient = std::round(dividend / divisor * 65536.0) / 65536.0;
    stack_[count_ - 1] = std::clamp(quotient, double(INT32_MIN), double(INT32_MAX));
    return Next::Go;
}

Type1CharstringInterpreter::Next Type1CharstringInterpreter::subroutineOperator(int op) {
    keepStack_ = true;
    switch (op) {
        case 10:
            return callSubroutine();
        case 1216: {  // callothersubr: arguments, their count and the other subroutine's number
            if (count_ < 2) break;
            otherCount_ = 0;
            --count_;  // the number: the reader runs no PostScript
            const int arguments = truncToInt32(stack_[--count_]);
            for (int i = 0; i < arguments && count_ > 0; ++i)
                otherStack_[otherCount_++] = stack_[--count_];
            break;
        }
        case 1217:  // pop: what callothersubr left, else -1
            if (count_ >= kMaxStack) return fail("Invalid Type 1 font (charstring stack overflow).");
            stack_[count_++] = otherCount_ > 0 ? otherStack_[--otherCount_] : -1;
            break;
        default:  // return: the subroutine ends where its bytes do
            break;
    }
    return Next::Go;
}

Type1CharstringInterpreter::Next Type1CharstringInterpreter::callSubroutine() {
    // Calls nested deeper than the limit are passed over.
    if (count_ < 1 || callDepth_ > kMaxCallDepth) return Next::Go;
    const int number = truncToInt32(stack_[--count_]);
    // Subroutines 0 to 2 are the flex mechanism and are not run: 1 starts collecting the flex
    // points, 2 marks each of them, 0 draws the flex.
    if (number == 1) {
        inFlex_ = true;
        count_ = 0;
        fontTrace(" FLEX[");
        return Next::Go;
    }
    if (number == 0) return endFlex();
    if (number == 2) return Next::Go;
    if (number < 0 || number >= program_.subrs.count() || !program_.subrs[number].data()) {
        fontTrace(" >> ERROR: can't find subr: %d <<", number);
        return fail("Invalid Type 1 font (call of a missing subroutine).");
    }
    const FontTracePause subroutineUntraced;
    ++callDepth_;
    const Next next = run(program_.subrs[number]);
    --callDepth_;
    return next;
}

Type1CharstringInterpreter::Next Type1CharstringInterpreter::endFlex() {
    if (count_ != 17) fontTrace(" >> ERROR: expecting 17 flex points, found: %d <<", count_);
    if (count_ >= 17) {
        // Pairs: the reference point, six control and end points; then the flex height and the
        // end point, which the curves already reach.
        const double* a = stack_;
        inFlex_ = false;
        path_->curveBy(heldSum(a[0], a[2]), heldSum(a[1], a[3]), a[4], a[5], a[6], a[7]);
        path_->curveBy(a[8], a[9], a[10], a[11], a[12], a[13]);
    }
    count_ = 0;
    inFlex_ = false;
    fontTrace("]FLEX");
    return Next::Go;
}

Type1CharstringInterpreter::Next Type1CharstringInterpreter::composeAccented() {
    // seac: accent side bearing, placement, then the base and the accent by their Adobe
    // StandardEncoding codes, whatever the font's own encoding. The base keeps its own side
    // bearing; the accent's side-bearing point lands (adx, ady) from the accented character's,
    // which hsbw has just made the current point.
    struct Part {
        int code;
        double x, y;
    };
    const Part parts[2] = {{truncToInt32(arg(3)), 0, 0},
                           {truncToInt32(arg(4)), heldSum(arg(1) - arg(0), path_->x()), arg(2)}};
    path_->closeContour();
    for (const Part& part : parts) {
        const char* name = adobeStandardEncodingName(part.code);
        const int glyph = name ? program_.findGlyph(name) : -1;
        if (glyph < 0) {
            fontTrace(" >> ERROR: no glyph for seac code %d <<", part.code);
            continue;
        }
        Type1CharstringInterpreter drawer(program_, budget_);
        PsOutlineBuilder& path = drawer.glyphPath_;
        path.begin(*record_);
        path.setOrigin(part.x, part.y);
        drawer.path_ = &path;
        drawer.record_ = record_;
        drawer.component_ = true;
        drawer.work_ = work_;
        const Next next = drawer.run(program_.glyphs[glyph].bytes);
        path.closeContour();
        work_ = drawer.work_;
        if (next == Next::Fail) return fail(drawer.error_);
    }
    return Next::Go;
}

}  // namespace tolbrent
