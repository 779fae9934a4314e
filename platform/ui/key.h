#pragma once
// Key codes of key messages and key-state queries.
//
// The numbering is the one the toolkit and the application were written against: mouse buttons
// 1, 2 and 4, control keys below 32, Space 32, navigation keys 33 to 46, digits as their
// characters 48 to 57, letters as their upper-case characters 65 to 90, the numeric pad from 96,
// function keys from 112 and the punctuation keys of a US keyboard from 186. The toolkit adds 1000
// to some of them, so they stay plain ints.

#include <cstdint>

namespace platform {

// The character a key types on a US keyboard with the Mod bits in mods held (0 for none): Ctrl
// with a letter gives 1 to 26, Return 13, Backspace 8, Tab 9, Escape 27; navigation, function and
// modifier keys type nothing.
char32_t typedCharacter(int key, uint32_t mods);

}  // namespace platform

namespace platform::Key {

inline constexpr int LButton = 1;
inline constexpr int RButton = 2;
inline constexpr int MButton = 4;
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Shift = 16;
inline constexpr int Ctrl = 17;
inline constexpr int Alt = 18;
inline constexpr int Pause = 19;
inline constexpr int CapsLock = 20;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48;  // Digit0 + n for the digit n on the main keyboard
inline constexpr int A = 65;       // A + n for the n-th letter
inline constexpr int Z = 90;
inline constexpr int Numpad0 = 96;  // Numpad0 + n for the digit n on the numeric pad
inline constexpr int NumMul = 106;
inline constexpr int NumAdd = 107;
inline constexpr int NumSub = 109;
inline constexpr int NumDecimal = 110;
inline constexpr int NumDiv = 111;
inline constexpr int F1 = 112;  // F1 + n - 1 for Fn, up to F24
inline constexpr int F24 = 135;
inline constexpr int NumLock = 144;
inline constexpr int ScrollLock = 145;
inline constexpr int Semicolon = 186;  // ; and :
inline constexpr int Equals = 187;     // = and +
inline constexpr int Comma = 188;      // , and <
inline constexpr int Minus = 189;      // - and _
inline constexpr int Period = 190;     // . and >
inline constexpr int Slash = 191;      // / and ?
inline constexpr int Backquote = 192;  // ` and ~
inline constexpr int LBracket = 219;   // [ and {
inline constexpr int Backslash = 220;  // \ and |
inline constexpr int RBracket = 221;   // ] and }
inline constexpr int Quote = 222;      // ' and "

// Key codes run from 1 to 254; key-state tables are this long.
inline constexpr int Count = 256;

constexpr int digit(int n) {
    return Digit0 + n;
}
constexpr int letter(char upper) {
    return A + (upper - 'A');
}
constexpr int function(int n) {
    return F1 + n - 1;
}

}  // namespace platform::Key
