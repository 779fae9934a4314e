#pragma once
// Object sets: the numbered groups of objects that the scene views and the track manager offer.
// A scene holds at most kObjectSetCount of them (a fixed count, not a setting), and each set is
// represented in the scene by the object that bears the set's display name.

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int32_t kObjectSetCount = 16;

// True for the indices of real sets, 0 to kObjectSetCount - 1.
inline bool isObjectSetIndex(int32_t index) {
    return index >= 0 && index < kObjectSetCount;
}

// Writes the display name of a set into the buffer of `size` bytes (cut to fit, always ended
// with a zero when size is not 0): "Default Set" for 0, else "Set " and the index in decimal.
// Any index is named; whether it is a real set is isObjectSetIndex's question.
void getObjectSetName(int32_t index, char* buffer, size_t size);
// The same as a string.
std::string getObjectSetName(int32_t index);
