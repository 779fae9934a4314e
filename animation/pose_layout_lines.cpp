// The line shapes of the pose layout: elements side by side in rows that span the shape's size,
// horizontal, vertical or running into depth, the rows a set distance apart.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "animation/pose_layout_work.h"

namespace {

using S = AnimPoseSettings;

struct Row {
    int count = 0;
    double start = 0.0;  // from the row's start to its first element's pivot
    double end = 0.0;    // from its last element's pivot to the row's end
    int first = 0;
};

}  // namespace

void distributeLines(PoseLayoutWork& w) {
    const int32_t type = w.settings.distributeType;
    const bool horizontal = type == S::kHorizontalLine;
    const bool older = w.olderRule;
    const int n = w.count;
    const double size = w.S();
    // At least one row; more rows than elements are still spaced as asked.
    const double wanted = std::trunc(w.p1());
    const int64_t rows = wanted < 1.0 ? 1 : wanted > double(INT32_MAX) ? INT32_MAX : int64_t(wanted);
    const double spacing = rows > 1 ? w.p2() / double(rows - 1) : 0.0;
    const double half = rows > 1 ? w.p2() / 2.0 : 0.0;
    // Older data multiplies the fraction by the row count itself.
    const int64_t usedRows = older ? rows : std::min<int64_t>(rows, n);
    // The rows the elements fall in, by row number (older data may skip rows).
    std::unordered_map<int64_t, Row> records;
    records.reserve(size_t(std::min<int64_t>(usedRows, n)));

    // The element's fraction along the whole run, from the running offset before it. Depth
    // lines take their rows by height in both passes, as vertical lines do.
    auto fraction = [&](int i, const Vector3& running) {
        double along, total;
        if (horizontal) {
            along = older ? running[0] + w.sizes[i][0] / 2.0 : running[0] - w.boxes[i].minX;
            total = w.totals[0];
        } else {
            along = running[1] + w.sizes[i][1] / 2.0;
            total = w.totals[1];
        }
        return total != 0.0 ? along / total : 0.0;
    };
    auto rowOf = [&](double v) {
        const double scaled = std::trunc(v * double(usedRows));
        const int64_t r =
            scaled < 0.0 ? 0 : scaled > double(INT32_MAX) ? INT32_MAX : int64_t(scaled);
        return std::min(r, rows - 1);
    };
    auto nearMargin = [&](int i) {
        if (!horizontal) return w.sizes[i][1] / 2.0;
        return older ? w.sizes[i][0] / 2.0 : -w.boxes[i].minX;
    };
    auto farMargin = [&](int i) {
        if (!horizontal) return w.sizes[i][1] / 2.0;
        return older ? w.sizes[i][0] / 2.0 : w.boxes[i].maxX;
    };

    // First pass: which elements open and close each row.
    Vector3 running{0, 0, 0};
    int64_t lastRow = 0;
    for (int i = 0; i < n; ++i) {
        const int64_t r = rowOf(fraction(i, running));
        Row& row = records[r];
        if (row.count == 0) {
            row.start = nearMargin(i);
            row.first = i;
            // A row number that no element took holds nothing to close.
            auto previous = records.find(r - 1);
            if (r > 0 && i > 0 && previous != records.end()) previous->second.end = farMargin(i - 1);
        }
        ++row.count;
        lastRow = r;
        for (int k = 0; k < 3; ++k)
            running[k] += w.sizes[i][k];
    }
    records[lastRow].end = farMargin(n - 1);

    // Second pass: each row spans the size, its elements evenly spaced by index.
    running = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        const int64_t r = rowOf(fraction(i, running));
        const Row& row = records[r];
        const double q = row.count < 2 ? 0.5 : double(i - row.first) / double(row.count - 1);
        double free = size - row.start - row.end;
        if (older) free = std::max(free, 0.0);
        const double rowHeight = double(rows - r - 1) * spacing - half;
        const double lift = older ? w.sizes[i][1] / 2.0 : w.E(i);
        Vector3 p;
        if (type == S::kHorizontalLine) {
            p = {row.start - size / 2.0 + q * free, rowHeight + lift, 0.0};
        } else if (type == S::kVerticalLine || older) {
            p = {double(r) * spacing - half, size / 2.0 - row.start - q * free, 0.0};
        } else {
            p = {0.0, rowHeight + lift, -q * size};
        }
        placeNode(w.nodes.transform(i), p);
        for (int k = 0; k < 3; ++k)
            running[k] += w.sizes[i][k];
    }
}
