// The 3D text window's commands: what each control's report does, and OK, which applies the
// edited text to the block and has the object manager build or rebuild its character objects.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "animation/orvik_track_manager.h"
#include "app/dialogs/value_prompts.h"
#include "app/text/orvik_font_pane.h"
#include "app/text/orvik_text_dialog.h"
#include "app/text/orvik_text_edit.h"
#include "document/preferences.h"
#include "document/preferences_file.h"
#include "document/scene_manager.h"
#include "managers/document_tracks.h"
#include "managers/orvik_object_manager.h"
#include "text/font.h"
#include "text/font_catalogue.h"
#include "text/orvik_text_manager.h"
#include "text/text_block.h"
#include "text/text_layout.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_scroll_bar.h"
#include "toolkit/controls/vq_width_marker.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/dialogs/vq_message.h"
#include "toolkit/window/vq_loops.h"

namespace {

// The small-size warning is given once in a program run.
bool warnedSmallTextSize = false;

constexpr int kAutoLeading = -1000;

// The TextAttr value each number field edits, by the field's row (size, leading, spacing, width
// scale, height scale, base shift, kerning: the fields' id order).
double TextRunLook::*const kFieldValues[OrvikTextDialog::kAttributeFieldCount] = {
    &TextRunLook::Size,       &TextRunLook::Leading,     &TextRunLook::Spacing,
    &TextRunLook::WidthScale, &TextRunLook::HeightScale, &TextRunLook::BaseShift,
    &TextRunLook::Kerning,
};
void (OrvikTextEdit::*const kFieldSetters[OrvikTextDialog::kAttributeFieldCount])(double) = {
    &OrvikTextEdit::setSize,       &OrvikTextEdit::setLeading,     &OrvikTextEdit::setSpacing,
    &OrvikTextEdit::setWidthScale, &OrvikTextEdit::setHeightScale, &OrvikTextEdit::setBaseShift,
    &OrvikTextEdit::setKerning,
};

int fieldRow(int fieldId) {
    return (fieldId - OrvikTextDialog::kSizeField) / 2;
}

bool isFieldId(int id) {
    return id >= OrvikTextDialog::kSizeField && id <= OrvikTextDialog::kKerningField &&
           (id - OrvikTextDialog::kSizeField) % 2 == 0;
}

bool isPresetMenuId(int id) {
    return id > OrvikTextDialog::kSizeField && id <= OrvikTextDialog::kKerningField + 1 &&
           (id - OrvikTextDialog::kSizeField) % 2 == 1;
}

int scrollKind(vqScrollAction action) {
    switch (action) {
        case vqScrollAction::lineForward:
            return OrvikTextDialog::kScrollLineForward;
        case vqScrollAction::lineBack:
            return OrvikTextDialog::kScrollLineBack;
        case vqScrollAction::pageForward:
            return OrvikTextDialog::kScrollPageForward;
        case vqScrollAction::pageBack:
            return OrvikTextDialog::kScrollPageBack;
        default:
            return OrvikTextDialog::kScrollTo;
    }
}

// The first run smaller than 60 points decides the warning.
bool hasSmallRun(const TextBlock& block) {
    for (int i = 0; i < block.getAttrCount(); ++i)
        if (block.getAttr(i)->Size < 60.0) return true;
    return false;
}

// Whether the edit moved or restyled characters the block had before (the tweaks of its
// objects would then land on other places).
bool editChangesLayout(const TextBlock& block, const TextBlock& saved, bool centreChecked) {
    for (int i = 0; i < block.getCharCount(); ++i) {
        const TextChar& c = *block.getChar(i);
        if (c.OrigIndex <= -100) return true;
        const TextChar* before = saved.getChar(c.OrigIndex);
        if (c.OrigIndex >= 0 && before &&
            (c.CharPosX != before->CharPosX || c.CharPosY != before->CharPosY ||
             c.CharWidth != before->CharWidth || c.CharBaseShift != before->CharBaseShift))
            return true;
    }
    if ((block.CenterTextBlock != 0) != centreChecked) return true;
    if (block.getAttrCount() != saved.getAttrCount()) return true;
    for (int i = 0; i < block.getAttrCount(); ++i)
        if (!(*block.getAttr(i) == *saved.getAttr(i)) ||
            block.getAttr(i)->Alignment != saved.getAttr(i)->Alignment)
            return true;
    return false;
}

}  // namespace

