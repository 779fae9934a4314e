#include "core/command_io.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/types.h>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/c_locale_numbers.h"
#include "core/errors.h"

namespace {

constexpr int kEndOfStreamLength = 15;  // "**EndOfStream**"

// The stream whose command this thread is running (the innermost one), for recordCommandError.
thread_local CommandIO* runningStream = nullptr;

// Bytes up to the blank count as blanks: space, tab, line ends and the other control bytes.
inline bool isBlank(uint8_t c) {
    return c <= ' ';
}

int clampToInt(int64_t value) {
    return value > INT_MAX ? INT_MAX : int(value);
}

// How a number token read.
enum class Parsed { number, notANumber, tooLarge };

// "%d": an optional sign and at least one digit (what follows them is ignored). A number outside
// the int range does not fit and is refused.
Parsed parseInt(const char* text, int& out) {
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return Parsed::notANumber;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > int64_t(INT_MAX) + 1) return Parsed::tooLarge;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return Parsed::tooLarge;
    out = int(value);
    return Parsed::number;
}

// "%lu" for a 32-bit value: an optional sign and at least one digit; a minus negates modulo
// 2^32, as strtoul does. A number beyond 32 bits does not fit and is refused.
Parsed parseUnsigned32(const char* text, uint32_t& out) {
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return Parsed::notANumber;
    uint64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + uint64_t(*p - '0');
        if (value > 0xFFFFFFFFull) return Parsed::tooLarge;
    }
    out = negative ? uint32_t(0u - uint32_t(value)) : uint32_t(value);
    return Parsed::number;
}

// "%lf": the longest leading number. from_chars is fast and ignores the locale; the forms it
// does not take (a leading '+', hexadecimal, out-of-range values) go to strtod, in the "C"
// locale too. A finite number too large for a double (it would read as infinity) does not fit
// and is refused; "inf" and "nan" are numbers.
Parsed parseDouble(const char* text, int length, double& out) {
    const char* end = text + length;
    auto [ptr, error] = std::from_chars(text, end, out);
    if (error == std::errc() && ptr != text) {
        // "0x1p3" reads as 0 followed by letters; let strtod decide such forms.
        bool hexadecimal = ptr - text <= 2 && ptr < end && (*ptr == 'x' || *ptr == 'X');
        if (!hexadecimal) return Parsed::number;
    }
    char* stop = nullptr;
    errno = 0;
    double value = strtodInC(text, &stop);
    if (stop == text) return Parsed::notANumber;
    if (errno == ERANGE && std::isinf(value)) return Parsed::tooLarge;
    out = value;
    return Parsed::number;
}

// The index of the target among the first `count` entries of the stream's stack that a
// "begin <name>" line (one it claims) or an "end <name>" line (one naming its class) belongs to,
// the innermost first; -1 when none.
int lineOwner(const CommandIO& io, bool begins, const char* name, int count) {
    for (int i = std::min(count, io.targetDepth()) - 1; i >= 0; --i) {
        CommandEnabler* target = io.getTarget(i);
        if (begins) {
            if (target->claimsBlock(name)) return i;
        } else {
            const char* className = target->getClassName();
            if (className && std::strcmp(className, name) == 0) return i;
        }
    }
    return -1;
}

// A stream over one line of text: what a target's "end" handler reads when the stream closes
// the target's block for a lost or passed-over "end" line.
class LineStream : public CommandIO {
  public:
    LineStream(CommandEnabler* target, std::string line)
        : CommandIO(target), line_(std::move(line)) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(line_.data());
        setWindow(bytes, bytes + line_.size(), 0);
        resetInputState();
    }

  private:
    std::string line_;
};

// Closes the top target's block with its end work done, as its own "end" line would: its "end"
// handler runs on a line that names its class. The target leaves the stack whatever the handler
// answers.
void finishTopTarget(CommandIO& io) {
    CommandEnabler* target = io.topTarget();
    const char* className = target ? target->getClassName() : nullptr;
    CommandTable* table = target ? target->getCommandTable() : nullptr;
    const CommandRecord* end = table ? table->findCommand("end") : nullptr;
    if (end && className) {
        LineStream line(target, std::string(className) + "\n");
        end->run(line, *target);
    }
    io.popTarget();
}

// For a "begin" or "end" keyword just read: the index of the enclosing target whose block the
// line belongs to (the blocks above it lost their "end" lines), or -1 when the line is the top
// target's to read.
int unendedOwner(CommandIO& io, const char* keyword) {
    const bool begins = std::strcmp(keyword, "begin") == 0;
    const int depth = io.targetDepth();
    if ((!begins && std::strcmp(keyword, "end") != 0) || depth < 2) return -1;
    char name[CommandIO::kKeywordSize];
    if (io.peekToken(name, sizeof name) < 0) return -1;
    // The top target's own line (a block it claims, or its own end) is left to it.
    if (lineOwner(io, begins, name, depth) >= depth - 1) return -1;
    return lineOwner(io, begins, name, depth - 1);
}

}  // namespace

CommandIO::CommandIO(CommandEnabler* root, bool presetMode) : presetMode_(presetMode) {
    if (root) targets_.append(root);
    reserveLineBuffer(kInitialLineBufferSize);
    line_[0] = '\0';
}

CommandIO::~CommandIO() = default;

// ==================================================================== writing

