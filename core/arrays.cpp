#include "core/arrays.h"

#include <algorithm>

void AStringArray::copyRange(const AStringArray& source, AStringArray& out, int first, int last) {
    out.clear();
    out.step_ = kDefaultStep;
    first = std::max(first, 0);
    last = std::min(last, source.count() - 1);
    if (first > last) return;
    out.setCapacity(last - first + 1);
    out.step_ = kDefaultStep;
    for (int i = first; i <= last; ++i) out.append(source[i]);
}
