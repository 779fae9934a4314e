#include "io/import_left_out.h"

#include <cstdio>
#include <cstring>

#include "core/diagnostics.h"
#include "core/user_messages.h"

void ImportLeftOut::count(const char* what, long long n, bool shown) {
    if (n <= 0) return;
    for (Kind& kind : kinds_) {
        if (std::strcmp(kind.what, what) == 0) {
            kind.count += n;
            return;
        }
    }
    kinds_.push_back({what, n, shown});
}

long long ImportLeftOut::count(const char* what) const {
    for (const Kind& kind : kinds_)
        if (std::strcmp(kind.what, what) == 0) return kind.count;
    return 0;
}

std::string ImportLeftOut::text(bool shown) const {
    std::string text;
    for (const Kind& kind : kinds_) {
        if (kind.shown != shown) continue;
        char line[256];
        std::snprintf(line, sizeof line, kind.what, kind.count);
        text += std::string("\r") + line;
    }
    return text.empty() ? text : std::string("\r") + format_ + ": left out of this file:" + text;
}

void ImportLeftOut::tell() const {
    const std::string unseen = text(false);
    if (!unseen.empty()) {
        std::string note = unseen.substr(1);
        for (char& c : note)
            if (c == '\r') c = '\n';
        diagnostic("%s\n", note.c_str());
    }
    const std::string shown = message();
    if (!shown.empty()) showMessage(shown.c_str());
}
