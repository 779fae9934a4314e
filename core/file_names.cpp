#include "core/file_names.h"

#include <cstring>
#include <string>

namespace {

// The member names the scene keeps for itself; files of theirs would be taken for the built-in
// members.
constexpr const char* kReservedNames[] = {"defaultMtl", "defaultObjXStyle", "defaultProfileI"};

void makeLegal(std::string& name) {
    static const char* kIllegal = "\\/:*?\"<>|";
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 32 || c > 127 || std::strchr(kIllegal, c) || (i == 0 && c == '.')) name[i] = '_';
    }
    if (name.empty()) name.push_back('_');
    for (const char* reserved : kReservedNames) {
        if (name == reserved) name = "Pick_A_Different_Name";
    }
}

}  // namespace

void makeLegalFileName(char* name, int size) {
    if (!name || size <= 0) return;
    std::string work(name, strnlen(name, size_t(size)));
    makeLegal(work);
    size_t n = work.size() < size_t(size - 1) ? work.size() : size_t(size - 1);
    std::memcpy(name, work.data(), n);
    name[n] = '\0';
}

void makeLegalFileName(AString& name) {
    std::string work(name.c_str(), size_t(name.length()));
    makeLegal(work);
    name = AString(work.data(), int(work.size()));
}

void stripExtension(char* name) {
    if (!name) return;
    char* dot = std::strrchr(name, '.');
    if (dot && dot != name) *dot = '\0';
}

void sanitizeName(char* name) {
    if (!name) return;
    for (unsigned char* c = reinterpret_cast<unsigned char*>(name); *c; ++c) {
        if (*c < 32 || *c > 126 || *c == '\\' || *c == '"') *c = '_';
    }
}

bool hasMovieExtension(const char* text) {
    if (!text) return false;
    size_t length = std::strlen(text);
    return length >= 4 && std::strcmp(text + length - 4, ".mov") == 0;
}