void CommandIO::reserveLineBuffer(int size) {
    if (size <= lineSize_) return;
    int newSize = std::max(size, lineSize_ * 2);
    auto buffer = std::make_unique_for_overwrite<char[]>(size_t(newSize));
    if (line_) {
        std::memcpy(buffer.get(), line_.get(), size_t(lineSize_));
    } else {
        buffer[0] = '\0';
    }
    line_ = std::move(buffer);
    lineSize_ = newSize;
}

namespace {

// One printf conversion of a format: what the fast formatter needs of it.
struct Conversion {
    char type = 0;       // d i u s c f e g %
    char length = 0;     // 0, 'l' (l), 'L' (ll), 'z'
    int precision = -1;  // -1 when not given
    const char* end = nullptr;  // the byte after the conversion
};

// Parses the conversion at p (just past its '%'). False for the forms the fast formatter leaves
// to vsnprintf: flags, widths, '*', the conversions other than those above, and precisions long
// enough to need a large buffer.
bool parseConversion(const char* p, Conversion& out) {
    if (*p == '.') {
        ++p;
        int precision = 0;
        while (*p >= '0' && *p <= '9') {
            precision = precision * 10 + (*p++ - '0');
            if (precision > 40) return false;
        }
        out.precision = precision;
    }
    if (*p == 'l') {
        ++p;
        out.length = 'l';
        if (*p == 'l') {
            ++p;
            out.length = 'L';
        }
    } else if (*p == 'z') {
        ++p;
        out.length = 'z';
    }
    switch (*p) {
        case 'd':
        case 'i':
        case 'u':
            break;
        case 'f':
        case 'e':
        case 'g':
            if (out.length == 'L' || out.length == 'z') return false;
            break;
        case 's':
        case 'c':
        case '%':
            if (out.length != 0 || out.precision >= 0) return false;
            break;
        default:
            return false;
    }
    out.type = *p;
    out.end = p + 1;
    return true;
}

// The text printf gives a double in %f, %e or %g with the precision: std::to_chars with a
// precision rounds as printf does; the non-finite values are spelled as glibc spells them.
int formatDouble(char* out, int room, double value, char type, int precision) {
    if (!std::isfinite(value)) {
        const char* text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                                             : (value < 0 ? "-inf" : "inf");
        int n = int(std::strlen(text));
        std::memcpy(out, text, size_t(n));
        return n;
    }
    if (precision < 0) precision = 6;
    std::chars_format format = type == 'f'   ? std::chars_format::fixed
                               : type == 'e' ? std::chars_format::scientific
                                             : std::chars_format::general;
    auto result = std::to_chars(out, out + room, value, format, precision);
    return result.ec == std::errc() ? int(result.ptr - out) : -1;
}

template <typename Integer>
int formatInteger(char* out, int room, Integer value) {
    auto result = std::to_chars(out, out + room, value);
    return result.ec == std::errc() ? int(result.ptr - out) : -1;
}

// Writes the format into the line buffer at `at` without vsnprintf. The length of the text, or
// -1 when the format holds a conversion parseConversion leaves to vsnprintf or a number did not
// fit its scratch buffer: the caller then formats the whole text again with vsnprintf.
int formatFast(CommandIO& io, int at, const char* format, va_list args) {
    // Fixed text up to 400 digits: "%.40f" of the largest double.
    char number[400];
    auto put = [&io, &at](const char* text, int n) {
        if (at + n + 1 > io.lineBufferSize()) io.reserveLineBuffer(at + n + 1);
        std::memcpy(io.lineBuffer() + at, text, size_t(n));
        at += n;
    };
    const char* p = format;
    for (;;) {
        // Formats are short: one pass finds the next conversion or the end.
        const char* percent = p;
        while (*percent != '\0' && *percent != '%')
            ++percent;
        if (percent > p) put(p, int(percent - p));
        if (*percent == '\0') break;
        Conversion c;
        if (!parseConversion(percent + 1, c)) return -1;
        p = c.end;
        int n = 0;
        switch (c.type) {
            case '%':
                put("%", 1);
                continue;
            case 's': {
                const char* text = va_arg(args, const char*);
                if (!text) text = "(null)";
                put(text, int(std::strlen(text)));
                continue;
            }
            case 'c': {
                char byte = char(va_arg(args, int));
                put(&byte, 1);
                continue;
            }
            case 'd':
            case 'i':
                n = c.length == 'L'   ? formatInteger(number, sizeof number, va_arg(args, long long))
                    : c.length == 'l' ? formatInteger(number, sizeof number, va_arg(args, long))
                    : c.length == 'z' ? formatInteger(number, sizeof number, va_arg(args, ssize_t))
                                      : formatInteger(number, sizeof number, va_arg(args, int));
                break;
            case 'u':
                n = c.length == 'L'
                        ? formatInteger(number, sizeof number, va_arg(args, unsigned long long))
                    : c.length == 'l' ? formatInteger(number, sizeof number, va_arg(args, unsigned long))
                    : c.length == 'z' ? formatInteger(number, sizeof number, va_arg(args, size_t))
                                      : formatInteger(number, sizeof number, va_arg(args, unsigned));
                break;
            default:
                n = formatDouble(number, sizeof number, va_arg(args, double), c.type, c.precision);
                break;
        }
        if (n < 0) return -1;
        put(number, n);
    }
    io.lineBuffer()[at] = '\0';
    return at;
}

// Formats into the line buffer at offset `at`, growing the buffer until the text fits: the
// common conversions through formatFast (std::to_chars gives the same text much faster), the
// rest through vsnprintf in the "C" locale, so that a number has its point whatever the user's
// locale.
int formatInto(CommandIO& io, int at, const char* format, va_list args) {
    {
        va_list copy;
        va_copy(copy, args);
        int end = formatFast(io, at, format, copy);
        va_end(copy);
        if (end >= 0) return end;
    }
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        int room = io.lineBufferSize() - at;
        int n = vsnprintfInC(io.lineBuffer() + at, size_t(room), format, copy);
        va_end(copy);
        if (n < 0) {
            io.lineBuffer()[at] = '\0';
            return at;
        }
        if (n < room) return at + n;
        io.reserveLineBuffer(at + n + 1);
    }
}

}  // namespace

