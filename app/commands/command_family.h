#pragma once
// A parameterised family of commands (the recent projects, the primitives, the panel toggles, the
// Window menu's entries) as one constant row per member, made at compile time from the member's
// index: each member has its own id and its own run, a function of its index, and the registry
// holds them like any other row.
//
//     template <size_t I> void togglePanel(UiContext& c) { togglePanelAt(c, int(I)); }
//     constexpr auto kPanelRows = commandfamily::rows<16>([]<size_t I>() {
//         return CommandType{kPanelIds[I], kPanelNames[I], 4001 + int(I), nullptr, &togglePanel<I>};
//     });

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "app/commands/command.h"

namespace commandfamily {

// A text made at compile time, for the ids and names a family numbers ("window.render.3").
struct Text {
    char chars[48] = {};
};

// The prefix followed by the number in decimal.
constexpr Text numbered(std::string_view prefix, int number) {
    Text out;
    size_t at = 0;
    for (char c : prefix) {
        if (at + 1 < sizeof out.chars) out.chars[at++] = c;
    }
    char digits[12] = {};
    int count = 0;
    do {
        digits[count++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0 && count < 11);
    while (count > 0 && at + 1 < sizeof out.chars)
        out.chars[at++] = digits[--count];
    return out;
}

template <size_t N, typename RowOf, size_t... I>
constexpr std::array<CommandType, N> rowsOf(RowOf rowOf, std::index_sequence<I...>) {
    return {rowOf.template operator()<I>()...};
}

// The N rows rowOf.operator()<I>() for I from 0 to N - 1.
template <size_t N, typename RowOf>
constexpr std::array<CommandType, N> rows(RowOf rowOf) {
    return rowsOf<N>(rowOf, std::make_index_sequence<N>());
}

}  // namespace commandfamily
