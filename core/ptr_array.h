#pragma once
// PtrArray: the program's one growable array, for any element type.
//
// The growth rule is part of the program's behaviour (stored counts, capacities and the cost of
// long appends follow from it), so it is kept exactly:
//  - growing for count + 1 (or for setCount (n)) beyond the capacity doubles the growth step when
//    the array already had storage, and the capacity becomes the next multiple of the step above
//    the new count: ((n / step) + 1) * step;
//  - the doubled step never exceeds four times the capacity it grows from (nor 10 for the
//    smallest blocks). Appends alone never reach that bound; it holds back a step that a copy (whose
//    block is cut to its count) or a moved-from array carried over from a much larger array, which
//    would otherwise double on every copy-then-grow and make each new block exponentially larger;
//  - setCapacity (n) reallocates to exactly n when n is at least the count and differs from the
//    capacity, and sets the step to 10 below 40 elements and n / 4 from 40 on.
// Every slot of the block, up to the capacity, holds a live element: a fresh block's slots are
// default-constructed (zeros for numbers). When the block changes size, the elements up to the
// count move into it and only the slots beyond the count are made anew. Trivially copyable
// elements move as their bytes, in blocks of the C heap that can grow where they lie; other
// elements are move-assigned into default-constructed slots, so element types with owning
// assignment (name handles, strings, nested arrays) keep their invariants. An element type with
// its own array storage (a class operator new[] and delete[]) gets every block from it.

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "core/errors.h"


template <typename T>
class PtrArray {
public:
    static constexpr int kDefaultStep = 10;

    // Not explicit, so that `{}` stands for an empty array where one is passed or returned.
    PtrArray() = default;
    explicit PtrArray(int capacity, int step = kDefaultStep) : step_(step > 0 ? step : kDefaultStep) {
        if (capacity > 0) {
            data_ = allocateBlock(capacity);
            capacity_ = capacity;
        }
    }

    // A copy holds exactly the source's elements, with the source's growth step.
    PtrArray(const PtrArray& other) : count_(other.count_), step_(other.step_) {
        if (other.count_ > 0) {
            data_ = allocateBlock(other.count_);
            capacity_ = other.count_;
            copyElements(other.data_, other.count_, data_);
        }
    }

