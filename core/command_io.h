#pragma once
// CommandIO: the keyword text stream, reader and writer, over files (AFileIO), memory blocks
// (MemCmdIO), arrays of text lines (StringsIO) and the console (TerminalIO).
//
// The format: one keyword and its values per line; blocks open with "begin <class>" (or
// "begin <class> <n>") and close with "end <class>"; blanks and line ends separate tokens, "#"
// before a token starts a comment to the end of its line, and a token in double quotes keeps its
// blanks. Inside quotes a backslash escapes a double quote; a run of backslashes right before a
// double quote is halved (the writer's escapeQuotes doubles such runs), any other backslash is
// taken as it is, so paths with backslashes read unchanged. A quote that closes a text right
// after one of its line ends and is followed at once by another quote does not end the text: the
// two are passed over and the text goes on (escapeQuotes writes a line end so when the line after
// it would read as a block's begin or end line).
//
// Reading: the stream keeps a stack of targets; runOneCommand reads one keyword and runs the
// handler that the keyword table of the top target's class holds for it. "begin" handlers create
// the nested object and push it, "end" handlers pop it when the name after "end" is their class
// name. The root given at construction is the first entry of the stack.
//
// Blocks whose "end" line was lost: a "begin" line whose class an enclosing target claims
// (CommandEnabler::claimsBlock: the scene claims its member classes), or an "end" line naming the
// class of an enclosing target, belongs to that target's block. The blocks open above it lost
// their "end" lines; they are closed there, each with a message and with its end work done (its
// "end" handler runs on its own class name), so a damaged block never reads the lines of what
// follows it. The same lines end a quoted text whose closing quote was lost: the text runs over
// line ends, but not over such a line (its command then fails). A bare "begin" of a claimed class
// that a damaged line end left in the middle of a line is such a line too, for a block being
// passed over.
//
// Results: 0 success, -1 failure, -3 at the end of the input. The token "**EndOfStream**" ends
// the input of every stream, as the end of the bytes does.
//
// Writing: a writer prints one piece of text into the line buffer and emits it with writeLine,
// which writes one blank per target-stack entry and then the buffer as it stands: it adds no line
// end and does not clear the buffer, so pieces without a line break continue the current line
// (each still indented). writeBlock writes a whole nested block.
//
// Errors: the stream keeps the warnings and errors its commands meet (recordError): the first
// message of the command run last, and the first message of its whole read, so that loads on
// several threads never mix their messages. Code inside a handler that does not have the stream
// at hand records through recordCommandError.
//
// Damaged input never makes the reader fail unsafely: tokens longer than the caller's buffer are
// cut (the rest is passed over), a target stack deeper than kMaxTargetDepth ends the read with an
// error, an unknown keyword is skipped up to the next line that starts with a known one (at most
// kRecoveryTokenLimit tokens), and a failing handler leaves the stream at the next line; a load
// (runCommands) then passes over the rest of the failing command's block and goes on after it.
// Whatever was read before the damage stays with the objects that read it.

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/a_path.h"
#include "core/a_string.h"
#include "core/command_enabler.h"
#include "core/matrix4.h"
#include "core/ptr_array.h"
#include "core/vectors.h"

class CommandIO {
  public:
    // Targets nested deeper than this end the read (a runaway or hostile file).
    static constexpr int kMaxTargetDepth = 512;
    // Tokens looked at while recovering from an unknown keyword.
    static constexpr int kRecoveryTokenLimit = 100;
    // Keywords are read into a buffer of this size (longer ones are cut).
    static constexpr int kKeywordSize = 256;
    static constexpr int kInitialLineBufferSize = 4096;
    static constexpr const char* kEndOfStream = "**EndOfStream**";

    // The root target (null for none) becomes the first entry of the target stack; presetMode is
    // the stream's preset flag, which some writers and readers consult.
    explicit CommandIO(CommandEnabler* root, bool presetMode = false);
    virtual ~CommandIO();
    CommandIO(const CommandIO&) = delete;
    CommandIO& operator=(const CommandIO&) = delete;

