#include "app/panels/preset_try_order.h"

#include <cstddef>
#include <numeric>
#include <utility>

#include "core/seeded_random.h"

void PresetTryOrder::fitTo(int n, int32_t seed) {
    if (n < 0) n = 0;
    if (order_.empty()) {
        order_.resize(size_t(n));
        std::iota(order_.begin(), order_.end(), 0);
        if (n > 1) {
            seededRandom(seed);
            // Ten passes of swaps; a draw of n itself leaves that step's entry where it is.
            for (int step = 0; step < 10 * n; ++step) {
                const int j = int(seededRandom(0) * float(n + 1));
                if (j < n) std::swap(order_[size_t(step % n)], order_[size_t(j)]);
            }
        }
        position_ = 0;
        return;
    }
    const int had = count();
    for (int i = had; i < n; ++i)
        order_.push_back(i);
    for (int i = count() - 1; i >= 0; --i) {
        if (order_[size_t(i)] < n) continue;
        order_.erase(order_.begin() + i);
        if (i == position_) --position_;
    }
    if (position_ >= count()) position_ = count() - 1;
    if (position_ < 0) position_ = 0;
}

int PresetTryOrder::current() const {
    if (order_.empty()) return -1;
    return order_[size_t(position_ < count() ? position_ : 0)];
}

void PresetTryOrder::advance() {
    if (order_.empty()) return;
    position_ = position_ + 1 >= count() ? 0 : position_ + 1;
}

void PresetTryOrder::stepBack() {
    const int n = count();
    int back = position_ - 2;
    if (back < -1) {
        back = n < 2 ? 0 : n - 2;
    } else if (back == -1) {
        back = n == 0 ? 0 : n - 1;
    }
    position_ = back;
}
