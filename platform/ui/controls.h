#pragma once
// The predefined control classes of the layer, registered by init(): edit fields ("EDIT"),
// buttons, check boxes, radio buttons and group boxes ("BUTTON"), static text ("STATIC"), tool
// tips (tooltip.h) and dialogs (dialog.h). They are windows of the layer like any other: made
// with createWin, subclassed with setWinProc and callProc, given their text with sendText and
// their font with SetFont. Their looks are the layer's own.
//
// Class-specific styles go in WinSpec::controlStyles. Buttons tell their parent of a click with
// a Command message {id = the button's id, code = Notify::Clicked, source = the button}, sent
// while the click is handled.

#include <cstdint>
#include <string>

#include "platform/draw/font.h"
#include "platform/rect.h"

namespace platform {

struct Win;

inline constexpr const char* kEditClass = "EDIT";
inline constexpr const char* kButtonClass = "BUTTON";
inline constexpr const char* kStaticClass = "STATIC";

// A sunken two-pixel edge drawn inside the control (edit fields).
namespace ControlStyle {
inline constexpr uint32_t ClientEdge = 0x10000;
}

namespace EditStyle {
inline constexpr uint32_t Center = 0x1;  // text shorter than the field is centred
inline constexpr uint32_t Right = 0x2;   // ... or right-aligned
inline constexpr uint32_t Multiline = 0x4;
inline constexpr uint32_t AutoHScroll = 0x80;  // the text scrolls with the caret (always here)
inline constexpr uint32_t ReadOnly = 0x800;
inline constexpr uint32_t Number = 0x2000;  // only the digits 0 to 9 can be typed
}  // namespace EditStyle

namespace ButtonStyle {
inline constexpr uint32_t Push = 0;
inline constexpr uint32_t DefPush = 1;  // the dialog's default button: a stronger frame
inline constexpr uint32_t Check = 2;    // toggles itself when clicked
inline constexpr uint32_t Radio = 4;    // checks itself and unchecks its radio siblings
inline constexpr uint32_t Group = 7;    // a frame with a title; takes no input
inline constexpr uint32_t KindMask = 0xF;
}  // namespace ButtonStyle

namespace StaticStyle {
inline constexpr uint32_t Left = 0;
inline constexpr uint32_t Center = 1;
inline constexpr uint32_t Right = 2;
}  // namespace StaticStyle

// Command codes controls send their parent.
namespace Notify {
inline constexpr int Clicked = 0;
}

// The font controls draw with until given another (the interface's 8-point dialog font).
Font defaultControlFont();

// Check state of check boxes and radio buttons (false for other windows).
bool buttonChecked(Win* button);
void setButtonChecked(Win* button, bool checked);
// Clicks a button as the user would: check boxes and radio buttons change, the parent is told.
bool clickButton(Win* button);

}  // namespace platform

namespace platform::detail {
// Registers the predefined classes (init calls it).
void registerControlClasses();
}  // namespace platform::detail
