#pragma once
// The order in which a TRY button applies the presets of one kind: a shuffle of the preset
// indexes 0 .. n-1 and the position of the next try. The order outlives the rebuilds of the
// preset menus: a new preset joins at the end, one that went leaves it, and only an empty order is
// shuffled again, so that the user steps through a stable sequence.

#include <cstddef>
#include <cstdint>
#include <vector>

class PresetTryOrder {
  public:
    // Brought in line with n presets: an empty order becomes a shuffle of 0 .. n-1 (from the seed,
    // non-zero) at position 0; a short one gets the missing indexes appended in increasing order;
    // a long one loses its entries of n or more (the position moving back by one when the entry it
    // stood on goes), and a position past the end becomes the last entry.
    void fitTo(int n, int32_t seed);

    bool isEmpty() const { return order_.empty(); }
    int count() const { return int(order_.size()); }
    int position() const { return position_; }
    const std::vector<int>& entries() const { return order_; }
    // The preset index the next try applies; -1 for an empty order.
    int current() const;
    // A try was applied: the position moves on, back to 0 after the last entry.
    void advance();
    // One step back (Alt held at the button): the position moves so that the try after it
    // applies the entry before the one applied last, wrapping round the end.
    void stepBack();

  private:
    std::vector<int> order_;
    int position_ = 0;
};