int CommandIO::formatLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int length = formatInto(*this, 0, format, args);
    va_end(args);
    return length;
}

int CommandIO::appendLine(const char* format, ...) {
    int at = int(std::strlen(line_.get()));
    va_list args;
    va_start(args, format);
    int length = formatInto(*this, at, format, args);
    va_end(args);
    return length;
}

int CommandIO::writeFormatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    formatInto(*this, 0, format, args);
    va_end(args);
    return writeLine();
}

void CommandIO::hexEncode(const void* bytes, int n) {
    static const char kDigits[] = "0123456789abcdef";
    if (!bytes || n < 0) n = 0;
    reserveLineBuffer(2 * n + 1);
    const auto* in = static_cast<const uint8_t*>(bytes);
    char* out = line_.get();
    for (int i = 0; i < n; ++i) {
        out[2 * i] = kDigits[in[i] >> 4];
        out[2 * i + 1] = kDigits[in[i] & 15];
    }
    out[2 * n] = '\0';
}

int CommandIO::writeLine() {
    static const char kBlanks[] =
        "                                                                ";
    constexpr int kBlankCount = int(sizeof kBlanks) - 1;
    int result = 0;
    for (int indent = targetDepth(); indent > 0; indent -= kBlankCount) {
        if (writeRaw(kBlanks, std::min(indent, kBlankCount)) != 0) result = -1;
    }
    int length = int(std::strlen(line_.get()));
    if (length > 0 && writeRaw(line_.get(), length) != 0) result = -1;
    if (result != 0) writeError_ = true;
    return result;
}

int CommandIO::writeBytes(const void* /*bytes*/, int /*n*/) {
    return -1;
}

// ==================================================================== targets

int CommandIO::pushTarget(CommandEnabler* target) {
    if (!target) return -1;
    if (targets_.count() >= kMaxTargetDepth) {
        if (!broken_) {
            recordError(
                "Scene error: blocks nested deeper than %d levels for class <<%s>> at byte %d.",
                kMaxTargetDepth, target->getClassName(), clampToInt(commandStart_));
        }
        broken_ = true;
        return -1;
    }
    targets_.append(target);
    return 0;
}

void CommandIO::popTarget() {
    if (targets_.count() > 0) targets_.remove(targets_.count() - 1);
}

CommandEnabler* CommandIO::topTarget() const {
    return targets_.count() > 0 ? targets_[targets_.count() - 1] : nullptr;
}

CommandEnabler* CommandIO::getTarget(int i) const {
    return i >= 0 && i < targets_.count() ? targets_[i] : nullptr;
}

// ==================================================================== reading

void CommandIO::resetInputState() {
    static std::atomic<uint64_t> lastSerial{0};
    inputSerial_ = ++lastSerial;
    lastConsumed_ = '\n';
    ended_ = false;
    tokenStart_ = inputPosition();
    tokenStartsLine_ = true;
    readItems_ = 0;
}

bool CommandIO::chargeReadItems(int64_t items) {
    if (items < 0 || items > kMaxReadItems - readItems_) return false;
    readItems_ += items;
    return true;
}

bool CommandIO::hasInput() {
    if (ended_ || broken_) return false;
    return in_ < inEnd_ || loadWindow();
}

// The next byte without consuming it, loading the next window when needed; -1 at the end.
int CommandIO::windowBoundaryByte() {
    if (in_ < inEnd_ || loadWindow()) return *in_;
    return -1;
}

void CommandIO::emitTokenBytes(const uint8_t* bytes, int64_t n) {
    if (tokenLength_ < int64_t(sizeof tokenHead_)) {
        int64_t take = std::min<int64_t>(n, int64_t(sizeof tokenHead_) - tokenLength_);
        std::memcpy(tokenHead_ + tokenLength_, bytes, size_t(take));
    }
    if (tokenStored_ < tokenRoom_) {
        int64_t take = std::min(n, tokenRoom_ - tokenStored_);
        std::memcpy(tokenOut_ + tokenStored_, bytes, size_t(take));
        tokenStored_ += take;
    }
    tokenLength_ += n;
}

int CommandIO::finishToken() {
    if (tokenOut_) tokenOut_[tokenStored_] = '\0';
    return int(tokenStored_);
}

