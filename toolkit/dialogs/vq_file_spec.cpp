#include "toolkit/dialogs/vq_file_spec.h"

#include <sys/stat.h>

#include <cstring>

#include "core/a_path.h"
#include "core/file_kind.h"
#include "platform/ui/window_focus.h"
#include "platform/utf8.h"
#include "toolkit/dialogs/vq_alert.h"

namespace {

void copyField(char* field, const char* text) {
    platform::copyUtf8(field, vqFileSpec::kFieldSize, text ? text : "");
}

// The relink dialog's check box.
constexpr const char* kSkipAllLabel = "Skip All";

}  // namespace

vqFileSpec::vqFileSpec() {
    path[0] = '\0';
    name[0] = '\0';
}

vqFileSpec::vqFileSpec(const char* fullPath) : vqFileSpec() {
    copyField(path, fullPath);
    const char* slash = std::strrchr(path, '/');
    copyField(name, slash ? slash + 1 : path);
}

vqFileSpec::vqFileSpec(const vqFileSpec& other) {
    std::memcpy(path, other.path, sizeof path);
    std::memcpy(name, other.name, sizeof name);
}

vqFileSpec& vqFileSpec::operator=(const vqFileSpec& other) {
    std::memmove(path, other.path, sizeof path);
    std::memmove(name, other.name, sizeof name);
    return *this;
}

vqFileSpec::~vqFileSpec() = default;

bool vqFileSpec::exists() {
    struct stat st {};
    return path[0] != '\0' && ::stat(path, &st) == 0;
}

bool vqFileSpec::clear() {
    path[0] = '\0';
    name[0] = '\0';
    return false;
}

void vqFileSpec::getTypeExtension(int typeCode, char* out) {
    switch (typeCode) {
        case 1:
            std::strcpy(out, ".bmp");
            break;
        case kFileKindIllustrator:
            std::strcpy(out, ".ai");
            break;
        case kFileKindAllFiles:
            std::strcpy(out, ".*");
            break;
        default:
            break;
    }
}

char* vqFileSpec::getPath(char* out) const {
    APath p;
    p.setPlain(path);
    p.copyTo(out, kFieldSize);
    return out;
}

std::vector<platform::FileFilter> vqFileSpec::filtersFor(int count, const int* typeCodes) {
    std::vector<platform::FileFilter> filters;
    for (int i = 0; typeCodes && i < count; ++i) {
        filters.push_back({fileTypeDescription(typeCodes[i], false), fileTypePattern(typeCodes[i])});
    }
    return filters;
}

std::string vqFileSpec::defaultExtensionFor(int count, const int* typeCodes) {
    if (!typeCodes || count <= 0) return {};
    std::string pattern = fileTypePattern(typeCodes[count - 1]);
    size_t star = pattern.rfind("*.");
    return star == std::string::npos ? std::string() : pattern.substr(star + 2);
}

platform::Win* vqFileSpec::dialogOwner() {
    platform::Win* owner = platform::activeWin();
    return owner ? owner : vqGetDefaultOwnerWindow();
}

bool vqFileSpec::takeChoice(const platform::FileChoice& choice) {
    // A path cut to fit would name another file: refuse it as the dialog failing.
    if (!choice.chosen || choice.path.size() >= size_t(kFieldSize) ||
        choice.name.size() >= size_t(kFieldSize)) {
        return clear();
    }
    copyField(path, choice.path.c_str());
    copyField(name, choice.name.c_str());
    return true;
}

bool vqFileSpec::chooseFileOfTypes(int count, const int* typeCodes, const char* prompt,
                                   const char* title) {
    if (count <= 0 || !typeCodes) return false;
    platform::FileRequest request;
    request.kind = platform::ChooserKind::Open;
    request.owner = dialogOwner();
    request.title = title ? title : "";
    request.prompt = prompt ? prompt : "";
    request.filters = filtersFor(count, typeCodes);
    return takeChoice(platform::chooseFile(request));
}

bool vqFileSpec::chooseFileOfTypesSimple(int count, const int* typeCodes, const char* prompt) {
    return chooseFileOfTypes(count, typeCodes, prompt, nullptr);
}

bool vqFileSpec::chooseFileOfTypes2(int count, const int* typeCodes, const char* title,
                                    bool* skipAll) {
    if (count <= 0 || !typeCodes) return false;
    platform::FileRequest request;
    request.kind = platform::ChooserKind::Open;
    request.owner = dialogOwner();
    request.title = title ? title : "";
    request.filters = filtersFor(count, typeCodes);
    request.cancelLabel = "Skip";
    request.checkLabel = kSkipAllLabel;
    request.checkState = skipAll && *skipAll;
    platform::FileChoice choice = platform::chooseFile(request);
    if (skipAll) *skipAll = choice.checkState;
    return takeChoice(choice);
}

bool vqFileSpec::chooseFileToSave(int count, const int* typeCodes, const char* prompt,
                                  const char* initialName, int* chosenType, int* typeIndex) {
    if (count <= 0 || !typeCodes) return false;
    platform::FileRequest request;
    request.kind = platform::ChooserKind::Save;
    request.owner = dialogOwner();
    request.prompt = prompt ? prompt : "";
    request.filters = filtersFor(count, typeCodes);
    request.defaultExtension = defaultExtensionFor(count, typeCodes);
    request.initialName = initialName ? initialName : "";
    request.confirmOverwrite = true;
    int start = typeIndex ? *typeIndex : 0;
    request.filterIndex = start >= 0 && start < count ? start : 0;

    platform::FileChoice choice = platform::chooseFile(request);
    bool chosen = takeChoice(choice);
    int selected = chosen && choice.filterIndex >= 0 && choice.filterIndex < count
                       ? choice.filterIndex
                       : 0;
    if (chosenType) *chosenType = typeCodes[selected];
    if (typeIndex) *typeIndex = selected;
    return chosen;
}

bool vqFileSpec::chooseFolder(const char* title, bool startAtPath) {
    platform::FileRequest request;
    request.kind = platform::ChooserKind::Folder;
    request.owner = dialogOwner();
    request.title = title ? title : "";
    if (startAtPath) request.initialFolder = path;
    return takeChoice(platform::chooseFolder(request));
}
