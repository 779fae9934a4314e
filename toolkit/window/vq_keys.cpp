#include "toolkit/window/vq_keys.h"

#include <cctype>

#include "platform/ui/key.h"
#include "platform/ui/msg.h"

namespace vqkeys {

namespace {

namespace Key = platform::Key;

struct NamedKey {
    const char* name;
    int key;
};

// The keys a keymap names by a word.
constexpr NamedKey kNamedKeys[] = {
    {"Backspace", kBackspace}, {"Tab", kTabKey},     {"Return", kReturn},
    {"Escape", kEscape},       {"Space", kSpace},    {"PageUp", kPageUp},
    {"PageDown", kPageDown},   {"End", kEnd},        {"Home", kHome},
    {"Left", kLeft},           {"Up", kUp},          {"Right", kRight},
    {"Down", kDown},           {"Insert", kInsert},  {"Delete", kDelete},
};

// The punctuation keys of a US keyboard by the character they type unshifted, and with Shift.
struct PunctuationKey {
    int keyCode;
    char typed, shifted;
};
constexpr PunctuationKey kPunctuationKeys[] = {
    {Key::Semicolon, ';', ':'}, {Key::Equals, '=', '+'},     {Key::Comma, ',', '<'},
    {Key::Minus, '-', '_'},     {Key::Period, '.', '>'},     {Key::Slash, '/', '?'},
    {Key::Backquote, '`', '~'}, {Key::LBracket, '[', '{'},   {Key::Backslash, '\\', '|'},
    {Key::RBracket, ']', '}'},  {Key::Quote, '\'', '"'},
};

// The unshifted character of the key that types the shifted punctuation character; 0 for any
// other code.
int punctuationKeyShifting(int code) {
    for (const PunctuationKey& p : kPunctuationKeys)
        if (p.shifted == code) return p.typed;
    return 0;
}

bool isPunctuation(int key) {
    for (const PunctuationKey& p : kPunctuationKeys)
        if (p.typed == key) return true;
    return false;
}

struct NamedModifier {
    const char* name;
    uint32_t mod;
};
constexpr NamedModifier kNamedModifiers[] = {
    {"Ctrl", platform::Mod::Ctrl}, {"Shift", platform::Mod::Shift}, {"Alt", platform::Mod::Alt}};

}  // namespace

int bindingKeyOfKeyCode(int keyCode) {
    if (keyCode >= Key::A && keyCode <= Key::Z) return keyCode;
    if (keyCode >= Key::digit(0) && keyCode <= Key::digit(9)) return keyCode;
    if (keyCode >= Key::F1 && keyCode <= Key::F24) return kF1 + (keyCode - Key::F1);
    switch (keyCode) {
        case Key::Back: return kBackspace;
        case Key::Return: return kReturn;
        case Key::Escape: return kEscape;
        case Key::Space: return kSpace;
        case Key::Tab:
        case Key::Insert:
        case Key::Delete: return kNavigationOffset + keyCode;
        default: break;
    }
    if (keyCode >= Key::PageUp && keyCode <= Key::Down) return kNavigationOffset + keyCode;
    for (const PunctuationKey& p : kPunctuationKeys)
        if (p.keyCode == keyCode) return p.typed;
    return 0;
}

int bindingKeyOfEventCode(int eventCode) {
    if (eventCode >= 'a' && eventCode <= 'z') return eventCode - 'a' + 'A';
    if (eventCode >= kCtrlDigit0 && eventCode <= kCtrlDigit0 + 9) return '0' + eventCode - kCtrlDigit0;
    if (eventCode == kTab) return kTabKey;
    // Ctrl+Return types a line feed: the key is Return.
    if (eventCode == kLineFeed) return kReturn;
    // A typed + is the = key's.
    if (const int key = punctuationKeyShifting(eventCode)) return key;
    return eventCode;
}

bool typedWithShift(int eventCode) {
    return (eventCode >= 'A' && eventCode <= 'Z') || punctuationKeyShifting(eventCode) != 0;
}

int bindingKeyNamed(std::string_view name) {
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        if (std::isalpha(c)) return std::toupper(c);
        if (std::isdigit(c) || isPunctuation(c)) return c;
        return 0;
    }
    for (const NamedKey& k : kNamedKeys)
        if (name == k.name) return k.key;
    if (name.size() >= 2 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= Key::F24 - Key::F1 + 1) return kF1 + n - 1;
    }
    return 0;
}

std::string nameOfBindingKey(int key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || isPunctuation(key))
        return std::string(1, char(key));
    for (const NamedKey& k : kNamedKeys)
        if (k.key == key) return k.name;
    if (key >= kF1 && key <= kF1 + (Key::F24 - Key::F1)) return "F" + std::to_string(key - kF1 + 1);
    return {};
}

bool modifiersNamed(std::string_view names, uint32_t& mods) {
    mods = 0;
    if (names == "-") return true;
    while (!names.empty()) {
        const size_t plus = names.find('+');
        const std::string_view one = names.substr(0, plus);
        bool known = false;
        for (const NamedModifier& m : kNamedModifiers) {
            if (one != m.name) continue;
            mods |= m.mod;
            known = true;
        }
        if (!known) return false;
        if (plus == std::string_view::npos) break;
        names.remove_prefix(plus + 1);
        if (names.empty()) return false;
    }
    return mods != 0;
}

std::string nameOfModifiers(uint32_t mods) {
    std::string out;
    for (const NamedModifier& m : kNamedModifiers) {
        if (!(mods & m.mod)) continue;
        if (!out.empty()) out += '+';
        out += m.name;
    }
    return out.empty() ? "-" : out;
}

}  // namespace vqkeys
