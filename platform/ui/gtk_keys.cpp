#include "platform/ui/gtk_keys.h"

#include <gdk/gdkkeysyms.h>

#include <array>
#include <vector>

#include "platform/ui/key.h"

namespace platform::detail {

namespace {

struct KeyName {
    uint32_t keysym;
    int key;
};

// Every key the layer numbers; a key with two symbols (left and right Shift, the pad's Enter)
// has two entries, the first being the one asked first.
constexpr KeyName kKeys[] = {
    {GDK_KEY_BackSpace, Key::Back},
    {GDK_KEY_Tab, Key::Tab},
    {GDK_KEY_ISO_Left_Tab, Key::Tab},
    {GDK_KEY_Return, Key::Return},
    {GDK_KEY_KP_Enter, Key::Return},
    {GDK_KEY_Shift_L, Key::Shift},
    {GDK_KEY_Shift_R, Key::Shift},
    {GDK_KEY_Control_L, Key::Ctrl},
    {GDK_KEY_Control_R, Key::Ctrl},
    {GDK_KEY_Alt_L, Key::Alt},
    {GDK_KEY_Alt_R, Key::Alt},
    {GDK_KEY_Meta_L, Key::Alt},
    {GDK_KEY_Pause, Key::Pause},
    {GDK_KEY_Caps_Lock, Key::CapsLock},
    {GDK_KEY_Escape, Key::Escape},
    {GDK_KEY_space, Key::Space},
    {GDK_KEY_Page_Up, Key::PageUp},
    {GDK_KEY_KP_Page_Up, Key::PageUp},
    {GDK_KEY_Page_Down, Key::PageDown},
    {GDK_KEY_KP_Page_Down, Key::PageDown},
    {GDK_KEY_End, Key::End},
    {GDK_KEY_KP_End, Key::End},
    {GDK_KEY_Home, Key::Home},
    {GDK_KEY_KP_Home, Key::Home},
    {GDK_KEY_Left, Key::Left},
    {GDK_KEY_KP_Left, Key::Left},
    {GDK_KEY_Up, Key::Up},
    {GDK_KEY_KP_Up, Key::Up},
    {GDK_KEY_Right, Key::Right},
    {GDK_KEY_KP_Right, Key::Right},
    {GDK_KEY_Down, Key::Down},
    {GDK_KEY_KP_Down, Key::Down},
    {GDK_KEY_Insert, Key::Insert},
    {GDK_KEY_KP_Insert, Key::Insert},
    {GDK_KEY_Delete, Key::Delete},
    {GDK_KEY_KP_Delete, Key::Delete},
    {GDK_KEY_KP_Multiply, Key::NumMul},
    {GDK_KEY_KP_Add, Key::NumAdd},
    {GDK_KEY_KP_Subtract, Key::NumSub},
    {GDK_KEY_KP_Decimal, Key::NumDecimal},
    {GDK_KEY_KP_Divide, Key::NumDiv},
    {GDK_KEY_Num_Lock, Key::NumLock},
    {GDK_KEY_Scroll_Lock, Key::ScrollLock},
    {GDK_KEY_semicolon, Key::Semicolon},
    {GDK_KEY_equal, Key::Equals},
    {GDK_KEY_comma, Key::Comma},
    {GDK_KEY_minus, Key::Minus},
    {GDK_KEY_period, Key::Period},
    {GDK_KEY_slash, Key::Slash},
    {GDK_KEY_grave, Key::Backquote},
    {GDK_KEY_bracketleft, Key::LBracket},
    {GDK_KEY_backslash, Key::Backslash},
    {GDK_KEY_bracketright, Key::RBracket},
    {GDK_KEY_apostrophe, Key::Quote},
};

// The symbols of each key code, built once from kKeys and the ranges (letters, digits, pad
// digits, function keys).
const std::array<std::vector<uint32_t>, Key::Count>& symbolsByKey() {
    static const auto table = [] {
        std::array<std::vector<uint32_t>, Key::Count> t;
        for (const KeyName& k : kKeys)
            t[k.key].push_back(k.keysym);
        for (int i = 0; i < 26; ++i)
            t[Key::A + i].push_back(GDK_KEY_a + i);
        for (int i = 0; i < 10; ++i) {
            t[Key::digit(i)].push_back(GDK_KEY_0 + i);
            t[Key::Numpad0 + i].push_back(GDK_KEY_KP_0 + i);
        }
        for (int i = 0; i < 24; ++i)
            t[Key::F1 + i].push_back(GDK_KEY_F1 + i);
        return t;
    }();
    return table;
}

}  // namespace

int keyFromKeysym(uint32_t keysym) {
    if (keysym >= GDK_KEY_a && keysym <= GDK_KEY_z) return Key::A + int(keysym - GDK_KEY_a);
    if (keysym >= GDK_KEY_A && keysym <= GDK_KEY_Z) return Key::A + int(keysym - GDK_KEY_A);
    if (keysym >= GDK_KEY_0 && keysym <= GDK_KEY_9) return Key::digit(int(keysym - GDK_KEY_0));
    if (keysym >= GDK_KEY_KP_0 && keysym <= GDK_KEY_KP_9)
        return Key::Numpad0 + int(keysym - GDK_KEY_KP_0);
    if (keysym >= GDK_KEY_F1 && keysym <= GDK_KEY_F24) return Key::F1 + int(keysym - GDK_KEY_F1);
    for (const KeyName& k : kKeys) {
        if (k.keysym == keysym) return k.key;
    }
    return 0;
}

std::span<const uint32_t> keysymsOfKey(int key) {
    if (key <= 0 || key >= Key::Count) return {};
    return symbolsByKey()[key];
}

}  // namespace platform::detail
