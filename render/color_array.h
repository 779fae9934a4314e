#pragma once
// ColorArray: the growable array of RGBA colours (four floats each) that the render parameters
// keep one colour per line of their line list in.
//
// It grows like every PtrArray; only its assignment differs: a block that must be replaced is
// replaced by one of exactly the source's count (capacity = count, the source's growth step; no
// block for a count of 0), where PtrArray would take the source's capacity. Copies of the render
// parameters thereby hold no spare colours.

#include <algorithm>
#include <utility>

#include "core/ptr_array.h"
#include "core/vectors.h"

class ColorArray : public PtrArray<ColorF> {
  public:
    using PtrArray<ColorF>::PtrArray;
    // The copy holds exactly the source's colours, with its growth step.
    ColorArray(const ColorArray& other) = default;
    ColorArray(ColorArray&& other) noexcept = default;
    ColorArray& operator=(ColorArray&& other) noexcept = default;
    ~ColorArray() = default;

    // Nothing when both share one block (assignment to itself included). Otherwise the count is
    // taken; when it is not below the own capacity the block is replaced by a zero-filled one of
    // exactly that many colours; then every colour is copied.
    ColorArray& operator=(const ColorArray& other) {
        if (data_ == other.data_) return *this;
        if (other.count_ >= capacity_) {
            ColorF* block = allocateBlock(other.count_);
            delete[] data_;
            data_ = block;
            capacity_ = other.count_;
            step_ = other.step_;
        }
        count_ = other.count_;
        std::copy(other.data_, other.data_ + other.count_, data_);
        return *this;
    }
};