bool OrvikTextDialog::wasSmallSizeWarned() {
    return warnedSmallTextSize;
}

void OrvikTextDialog::resetSmallSizeWarning() {
    warnedSmallTextSize = false;
}

// ------------------------------------------------------------------------ dispatch

bool OrvikTextDialog::onControlChange(vqControl& control, const vqControlChange& change) {
    if (change.holds<vqTabOut>()) return vqTabbedWindow::onControlChange(control, change);
    if (change.holds<vqHover>()) return false;
    TextDialogCommand command{change.id, 0, 0};
    if (const int* value = change.get<int>()) {
        command.value = *value;
    } else if (const bool* on = change.get<bool>()) {
        command.value = *on ? 1 : 0;
    } else if (const vqMenuChoice* choice = change.get<vqMenuChoice>()) {
        command.value = choice->value;
    } else if (const vqScrollStep* step = change.get<vqScrollStep>()) {
        command.value = step->position;
        command.kind = scrollKind(step->action);
    } else if (change.holds<double>()) {
        // The width marker records one undo state per drag: at its press.
        command.value = change.phase == vqChangePhase::begins ? 1 : 0;
    }
    onCommand(command);
    return true;
}

void OrvikTextDialog::focusFontList() {
    setKeyboardFocus(fontPane_);
}

void OrvikTextDialog::applyFavourite(int n) {
    fontPane_->selectFavourite(n);
}

bool OrvikTextDialog::onCommand(const TextDialogCommand& command) {
    const int id = command.id;
    if (id >= kAlignLeft && id < kAlignLeft + 5) {
        chooseAlignment(id - kAlignLeft);
    } else if (isFieldId(id)) {
        fieldCommitted(id);
    } else if (isPresetMenuId(id)) {
        presetChosen(id, command.value);
    } else {
        switch (id) {
            case kOk:
                return pressOk();
            case kCancel:
                cancel();
                break;
            case kFontMenu:
                chooseFont(command.value);
                break;
            case kFontPreviews: {
                const bool on = fontPreviewCheckbox_->isChecked();
                fontPane_->setShowPreviews(on);
                fontPane_->markForRedraw();
                if (context_.prefs) context_.prefs->showNativeFonts = on;
                break;
            }
            case kAddFavourite:
                addFavourite();
                break;
            case kWidthMarker:
                widthMarkerMoved(command.value);
                break;
            case kTextEdit:
                editorNotified(command.value);
                break;
            case kHorizontalBar:
            case kVerticalBar:
                scrolled(id, command.value, command.kind);
                break;
            case kFontPane:
                fontPaneNotified(command.value);
                break;
            default:
                break;  // the three check boxes are read by OK
        }
    }
    return false;
}

// ------------------------------------------------------------------------ fonts

void OrvikTextDialog::chooseFont(int value) {
    const int k = fontPane_->getSelectedFontIndex();
    if (k < 0 || !context_.textManager) return;
    const InstalledFontArray& fonts = context_.textManager->getMenuFonts();
    if (k >= fonts.count()) return;
    const InstalledFont* font = &fonts[k];
    if (!tolbrent::Font::isTrueTypeFile(font->filePath.c_str())) {
        char text[600];
        std::snprintf(text, sizeof text,
                      "\rThe font '%s' is missing its printer font.\rI will now rebuild the font "
                      "list, removing all missing fonts.\rYour can avoid this message in the "
                      "future by not selecting this font.",
                      font->fullName.c_str());
        vqMessage(text, nullptr);
        refillFavourites();
        textEdit_->markForRedraw();
        return;
    }
    if (value >= 0) {
        bool found = false;
        const int first = context_.textManager->findMenuFont(font->fullName.c_str(), found);
        if (found) font = &fonts[first];
    }
    currentAttr_->Name = font->fullName;
    currentAttr_->Index = std::max(0, findInstalledFontIndex(font->fullName));
    showFontName(font->fullName.c_str());
    textEdit_->setFontName(font->fullName.c_str());
    textEdit_->markForRedraw();
}

