#pragma once
// tolbrent::CmapSubtable: one subtable of an sfnt "cmap" table, read in place, that answers the
// glyph of a single character code. The sfnt reader looks a typed character up in the subtable
// whose encoding is the character's own (Unicode, Windows symbol or Macintosh Roman), so that
// neither the order of the subtables in the file nor another subtable's meaning of a code can
// change which glyph the character gets.

#include <cstddef>
#include <cstdint>

namespace tolbrent {

class CmapSubtable {
  public:
    // Takes the subtable at the start of `data`; `size` runs to the end of the "cmap" table and
    // bounds every read (a format 4 subtable's 16-bit length can be too small for the table it
    // heads). False, leaving the subtable closed, when its format is not 0, 4, 6 or 12 or its
    // header and fixed arrays do not fit.
    bool open(const uint8_t* data, size_t size);
    bool isOpen() const { return format_ >= 0; }
    int format() const { return format_; }

    // The glyph of `code`; 0 when the subtable does not map it, or when its entry lies outside
    // the table.
    int glyphFor(uint32_t code) const;

  private:
    int glyphFormat4(uint32_t code) const;
    int glyphFormat12(uint32_t code) const;

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    int format_ = -1;
    uint32_t count_ = 0;      // segments (format 4), entries (6) or groups (12)
    uint32_t firstCode_ = 0;  // format 6
};

}  // namespace tolbrent