int CommandIO::readToken(char* buf, int size) {
    tokenOut_ = buf && size > 0 ? buf : nullptr;
    tokenRoom_ = tokenOut_ ? size - 1 : 0;
    tokenStored_ = tokenLength_ = 0;
    if (tokenOut_) tokenOut_[0] = '\0';
    if (ended_ || broken_) return endOfInput();
    if (!skipToToken()) return endOfInput();
    tokenQuoted_ = *in_ == '"';
    if (tokenQuoted_) return readQuotedToken();
    return readBareToken();
}

// Inline, as is readBareToken: every token of a file passes through them.
inline bool CommandIO::skipToToken() {
    // A line end among the blanks and comments makes the token start a line.
    bool lineStart = lastConsumed_ == '\n';
    for (;;) {
        if (in_ == inEnd_ && !loadWindow()) return false;
        const uint8_t* p = in_;
        while (p < inEnd_ && isBlank(*p)) {
            if (*p == '\n') lineStart = true;
            ++p;
        }
        if (p > in_) lastConsumed_ = p[-1];
        in_ = p;
        if (p == inEnd_) continue;
        if (*p != '#') break;
        // A comment runs to the end of its line, which it consumes.
        for (;;) {
            const void* nl = std::memchr(in_, '\n', size_t(inEnd_ - in_));
            if (nl) {
                in_ = static_cast<const uint8_t*>(nl) + 1;
                lastConsumed_ = '\n';
                lineStart = true;
                break;
            }
            in_ = inEnd_;
            if (!loadWindow()) return false;
        }
    }
    tokenStart_ = inputPosition();
    tokenStartsLine_ = lineStart;
    return true;
}

int CommandIO::readQuotedToken() {
    ++in_;
    bool afterLineEnd = false;  // the last byte of the text so far is a line end
    for (;;) {
        if (in_ == inEnd_ && !loadWindow()) {
            // An unclosed quote ends with the input.
            hitEnd_ = true;
            return finishToken();
        }
        const uint8_t* p = in_;
        while (p < inEnd_ && *p != '"' && *p != '\\' && *p != '\n')
            ++p;
        if (p > in_) {
            emitTokenBytes(in_, p - in_);
            afterLineEnd = false;
        }
        in_ = p;
        if (p == inEnd_) continue;
        if (*p == '"') {
            ++in_;
            lastConsumed_ = '"';
            // A quote that closes a text right after one of its line ends and meets another
            // quote at once does not end it: the writer splits a text so before a line that
            // reads as a block's begin or end line, which is then the text's own.
            if (afterLineEnd && windowBoundaryByte() == '"') {
                ++in_;
                afterLineEnd = false;
                continue;
            }
            return finishToken();
        }
        afterLineEnd = *p == '\n';
        if (*p == '\n') {
            // A text may hold line ends; one before a line of an open block is where a lost
            // closing quote was: the text ends with its line, and that line is read as a line.
            ++in_;
            lastConsumed_ = '\n';
            if (isOpenBlockLine(in_)) {
                recordError("Scene error: the quoted text at byte %d has no closing quote; it "
                            "ends with its line.",
                            clampToInt(tokenStart_));
                quoteCut_ = true;
                return finishToken();
            }
            static const uint8_t kLineEnd = '\n';
            emitTokenBytes(&kLineEnd, 1);
            continue;
        }
        emitBackslashRun();
    }
}

bool CommandIO::isOpenBlockLine(const uint8_t* line) const {
    const uint8_t* end = static_cast<const uint8_t*>(
        std::memchr(line, '\n', size_t(inEnd_ - line)));
    if (!end) return false;
    auto word = [&line, end](std::string& out) {
        while (line < end && (*line == ' ' || *line == '\t' || *line == '\r'))
            ++line;
        const uint8_t* start = line;
        while (line < end && *line != ' ' && *line != '\t' && *line != '\r')
            ++line;
        out.assign(reinterpret_cast<const char*>(start), size_t(line - start));
    };
    std::string keyword, name;
    word(keyword);
    const bool begins = keyword == "begin";
    if (!begins && keyword != "end") return false;
    word(name);
    if (name.empty() || name.size() >= size_t(kKeywordSize)) return false;
    return lineOwner(*this, begins, name.c_str(), targetDepth()) >= 0;
}

void CommandIO::emitBackslashRun() {
    // Halved when a quote follows, which it then escapes when the run is odd; kept as it is
    // otherwise.
    int64_t run = 0;
    while (windowBoundaryByte() == '\\') {
        ++in_;
        ++run;
    }
    static const uint8_t kBackslashes[16] = {'\\', '\\', '\\', '\\', '\\', '\\', '\\', '\\',
                                             '\\', '\\', '\\', '\\', '\\', '\\', '\\', '\\'};
    bool quoteFollows = windowBoundaryByte() == '"';
    int64_t keep = quoteFollows ? run / 2 : run;
    for (int64_t left = keep; left > 0; left -= 16) {
        emitTokenBytes(kBackslashes, std::min<int64_t>(left, 16));
    }
    if (quoteFollows && run % 2 == 1) {
        static const uint8_t kQuote = '"';
        emitTokenBytes(&kQuote, 1);
        ++in_;
    }
}