    // ---------------------------------------------------------------- writing
    // Writes one blank per target-stack entry, then the line buffer up to its NUL. 0, or -1 when
    // the output failed or the stream has none.
    virtual int writeLine();
    // Writes raw bytes, without indentation. 0, or -1 on failure and on streams without byte
    // output (text lines and the console).
    virtual int writeBytes(const void* bytes, int n);

    // The line buffer; it holds at least lineBufferSize () bytes. Writers that print into it
    // directly must stay within that size; formatLine grows it as needed.
    char* lineBuffer() { return line_.get(); }
    int lineBufferSize() const { return lineSize_; }
    // Makes the line buffer hold at least size bytes, keeping its text.
    void reserveLineBuffer(int size);
    // printf into the line buffer (growing it), replacing its text or, with appendLine, after
    // it. The length of the text now in the buffer.
    int formatLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int appendLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // formatLine, then writeLine.
    int writeFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Puts the bytes into the line buffer as lower-case hexadecimal pairs, high nibble first,
    // NUL-terminated.
    void hexEncode(const void* bytes, int n);
    // True once any write of the stream failed.
    bool hasWriteError() const { return writeError_; }

    // ---------------------------------------------------------------- reading
    // True while unread input remains (and the read has not been ended by the end-of-stream
    // token or by runaway nesting).
    bool hasInput();
    // The next token into buf: blanks and comments skipped, quotes removed, cut to size - 1
    // bytes (NUL-terminated); the byte that ends it (a blank, or the closing quote) is consumed.
    // Returns the stored length, or -3 at the end of the input.
    int readToken(char* buf, int size);
    // The same without consuming the token. -3 when the input is exhausted.
    int peekToken(char* buf, int size);
    // The number readers leave `out` unchanged and return -1 for a token that is no number, and
    // refuse a number that does not fit the value (one read whole would be another value): a
    // token longer than the reader's buffer, an integer outside its type, a finite text beyond
    // the range of a double (or, for readFloats, one that would round to a float's infinity). A refused number is recorded as the
    // stream's error ("Scene error: number <<...>> does not fit its field at byte N.").
    // One token read as a number ("%lf" rules: a leading number is enough). 0, or -1.
    int readDouble(double& out);
    // "on" gives 1, "off" 0, any other token is read as a decimal integer ("%d" rules). 0, or -1.
    int readOnOff(int& out);
    // One unsigned 32-bit integer ("%lu" rules: a minus negates modulo 2^32). 0, or -1.
    int readUnsignedLong(uint32_t& out);
    // count numbers as floats (3 or 4 in use). 0, or -1 when one could not be read (the values
    // before it are stored).
    int readFloats(float* out, int count);
    int readVector2(double* out);
    int readVector2(Vector2& out) { return readVector2(out.data()); }
    int readVector3(double* out);
    int readVector3(Vector3& out) { return readVector3(out.data()); }
    // Sixteen numbers, row by row.
    int readMatrix(Matrix4& out);
    // n raw bytes from the current position (after the last token's ending byte). 0, or -1 when
    // the input ends first (the bytes that were there are stored) or the stream has no bytes.
    virtual int readBytes(void* buf, int n);
    // Passes over the rest of the current line (nothing when the last byte read ended a line).
    void skipRestOfLine();

    // The position of the next input byte, and of the first byte of the last token read.
    int64_t inputPosition() const { return windowBase_ + (in_ - windowBegin_); }
    int64_t tokenPosition() const { return tokenStart_; }
    // Whether the last token read was the first of its line.
    bool tokenStartedLine() const { return tokenStartsLine_; }
    // The path of the input file, "" when the stream reads something else.
    const char* inputPath() const { return inputPath_.c_str(); }
    // A number that tells inputs apart: every input a stream starts gets a new one, never 0 and
    // never given to another input of any stream. The scene uses it to know the members one
    // input has read.
    uint64_t inputSerial() const { return inputSerial_; }