void OrvikTextDialog::fontPaneNotified(int value) {
    const TextAttr* favourite = value >= 0 && value <= 999 && context_.prefs
                                    ? context_.prefs->getTextFavourite(value)
                                    : nullptr;
    if (favourite) {
        textEdit_->applyAttributes(*favourite);
        editorNotified(OrvikTextEdit::kMoved);
    }
    switch (value) {
        case OrvikFontPane::kWidthChanged:
            layout(-1, -1);
            markForRedraw();
            return;
        case OrvikFontPane::kEnter:
            setKeyboardFocus(textEdit_);
            return;
        case OrvikFontPane::kFavouriteDeleted:
            refillFavourites();
            refreshFontDisplay();
            if (context_.sceneManager) savePrefs(*context_.sceneManager);
            return;
        default:
            showFontName(fontPane_->getSelectedFontName());
            chooseFont(value);
            return;
    }
}

// The font list made again with the favourites as they now are, the pane following it.
void OrvikTextDialog::refillFavourites() {
    if (context_.textManager) context_.textManager->buildFontList(nullptr, false);
    fontPane_->setFavouriteCount(context_.prefs ? context_.prefs->getTextFavouriteCount() : 0,
                                 true);
}

namespace {

constexpr const char* kFavouriteExists =
    "\rThis favorite already exists. Would you like to replace it with this favorite or would you "
    "like to pick another name?";
constexpr const char* kFavouriteIsAFontName =
    "\rThis name already exists as a font name. Please choose another name.";

bool isFavouriteNameTaken(const OrvikPrefs& prefs, const std::string& name) {
    return prefs.hasTextFavourite(name.c_str()) ||
           findInstalledFontIndex(AString(name.c_str())) >= 0;
}

// "<base> <n>" for the next n after `counter` that names neither a favourite nor an installed
// font; the counter keeps the n taken, so that a later proposal goes on from there.
std::string nextNumberedFavouriteName(const OrvikPrefs& prefs, const std::string& base,
                                      int& counter) {
    std::string proposal;
    do {
        proposal = base + " " + std::to_string(++counter);
    } while (isFavouriteNameTaken(prefs, proposal));
    return proposal;
}

}  // namespace

// A favourite is a named copy of the typing attributes. The user names it: the proposal is the
// font and size, made free of favourite and font names; a name in use as a favourite may replace
// it, one in use as a font name may not.
void OrvikTextDialog::addFavourite() {
    if (!context_.prefs) return;
    OrvikPrefs& prefs = *context_.prefs;
    char base[300];
    std::snprintf(base, sizeof base, "%s-%g", currentAttr_->Name.c_str(), currentAttr_->Size);
    int counter = 0;
    std::string proposal = isFavouriteNameTaken(prefs, base)
                               ? nextNumberedFavouriteName(prefs, base, counter)
                               : std::string(base);
    char name[kPromptTextSize];
    for (;;) {
        if (!askForString(getWindowedHost(), "Favorite Name",
                          "Give this favorite a name:", proposal.c_str(), name))
            return;
        if (prefs.hasTextFavourite(name)) {
            const int answer =
                vqAlert(this, kFavouriteExists, "Replace", "Pick Another", "Cancel", 0, "");
            if (answer == 2) {
                proposal = name;
                continue;
            }
            if (answer == 1) keepFavourite(name, true);
            break;
        }
        if (findInstalledFontIndex(AString(name)) >= 0) {
            if (vqAlert(this, kFavouriteIsAFontName, "OK", "Cancel", nullptr, 0, "") != 1) break;
            proposal = nextNumberedFavouriteName(prefs, base, counter);
            continue;
        }
        keepFavourite(name, false);
        break;
    }
    if (addFavoriteButton_) addFavoriteButton_->markForRedraw();
    setKeyboardFocus(textEdit_);
}