    PtrArray(PtrArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          count_(std::exchange(other.count_, 0)),
          capacity_(std::exchange(other.capacity_, 0)),
          step_(other.step_) {}

    // Nothing happens when both share a block. Otherwise the count is taken from the other; when
    // it is not below the own capacity the block is replaced by one of the other's capacity and
    // growth step; then the elements are assigned one by one.
    PtrArray& operator=(const PtrArray& other) {
        if (data_ == other.data_) return *this;
        if (other.count_ >= capacity_) {
            T* block = allocateBlock(other.capacity_);
            freeBlock(data_, capacity_);
            data_ = block;
            capacity_ = other.capacity_;
            step_ = other.step_;
        }
        count_ = other.count_;
        copyElements(other.data_, other.count_, data_);
        return *this;
    }

    PtrArray& operator=(PtrArray&& other) noexcept {
        if (this != &other) {
            freeBlock(data_, capacity_);
            data_ = std::exchange(other.data_, nullptr);
            count_ = std::exchange(other.count_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
            step_ = other.step_;
        }
        return *this;
    }

    ~PtrArray() { freeBlock(data_, capacity_); }

    int count() const { return count_; }
    int capacity() const { return capacity_; }
    int step() const { return step_; }
    bool isEmpty() const { return count_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }

    T& operator[](int i) {
        assert(i >= 0 && i < count_);
        return data_[i];
    }
    const T& operator[](int i) const {
        assert(i >= 0 && i < count_);
        return data_[i];
    }

    T* begin() { return data_; }
    T* end() { return data_ + count_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + count_; }

    // The element i places from the end (0 = the last); the start of the storage when empty.
    T* fromEnd(int i) { return count_ == 0 ? data_ : data_ + (count_ - 1 - i); }
    const T* fromEnd(int i) const { return count_ == 0 ? data_ : data_ + (count_ - 1 - i); }

    // Appends a copy and returns its index. The element may be one of the array's own.
    int append(const T& element) {
        if (count_ >= capacity_) return appendGrowing(T(element));
        data_[count_] = element;
        return count_++;
    }
    int append(T&& element) {
        if (count_ >= capacity_) return appendGrowing(std::move(element));
        data_[count_] = std::move(element);
        return count_++;
    }

    // Adds n slots at the end for the caller to fill (they hold what the block held there) and
    // returns the first; the block grows exactly as n appends one by one would grow it.
    T* appendSlots(int n) {
        if (n <= 0) return data_ + count_;
        const int needed = count_ + n;
        if (needed > capacity_) {
            // Each append that finds the block full grows it for one more than it holds.
            int capacity = capacity_, step = step_;
            while (capacity < needed) {
                if (capacity > 0) step = doubledStep(step, capacity);
                capacity = ((capacity + 1) / step + 1) * step;
            }
            step_ = step;
            reallocate(capacity);
        }
        T* first = data_ + count_;
        count_ = needed;
        return first;
    }
    // Appends copies of n elements that do not lie in this array, growing as appendSlots.
    void appendAll(const T* items, int n) {
        T* to = appendSlots(n);
        if (n > 0) copyElements(items, n, to);
    }

    // Appends unless an equal element is present; the new index, or -1 when it was present.
    int appendUnique(const T& element) {
        if (indexOf(element) >= 0) return -1;
        return append(element);
    }

    // Inserts after position i (-1 inserts at the front, count - 1 appends); returns the index.
    // The element may be one of the array's own.
    int insertAfter(const T& element, int i) {
        T value(element);
        int at = std::clamp(i + 1, 0, count_);
        growFor(count_ + 1);
        std::move_backward(data_ + at, data_ + count_, data_ + count_ + 1);
        data_[at] = std::move(value);
        ++count_;
        return at;
    }

    // The index of the first element equal to the given one, or -1.
    int indexOf(const T& element) const {
        for (int i = 0; i < count_; ++i) {
            if (data_[i] == element) return i;
        }
        return -1;
    }

    // Sets the count, growing by the growth rule. Elements beyond the old count keep whatever the
    // block held; callers fill them.
    void setCount(int n) {
        if (n < 0) n = 0;
        growFor(n);
        count_ = n;
    }

    // Reallocates to exactly n elements when n is at least the count and differs from the
    // capacity; the step becomes 10 below 40 and n / 4 from 40 on.
    void setCapacity(int n) {
        if (n < count_ || n == capacity_) return;
        reallocate(n);
        step_ = n < 40 ? kDefaultStep : n / 4;
    }

    // Removes n elements from index on, shifting the tail down; with shrink the block is cut to
    // the remaining count.
    void remove(int index, int n = 1, bool shrink = false) {
        if (index < 0 || n <= 0 || index >= count_) return;
        n = std::min(n, count_ - index);
        std::move(data_ + index + n, data_ + count_, data_ + index);
        for (int i = count_ - n; i < count_; ++i) data_[i] = T();  // release what the slots held
        count_ -= n;
        if (shrink) setCapacity(count_);
    }

    // Removes the first element equal to the given one; true when one was removed.
    bool removeElement(const T& element) {
        int i = indexOf(element);
        if (i < 0) return false;
        remove(i);
        return true;
    }

    void reverse() { std::reverse(data_, data_ + count_); }

    // Empties the array keeping its storage.
    void removeAll() {
        if constexpr (!kZeroDefault) {
            for (int i = 0; i < count_; ++i) data_[i] = T();
        } else if (count_ > 0) {
            std::memset(static_cast<void*>(data_), 0, size_t(count_) * sizeof(T));
        }
        count_ = 0;
    }

    // Frees the storage: count and capacity become 0.
    void clear() {
        freeBlock(data_, capacity_);
        data_ = nullptr;
        count_ = capacity_ = 0;
    }

    // For arrays of owned pointers: deletes every non-null element and empties the array.
    void deleteAll()
        requires std::is_pointer_v<T>
    {
        for (int i = 0; i < count_; ++i) {
            delete data_[i];
            data_[i] = nullptr;
        }
        count_ = 0;
    }

protected:
    // Element types copied and moved as their bytes.
    static constexpr bool kPlainBytes = std::is_trivially_copyable_v<T>;
    // Plain element types whose default-constructed value is all zero bytes.
    static constexpr bool kZeroDefault =
        kPlainBytes && std::is_trivially_default_constructible_v<T>;
    // Plain elements of ordinary alignment live in blocks of the C heap, which can grow in place.
    static constexpr bool kOwnStorage = requires(std::size_t n, void* block) {
        T::operator new[](n, std::nothrow);
        T::operator delete[](block);
    };
    static constexpr bool kResizable =
        kPlainBytes && alignof(T) <= alignof(std::max_align_t) && !kOwnStorage;

    // A block of n default-constructed elements (null for n <= 0), to be freed by freeBlock with
    // the same n.
    static T* allocateBlock(int n) {
        if (n <= 0) return nullptr;
        T* block = allocateRaw(n);
        constructDefaults(block, 0, n);
        return block;
    }

    static void freeBlock(T* block, int n) {
        if (!block) return;
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (int i = 0; i < n; ++i)
                block[i].~T();
        }
        if constexpr (kOwnStorage) {
            T::operator delete[](static_cast<void*>(block));
        } else if constexpr (kResizable) {
            std::free(block);
        } else {
            ::operator delete(static_cast<void*>(block), std::align_val_t(alignof(T)));
        }
    }

    // Grows the block so that it holds `needed` elements, by the growth rule.
    void growFor(int needed) {
        if (needed <= capacity_) return;
        if (capacity_ > 0) step_ = doubledStep(step_, capacity_);
        reallocate((needed / step_ + 1) * step_);
    }

    // The step after a growth from a block of the capacity: doubled, within four times the
    // capacity (and at least the default step), without overflowing.
    static int doubledStep(int step, int capacity) {
        const long long bound = std::max<long long>(kDefaultStep, 4LL * capacity);
        return int(std::min<long long>(2LL * step, std::min<long long>(bound, INT_MAX / 2)));
    }

    // Moves the elements into a block of exactly n slots; the slots beyond the count are made
    // default.
    void reallocate(int n) {
        if constexpr (kResizable) {
            // The block is resized where it lies when the heap allows, else copied once.
            T* block = nullptr;
            if (n > 0) {
                void* grown = std::realloc(static_cast<void*>(data_), size_t(n) * sizeof(T));
                if (!grown) throwAllocationFailure();
                block = static_cast<T*>(grown);
            } else {
                std::free(data_);
            }
            constructDefaults(block, count_, n);
            data_ = block;
            capacity_ = n;
            return;
        } else {
            T* block = n > 0 ? allocateRaw(n) : nullptr;
            constructDefaults(block, 0, n);
            std::move(data_, data_ + count_, block);
            freeBlock(data_, capacity_);
            data_ = block;
            capacity_ = n;
        }
    }

    T* data_ = nullptr;
    int count_ = 0;
    int capacity_ = 0;
    int step_ = kDefaultStep;

private:
    static T* allocateRaw(int n) {
        void* block;
        if constexpr (kOwnStorage) {
            block = T::operator new[](size_t(n) * sizeof(T), std::nothrow);
        } else if constexpr (kResizable) {
            block = std::malloc(size_t(n) * sizeof(T));
        } else {
            block = ::operator new(size_t(n) * sizeof(T), std::align_val_t(alignof(T)));
        }
        // malloc reports failure by null; operator new raises the allocation failure itself.
        if (!block) throwAllocationFailure();
        return static_cast<T*>(block);
    }

    // Default-constructs the slots [from, to) of raw storage. When a constructor throws, the
    // slots made are destroyed and the storage freed (slots below `from` must be made already).
    static void constructDefaults(T* block, int from, int to) {
        if (to <= from) return;
        if constexpr (kZeroDefault) {
            std::memset(static_cast<void*>(block + from), 0, size_t(to - from) * sizeof(T));
        } else {
            int made = from;
            try {
                for (; made < to; ++made)
                    new (block + made) T();
            } catch (...) {
                freeBlock(block, made);
                throw;
            }
        }
    }

    static void copyElements(const T* from, int n, T* to) {
        if constexpr (kPlainBytes) {
            if (n > 0) std::memcpy(static_cast<void*>(to), from, size_t(n) * sizeof(T));
        } else {
            std::copy(from, from + n, to);
        }
    }

    // The slow path of append: the element is taken before the block it may live in goes.
    template <typename U>
    [[gnu::noinline]] int appendGrowing(U&& element) {
        T value(std::forward<U>(element));
        growFor(count_ + 1);
        data_[count_] = std::move(value);
        return count_++;
    }
};
