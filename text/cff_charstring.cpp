#include "text/cff_charstring.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "text/font_data.h"

namespace tolbrent {

namespace {

// Results of the charstring arithmetic are held within the int32 range, as coordinates are.
double held(double value) {
    if (std::isnan(value)) return 0;
    return std::clamp(value, double(INT32_MIN), double(INT32_MAX));
}

// Products, quotients and roots are rounded to the 1/65536 the format's fixed-point numbers hold.
double fixedRounded(double value) {
    return held(std::round(value * 65536.0) / 65536.0);
}

constexpr const char* kTruncated = "Invalid CFF font (truncated charstring).";

}  // namespace

bool CffIndex::item(int i, size_t& start, size_t& length) const {
    if (i < 0 || i >= count) return false;
    start = dataStart + offsets[i] - 1;
    length = offsets[i + 1] - offsets[i];
    return true;
}

const char* CffCharstringInterpreter::interpret(const uint8_t* code, size_t length,
                                                const CffSubrs& localSubrs, GlyphRecord& record) {
    path_.begin(record);
    localSubrs_ = localSubrs;
    count_ = 0;
    widthPending_ = true;
    firstHintMask_ = true;
    hintCount_ = 0;
    randomState_ = 1;  // "random" repeats from glyph to glyph and from run to run
    work_ = 0;
    workLimit_ = std::min(kMaxGlyphWork, budget_.maxWork - budget_.work);
    pathMayBeOver_ = path_.overGlyphLimit() || path_.overFontBudget();
    error_ = nullptr;
    const Next next = run(Cursor{code, code + length}, 0);
    path_.closeContour();
    budget_.spendWork(work_);
    return next == Next::Fail ? error_ : nullptr;
}

CffCharstringInterpreter::Next CffCharstringInterpreter::fail(const char* message) {
    error_ = message;
    return Next::Fail;
}

CffCharstringInterpreter::Next CffCharstringInterpreter::underflow() {
    return fail("Invalid CFF font (charstring stack underflow).");
}

CffCharstringInterpreter::Next CffCharstringInterpreter::push(double value) {
    if (count_ >= kMaxStack) return fail("Invalid CFF font (charstring stack overflow).");
    stack_[count_++] = value;
    return Next::Go;
}

void CffCharstringInterpreter::dropBottom(int n) {
    // Removes the first n operands (those an operator took from the bottom).
    if (n <= 0) return;
    if (n > count_) n = count_;
    std::memmove(stack_, stack_ + n, sizeof(double) * size_t(count_ - n));
    count_ -= n;
}

void CffCharstringInterpreter::takeWidth(bool present) {
    // The first stem, move or mask operator of a glyph may carry its width first.
    if (!widthPending_) return;
    widthPending_ = false;
    if (present) dropBottom(1);
}

CffCharstringInterpreter::Next CffCharstringInterpreter::run(Cursor code, int depth) {
    while (code.p < code.end) {
        // The limits are checked in full only when one may be reached: the work passing its
        // bound, or the path, which only operators change, having gone over its own.
        if (++work_ > workLimit_ || pathMayBeOver_) {
            if (work_ > kMaxGlyphWork) return fail("Invalid CFF font (charstring runs too long).");
            if (path_.overGlyphLimit()) return fail("Invalid CFF font (too many points).");
            if (path_.overFontBudget() || budget_.work + work_ > budget_.maxWork) {
                return fail("Invalid CFF font (charstrings run too long).");
            }
        }
        const int b0 = *code.p++;
        Next next = Next::Go;
        if (b0 >= 32 || b0 == 28) {
            next = pushOperand(code, b0);
        } else {
            switch (b0) {
                case 1:   // hstem
                case 3:   // vstem
                case 18:  // hstemhm
                case 23:  // vstemhm
                case 19:  // hintmask
                case 20:  // cntrmask
                    next = hintOperator(code, b0);
                    break;
                case 4:   // vmoveto
                case 21:  // rmoveto
                case 22:  // hmoveto
                    next = moveOperator(b0);
                    break;
                case 5:  // rlineto
                case 6:  // hlineto
                case 7:  // vlineto
                    lineOperator(b0);
                    break;
                case 8:   // rrcurveto
                case 24:  // rcurveline
                case 25:  // rlinecurve
                case 26:  // vvcurveto
                case 27:  // hhcurveto
                case 30:  // vhcurveto
                case 31:  // hvcurveto
                    curveOperator(b0);
                    break;
                case 10:  // callsubr
                case 29:  // callgsubr
                    next = callSubroutine(b0, depth);
                    break;
                case 14:  // endchar
                    if (widthPending_) {
                        widthPending_ = false;
                        if (count_ > 0) --count_;
                    }
                    break;
                case 12:
                    next = escapedOperator(code);
                    break;
                default:  // return, the reserved operators
                    break;
            }
            pathMayBeOver_ = path_.overGlyphLimit() || path_.overFontBudget();
        }
        if (next == Next::Fail) return Next::Fail;
    }
    return Next::Go;
}

CffCharstringInterpreter::Next CffCharstringInterpreter::pushOperand(Cursor& code, int b0) {
    double value;
    if (b0 == 28) {
        if (code.end - code.p < 2) return fail(kTruncated);
        value = peekS16(code.p);
        code.p += 2;
    } else if (b0 <= 246) {
        value = b0 - 139;
    } else if (b0 <= 254) {
        if (code.p >= code.end) return fail(kTruncated);
        const int b1 = *code.p++;
        value = b0 <= 250 ? (b0 - 247) * 256 + b1 + 108 : -(b0 - 251) * 256 - b1 - 108;
    } else {
        if (code.end - code.p < 4) return fail(kTruncated);
        value = int32_t(peekU32(code.p)) / 65536.0;  // 16.16
        code.p += 4;
    }
    return push(value);
}

CffCharstringInterpreter::Next CffCharstringInterpreter::hintOperator(Cursor& code, int op) {
    const int n = count_;
    if (op == 19 || op == 20) {
        // Operands before a mask are vertical stems whose vstemhm was left out; the format
        // allows that before either mask operator. The mask has a bit per stem.
        if (firstHintMask_ || n > 0) {
            firstHintMask_ = false;
            takeWidth(n % 2 == 1);
            hintCount_ += count_ / 2;
            count_ = 0;
        }
        const size_t bytes = size_t(hintCount_ + 7) / 8;
        if (size_t(code.end - code.p) < bytes) return fail(kTruncated);
        code.p += bytes;
        return Next::Go;
    }
    takeWidth(n % 2 == 1);
    hintCount_ += count_ / 2;
    count_ = 0;
    return Next::Go;
}

CffCharstringInterpreter::Next CffCharstringInterpreter::moveOperator(int op) {
    const int n = count_;
    const int operands = op == 21 ? 2 : 1;
    takeWidth(n == operands + 1);
    if (count_ < operands) return underflow();
    const double* top = stack_ + count_ - operands;
    switch (op) {
        case 4:  // vmoveto
            path_.moveBy(0, top[0]);
            break;
        case 21:  // rmoveto
            path_.moveBy(top[0], top[1]);
            break;
        default:  // hmoveto
            path_.moveBy(top[0], 0);
            break;
    }
    count_ -= operands;
    return Next::Go;
}

void CffCharstringInterpreter::lineOperator(int op) {
    const double* a = stack_;
    const int n = count_;
    if (op == 5) {  // rlineto: pairs
        int i = 0;
        for (; n - i >= 2; i += 2)
            path_.lineBy(a[i], a[i + 1]);
        dropBottom(i);
        return;
    }
    // hlineto, vlineto: alternating horizontal and vertical lines
    bool horizontal = op == 6;
    for (int i = 0; i < n; ++i, horizontal = !horizontal) {
        if (horizontal) {
            path_.lineBy(a[i], 0);
        } else {
            path_.lineBy(0, a[i]);
        }
    }
    count_ = 0;
}

void CffCharstringInterpreter::curveOperator(int op) {
    PsOutlineBuilder& path = path_;
    const double* a = stack_;
    const int n = count_;
    int i = 0;
    switch (op) {
        case 8:  // rrcurveto
            for (; n - i >= 6; i += 6)
                path.curveBy(a[i], a[i + 1], a[i + 2], a[i + 3], a[i + 4], a[i + 5]);
            break;
        case 24:  // rcurveline: curves, then a line
            for (; n - i >= 8; i += 6)
                path.curveBy(a[i], a[i + 1], a[i + 2], a[i + 3], a[i + 4], a[i + 5]);
            if (n - i >= 2) {
                path.lineBy(a[i], a[i + 1]);
                i += 2;
            }
            break;
        case 25:  // rlinecurve: lines, then a curve
            for (; n - i >= 8; i += 2)
                path.lineBy(a[i], a[i + 1]);
            if (n - i >= 6) {
                path.curveBy(a[i], a[i + 1], a[i + 2], a[i + 3], a[i + 4], a[i + 5]);
                i += 6;
            }
            break;
        case 26: {  // vvcurveto
            double dx1 = 0;
            if (n % 2 == 1) dx1 = a[i++];
            for (; n - i >= 4; i += 4) {
                path.curveBy(dx1, a[i], a[i + 1], a[i + 2], 0, a[i + 3]);
                dx1 = 0;
            }
            break;
        }
        case 27: {  // hhcurveto
            double dy1 = 0;
            if (n % 2 == 1) dy1 = a[i++];
            for (; n - i >= 4; i += 4) {
                path.curveBy(a[i], dy1, a[i + 1], a[i + 2], a[i + 3], 0);
                dy1 = 0;
            }
            break;
        }
        default: {  // vhcurveto, hvcurveto: alternating, the last one with an extra delta
            bool horizontal = op == 31;
            while (n - i >= 4) {
                const bool last = n - i == 5;
                const double extra = last ? a[i + 4] : 0;
                if (horizontal) {
                    path.curveBy(a[i], 0, a[i + 1], a[i + 2], extra, a[i + 3]);
                } else {
                    path.curveBy(0, a[i], a[i + 1], a[i + 2], a[i + 3], extra);
                }
                i += last ? 5 : 4;
                horizontal = !horizontal;
            }
            break;
        }
    }
    dropBottom(i);
}

CffCharstringInterpreter::Next CffCharstringInterpreter::callSubroutine(int op, int depth) {
    if (count_ < 1) return underflow();
    const double number = stack_[--count_];
    const CffSubrs& subrs = op == 29 ? globalSubrs_ : localSubrs_;
    size_t start, size;
    const int64_t biased = int64_t(held(number)) + subrs.bias;
    const int at = int(std::clamp<int64_t>(biased, -1, INT32_MAX));
    if (!subrs.index || !subrs.index->item(at, start, size)) {
        return fail("Invalid CFF font (call of a missing subroutine).");
    }
    if (depth >= kMaxSubrDepth) return fail("Invalid CFF font (subroutines nested too deeply).");
    return run(Cursor{table_ + start, table_ + start + size}, depth + 1);
}

CffCharstringInterpreter::Next CffCharstringInterpreter::escapedOperator(Cursor& code) {
    if (code.p >= code.end) return fail(kTruncated);
    const int op = *code.p++;
    switch (op) {
        case 34:  // hflex
        case 35:  // flex
        case 36:  // hflex1
        case 37:  // flex1
            return flexOperator(op);
        default:
            return stackOperator(op);
    }
}

CffCharstringInterpreter::Next CffCharstringInterpreter::stackOperator(int op) {
    switch (op) {
        case 18:  // drop
        case 20:  // put
        case 21:  // get
        case 22:  // ifelse
        case 27:  // dup
        case 28:  // exch
        case 29:  // index
        case 30:  // roll
            return stackManipulation(op);
        default:
            return arithmeticOperator(op);
    }
}

// The operators that compute: logic, arithmetic, square root and the random draw.
CffCharstringInterpreter::Next CffCharstringInterpreter::arithmeticOperator(int op) {
    auto need = [&](int k) { return count_ >= k; };
    // The top of the stack; with the stack empty, its bottom (need() fails first).
    double* top = stack_ + std::max(count_ - 1, 0);
    switch (op) {
        case 3:     // and
        case 4:     // or
        case 15: {  // eq
            if (!need(2)) return underflow();
            const double x = top[-1], y = top[0];
            const bool r = op == 3 ? (x != 0 && y != 0) : op == 4 ? (x != 0 || y != 0) : x == y;
            --count_;
            stack_[count_ - 1] = r ? 1 : 0;
            break;
        }
        case 5:  // not
            if (!need(1)) return underflow();
            top[0] = top[0] == 0 ? 1 : 0;
            break;
        case 9:  // abs
            if (!need(1)) return underflow();
            top[0] = held(std::fabs(top[0]));
            break;
        case 14:  // neg
            if (!need(1)) return underflow();
            top[0] = held(-top[0]);
            break;
        case 10:    // add
        case 11:    // sub
        case 24:    // mul
        case 12: {  // div (by zero: 0)
            if (!need(2)) return underflow();
            const double x = top[-1], y = top[0];
            double r;
            if (op == 10) {
                r = held(x + y);
            } else if (op == 11) {
                r = held(x - y);
            } else if (op == 24) {
                r = fixedRounded(x * y);
            } else {
                r = y == 0 ? 0 : fixedRounded(x / y);
            }
            --count_;
            stack_[count_ - 1] = r;
            break;
        }
        case 23: {  // random: a draw of our own generator, in (0, 1]
            randomState_ = randomState_ * 1103515245u + 12345u;
            const int32_t r = int32_t((randomState_ >> 16) & 0x7FFF);
            return push(fixedRounded((r % 32767 + 1) / 32767.0));
        }
        case 26:  // sqrt
            if (!need(1)) return underflow();
            top[0] = top[0] > 0 ? fixedRounded(std::sqrt(top[0])) : 0;
            break;
        default:  // the reserved operators
            break;
    }
    return Next::Go;
}

// The operators that move, copy, store and choose values on the stack.
CffCharstringInterpreter::Next CffCharstringInterpreter::stackManipulation(int op) {
    auto need = [&](int k) { return count_ >= k; };
    // The top of the stack; with the stack empty, its bottom (need() fails first).
    double* top = stack_ + std::max(count_ - 1, 0);
    switch (op) {
        case 18:  // drop
            if (!need(1)) return underflow();
            --count_;
            break;
        case 20: {  // put
            if (!need(2)) return underflow();
            const int32_t i = truncToInt32(top[0]);
            const double value = top[-1];
            count_ -= 2;
            if (i >= 0 && i < 32) transient_[i] = value;
            break;
        }
        case 21: {  // get
            if (!need(1)) return underflow();
            const int32_t i = truncToInt32(top[0]);
            top[0] = i >= 0 && i < 32 ? transient_[i] : 0;
            break;
        }
        case 22: {  // ifelse
            if (!need(4)) return underflow();
            const double b = top[0], av = top[-1], s2 = top[-2], s1 = top[-3];
            count_ -= 3;
            stack_[count_ - 1] = av <= b ? s1 : s2;
            break;
        }
        case 27:  // dup
            if (!need(1)) return underflow();
            return push(top[0]);
        case 28:  // exch
            if (!need(2)) return underflow();
            std::swap(top[0], top[-1]);
            break;
        case 29: {  // index
            if (!need(1)) return underflow();
            int32_t i = truncToInt32(top[0]);
            if (i < 0) i = 0;
            if (i > count_ - 2) return underflow();
            top[0] = top[-1 - i];
            break;
        }
        case 30: {  // roll
            if (!need(2)) return underflow();
            const int32_t count = truncToInt32(top[-1]), shift = truncToInt32(top[0]);
            count_ -= 2;
            if (count < 0 || count > count_) return underflow();
            if (count > 0) {
                double* base = stack_ + count_ - count;
                const int k = int(((int64_t(shift) % count) + count) % count);
                std::rotate(base, base + (count - k) % count, base + count);
            }
            break;
        }
        default:
            break;
    }
    return Next::Go;
}

CffCharstringInterpreter::Next CffCharstringInterpreter::flexOperator(int op) {
    // Two curves each; the depth operand of flex and flex1 is not used.
    PsOutlineBuilder& path = path_;
    const double* a = stack_;
    switch (op) {
        case 34:  // hflex
            if (count_ < 7) return underflow();
            path.curveBy(a[0], 0, a[1], a[2], a[3], 0);
            path.curveBy(a[4], 0, a[5], held(-a[2]), a[6], 0);
            dropBottom(7);
            break;
        case 35:  // flex
            if (count_ < 13) return underflow();
            path.curveBy(a[0], a[1], a[2], a[3], a[4], a[5]);
            path.curveBy(a[6], a[7], a[8], a[9], a[10], a[11]);
            dropBottom(13);
            break;
        case 36:  // hflex1
            if (count_ < 9) return underflow();
            path.curveBy(a[0], a[1], a[2], a[3], a[4], 0);
            path.curveBy(a[5], 0, a[6], a[7], a[8], held(-(a[1] + a[3] + a[7])));
            dropBottom(9);
            break;
        default: {  // flex1: the last point moves along the larger of the two extents
            if (count_ < 11) return underflow();
            double dx = 0, dy = 0;
            for (int i = 0; i < 10; i += 2) {
                dx += a[i];
                dy += a[i + 1];
            }
            double lastX, lastY;
            if (std::fabs(dx) > std::fabs(dy)) {
                lastX = a[10];
                lastY = held(-dy);
            } else {
                lastX = held(-dx);
                lastY = a[10];
            }
            path.curveBy(a[0], a[1], a[2], a[3], a[4], a[5]);
            path.curveBy(a[6], a[7], a[8], a[9], lastX, lastY);
            dropBottom(11);
            break;
        }
    }
    return Next::Go;
}

}  // namespace tolbrent
