#include "io/import_left_out.h"

#include <cstdio>
#include <cstring>

#include "core/user_messages.h"

void ImportLeftOut::add(const char* what, long long n) {
    if (n <= 0) return;
    for (auto& [kind, count] : counts_) {
        if (std::strcmp(kind, what) == 0) {
            count += n;
            return;
        }
    }
    counts_.emplace_back(what, n);
}

long long ImportLeftOut::count(const char* what) const {
    for (const auto& [kind, count] : counts_)
        if (std::strcmp(kind, what) == 0) return count;
    return 0;
}

std::string ImportLeftOut::message() const {
    if (counts_.empty()) return {};
    std::string text = std::string("\r") + format_ + ": left out of this file:";
    for (const auto& [kind, count] : counts_) {
        char line[256];
        std::snprintf(line, sizeof line, kind, count);
        text += std::string("\r") + line;
    }
    return text;
}

void ImportLeftOut::tell() const {
    if (!counts_.empty()) showMessage(message().c_str());
}