    // ---------------------------------------------------------------- targets
    // Pushes a target: the following keywords go to its class table. -1 (and the read ends with
    // an error) when the stack would pass kMaxTargetDepth, or for a null target.
    int pushTarget(CommandEnabler* target);
    // Pops the top target; nothing on an empty stack.
    void popTarget();
    // Passes over the rest of the top target's block, up to and including its "end" line (nested
    // begin/end lines counted), and closes the target with its end work done: what a load does
    // after a command of the block failed. A line that belongs to an enclosing block (see blocks whose "end" line was
    // lost, above) ends the pass before it. Nothing for the root (it has no block). 0, or -3 when
    // the input ended first (the target is popped all the same).
    int skipTopBlock();
    // Closes the top target's block with its end work done, as its own "end" line would (its
    // "end" handler runs on its class name): for a block the input ended inside. Nothing for the
    // root.
    void finishTopBlock();
    // Passes over a nested block whose "begin <className>" line was just read and that has no
    // target, up to and including its "end <className>" line; a line that belongs to one of the
    // open blocks ends the pass before it. 0, or -3 when the input ended first.
    int skipNestedBlock(const char* className);
    int targetDepth() const { return targets_.count(); }
    // The top target, or null.
    CommandEnabler* topTarget() const;
    // The entry at index i from the bottom (0 = the root), or null.
    CommandEnabler* getTarget(int i) const;
    bool presetMode() const { return presetMode_; }
    void setPresetMode(bool on) { presetMode_ = on; }
    // How pictures write their thumbnails into this stream: as hexadecimal text
    // ("JPEGThumbnail") when on, as raw bytes ("JPEGBinaryThumbnail") when off, the default.
    // Pictures receive its negation as their "binary" argument.
    bool thumbnailsAsText() const { return thumbnailsAsText_; }
    void setThumbnailsAsText(bool on) { thumbnailsAsText_ = on; }
    // Whether nodes write their place among their parent's children ("childIndex"), on by
    // default. Texts written only to tell whether a member changed leave it out: the undo states
    // that compare them keep the order of children themselves, and a member deleted before its
    // siblings would otherwise change the text of every one after it.
    bool writesChildPlaces() const { return writesChildPlaces_; }
    void setWritesChildPlaces(bool on) { writesChildPlaces_ = on; }
    // True once runaway nesting ended the read.
    bool isBroken() const { return broken_; }

    // ---------------------------------------------------------------- read budget
    // What one read may build, summed over every block it reads: readers that make items from
    // the counts and lines of their input (the points of outlines, ...) charge them here, so that
    // many blocks together stay within a bound as each block stays within its own. True when the
    // items fit (they are then counted), false when they would pass kMaxReadItems. A new input
    // starts a new budget.
    static constexpr int64_t kMaxReadItems = int64_t(1) << 23;
    bool chargeReadItems(int64_t items);
    int64_t readItemsCharged() const { return readItems_; }

    // Reads one keyword and runs its handler on the top target: 0; -3 at the end of the input
    // (also when it ended inside the command); otherwise the failure code (the handler's, or -1
    // for an unknown keyword that recovery could not get past, or for runaway nesting). The
    // error text is emptied when a command starts from outside a handler and holds the
    // command's first warning or error afterwards.
    int runOneCommand();

    // ---------------------------------------------------------------- errors
    // The longest message kept, without its NUL.
    static constexpr int kErrorTextLength = 1023;
    // Formats a message into the error text unless the current command already has one (the
    // first is kept); the first message of the read is kept as firstError too.
    void recordError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void recordErrorV(const char* format, va_list args);
    // The first warning or error of the command run last, "" when none: what a reader shows
    // after each command.
    const char* errorText() const { return errorText_; }
    bool hasError() const { return errorText_[0] != '\0'; }
    // The first warning or error the stream met since it was made (or cleared), "" when none:
    // what a loader reports once the load has ended.
    const char* firstError() const { return firstError_; }
    void clearErrors();

