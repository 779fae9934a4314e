#pragma once
// vqStringTable: interface texts by numeric id, kept in the order they were added (an id may
// appear more than once; lookups find the first). vqResourceFile and vqResString read texts from
// the program's own string resources (platform::Resources).

#include <cstddef>
#include <list>
#include <memory>

class vqStringTable {
  public:
    // How many characters find copies into its out buffer (which must hold at least as many).
    static constexpr size_t kCopyLimit = 160;

    vqStringTable() = default;
    vqStringTable(const vqStringTable&) = delete;
    vqStringTable& operator=(const vqStringTable&) = delete;
    virtual ~vqStringTable();

    virtual void addString(int id, const char* text) { insert(id, text); }
    virtual const char* getString(int id, char* out) { return find(id, out); }
    // Appends a record holding a copy of text (null counts as empty). A table already holding
    // the most records it can count raises std::length_error.
    virtual void insert(int id, const char* text);
    // The text of the first record with that id, or null. With out given (at least kCopyLimit
    // bytes), out is emptied first and receives the text when it is shorter than kCopyLimit, else
    // its first kCopyLimit bytes without a terminator (the buffer holds no more): read a long
    // text through the answer, which is always whole.
    virtual const char* find(int id, char* out);

    size_t count() const { return records_.size(); }

  private:
    struct Record {
        int id;
        std::unique_ptr<char[]> text;
    };
    std::list<Record> records_;
};

// The program's own string resources.
class vqResourceFile {
  public:
    // Open on the program's resources; `unset` leaves it closed.
    vqResourceFile() : open_(true) {}
    struct Unset {};
    explicit vqResourceFile(Unset) : open_(false) {}
    virtual ~vqResourceFile() = default;

    virtual int open() { return 0; }
    // Copies the string resource id (at most 259 bytes and a terminating zero, cut at a character
    // boundary; empty when there is no such string) into out; 0, or -1 once closed.
    virtual int loadString(int id, char* out);
    // Forgets the resources: later loads fail.
    virtual void close() { open_ = false; }

  private:
    bool open_;
};

// One string resource, read once into a 260-byte text.
class vqResString {
  public:
    vqResString(vqResourceFile& file, int id);
    virtual ~vqResString() = default;
    virtual void clear() { text_[0] = '\0'; }

    const char* text() const { return text_; }

  private:
    char text_[260] = {};
};