inline int CommandIO::readBareToken() {
    // The common case: the whole token and its ending byte lie in this window. It is copied
    // straight from the window, and the end-of-stream test reads the window too.
    const uint8_t* start = in_;
    const uint8_t* p = start;
    while (p < inEnd_ && !isBlank(*p))
        ++p;
    if (p < inEnd_) {
        int64_t length = p - start;
        int64_t take = length < tokenRoom_ ? length : tokenRoom_;
        for (int64_t i = 0; i < take; ++i)
            tokenOut_[i] = char(start[i]);
        tokenStored_ = take;
        tokenLength_ = length;
        lastConsumed_ = *p;
        in_ = p + 1;  // the ending byte is consumed
        if (length == kEndOfStreamLength &&
            std::memcmp(start, kEndOfStream, kEndOfStreamLength) == 0) {
            return endStream();
        }
        return finishToken();
    }
    // Otherwise gathered window by window; the first bytes kept aside tell the end-of-stream
    // token.
    for (;;) {
        p = in_;
        while (p < inEnd_ && !isBlank(*p))
            ++p;
        if (p > in_) emitTokenBytes(in_, p - in_);
        if (p < inEnd_) {
            lastConsumed_ = *p;
            in_ = p + 1;  // the ending byte is consumed
            break;
        }
        lastConsumed_ = p[-1];
        in_ = p;
        if (!loadWindow()) break;
    }
    if (tokenLength_ == kEndOfStreamLength &&
        std::memcmp(tokenHead_, kEndOfStream, kEndOfStreamLength) == 0) {
        return endStream();
    }
    return finishToken();
}

int CommandIO::endStream() {
    ended_ = true;
    if (tokenOut_) tokenOut_[0] = '\0';
    return endOfInput();
}

int CommandIO::endOfInput() {
    hitEnd_ = true;
    return -3;
}

CommandIO::InputMark CommandIO::markInput() const {
    return {inputPosition(), lastConsumed_, tokenStart_, tokenStartsLine_, ended_, hitEnd_};
}

bool CommandIO::returnToMark(const InputMark& mark) {
    if (mark.position >= windowBase_) {
        in_ = windowBegin_ + (mark.position - windowBase_);  // still in the same window
    } else if (!rewindInput(mark.position)) {
        return false;  // only streams without rewinding get here
    }
    lastConsumed_ = mark.lastConsumed;
    tokenStart_ = mark.tokenStart;
    tokenStartsLine_ = mark.tokenStartsLine;
    ended_ = mark.ended;
    hitEnd_ = mark.hitEnd;
    return true;
}

int CommandIO::peekToken(char* buf, int size) {
    const InputMark mark = markInput();
    int result = readToken(buf, size);
    returnToMark(mark);  // a stream that cannot go back leaves the token read
    return result;
}

bool CommandIO::refuseNumber(const char* token, int parsed) {
    if (parsed == int(Parsed::number)) return false;
    if (parsed == int(Parsed::tooLarge)) {
        recordError("Scene error: number <<%s%s>> does not fit its field at byte %d.", token,
                    tokenLength_ > tokenStored_ ? "..." : "", clampToInt(tokenStart_));
    }
    return true;
}

int CommandIO::readDouble(double& out) {
    char token[128];
    int n = readToken(token, sizeof token);
    if (n <= 0) return -1;
    double value = 0;
    Parsed parsed = parseDouble(token, n, value);
    // A number that runs on past the buffer would read as another value.
    if (parsed == Parsed::number && tokenLength_ > tokenStored_ &&
        std::strchr("0123456789.eE+-", token[n - 1])) {
        parsed = Parsed::tooLarge;
    }
    if (refuseNumber(token, int(parsed))) return -1;
    out = value;
    return 0;
}

int CommandIO::readOnOff(int& out) {
    char token[64];
    int n = readToken(token, sizeof token);
    if (n <= 0) return -1;
    if (std::strcmp(token, "on") == 0) {
        out = 1;
        return 0;
    }
    if (std::strcmp(token, "off") == 0) {
        out = 0;
        return 0;
    }
    int value = 0;
    Parsed parsed = parseInt(token, value);
    // Digits beyond the buffer make the number larger than any int.
    if (parsed == Parsed::number && tokenLength_ > tokenStored_ && token[n - 1] >= '0' &&
        token[n - 1] <= '9') {
        parsed = Parsed::tooLarge;
    }
    if (refuseNumber(token, int(parsed))) return -1;
    out = value;
    return 0;
}

int CommandIO::readUnsignedLong(uint32_t& out) {
    char token[64];
    int n = readToken(token, sizeof token);
    if (n <= 0) return -1;
    uint32_t value = 0;
    Parsed parsed = parseUnsigned32(token, value);
    if (parsed == Parsed::number && tokenLength_ > tokenStored_ && token[n - 1] >= '0' &&
        token[n - 1] <= '9') {
        parsed = Parsed::tooLarge;
    }
    if (refuseNumber(token, int(parsed))) return -1;
    out = value;
    return 0;
}

int CommandIO::readFloats(float* out, int count) {
    if (!out) return -1;
    for (int i = 0; i < count; ++i) {
        double value;
        if (readDouble(value) != 0) return -1;
        // A finite value that rounds to infinity as a float does not fit. One just above the
        // largest float that rounds to it is it: the shortest text of the largest float reads
        // so as a double.
        constexpr double kFloatOverflow = 0x1.ffffffp127;  // 2^128 - 2^103, halfway to 2^128
        if (std::isfinite(value) && std::fabs(value) > double(FLT_MAX)) {
            if (std::fabs(value) >= kFloatOverflow) {
                char token[64];
                snprintfInC(token, sizeof token, "%g", value);
                refuseNumber(token, int(Parsed::tooLarge));
                return -1;
            }
            value = std::copysign(double(FLT_MAX), value);
        }
        out[i] = float(value);
    }
    return 0;
}

