#include "platform/ui/key.h"

#include "platform/ui/msg.h"

namespace platform {

char32_t typedCharacter(int key, uint32_t mods) {
    bool shift = mods & Mod::Shift;
    bool ctrl = mods & Mod::Ctrl;
    if (key >= Key::A && key <= Key::Z) {
        int n = key - Key::A;
        if (ctrl) return char32_t(n + 1);
        return char32_t((shift ? 'A' : 'a') + n);
    }
    if (key >= Key::Digit0 && key <= Key::digit(9)) {
        int n = key - Key::Digit0;
        if (ctrl) return 0;
        return char32_t(shift ? ")!@#$%^&*("[n] : '0' + n);
    }
    if (key >= Key::Numpad0 && key <= Key::Numpad0 + 9)
        return ctrl ? 0 : char32_t('0' + key - Key::Numpad0);
    switch (key) {
        case Key::Space:
            return ' ';
        case Key::Return:
            return ctrl ? 10 : 13;
        case Key::Back:
            return ctrl ? 127 : 8;
        case Key::Tab:
            return ctrl ? 0 : 9;
        case Key::Escape:
            return 27;
        case Key::NumMul:
            return ctrl ? 0 : '*';
        case Key::NumAdd:
            return ctrl ? 0 : '+';
        case Key::NumSub:
            return ctrl ? 0 : '-';
        case Key::NumDecimal:
            return ctrl ? 0 : '.';
        case Key::NumDiv:
            return ctrl ? 0 : '/';
        default:
            break;
    }
    struct Punct {
        int key;
        char plain;
        char shifted;
        char32_t control;
    };
    static constexpr Punct punct[] = {
        {Key::Semicolon, ';', ':', 0},   {Key::Equals, '=', '+', 0},
        {Key::Comma, ',', '<', 0},       {Key::Minus, '-', '_', 0},
        {Key::Period, '.', '>', 0},      {Key::Slash, '/', '?', 0},
        {Key::Backquote, '`', '~', 0},   {Key::LBracket, '[', '{', 27},
        {Key::Backslash, '\\', '|', 28}, {Key::RBracket, ']', '}', 29},
        {Key::Quote, '\'', '"', 0},
    };
    for (const Punct& p : punct) {
        if (p.key == key) return ctrl ? p.control : char32_t(shift ? p.shifted : p.plain);
    }
    return 0;
}

}  // namespace platform
