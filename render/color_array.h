#pragma once
// ColorArray: the growable array of RGBA colours (four floats each) that the render parameters
// keep one colour per line of their line list in.
//
// It grows like every PtrArray; only its assignment differs: a block that must be replaced is
// replaced by one of exactly the source's count (capacity = count, the source's growth step; no
// block for a count of 0), where PtrArray would take the source's capacity. Copies of the render
// parameters thereby hold no spare colours.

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

    // A block that must be replaced (the count not below the own capacity, and not one block
    // shared by both) is replaced by a copy's: exactly the source's colours and growth step.
    // Otherwise PtrArray's assignment copies into the block as it stands.
    ColorArray& operator=(const ColorArray& other) {
        if (data_ != other.data_ && other.count_ >= capacity_) return *this = ColorArray(other);
        PtrArray<ColorF>::operator=(other);
        return *this;
    }
};