int CommandIO::readVector2(double* out) {
    if (!out) return -1;
    for (int i = 0; i < 2; ++i) {
        if (readDouble(out[i]) != 0) return -1;
    }
    return 0;
}

int CommandIO::readVector3(double* out) {
    if (!out) return -1;
    for (int i = 0; i < 3; ++i) {
        if (readDouble(out[i]) != 0) return -1;
    }
    return 0;
}

int CommandIO::readMatrix(Matrix4& out) {
    for (int i = 0; i < 16; ++i) {
        if (readDouble(out[i]) != 0) return -1;
    }
    return 0;
}

int CommandIO::readBytes(void* buf, int n) {
    if (n <= 0) return 0;
    if (!buf || ended_ || broken_) {
        hitEnd_ = true;
        return -1;
    }
    auto* out = static_cast<uint8_t*>(buf);
    int done = 0;
    while (done < n) {
        if (in_ == inEnd_ && !loadWindow()) {
            hitEnd_ = true;
            return -1;
        }
        int take = int(std::min<int64_t>(inEnd_ - in_, n - done));
        std::memcpy(out + done, in_, size_t(take));
        in_ += take;
        done += take;
        lastConsumed_ = out[done - 1];
    }
    return 0;
}

void CommandIO::skipRestOfLine() {
    if (lastConsumed_ == '\n') return;
    for (;;) {
        if (in_ == inEnd_ && !loadWindow()) return;
        const void* nl = std::memchr(in_, '\n', size_t(inEnd_ - in_));
        if (nl) {
            in_ = static_cast<const uint8_t*>(nl) + 1;
            lastConsumed_ = '\n';
            return;
        }
        in_ = inEnd_;
    }
}

// ==================================================================== commands

// Looks past an unknown keyword for the next line that starts with a keyword of the table, at
// most kRecoveryTokenLimit tokens on. Returns that keyword's handler (the keyword is copied into
// `keyword`), or null with *status -3 when the input ended, -2 when it stopped before a line of
// an enclosing block (the input stands before that line) and -1 when recovery gave up.
const CommandRecord* CommandIO::recoverFromUnknown(CommandTable* table, char* keyword,
                                                   int* status) {
    if (!table) {
        *status = -1;
        return nullptr;
    }
    char token[kKeywordSize];
    for (int looked = 0; looked < kRecoveryTokenLimit; ++looked) {
        const InputMark lineStart = markInput();
        int n = readToken(token, sizeof token);
        if (n < 0) {
            *status = -3;
            return nullptr;
        }
        if (!tokenStartsLine_) continue;
        // The block lost its end line: what follows is not its to read.
        if (unendedOwner(*this, token) >= 0 && returnToMark(lineStart)) {
            *status = -2;
            return nullptr;
        }
        if (const CommandRecord* record = table->findCommand(token, n)) {
            std::memcpy(keyword, token, size_t(n) + 1);
            return record;
        }
    }
    *status = -1;
    return nullptr;
}

namespace {

// Marks a command of the stream as running, on the stream and for the thread, while it lives.
class RunningCommand {
  public:
    RunningCommand(CommandIO& io, int& nesting)
        : nesting_(nesting), previous_(std::exchange(runningStream, &io)) {
        ++nesting_;
    }
    ~RunningCommand() {
        --nesting_;
        runningStream = previous_;
    }
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;

  private:
    int& nesting_;
    CommandIO* previous_;
};

}  // namespace

int CommandIO::runOneCommand() {
    if (commandNesting_ == 0) errorText_[0] = '\0';
    RunningCommand running(*this, commandNesting_);
    if (broken_) return -1;
    hitEnd_ = false;
    quoteCut_ = false;

    char keyword[kKeywordSize];
    int length = readToken(keyword, sizeof keyword);
    if (length < 0) return -3;
    int64_t keywordAt = tokenStart_;
    commandStart_ = keywordAt;
    closeUnendedBlocks(keyword);
    CommandEnabler* target = topTarget();
    CommandTable* table = target ? target->getCommandTable() : nullptr;
    // The class name is asked for only when a message needs it.
    auto className = [target] {
        const char* name = target ? target->getClassName() : nullptr;
        return name ? name : "";
    };

    const CommandRecord* record = table ? table->findCommand(keyword, length) : nullptr;
    if (!record) {
        char unknown[kKeywordSize];
        std::memcpy(unknown, keyword, sizeof keyword);
        int status = 0;
        record = recoverFromUnknown(table, keyword, &status);
        if (!record) {
            recordError("Scene error: unknown command <<%s>> for class <<%s>> at byte %d.", unknown,
                        className(), clampToInt(keywordAt));
            if (status == -3) return -3;
            if (status != -2) skipRestOfLine();
            return -1;
        }
        recordError(
            "Warning: Recovering from scene data error for command <<%s>> for class <<%s>> at "
            "byte %d.",
            unknown, className(), clampToInt(keywordAt));
        keywordAt = tokenStart_;
    }

    int result = record->run(*this, *target);
    if (broken_) return -1;
    if (result == 0 && std::exchange(quoteCut_, false)) result = -1;
    if (result == 0) return 0;
    recordError("Error processing scene command <<%s>> for class <<%s>> at byte %d.", keyword,
                className(), clampToInt(keywordAt));
    // A command cut off by the end of the input ends the read like the end itself.
    if (hitEnd_ || result == -3) return -3;
    skipRestOfLineBeforeOpenBlock();
    return result;
}

