#pragma once
// The toolkit's key codes: the one set the windows, the views and the keymaps use.
//
// A key-down event (vqEvent::keyCode) carries a typed character as itself: Backspace 8, Tab 9,
// Line Feed (Ctrl+Return) 10, Return 13, Escape 27, Space 32, the letters in the case typed (with
// Ctrl a letter arrives lower-case). The keys that move and delete arrive as 1000 plus their key
// code (vq_window_proc.h): Tab 1009, Page Up 1033 to Down 1040, Delete 1046, and with Ctrl the
// digits as 1048 to 1057. Key-up events carry the plain key code (platform/ui/key.h).
//
// A keymap names the key itself, whatever it types: its binding key is the upper-case letter, the
// digit or punctuation character, or the event code of the other keys, and the Shift, Ctrl and
// Alt it needs are its modifiers (platform::Mod bits), so "Ctrl+Shift+C" is the key 'C' with
// Ctrl | Shift.

#include <cstdint>
#include <string>
#include <string_view>

namespace vqkeys {

// ---- characters as key-down events carry them
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kLineFeed = 10;
inline constexpr int kReturn = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;

// ---- the keys that move and delete: 1000 + their key code
inline constexpr int kNavigationOffset = 1000;
inline constexpr int kTabKey = 1009;
inline constexpr int kPageUp = 1033;
inline constexpr int kPageDown = 1034;
inline constexpr int kEnd = 1035;
inline constexpr int kHome = 1036;
inline constexpr int kLeft = 1037;
inline constexpr int kUp = 1038;
inline constexpr int kRight = 1039;
inline constexpr int kDown = 1040;
inline constexpr int kInsert = 1045;
inline constexpr int kDelete = 1046;
// Ctrl with the digit n arrives as kCtrlDigit0 + n.
inline constexpr int kCtrlDigit0 = 1048;
// The function keys have no key-down event; a keymap binds F1 + n - 1 for Fn.
inline constexpr int kF1 = 1112;

// The binding key of a key message's key code (platform/ui/key.h): 0 for a key a keymap does
// not name (the modifier keys themselves, the numeric pad, the mouse buttons).
int bindingKeyOfKeyCode(int keyCode);
// The binding key of a key-down event's code: a letter upper-cased, a Ctrl digit as the digit,
// Ctrl+Return's line feed as Return, a shifted punctuation character as its key ('+' as '='),
// every other code as it is.
int bindingKeyOfEventCode(int eventCode);
// Whether the character of a key-down event's code is typed with Shift held: a capital letter,
// a shifted punctuation character.
bool typedWithShift(int eventCode);

// A binding key by its name as a keymap file writes it ("A", "7", "Delete", "Left", "F5", ",");
// 0 for a name it does not know. Letters in either case.
int bindingKeyNamed(std::string_view name);
// The name of a binding key ("Delete", "A"); empty for one without a name.
std::string nameOfBindingKey(int key);

// The modifiers of a keymap's "Ctrl+Shift" (platform::Mod bits): "-" for none; false for a name
// it does not know.
bool modifiersNamed(std::string_view names, uint32_t& mods);
std::string nameOfModifiers(uint32_t mods);

}  // namespace vqkeys
