// The 3D text window's shortcuts as commands (app/command_lists/key_bindings.cpp binds them for
// the text window): OK and Cancel, the keyboard to the font list, a favourite applied, and the
// editor's undo and redo from anywhere in the window. Each acts on the window of the context's
// focus, which its editor and font list give as themselves.

#include "app/command_lists/command_lists.h"
#include "app/command_lists/command_steps.h"
#include "app/commands/command_family.h"
#include "app/text/orvik_text_dialog.h"
#include "app/text/orvik_text_edit.h"

namespace {

using commandsteps::focusIsWithin;
using commandsteps::focusWithin;

OrvikTextDialog& textWindowOf(const UiContext& c) {
    return *focusWithin<OrvikTextDialog>(c);
}

// A window whose text was released (after OK or Cancel) edits nothing more.
bool windowHasText(const UiContext& c) {
    OrvikTextDialog* dialog = focusWithin<OrvikTextDialog>(c);
    return dialog && dialog->getTextEdit()->getTextBlock();
}

void confirmText(UiContext& c) {
    textWindowOf(c).confirm();
}

void dismissText(UiContext& c) {
    textWindowOf(c).dismiss();
}

void focusTextFontList(UiContext& c) {
    textWindowOf(c).focusFontList();
}

void undoTyping(UiContext& c) {
    textWindowOf(c).getTextEdit()->undo();
}

void redoTyping(UiContext& c) {
    textWindowOf(c).getTextEdit()->redo();
}

template <int N>
void applyTextFavourite(UiContext& c) {
    textWindowOf(c).applyFavourite(N);
}

constexpr CommandType kTextWindowCommands[] = {
    {"text.ok", "OK", 0, &windowHasText, &confirmText},
    {"text.cancel", "Cancel", 0, &focusIsWithin<OrvikTextDialog>, &dismissText},
    {"text.findFont", "Find Font", 0, &windowHasText, &focusTextFontList},
    {"text.undo", "Undo Typing", 0, &windowHasText, &undoTyping},
    {"text.redo", "Redo Typing", 0, &windowHasText, &redoTyping},
};

// Ctrl+1 to Ctrl+5: the first five favourites.
constexpr size_t kFavouriteKeys = 5;
template <size_t I>
inline constexpr commandfamily::Text kFavouriteId =
    commandfamily::numbered("text.favourite.", int(I) + 1);
template <size_t I>
inline constexpr commandfamily::Text kFavouriteName = commandfamily::numbered("Favourite ", int(I) + 1);

constexpr auto kFavouriteCommands = commandfamily::rows<kFavouriteKeys>([]<size_t I>() {
    return CommandType{kFavouriteId<I>.chars, kFavouriteName<I>.chars, 0, &windowHasText,
                       &applyTextFavourite<int(I) + 1>};
});

}  // namespace

std::span<const CommandType> textWindowCommands() {
    return kTextWindowCommands;
}

std::span<const CommandType> textFavouriteCommands() {
    return kFavouriteCommands;
}
