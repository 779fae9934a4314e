#pragma once
// The PtrArray instances of Core's own element types. Other element types declare their array
// beside the type (Matrix4Array with Matrix4, BoxArray with Bounds3D, ...).

#include <cstdint>

#include "core/a_string.h"
#include "core/ptr_array.h"
#include "core/vectors.h"

using ByteArray = PtrArray<uint8_t>;
using IntArray = PtrArray<int>;
using FloatArray = PtrArray<float>;
using DoubleArray = PtrArray<double>;
using Vector2Array = PtrArray<Vector2>;
using Vector3Array = PtrArray<Vector3>;
using Vector3FArray = PtrArray<Vector3F>;
using ColorFArray = PtrArray<ColorF>;

class AStringArray : public PtrArray<AString> {
public:
    using PtrArray<AString>::PtrArray;

    // Makes `out` hold copies of source[first..last]: capacity last - first + 1, growth step 10.
    // Indices outside the source are clipped; an empty range leaves `out` empty.
    static void copyRange(const AStringArray& source, AStringArray& out, int first, int last);
};

using AStringArrayArray = PtrArray<AStringArray>;