  protected:
    // Input comes as windows of bytes. A stream calls setWindow when it has new bytes.
    // loadWindow is called when the window is used up: it moves to the next bytes and returns
    // false at the end of the input (leaving the window empty).
    virtual bool loadWindow() { return false; }
    // Moves the input to an earlier position of the current input (for peekToken when a token
    // crossed windows). false when the stream cannot.
    virtual bool rewindInput(int64_t /*position*/) { return false; }
    void setWindow(const uint8_t* begin, const uint8_t* end, int64_t basePosition) {
        windowBegin_ = in_ = begin;
        inEnd_ = end;
        windowBase_ = basePosition;
    }
    // Bytes consumed from the current window so far.
    int64_t windowConsumed() const { return in_ - windowBegin_; }
    int64_t windowLength() const { return inEnd_ - windowBegin_; }
    // Output of text: the stream's sink. 0, or -1 (no output by default).
    virtual int writeRaw(const char* /*text*/, int /*n*/) { return -1; }
    void setInputPath(const char* path) { inputPath_ = path ? path : ""; }
    void markWriteError() { writeError_ = true; }
    // Clears the state of a previous input (end reached, last byte) for a new one.
    void resetInputState();

  private:
    // The reading state at one place of the input, to read ahead and come back to it.
    struct InputMark {
        int64_t position;
        int lastConsumed;
        int64_t tokenStart;
        bool tokenStartsLine;
        bool ended;
        bool hitEnd;
    };
    InputMark markInput() const;
    // Back to the mark. false when the stream cannot move back that far (the input then stays
    // where it is).
    bool returnToMark(const InputMark& mark);

    // For the number readers: false when the parse (an int of the enum in command_io.cpp) gave a
    // number; otherwise true, recording the error when the number did not fit.
    bool refuseNumber(const char* token, int parsed);
    // The index of the target among the first `count` entries of the stack that a "begin <name>"
    // line (claimed by it) or an "end <name>" line (naming its class) belongs to, the innermost
    // first; -1 when none.
    int enclosingOwner(bool begins, const char* name, int count) const;
    // Passes over lines up to and including "end <className>" (nested blocks counted), or up to
    // a line that belongs to one of the first `enclosing` targets, which is left unread.
    int passOverBlock(const char* className, int enclosing);
    // For a "begin" or "end" keyword just read: closes the blocks that lost their "end" lines
    // before it (see the file comment).
    void closeUnendedBlocks(const char* keyword);
    int windowBoundaryByte();
    // readToken's steps: the blanks and comments before the token passed over (false when the
    // input ends first); a quoted token, the quote at the input; a run of backslashes inside
    // one, at the input; a bare token, its first byte at the input.
    bool skipToToken();
    int readQuotedToken();
    // Whether the line that starts at `line` (in the window) is a line of an open block: "end"
    // naming an open target's class, or "begin" of a block an open target claims. A line that
    // does not end within the window is not looked at (false).
    bool isOpenBlockLine(const uint8_t* line) const;
    // After a failing command: skipRestOfLine, but a bare "begin" of a block an open target
    // claims that stands on the rest of the line is left to be read.
    void skipRestOfLineBeforeOpenBlock();
    void emitBackslashRun();
    int readBareToken();
    void emitTokenBytes(const uint8_t* bytes, int64_t n);
    int finishToken();
    // The end-of-stream token was read: the read ends; -3.
    int endStream();
    // Notes that a read met the end of the input; -3.
    int endOfInput();
    const CommandRecord* recoverFromUnknown(CommandTable* table, char* keyword, int* status);

    // Input window: [in_, inEnd_) unread; windowBegin_ stands at input position windowBase_.
    const uint8_t* windowBegin_ = nullptr;
    const uint8_t* in_ = nullptr;
    const uint8_t* inEnd_ = nullptr;
    int64_t windowBase_ = 0;

    int lastConsumed_ = '\n';  // the last byte consumed ('\n' at the start: a line begins)
    bool ended_ = false;       // the end-of-stream token was read
    bool broken_ = false;      // runaway nesting ended the read
    bool hitEnd_ = false;      // a read of the current command met the end of the input
    int64_t tokenStart_ = 0;
    int64_t commandStart_ = 0;  // the keyword of the command being run
    bool tokenStartsLine_ = true;
    bool tokenQuoted_ = false;  // the last token read was in quotes
    // A quoted token of the command being run met a line of an open block before its closing
    // quote and ended there: the command fails, so that its block is passed over from that line.
    bool quoteCut_ = false;