// The typing attributes kept as the favourite of that name (replacing the one of that name), then
// chosen in the pane, which applies it; the preferences are written at once.
void OrvikTextDialog::keepFavourite(const char* name, bool replace) {
    OrvikPrefs& prefs = *context_.prefs;
    int index = 0;
    if (replace) {
        index = prefs.setTextFavourite(name, *currentAttr_);
    } else {
        TextAttr favourite(*currentAttr_);
        favourite.DisplayName = name;
        favourite.Alignment = -1;
        prefs.addTextFavourite(favourite);
        index = prefs.getTextFavouriteCount() - 1;
    }
    refillFavourites();
    fontPane_->selectFavourite(index + 1);
    refreshFontDisplay();
    if (context_.sceneManager) savePrefs(*context_.sceneManager);
}

// ------------------------------------------------------------------------ attributes

void OrvikTextDialog::chooseAlignment(int alignment) {
    alignment_ = alignment;
    for (int a = 0; a < 5; ++a)
        a == alignment ? alignButtons_[a]->setOn() : alignButtons_[a]->setOff();
    textEdit_->setAlignment(alignment);
    setKeyboardFocus(textEdit_);
}

void OrvikTextDialog::fieldCommitted(int fieldId) {
    vqEditField* field = getField(fieldId);
    if (!field || !textEdit_->getTextBlock()) return;
    char text[vqEditField::kReadLimit];
    field->getText(text);
    const size_t length = std::strlen(text);
    // The automatic leading is shown in parentheses; committing it unchanged changes nothing.
    if (fieldId == kLeadingField && length > 1 && text[0] == '(' && text[length - 1] == ')') return;
    const double value = field->getFloat();
    double& current = (*currentAttr_).*kFieldValues[fieldRow(fieldId)];
    if (value == current) return;
    applyFieldValue(fieldId, value);
}

void OrvikTextDialog::applyFieldValue(int fieldId, double value) {
    const int row = fieldRow(fieldId);
    (*currentAttr_).*kFieldValues[row] = value;
    (textEdit_->*kFieldSetters[row])(value);
    if (fieldId == kSizeField || fieldId == kLeadingField) refreshAttributeControls();
    setKeyboardFocus(textEdit_);
}

void OrvikTextDialog::presetChosen(int menuId, int value) {
    const int fieldId = menuId - 1;
    if (fieldId == kLeadingField && value == kAutoLeading) {
        applyFieldValue(fieldId, kAutoLeading);
        return;
    }
    getField(fieldId)->setInt(value == kMenuZero ? 0 : value);
    fieldCommitted(fieldId);
}

// ------------------------------------------------------------------------ editor and scrolling

void OrvikTextDialog::widthMarkerMoved(int value) {
    // The block takes the width with the rest of the text at OK: Cancel leaves it as it was.
    textEdit_->setMaxWidth(int(blockWidthMarker_->getPosition()), value != 0);
    updateEditorScrollbars(false);
    setKeyboardFocus(textEdit_);
}

void OrvikTextDialog::editorNotified(int value) {
    if (!textEdit_->getTextBlock()) return;
    *currentAttr_ = textEdit_->getCurrentAttr();
    blockWidthMarker_->setPosition(textEdit_->getMaxWidth());
    updateEditorScrollbars(value == OrvikTextEdit::kTyped);
    refreshAttributeControls();
    refreshFontDisplay();
    textEdit_->markForRedraw();
}

void OrvikTextDialog::scrolled(int barId, int value, int kind) {
    vqScrollbar* bar = barId == kVerticalBar ? verticalScrollbar_ : horizontalScrollbar_;
    switch (kind) {
        case kScrollLineForward:
            bar->lineBy(1);
            break;
        case kScrollLineBack:
            bar->lineBy(-1);
            break;
        case kScrollPageForward:
            bar->pageBy(1);
            break;
        case kScrollPageBack:
            bar->pageBy(-1);
            break;
        case kScrollTo:
            bar->setValue(value);
            break;
        default:
            return;
    }
    updateEditorScrollbars(false);
    textEdit_->markForRedraw();
}

// ------------------------------------------------------------------------ OK and Cancel

void OrvikTextDialog::cancel() {
    textEdit_->releaseText();
    vqEndLoop();
}

