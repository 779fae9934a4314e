#include "profiles/outline_storage.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "core/errors.h"

namespace {

// While its batch cuts arrays from a slab, the slab's holds stand at kCutting less the arrays
// freed since, and only the batch's thread counts the arrays it cuts (cut, without atomics);
// when the batch moves on it takes kCutting less that count off the holds, which then count the
// arrays still alive. Whoever brings the holds to 0 frees the slab.
constexpr long kCutting = 1L << 40;

}  // namespace

struct OutlineStorage::Batch::Slab {
    std::atomic<long> holds{kCutting};
    long cut = 0;
    std::size_t used = 0;
};

namespace {

using Slab = OutlineStorage::Batch::Slab;

// Each block is preceded by a header naming the slab it was cut from (null for a heap block);
// headers and block sizes are multiples of 16, so blocks keep malloc's alignment.
struct alignas(16) BlockHeader {
    Slab* slab;
};
static_assert(sizeof(BlockHeader) == 16);

constexpr std::size_t kSlabHeader = (sizeof(Slab) + 15) & ~std::size_t(15);
constexpr std::size_t kLargestInSlab = OutlineStorage::kSlabBytes / 4;

thread_local OutlineStorage::Batch* openBatch = nullptr;

std::size_t roundedTo16(std::size_t bytes) {
    return (bytes + 15) & ~std::size_t(15);
}

unsigned char* slabBytes(Slab* slab) {
    return reinterpret_cast<unsigned char*>(slab) + kSlabHeader;
}

// Slabs whose arrays are all freed wait here for the next batch, up to kKeptSlabs of them.
struct SpareSlabs {
    SpareSlabs() { slabs.reserve(OutlineStorage::kKeptSlabs); }  // keeping one never allocates
    std::mutex lock;
    std::vector<void*> slabs;
};

SpareSlabs& spareSlabs() {
    static SpareSlabs* spare = new SpareSlabs();  // never destroyed: arrays may die at exit
    return *spare;
}

void* takeSlabMemory() {
    SpareSlabs& spare = spareSlabs();
    {
        std::lock_guard<std::mutex> guard(spare.lock);
        if (!spare.slabs.empty()) {
            void* raw = spare.slabs.back();
            spare.slabs.pop_back();
            return raw;
        }
    }
    return std::malloc(kSlabHeader + OutlineStorage::kSlabBytes);
}

void dropHolds(Slab* slab, long n) {
    if (slab->holds.fetch_sub(n, std::memory_order_acq_rel) != n) return;
    slab->~Slab();
    SpareSlabs& spare = spareSlabs();
    {
        std::lock_guard<std::mutex> guard(spare.lock);
        if (int(spare.slabs.size()) < OutlineStorage::kKeptSlabs) {
            spare.slabs.push_back(slab);
            return;
        }
    }
    std::free(slab);
}

// The arrays this thread freed from one slab, not yet taken off its holds. Freeing a font's
// outlines frees thousands of arrays of each slab in a row: one atomic subtraction per slab
// rather than per array. Plain data, so that it stays usable while the thread ends.
struct PendingReleases {
    Slab* slab = nullptr;
    long count = 0;
    bool threadEnded = false;  // from then on each array is taken off at once
};

thread_local PendingReleases pendingReleases;

void takeOffPending() {
    PendingReleases& pending = pendingReleases;
    if (pending.slab) dropHolds(pending.slab, pending.count);
    pending.slab = nullptr;
    pending.count = 0;
}

// Takes the thread's pending releases off when the thread ends.
struct PendingReleasesAtThreadEnd {
    ~PendingReleasesAtThreadEnd() {
        takeOffPending();
        pendingReleases.threadEnded = true;
    }
};

// Counts one array freed from the slab.
void releaseFromSlab(Slab* slab) {
    PendingReleases& pending = pendingReleases;
    if (pending.slab == slab) {
        ++pending.count;
        return;
    }
    if (pending.threadEnded) {
        dropHolds(slab, 1);
        return;
    }
    if (pending.slab) {
        dropHolds(pending.slab, pending.count);
    } else {
        // The first slab array this thread frees: the thread's end is to take off what waits.
        static thread_local PendingReleasesAtThreadEnd atThreadEnd;
        (void)atThreadEnd;
    }
    pending.slab = slab;
    pending.count = 1;
}

}  // namespace

OutlineStorage::Batch::Batch() : outer_(openBatch) {
    openBatch = this;
}

// The batch is done cutting from the slab.
void stopCutting(Slab* slab) {
    dropHolds(slab, kCutting - slab->cut);
}

OutlineStorage::Batch::~Batch() {
    if (slab_) stopCutting(slab_);
    openBatch = outer_;
}

void* OutlineStorage::allocate(std::size_t bytes, const std::nothrow_t&) noexcept {
    const std::size_t need = sizeof(BlockHeader) + roundedTo16(bytes);
    Batch* batch = openBatch;
    if (batch && need <= kLargestInSlab) {
        Slab* slab = batch->slab_;
        if (!slab || slab->used + need > kSlabBytes) {
            void* raw = takeSlabMemory();
            if (raw) {
                if (slab) stopCutting(slab);
                slab = new (raw) Slab();
                batch->slab_ = slab;
            } else {
                slab = nullptr;
            }
        }
        if (slab) {
            auto* header = reinterpret_cast<BlockHeader*>(slabBytes(slab) + slab->used);
            slab->used += need;
            ++slab->cut;
            header->slab = slab;
            return header + 1;
        }
    }
    auto* header = static_cast<BlockHeader*>(std::malloc(need));
    if (!header) return nullptr;
    header->slab = nullptr;
    return header + 1;
}

void* OutlineStorage::allocate(std::size_t bytes) {
    void* block = allocate(bytes, std::nothrow);
    if (!block) throwAllocationFailure();
    return block;
}

void OutlineStorage::release(void* block) noexcept {
    if (!block) return;
    // Outlines are freed in the order they were cut, so an array mostly lies in the slab whose
    // releases wait: found by its address, without reading its header, which lies on a line
    // nothing else reads and costs a trip to memory per array. The waiting slab still holds
    // those arrays, so its memory is its own and nothing else can lie there.
    PendingReleases& pending = pendingReleases;
    if (pending.slab && std::uintptr_t(block) - std::uintptr_t(pending.slab) <
                            kSlabHeader + OutlineStorage::kSlabBytes) {
        ++pending.count;
        return;
    }
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    if (Slab* slab = header->slab) {
        releaseFromSlab(slab);
    } else {
        std::free(header);
    }
}
