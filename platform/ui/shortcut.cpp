#include "platform/ui/shortcut.h"

#include <cctype>
#include <charconv>
#include <string>
#include <utility>

#include "platform/ui/key.h"
#include "platform/ui/msg.h"

namespace platform {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

int keyFromName(std::string_view name) {
    if (name.size() == 1) {
        char c = char(std::toupper(static_cast<unsigned char>(name[0])));
        if (c >= 'A' && c <= 'Z') return Key::letter(c);
        if (c >= '0' && c <= '9') return Key::digit(c - '0');
        return 0;
    }
    std::string n = lower(name);
    if (n.size() >= 2 && n[0] == 'f') {
        int f = 0;
        auto [ptr, ec] = std::from_chars(n.data() + 1, n.data() + n.size(), f);
        if (ec == std::errc() && ptr == n.data() + n.size() && f >= 1 && f <= 24) {
            return Key::function(f);
        }
    }
    if (n.size() == 4 && n.rfind("num", 0) == 0 && n[3] >= '0' && n[3] <= '9') {
        return Key::Numpad0 + (n[3] - '0');
    }
    static constexpr std::pair<const char*, int> names[] = {
        {"back", Key::Back},         {"backspace", Key::Back}, {"tab", Key::Tab},
        {"return", Key::Return},     {"enter", Key::Return},   {"escape", Key::Escape},
        {"esc", Key::Escape},        {"space", Key::Space},    {"pageup", Key::PageUp},
        {"pagedown", Key::PageDown}, {"end", Key::End},        {"home", Key::Home},
        {"left", Key::Left},         {"up", Key::Up},          {"right", Key::Right},
        {"down", Key::Down},         {"insert", Key::Insert},  {"ins", Key::Insert},
        {"delete", Key::Delete},     {"del", Key::Delete},     {"nummul", Key::NumMul},
        {"numadd", Key::NumAdd},     {"numsub", Key::NumSub},  {"numdecimal", Key::NumDecimal},
        {"numdiv", Key::NumDiv},
    };
    for (const auto& [keyName, code] : names) {
        if (n == keyName) return code;
    }
    return 0;
}

uint32_t modifierFromName(std::string_view name) {
    std::string n = lower(name);
    return n == "ctrl" ? Mod::Ctrl : n == "shift" ? Mod::Shift : n == "alt" ? Mod::Alt : 0;
}

std::optional<Shortcut> parseShortcut(std::string_view text) {
    Shortcut out;
    size_t plus;
    // Every '+' separates: no key is named "+".
    while ((plus = text.find('+')) != std::string_view::npos) {
        uint32_t bit = modifierFromName(text.substr(0, plus));
        if (!bit || (out.mods & bit)) return std::nullopt;
        out.mods |= bit;
        text.remove_prefix(plus + 1);
    }
    out.key = keyFromName(text);
    if (!out.key) return std::nullopt;
    return out;
}

}  // namespace platform