bool OrvikTextDialog::pressOk() {
    const TextBlock* edited = textEdit_->getTextBlock();
    if (!edited || !textBlock_) return false;
    if (!warnedSmallTextSize && hasSmallRun(*edited)) {
        warnedSmallTextSize = true;
        if (vqAlert(this, kSmallSizeWarning, "OK", "Edit", nullptr, 0, "") == 2) return false;
    }
    if (context_.objectManager && !isScratchEdit_) context_.objectManager->clearSelection();
    okPressed_ = true;
    const bool whitespace = isWhitespaceChecked() && !isScratchEdit_;
    textBlock_->CreateWhitespaces = whitespace ? 1 : 0;
    TextBlock* editor = textBlock_->findEditorBlock();
    if (!editor) {
        textBlock_->createEditorTextBlock(nullptr);
        editor = textBlock_->findEditorBlock();
    }
    editor->copyContents(*edited);
    editor->CreateWhitespaces = textBlock_->CreateWhitespaces;
    textBlock_->setMaxWidth(textEdit_->getMaxWidth());

    AStringArray values;
    if (context_.sceneManager && context_.sceneManager->getTextVariableBatchCount() > 0)
        for (const AString& field : context_.sceneManager->getTextVariableBatch(-1))
            values.append(field);
    AString pending;
    if (!textBlock_->substituteVariables(values, pending)) {
        std::string shown = pending.c_str();
        if (shown.size() > 13) shown = shown.substr(0, 11) + "...";
        const std::string text = "Error while parsing the variable: " + shown +
                                 "\r\rExample variable format: <<1:description>>\r\rIf you Keep "
                                 "Edits, the variable will be ignored.";
        if (vqAlert(this, text.c_str(), "Keep Edits", "Edit Text Again", nullptr, 0, "") == 2)
            return false;
    }
    LineTable lines;
    TextAttr defaultAttr;
    layoutTextBlock(*textBlock_, lines, textBlock_->getMaxWidth(), defaultAttr);
    bool resetTweaks = false;
    if (!askAboutTweaks(resetTweaks)) return true;
    textEdit_->releaseText();
    applyToScene(resetTweaks);
    vqEndLoop();
    return false;
}

// The question about tweaked text: false when the user chose to go on editing.
bool OrvikTextDialog::askAboutTweaks(bool& resetTweaks) {
    if (isScratchEdit_ || !context_.trackManager || !savedBlock_ ||
        savedBlock_->getCharCount() == 0 || !hasTweaks_ ||
        textBlock_->IsLinked != TextBlock::kNotLinked ||
        !editChangesLayout(*textBlock_, *savedBlock_, isCenterBlockChecked()))
        return true;
    const int answer = vqAlert(
        this,
        "Editing tweaked text can cause the letters to shift. We recommend that you reset the "
        "tweaks and use the Pose positioning controls instead.\r\r\rWould you like to Reset the "
        "tweaks or Preserve them?",
        "Reset", "Preserve", "Cancel", 0, "");
    if (answer == 3) return false;
    resetTweaks = answer == 1;
    return true;
}

void OrvikTextDialog::applyToScene(bool resetTweaks) {
    loadBlockFonts(*textBlock_);
    const bool centre = isCenterBlockChecked();
    textBlock_->CenterTextBlock = centre ? 1 : 0;
    if (isScratchEdit_ || !context_.objectManager) return;
    // The builder finds the track row a new text joins (-1: its own choice).
    const int deleted = context_.objectManager->buildTextObjects(
        textBlock_, savedBlock_.get(), resetTweaks, textBlock_->CreateWhitespaces != 0, -1, nullptr,
        createOption_, isRebuildChecked(), true, true);
    if (deleted != 0) textBlock_ = nullptr;
    if (OrvikTrackManager* tracks = context_.trackManager) {
        tracks->syncAllTrackGroups();
        syncDocumentTimelineRows();
        tracks->goToTime(-1.0, true, false, true);
    }
}

// ------------------------------------------------------------------------ keys and the mouse

bool OrvikTextDialog::onKeyDown(vqEvent& event) {
    setKeyboardFocus(textEdit_);
    if (textEdit_->getTextBlock()) textEdit_->onKeyDown(event);
    return true;
}

bool OrvikTextDialog::onMouseUp(vqEvent&) {
    if (textEdit_->getTextBlock()) refreshAttributeControls();
    return true;
}
