// The name and number prompts, on the toolkit's input dialog.

#include "app/dialogs/value_prompts.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/dialogs/vq_input_dialog.h"

namespace {

// The input dialog's template: the prompt and one edit field over OK and Cancel.
constexpr int kPromptDialogId = 1084;

}  // namespace

double promptEntryAsDouble(const char* entry) {
    return entry ? std::strtod(entry, nullptr) : 0.0;
}

int promptEntryAsInteger(const char* entry) {
    if (!entry) return 0;
    const long long value = std::strtoll(entry, nullptr, 10);
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool askForString(vqWindow* owner, const char* title, const char* prompt, const char* defaultText,
                  char* result) {
    // The dialog copies the default before it runs, so result may be the default's buffer.
    vqInputDialog dialog(kPromptDialogId, owner, prompt, vqInputDialog::kPromptItem,
                         vqInputDialog::kEditItem, defaultText, title);
    char entry[vqInputDialog::kTextCapacity] = {};
    if (dialog.runForText(entry, vqInputDialog::kTextCapacity) != 0 || entry[0] == '\0')
        return false;
    if (result) std::memcpy(result, entry, std::strlen(entry) + 1);
    return true;
}

bool askForDouble(vqWindow* owner, const char* title, const char* prompt, double defaultValue,
                  double* result) {
    char text[kPromptTextSize];
    std::snprintf(text, sizeof text, "%g", defaultValue);
    const bool confirmed = askForString(owner, title, prompt, text, text);
    if (result) *result = confirmed ? promptEntryAsDouble(text) : defaultValue;
    return confirmed;
}

bool askForInteger(vqWindow* owner, const char* title, const char* prompt, int defaultValue,
                   int* result) {
    char text[kPromptTextSize];
    std::snprintf(text, sizeof text, "%d", defaultValue);
    const bool confirmed = askForString(owner, title, prompt, text, text);
    if (result) *result = confirmed ? promptEntryAsInteger(text) : defaultValue;
    return confirmed;
}
