#pragma once
// Where the arrays of outlines live: a curve's points, a composite's curves, an outline's
// composites.
//
// Curve2Point, Curve2 and CompositeCurve2 (through their base OutlineArrays) allocate their
// arrays through OutlineStorage. Normally
// an array is one block of the heap. While an OutlineStorage::Batch is open on a thread, the
// arrays that thread makes are cut one after another from shared slabs instead: the glyphs of a
// font are thousands of small curves, which then cost a few allocations rather than one each.
// An array cut from a slab still frees on its own, from any thread; a slab is free again once
// its batch has moved on and the last array cut from it is freed. Arrays freed early leave their
// room unused until then, so a batch suits outlines built once and kept together. Free slabs are
// kept for later batches (up to 32 MiB of them) rather than handed back to the C library, which
// would return the memory to the system and have the next font fault it in page by page.
// A thread counts the arrays it frees from one slab in a row and takes them off the slab's holds
// at once, when it frees an array of another slab or ends: so each thread may hold back one slab
// from reuse until then.

#include <cstddef>
#include <new>

class OutlineStorage {
  public:
    // Slabs hold this many bytes; arrays larger than a quarter of that are heap blocks.
    static constexpr std::size_t kSlabBytes = std::size_t(32) << 10;
    // Free slabs kept for later batches.
    static constexpr int kKeptSlabs = 1024;

    // A block for an array of `bytes`, aligned for any outline class.
    static void* allocate(std::size_t bytes);  // throws std::bad_alloc
    static void* allocate(std::size_t bytes, const std::nothrow_t&) noexcept;
    // Frees a block from allocate (null does nothing).
    static void release(void* block) noexcept;

    // Arrays made on this thread come from slabs while the batch is open. Batches nest; the
    // innermost one serves.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        struct Slab;  // the storage's own

      private:
        friend class OutlineStorage;
        Batch* outer_;
        Slab* slab_ = nullptr;
    };
};

// The base of the classes whose arrays OutlineStorage serves: it adds no data, only the
// allocation of arrays (single objects stay on the heap).
struct OutlineArrays {
    static void* operator new[](std::size_t bytes) { return OutlineStorage::allocate(bytes); }
    static void* operator new[](std::size_t bytes, const std::nothrow_t& tag) noexcept {
        return OutlineStorage::allocate(bytes, tag);
    }
    static void operator delete[](void* block) noexcept { OutlineStorage::release(block); }

    bool operator==(const OutlineArrays&) const = default;
};
