#pragma once
// GlyphOutlines: a font's outlines in ems, one per slot, each built from its glyph's contours the
// first time it is asked for.
//
// A font is read whole while a text uses a few of its glyphs, and an outline costs several times
// its contours (curves of 48-byte points against 12-byte points read from the file). So the
// contours wait in their slot, and the slot's outline is made when the slot is first read, then
// kept. To its callers it is an array of InputProfile2: reading a slot, or iterating, gives built
// outlines, equal to what building them at once would give.
//
// Reading (const or not) is safe from several threads at once: a waiting slot is built once,
// under a lock. Changing the slots (setCount, setGlyph, clearAll, assignment) is not.

#include <atomic>
#include <mutex>
#include <vector>

#include "core/ptr_array.h"
#include "profiles/input_profile2.h"
#include "text/glyph_outline_builder.h"
#include "text/glyph_record.h"

namespace tolbrent {

class GlyphOutlines {
  public:
    GlyphOutlines() = default;
    // Copies the slots as they stand: built outlines and waiting contours.
    GlyphOutlines(const GlyphOutlines& other);
    GlyphOutlines& operator=(const GlyphOutlines& other);

    int count() const { return outlines_.count(); }
    // Sets the number of slots; slots added hold empty outlines, slots cut off are dropped.
    void setCount(int n);
    // Drops every slot (count 0).
    void removeAll();
    // Empties every slot's outline, the count kept.
    void clearAll();

    // The slot's outline is to be built from these contours (font units times `scale`, read as
    // `kind`) when first asked for; it replaces what the slot held. No contours: the slot is
    // empty.
    void setGlyph(int slot, GlyphContourArray&& contours, double scale, GlyphContourKind kind);
    // The slots whose outline waits to be built.
    int waitingCount() const { return waiting_.load(std::memory_order_acquire); }
    // Builds every waiting outline now.
    void buildAll() const;

    // Slot i's outline (built now when it waits).
    InputProfile2& operator[](int i) { return outline(i); }
    const InputProfile2& operator[](int i) const { return outline(i); }
    // The outlines in slot order, every waiting one built first.
    InputProfile2* data() { return built().data(); }
    const InputProfile2* data() const { return built().data(); }
    InputProfile2* begin() { return built().begin(); }
    InputProfile2* end() { return outlines_.end(); }
    const InputProfile2* begin() const { return built().begin(); }
    const InputProfile2* end() const { return outlines_.end(); }

  private:
    // A slot's contours until its outline is built.
    struct Contours {
        GlyphContourArray contours;
        double scale = 1.0;
        GlyphContourKind kind = GlyphContourKind::Quadratic;
        bool waits = false;
    };

    InputProfile2& outline(int i) const;
    PtrArray<InputProfile2>& built() const;
    // Builds slot i when it waits; the lock is held.
    void buildLocked(int i) const;
    void forgetWaiting();

    mutable PtrArray<InputProfile2> outlines_;
    mutable std::vector<Contours> contours_;  // empty while nothing ever waited
    mutable std::atomic<int> waiting_{0};
    mutable std::mutex lock_;
    mutable GlyphOutlineBuilder builder_;  // its scratch kept from glyph to glyph, under the lock
};

}  // namespace tolbrent
