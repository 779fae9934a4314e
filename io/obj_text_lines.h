#pragma once
// ObjTextLines: the lines and words of a model text file, streamed. The file goes through the
// file reader's fixed buffer and one line at a time is kept, so a file of any size is read in
// memory bounded by its longest line (itself bounded by kMaxLineBytes). A line ends at a CR, an
// LF or a CR LF, so no word ever holds a line-end byte; empty lines are passed over.
//
// Words are the runs of bytes between blanks and tabs. The numbers of a word are read as the
// program's text conversions read them (a leading number, 0 when there is none), without the
// undefined results of overlong text: an integer beyond the int range saturates and a real beyond
// the double range reads as an infinity, for the caller to refuse.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AFileReader;

class ObjTextLines {
  public:
    // Longer lines are passed over whole (nextLine tells which).
    static constexpr size_t kMaxLineBytes = 1 << 20;

    explicit ObjTextLines(const char* path);
    ~ObjTextLines();
    ObjTextLines(const ObjTextLines&) = delete;
    ObjTextLines& operator=(const ObjTextLines&) = delete;

    bool isOpen() const;

    // The words of the next line that has any; false at the end of the file. A line longer than
    // kMaxLineBytes gives no words and sets wasTooLong(). The words stay valid until the next call.
    bool nextLine(std::vector<std::string_view>& words);
    bool wasTooLong() const { return tooLong_; }
    // The 1-based number of the line last read.
    int64_t lineNumber() const { return lineNumber_; }
    // The most bytes the line buffer held at once (the memory the reading needed beyond the
    // file reader's own buffer).
    size_t peakLineBytes() const { return peakLineBytes_; }

    // The number at the start of a word ("3\\" and "3x" read 3; "" and "x" read 0).
    static int wordToInt(std::string_view word);
    static double wordToDouble(std::string_view word);
    // Splits a line at blanks and tabs.
    static void splitWords(std::string_view line, std::vector<std::string_view>& words);

  private:
    // Appends the bytes of the line up to its end to line_ (at most kMaxLineBytes); false at the
    // end of the file with nothing read.
    bool readRawLine();

    std::unique_ptr<AFileReader> reader_;
    std::string line_;
    int64_t lineNumber_ = 0;
    size_t peakLineBytes_ = 0;
    bool tooLong_ = false;
    bool afterCr_ = false;  // the last line ended at a CR, which an LF may follow
};
