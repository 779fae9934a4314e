#pragma once
// The name tables of the model readers and writers: names of at most 31 bytes (the formats' name
// fields of 32), searched as the formats' fixed tables are, up to the first empty entry. The
// searches are hash look-ups, so a file of many names costs what it holds, not its names squared.

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// The longest name the readers' name tables and name buffers keep.
inline constexpr size_t kModelNameLength = 31;

// The name cut to kModelNameLength bytes.
std::string cutModelName(const std::string& name);

// At most kCapacity entries, each cut to the table's name length.
class ModelNameTable {
  public:
    static constexpr size_t kCapacity = 20000;

    // nameLength: what an entry keeps of a name (a table of the members' own names keeps them
    // whole).
    explicit ModelNameTable(size_t nameLength = kModelNameLength) : nameLength_(nameLength) {}

    // The index of the first entry equal to the name (cut to the table's length), or -1.
    int find(const std::string& name) const;
    // The index of the first entry matching the name when an entry's text after its first "."
    // is ignored: an entry without "." equals the name, one with "." is the name's beginning up
    // to that point. -1 when none does.
    int findIgnoringSuffix(const std::string& name) const;
    // Appends the name (cut); its index, or -1 when the table is full.
    int append(const std::string& name);
    // Sets entry i (growing the table with empty entries); false beyond the capacity.
    bool set(size_t i, const std::string& name);
    const std::string& at(size_t i) const;
    size_t count() const { return entries_.size(); }

  private:
    using Indices = std::unordered_map<std::string, std::set<size_t>>;

    // The lowest index of the key in the index before the first empty entry, or -1.
    int firstBeforeEmpty(const Indices& index, const std::string& key) const;
    void enter(size_t i);
    void remove(size_t i);

    size_t nameLength_;
    std::vector<std::string> entries_;
    Indices byName_;    // every entry by its text (the empty ones under "")
    Indices byWhole_;   // the entries without "." by their text
    Indices byPrefix_;  // the entries with "." by their text before it
    // How many entries with "." have each length of text before it: a search ignoring suffixes
    // looks up only the beginnings of the name that some entry can match.
    std::map<size_t, int> prefixLengths_;
};