    // The token being read: the caller's buffer and what has gone into it.
    char* tokenOut_ = nullptr;
    int64_t tokenRoom_ = 0;
    int64_t tokenStored_ = 0;
    int64_t tokenLength_ = 0;
    char tokenHead_[16];  // the first bytes, to recognise the end-of-stream token in any buffer

    PtrArray<CommandEnabler*> targets_;
    bool presetMode_;
    bool thumbnailsAsText_ = false;
    bool writesChildPlaces_ = true;
    uint64_t inputSerial_ = 0;
    int64_t readItems_ = 0;
    AString inputPath_;

    std::unique_ptr<char[]> line_;
    int lineSize_ = 0;
    bool writeError_ = false;

    // Commands run from inside a handler of this stream do not empty the error text of the
    // command around them.
    int commandNesting_ = 0;
    char errorText_[kErrorTextLength + 1] = {};
    char firstError_[kErrorTextLength + 1] = {};
};

// Records a message (printf) into the stream whose command this thread is running, as
// CommandIO::recordError does; outside a command nothing is recorded. For code deep inside a
// handler without the stream at hand.
void recordCommandError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Free forms of the target and command operations, as the keyword handlers call them.
inline int pushTarget(CommandIO& io, CommandEnabler* target) {
    return io.pushTarget(target);
}
inline void popTarget(CommandIO& io) {
    io.popTarget();
}
inline int runOneCommand(CommandIO& io) {
    return io.runOneCommand();
}

// Writes a block: "begin <class>", the object's own lines (writeCommands) with the object pushed
// as target, "end <class>". 0; the result of writeCommands when it failed (the "end" line is still
// written); -1 when the stream's output failed.
int writeBlock(CommandEnabler* object, CommandIO& io);
// The same opened by "begin <beginName>" (a block a record reads by another word than its class,
// still closed by "end <class>").
int writeBlockAs(CommandEnabler* object, CommandIO& io, const char* beginName);
// The same with "begin <class> <index>" as the first line.
int writeIndexedBlock(CommandEnabler* object, CommandIO& io, int index);

// The "end" handler every class can register: reads the class name (at most 255 bytes) and,
// when it equals the target's class name exactly, pops the target and returns 0; otherwise -1.
int readBlockEnd(CommandIO& io, CommandEnabler& target);

// Passes over a nested block whose "begin <className>" line was just read and that has no object
// to read it: up to and including its "end <className>" line, nested begin/end lines counted
// (CommandIO::skipNestedBlock). 0, or -3 when the input ends first.
int skipBlock(CommandIO& io, const char* className);

// Runs commands while the target stack is deeper than stopDepth and input remains. After each
// command that left an error text, report (when given) receives it. A command that fails costs
// only the rest of its own block: the run passes over it (CommandIO::skipTopBlock, the failing
// line of the root is passed over alone) and goes on. The end of the input ends the run
// normally; runaway nesting ends it. 0, or the result of the first command that failed.
int runCommands(CommandIO& io, int stopDepth,
                const std::function<void(const char* message)>& report = {});

// The one escaping of quoted texts: the text with a backslash before each double quote; a run of
// backslashes before a double quote or at the end of the text is doubled; a line end followed by
// a line whose first word is "begin" or "end" is followed by two double quotes (the reader would
// otherwise end the text there, as it ends one whose closing quote was lost); so that the reader
// gives the text back exactly, whatever bytes it holds. Writers quote texts through QuotedText or
// writeField (core/keyword_fields.h), which use it.
AString escapeQuotes(const char* text);
// The same escaping for writers that put the text straight into a buffer: its length, and the
// escaped text written into out (which holds escapedLength(text) bytes; no NUL is added).
int escapedLength(const char* text);
void escapeQuotesInto(const char* text, char* out);