void CommandIO::skipRestOfLineBeforeOpenBlock() {
    if (lastConsumed_ == '\n') return;
    if (in_ < inEnd_ || loadWindow()) {
        const uint8_t* end =
            static_cast<const uint8_t*>(std::memchr(in_, '\n', size_t(inEnd_ - in_)));
        for (const uint8_t* p = in_; end && p + 5 < end; ++p) {
            const bool wordStarts = p == in_ || *(p - 1) == ' ' || *(p - 1) == '\t';
            if (wordStarts && std::memcmp(p, "begin", 5) == 0 && (p[5] == ' ' || p[5] == '\t') &&
                isOpenBlockLine(p)) {
                // A damaged line end joined the next member's begin line to this one.
                in_ = p;
                return;
            }
        }
    }
    skipRestOfLine();
}

// ==================================================================== errors

void CommandIO::recordErrorV(const char* format, va_list args) {
    if (errorText_[0] != '\0' || !format) return;
    std::vsnprintf(errorText_, sizeof errorText_, format, args);
    if (firstError_[0] == '\0') std::memcpy(firstError_, errorText_, sizeof firstError_);
}

void CommandIO::recordError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    recordErrorV(format, args);
    va_end(args);
}

void CommandIO::clearErrors() {
    errorText_[0] = '\0';
    firstError_[0] = '\0';
}

void recordCommandError(const char* format, ...) {
    if (!runningStream) return;
    va_list args;
    va_start(args, format);
    runningStream->recordErrorV(format, args);
    va_end(args);
}

// ==================================================================== block helpers

namespace {

// Writes the object's commands between the "begin" line already formatted into the stream and
// its "end" line, with the object as the stream's target while it writes.
int finishBlock(CommandEnabler& object, CommandIO& io) {
    io.writeLine();
    bool pushed = io.pushTarget(&object) == 0;
    int result = object.writeCommands(io);
    if (pushed) io.popTarget();
    io.formatLine("end %s\n", object.getClassName());
    io.writeLine();
    if (result != 0) return result;
    return io.hasWriteError() ? -1 : 0;
}

}  // namespace

int writeBlock(CommandEnabler* object, CommandIO& io) {
    if (!object) return -1;
    io.formatLine("begin %s\n", object->getClassName());
    return finishBlock(*object, io);
}

int writeBlockAs(CommandEnabler* object, CommandIO& io, const char* beginName) {
    if (!object || !beginName) return -1;
    io.formatLine("begin %s\n", beginName);
    return finishBlock(*object, io);
}

int writeIndexedBlock(CommandEnabler* object, CommandIO& io, int index) {
    if (!object) return -1;
    io.formatLine("begin %s %d\n", object->getClassName(), index);
    return finishBlock(*object, io);
}

int readBlockEnd(CommandIO& io, CommandEnabler& target) {
    char name[256];
    if (io.readToken(name, sizeof name) < 0) return -1;
    const char* className = target.getClassName();
    if (!className || std::strcmp(name, className) != 0) return -1;
    io.popTarget();
    return 0;
}

int CommandIO::enclosingOwner(bool begins, const char* name, int count) const {
    return lineOwner(*this, begins, name, count);
}

void CommandIO::closeUnendedBlocks(const char* keyword) {
    const int owner = unendedOwner(*this, keyword);
    if (owner < 0) return;
    char name[kKeywordSize];
    peekToken(name, sizeof name);
    while (targets_.count() > owner + 1) {
        const char* unended = topTarget()->getClassName();
        recordError("Scene error: block <<%s>> has no end line before <<%s %s>> at byte %d; it ends "
                    "there.",
                    unended ? unended : "", keyword, name, clampToInt(commandStart_));
        finishTopTarget(*this);
    }
}

int CommandIO::passOverBlock(const char* className, int enclosing) {
    // The names of the nested blocks met so far: an "end" line closes the innermost block only
    // when it names it, so a stray "end" inside cannot end the pass early. Past the target depth
    // limit only the depth is counted.
    std::vector<std::string> open;
    int uncounted = 0;
    char token[kKeywordSize];
    char name[kKeywordSize];
    for (;;) {
        const InputMark lineStart = markInput();
        if (readToken(token, sizeof token) < 0) return -3;
        const bool begins = std::strcmp(token, "begin") == 0;
        // A bare "begin" amid a line: a damaged line end may have joined a member's begin line
        // to the end line before it; only an open block's claim counts there.
        const bool amidLine = !tokenStartedLine();
        if (amidLine && (!begins || tokenQuoted_)) continue;
        if (!begins && std::strcmp(token, "end") != 0) continue;
        if (readToken(name, sizeof name) < 0) return -3;
        if (amidLine) {
            if (enclosingOwner(true, name, enclosing) >= 0) {
                returnToMark(lineStart);
                return 0;
            }
            continue;
        }
        if (begins) {
            if (enclosingOwner(true, name, enclosing) >= 0) {
                // An open block's line: the blocks passed over lost their end lines before it.
                returnToMark(lineStart);
                return 0;
            }
            if (int(open.size()) < kMaxTargetDepth) {
                open.emplace_back(name);
            } else {
                ++uncounted;
            }
        } else if (uncounted > 0) {
            --uncounted;
        } else if (!open.empty() && open.back() == name) {
            open.pop_back();
        } else if (open.empty() && (!className || std::strcmp(name, className) == 0)) {
            return 0;
        } else if (enclosingOwner(false, name, enclosing) >= 0) {
            returnToMark(lineStart);
            return 0;
        }
        // Any other end line closes nothing that is open: passed over.
    }
}

