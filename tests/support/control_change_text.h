#pragma once
// A control's change as one line of text, for tests that compare what a parent heard: the
// phase ("begins", "continues", "ends"; nothing for a single change), the part when there is
// one, then the value with its type named, so that a value of the wrong type reads differently:
//   "double 5", "begins pair 1 2", "part 3: bool true", "choice 2 of value 40", "click".

#include <cstdio>
#include <string>
#include <type_traits>
#include <variant>

#include "toolkit/controls/vq_control_change.h"

namespace changetext {

inline std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

inline const char* scrollActionName(vqScrollAction action) {
    switch (action) {
        case vqScrollAction::lineBack:
            return "line back";
        case vqScrollAction::lineForward:
            return "line forward";
        case vqScrollAction::pageBack:
            return "page back";
        case vqScrollAction::pageForward:
            return "page forward";
        case vqScrollAction::position:
            return "position";
        case vqScrollAction::jump:
            return "jump";
    }
    return "?";
}

inline std::string valueText(const vqChangeValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, vqClick>) {
                return v.count == 2 ? "double click" : "click";
            } else if constexpr (std::is_same_v<T, vqHover>) {
                return v.inside ? "hover in" : "hover out";
            } else if constexpr (std::is_same_v<T, vqTabOut>) {
                return v.backwards ? "back tab" : "tab";
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "bool true" : "bool false";
            } else if constexpr (std::is_same_v<T, int>) {
                return "int " + std::to_string(v);
            } else if constexpr (std::is_same_v<T, double>) {
                return "double " + number(v);
            } else if constexpr (std::is_same_v<T, Vector2>) {
                return "pair " + number(v[0]) + " " + number(v[1]);
            } else if constexpr (std::is_same_v<T, Vector3>) {
                return "xyz " + number(v[0]) + " " + number(v[1]) + " " + number(v[2]);
            } else if constexpr (std::is_same_v<T, vqColor>) {
                return "colour " + std::to_string(v.getRed()) + " " + std::to_string(v.getGreen()) +
                       " " + std::to_string(v.getBlue());
            } else if constexpr (std::is_same_v<T, std::string>) {
                return "text \"" + v + "\"";
            } else if constexpr (std::is_same_v<T, vqMenuChoice>) {
                return "choice " + std::to_string(v.index) + " of value " + std::to_string(v.value);
            } else if constexpr (std::is_same_v<T, vqScrollStep>) {
                return std::string("scroll ") + scrollActionName(v.action) + " at " +
                       std::to_string(v.position);
            } else if constexpr (std::is_same_v<T, vqRowSweep>) {
                return "rows " + std::to_string(v.rows);
            } else {
                static_assert(std::is_same_v<T, vqComponentStep>);
                return "step " + std::to_string(v.component) + " by " + number(v.step);
            }
        },
        value);
}

inline std::string phaseText(vqChangePhase phase) {
    switch (phase) {
        case vqChangePhase::single:
            return "";
        case vqChangePhase::begins:
            return "begins ";
        case vqChangePhase::continues:
            return "continues ";
        case vqChangePhase::ends:
            return "ends ";
    }
    return "? ";
}

inline std::string describe(const vqControlChange& change) {
    std::string out = phaseText(change.phase);
    if (change.part != 0) out += "part " + std::to_string(change.part) + ": ";
    return out + valueText(change.value);
}

}  // namespace changetext
