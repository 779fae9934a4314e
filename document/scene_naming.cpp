#include "document/scene_naming.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/file_names.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/document_dialogs.h"
#include "document/scene_manager.h"
#include "document/swatch_library.h"
#include "objects/groups/group.h"

namespace {

constexpr int kNameSize = Scene::kNameBufferSize;

constexpr const char* kIllegalCharactersMessage =
    "\r'%s' contains illegal characters.\r(\\ / : * ? \" < > |)\r\rPlease type a new name."
    "\r\rSuggestion: %s";
constexpr const char* kNameTakenMessage =
    "\r'%s' already exists.\r\rPlease type a new name.\r\rSuggestion: %s";

void copyName(char* to, const char* from) {
    std::snprintf(to, kNameSize, "%s", from ? from : "");
}

void showNameMessage(const char* format, const char* typed, const char* suggestion) {
    char text[3 * kNameSize];
    std::snprintf(text, sizeof text, format, typed, suggestion);
    showMessage(text);
}

// Tells the fault, offers the suggestion in the name dialog and takes the dialog's answer, or
// the suggestion itself when the dialog was cancelled.
void askInsteadOf(const char* format, char* name, char* suggestion) {
    showNameMessage(format, name, suggestion);
    askForNewName(kNewNamePrompt, suggestion);
    copyName(name, suggestion);
}

SceneX* documentSceneForNaming() {
    OrvikSceneManager* manager = sceneManagerServices().sceneManager();
    return manager ? manager->getDocumentScene() : nullptr;
}

// The swatch library a rename kind consults; false for the kinds that consult none.
bool swatchKindOf(int kind, SwatchKind& out) {
    switch (kind) {
        case kRenameKindMaterial:
            out = SwatchKind::material;
            return true;
        case kRenameKindObjectStyle:
            out = SwatchKind::objectStyle;
            return true;
        case kRenameKindLight:
            out = SwatchKind::light;
            return true;
        case kRenameKindLightingStyle:
            out = SwatchKind::lightingStyle;
            return true;
        default:
            return false;
    }
}

bool isNameTaken(const char* name, int kind, SceneX* document) {
    SwatchKind library;
    if (swatchKindOf(kind, library) && swatchFileExists(library, name))
        return true;
    return sceneHasName(document, name, true);
}

// The suggestion for a taken name: the name made unique in the document. The document compares
// names with their case and knows nothing of the swatch files, so its suggestion may itself be
// taken here ("GOLD.1" beside "Gold.1", or a swatch file's name); offered again, it would be
// taken again for ever. The numbering then goes on until a name is free by this check's rules.
void makeSuggestion(char* suggestion, int kind, SceneX* document) {
    if (document) document->makeUniqueNameAcross(nullptr, suggestion);
    if (!isNameTaken(suggestion, kind, document)) return;
    const size_t length = std::strlen(suggestion);
    size_t digits = length;
    while (digits > 0 && suggestion[digits - 1] >= '0' && suggestion[digits - 1] <= '9')
        --digits;
    const bool numbered = digits < length && digits > 0 && suggestion[digits - 1] == '.';
    const std::string base(suggestion, numbered ? digits - 1 : length);
    for (long number = 1;; ++number) {
        char suffix[24];
        const int suffixLength = std::snprintf(suffix, sizeof suffix, ".%ld", number);
        const size_t keep = std::min(base.size(), size_t(kNameSize - 1 - suffixLength));
        std::snprintf(suggestion, kNameSize, "%.*s%s", int(keep), base.c_str(), suffix);
        if (!isNameTaken(suggestion, kind, document)) return;
    }
}

// The character check, repeated until the name makes a legal file name. False when the user came
// back to the name first given.
bool fixIllegalCharacters(char* name, const char* initialName) {
    for (;;) {
        char cleaned[kNameSize];
        copyName(cleaned, name);
        makeLegalFileName(cleaned, kNameSize);
        if (std::strcmp(cleaned, name) == 0) return true;
        askInsteadOf(kIllegalCharactersMessage, name, cleaned);
        if (std::strcmp(name, initialName) == 0) return false;
    }
}

}  // namespace

bool sceneHasName(Scene* scene, const char* name, bool caseInsensitive) {
    if (!scene || !name) return false;
    return scene->getNameTable()->contains(
        name, caseInsensitive ? NameCase::ignoreCase : NameCase::exact, NullValues::skip);
}

bool askForNewName(const char* prompt, char* name) {
    if (!name) return false;
    std::string answer = name;
    if (!documentDialogs().askForText(prompt, answer) || answer.empty()) return false;
    copyName(name, answer.c_str());
    return true;
}

bool validateNewName(char* name, int kind) {
    if (!name) return false;
    char initialName[kNameSize];
    copyName(initialName, name);
    SceneX* document = documentSceneForNaming();
    // A name fixed for its characters after the existence check is checked again: a cleaned name
    // may be one that is taken, and taking it would overwrite that swatch's file.
    for (;;) {
        if (!fixIllegalCharacters(name, initialName)) return false;
        bool askedAgain = false;
        while (isNameTaken(name, kind, document)) {
            char suggestion[kNameSize];
            copyName(suggestion, name);
            makeSuggestion(suggestion, kind, document);
            askInsteadOf(kNameTakenMessage, name, suggestion);
            askedAgain = true;
            if (std::strcmp(name, initialName) == 0) return false;
        }
        if (!askedAgain) return true;
    }
}

bool isInternalGroupName(const char* name) {
    return Group::isInternalGroupName(name);
}

int getInternalGroupNumber(const char* name) {
    if (!name || std::strlen(name) < size_t(Group::kInternalPrefixLength)) return 0;
    // Read as "%d" would, but a number beyond int is held at its limit instead of overflowing.
    const char* digits = name + Group::kInternalPrefixLength;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(digits, &end, 10);
    if (end == digits) return 0;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}