int CommandIO::skipTopBlock() {
    if (targets_.count() < 2) return 0;
    const char* className = topTarget()->getClassName();
    const int result = passOverBlock(className ? className : "", targets_.count() - 1);
    // What the block read before the damage stays, finished as its end line finishes it.
    finishTopTarget(*this);
    return result;
}

void CommandIO::finishTopBlock() {
    if (targets_.count() >= 2) finishTopTarget(*this);
}

int CommandIO::skipNestedBlock(const char* className) {
    return passOverBlock(className, targets_.count());
}

int skipBlock(CommandIO& io, const char* className) {
    return io.skipNestedBlock(className);
}

int runCommands(CommandIO& io, int stopDepth, const std::function<void(const char*)>& report) {
    int first = 0;
    while (io.targetDepth() > stopDepth && io.hasInput()) {
        const int depth = io.targetDepth();
        CommandEnabler* target = io.topTarget();
        const int result = io.runOneCommand();
        if (report && io.hasError()) report(io.errorText());
        if (result == -3) break;
        if (result == 0) continue;
        if (first == 0) first = result;
        if (io.isBroken()) break;
        // What follows a failing line in its block may read wrongly (a value left unread, a
        // nested block not opened): the rest of the block is passed over. The root has no block:
        // its failing line alone is passed over.
        if (depth > 1 && io.targetDepth() == depth &&
            io.topTarget() == target && io.skipTopBlock() == -3) {
            break;
        }
    }
    return first;
}

namespace {

// Whether a line of a text that starts at `line` would read as a block's begin or end line: its
// first word, after blanks, tabs and carriage returns, is "begin" or "end". Wider than the
// reader's test (which also wants the name of an open block), so that the writer never needs to
// know what will be open when the text is read.
bool startsLikeBlockLine(const char* line) {
    while (*line == ' ' || *line == '\t' || *line == '\r')
        ++line;
    int word = 0;
    if (std::strncmp(line, "begin", 5) == 0) {
        word = 5;
    } else if (std::strncmp(line, "end", 3) == 0) {
        word = 3;
    }
    const char after = line[word];
    return word > 0 && (after == '\0' || after == ' ' || after == '\t' || after == '\r' ||
                        after == '\n');
}

// The one escaping, handed out in pieces: put(bytes, n) receives the escaped text in order.
template <typename Put>
void escapeInPieces(const char* text, Put&& put) {
    static const char kBackslashes[16] = {'\\', '\\', '\\', '\\', '\\', '\\', '\\', '\\',
                                          '\\', '\\', '\\', '\\', '\\', '\\', '\\', '\\'};
    const char* plain = text;  // the start of the bytes not yet handed out
    int run = 0;               // backslashes just passed
    for (const char* p = text;; ++p) {
        const char c = *p;
        if (c == '"' || c == '\0') {
            put(plain, int(p - plain));
            // Double the run before a quote or the end, so the reader keeps it.
            for (int left = run; left > 0; left -= 16)
                put(kBackslashes, std::min(left, 16));
            if (c == '\0') break;
            put("\\\"", 2);
            plain = p + 1;
            run = 0;
            continue;
        }
        if (c == '\n' && startsLikeBlockLine(p + 1)) {
            // The reader would take the next line for a block line of its own (where a lost
            // closing quote leaves one): the text is closed and opened again right after the line
            // end, which the reader reads as one text.
            put(plain, int(p + 1 - plain));
            put("\"\"", 2);
            plain = p + 1;
            run = 0;
            continue;
        }
        run = c == '\\' ? run + 1 : 0;
    }
}

}  // namespace

int escapedLength(const char* text) {
    if (!text) return 0;
    int64_t length = 0;
    escapeInPieces(text, [&length](const char*, int n) { length += n; });
    if (length > INT_MAX - 16) throwAllocationFailure();
    return int(length);
}

void escapeQuotesInto(const char* text, char* out) {
    if (!text) return;
    escapeInPieces(text, [&out](const char* bytes, int n) {
        std::memcpy(out, bytes, size_t(n));
        out += n;
    });
}

AString escapeQuotes(const char* text) {
    AString out;
    if (!text) return out;
    // Most texts have neither a quote, a line end nor a trailing backslash: they are taken whole.
    size_t length = std::strlen(text);
    if (!std::memchr(text, '"', length) && !std::memchr(text, '\n', length) &&
        (length == 0 || text[length - 1] != '\\')) {
        return AString(text, int(length));
    }
    const int escaped = escapedLength(text);
    char local[256];
    std::vector<char> large;
    char* buffer = local;
    if (escaped > int(sizeof local)) {
        large.resize(size_t(escaped));
        buffer = large.data();
    }
    escapeQuotesInto(text, buffer);
    return AString(buffer, escaped);
}
