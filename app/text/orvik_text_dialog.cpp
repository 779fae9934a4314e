// The 3D text window: its controls, the current attribute, loading a block, bringing the
// attribute controls up to date from the editor and keeping the editor's scroll bars in step.

#include "app/text/orvik_text_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "animation/orvik_track_manager.h"
#include "app/text/orvik_font_pane.h"
#include "app/text/orvik_text_edit.h"
#include "document/preferences.h"
#include "managers/orvik_object_manager.h"
#include "objects/base/object.h"
#include "text/font.h"
#include "text/font_catalogue.h"
#include "text/orvik_text_manager.h"
#include "text/text_block.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_scroll_bar.h"
#include "toolkit/controls/vq_scroll_button.h"
#include "toolkit/controls/vq_width_marker.h"
#include "toolkit/dialogs/vq_message.h"
#include "toolkit/graphics/vq_device.h"

namespace {

constexpr int kPaneWidth = 400;
// The attribute area's controls are made at their place beside a pane of this width; they keep
// their distance from the pane's right edge.
constexpr int kAttributeAreaLeft = 405;
constexpr int kScrollbarThickness = 16;
constexpr int kEditorTop = 100;
// The font pane may be dragged at most this much narrower than the window.
constexpr int kPaneWidthReserve = 568;
constexpr int kMissingFontsLimit = 511;
constexpr const char* kSavedBlockName = "__TextDialogSaver";
constexpr const char* kMissingFontsIntro =
    "This text uses fonts that are not available on this computer. NOTE: There was a change in "
    "how fonts were tracked between version 4 and version 5, so sometimes this message appears "
    "even though the font is installed on your computer.  Not to worry, just reselect the font "
    "and everything will work fine.\r\r\r\r\rMissing fonts: ";

// One number row: its caption, the TextAttr value it edits, where it stands, the arrows' steps
// and the preset menu's items (the " 0" item sends kMenuZero).
struct NumberRowSpec {
    int fieldId;
    const char* caption;
    const char* tip;
    int x, y, captionWidth;
    int fieldX;
    double steps[4];
    std::vector<const char*> presets;
};

const NumberRowSpec kRows[OrvikTextDialog::kAttributeFieldCount] = {
    {OrvikTextDialog::kSizeField,
     "Size",
     "Scrub or type numbers to\rset the size of the text",
     627,
     5,
     45,
     672,
     {1, -1, 4, -4},
     {" 60", " 72", " 100", " 120", " 150", " 200"}},
    {OrvikTextDialog::kLeadingField,
     "Leading",
     "Set the space between lines of text",
     627,
     25,
     45,
     672,
     {1, -1, 4, -4},
     {"Auto", "-", " 60", " 72", " 100", " 120", " 150", " 200"}},
    {OrvikTextDialog::kSpacingField,
     "Spacing",
     "Set the space between the selected characters",
     627,
     45,
     45,
     672,
     {1, -1, 10, -10},
     {" -100", " -75", " -50", " -20", " -10", " 0", " 50", " 100", " 200", " 500", " 1000"}},
    {OrvikTextDialog::kWidthScaleField,
     "Width Scale",
     "Adjust the width of the selected characters",
     740,
     5,
     75,
     817,
     {1, -1, 5, -5},
     {" 25", " 50", " 75", " 90", " 100", " 110", " 125", " 150", " 175", " 200"}},
    {OrvikTextDialog::kHeightScaleField,
     "Height Scale",
     "Adjust the height of the selected characters",
     740,
     25,
     75,
     817,
     {1, -1, 5, -5},
     {" 25", " 50", " 75", " 90", " 100", " 110", " 125", " 150", " 175", " 200"}},
    {OrvikTextDialog::kBaseShiftField,
     "Base Shift",
     "Move characters above or below the baseline",
     740,
     45,
     75,
     817,
     {1, -1, 2, -2},
     {" -50", " -36", " -20", " -10", " 0", " 10", " 20", " 36", " 50"}},
    {OrvikTextDialog::kKerningField,
     "Kerning",
     "Set the space between two characters",
     627,
     65,
     45,
     672,
     {1, -1, 10, -10},
     {" -100", " -75", " -50", " -20", " -10", " 0", " 10", " 20", " 50", " 75", " 100"}},
};

// Each alignment button's pictures: off, on.
constexpr int kAlignmentPictures[5][2] = {{346, 345}, {344, 343}, {342, 341}, {1085, 1086},
                                          {1202, 1203}};
// A number row's arrow pair: at rest, its upper half pressed, its lower half pressed.
constexpr int kArrowsPicture = 1087;
constexpr int kArrowsUpPicture = 1088;
constexpr int kArrowsDownPicture = 1089;
// A number row's preset menu: its face off and open.
constexpr int kPresetMenuPicture = 1090;
constexpr int kPresetMenuOnPicture = 1091;
const char* const kAlignmentTips[5] = {"Align Left", "Align Center", "Align Right",
                                       "Justify with last line\raligned left", "Justify all lines"};

int rowOfField(int fieldId) {
    for (int i = 0; i < OrvikTextDialog::kAttributeFieldCount; ++i)
        if (kRows[i].fieldId == fieldId) return i;
    return -1;
}

int installedIndexOf(const AString& name) {
    return std::max(0, findInstalledFontIndex(name));
}

void remeasure(TextAttr& attr) {
    attr.Index = installedIndexOf(attr.Name);
    attr.EmWidth = attr.measureEmWidth();
}

// The empty list a window without a text manager shows.
const InstalledFontArray kNoFonts;

}  // namespace

OrvikTextDialog::OrvikTextDialog(const vqRect& rect, const char* title, TextBlock* block, int x,
                                 int y, const char* defaultFontName, bool createOption,
                                 bool isScratchEdit, const TextDialogContext& context)
    : vqTabbedWindow(vqRect(0, 0, rect.width(), rect.height()), nullptr, title,
                     vqWindowOptions{.visible = false, .topLevel = true, .resizable = true}),
      context_(context),
      isScratchEdit_(isScratchEdit),
      createOption_(createOption),
      textBlock_(block) {
    if (block) {
        savedBlock_ = makePrivateTextCopy(*block);
        savedBlock_->setName(kSavedBlockName);
        if (context_.objectManager && context_.trackManager) {
            std::unique_ptr<PtrArray<Object*>> shown(
                context_.objectManager->collectTextObjectsByBlockName(*block));
            PtrArray<DAGNode*> nodes(0, 10);
            for (Object* object : *shown)
                nodes.append(static_cast<DAGNode*>(object));
            hasTweaks_ = context_.trackManager->anyTrackHasTweaks(nodes);
        }
    }
    create();
    setBackgroundColor(vqColor(1), false);
    if (context_.textManager) context_.textManager->buildFontList(nullptr, false);
    currentAttr_ = std::make_unique<TextAttr>();
    makeControls(rect);
    setUpCurrentAttr(defaultFontName);
    makeAttributeControls();
    addSizingBorder();
    moveToOnScreen(x, y);
    show();
    refreshAttributeControls();
    if (block) loadTextBlock(block, defaultFontName);
    updateEditorScrollbars(false);
    fontPane_->setMaxWidth(rect.width() - kPaneWidthReserve);
    markForRedraw();
    textEdit_->selectAll();
}

OrvikTextDialog::~OrvikTextDialog() {
    // The editor's blocks are copies of the scene's: it goes before anything else, the pane last.
    for (auto& control : owned_)
        if (control.get() != fontPane_) control.reset();
    owned_.clear();
    fontPane_ = nullptr;
    savedBlock_.reset();
}

void OrvikTextDialog::getTypeName(char* out) const {
    std::strcpy(out, "OrvikTextDialog");
}

// ------------------------------------------------------------------------ construction

void OrvikTextDialog::makeControls(const vqRect& rect) {
    fontNameCaption_ = new vqCaption(vqRect(405, 4, 605, 21), this,
                                     vqCaptionOptions{.text = "", .alignment = kCaptionCenter});
    owned_.emplace_back(fontNameCaption_);
    place(fontNameCaption_);
    const InstalledFontArray& fonts =
        context_.textManager ? context_.textManager->getMenuFonts() : kNoFonts;
    const int favourites = context_.prefs ? context_.prefs->getTextFavouriteCount() : 0;
    fontPane_ = new OrvikFontPane(vqRect(0, 0, kPaneWidth, rect.height()), this, kFontPane, fonts,
                                  favourites, context_.prefs);
    owned_.emplace_back(fontPane_);
    fontPane_->setShowPreviews(!context_.prefs || context_.prefs->showNativeFonts);
}

void OrvikTextDialog::makeAttributeControls() {
    for (int a = 0; a < 5; ++a) {
        // Its first picture off and under the pointer, its second on or pressed.
        auto* button = new vqPictureButton(vqRect(447 + 25 * a, 24, 447 + 25 * a + 25, 37), this,
                                           kAlignLeft + a);
        button->setNormalPicture(kAlignmentPictures[a][0]);
        button->setHoverPicture(kAlignmentPictures[a][0]);
        button->setOnPicture(kAlignmentPictures[a][1]);
        button->setOnHoverPicture(kAlignmentPictures[a][1]);
        button->setPressedPicture(kAlignmentPictures[a][1]);
        button->setToolTip(kAlignmentTips[a], false);
        alignButtons_[a] = button;
        owned_.emplace_back(button);
        place(button);
    }
    auto checkbox = [this](int id, int y, int width, const char* label, const char* tip,
                           bool checked) {
        auto* box = new vqCheckbox(vqRect(444, y, 444 + width, y + 17), this, id,
                                   vqCheckboxOptions{.label = label});
        if (checked) box->check();
        box->setToolTip(tip, false);
        owned_.emplace_back(box);
        place(box);
        return box;
    };
    fontPreviewCheckbox_ =
        checkbox(kFontPreviews, 38, 140, "Show Font Previews", "Turn off font previews",
                 !context_.prefs || context_.prefs->showNativeFonts);
    centerBlockCheckbox_ =
        checkbox(kCentreBlock, 55, 140, "Center Text Block", "Used when doing versioning",
                 textBlock_ && textBlock_->CenterTextBlock);
    whitespaceCheckbox_ = checkbox(kWhitespace, 72, 150, "Create Whitespace Objects",
                                   "Used to adjust timing in an animation.",
                                   textBlock_ && textBlock_->CreateWhitespaces);
    for (int i = 0; i < kAttributeFieldCount; ++i)
        makeNumberRow(i);
    addFavoriteButton_ = new vqButton(vqRect(737, 65, 863, 82), this, kAddFavourite,
                                      vqButtonOptions{.label = "Add Font To Favorites"});
    addFavoriteButton_->setToolTip("Turns the selected character into a Favorite", false);
    owned_.emplace_back(addFavoriteButton_);
    place(addFavoriteButton_);
    okButton_ = new vqButton(vqRect(0, 0, 70, 20), this, kOk, vqButtonOptions{.label = "OK"});
    cancelButton_ =
        new vqButton(vqRect(0, 0, 70, 20), this, kCancel, vqButtonOptions{.label = "Cancel"});
    rebuildCheckbox_ = new vqCheckbox(vqRect(0, 0, 80, 30), this, kRebuild,
                                      vqCheckboxOptions{.label = "Rebuild all\rcharacters"});
    rebuildCheckbox_->setToolTip("Resets the letters back\rto default position", false);
    const int maxWidth = textBlock_ ? textBlock_->getMaxWidth() : 525;
    blockWidthMarker_ = new vqWidthMarker(
        vqRect(0, 0, 10, 10), this, kWidthMarker,
        vqWidthMarkerOptions{.lowerBound = 50, .upperBound = 10000, .position = double(maxWidth)});
    blockWidthMarker_->setToolTip("Set the size of the Text Block", false);
    TextBlock* block = textBlock_;
    std::unique_ptr<TextBlock> empty;
    if (!block) {
        empty = std::make_unique<TextBlock>(nullptr, "Scratch");
        block = empty.get();
    }
    textEdit_ =
        new OrvikTextEdit(vqRect(0, 0, 100, 100), this, kTextEdit, maxWidth, *block, *currentAttr_);
    textEdit_->setUndoLimit(context_.undoLimit);
    verticalScrollbar_ = new vqScrollbar(vqRect(0, 0, 16, 100), this, kVerticalBar,
                                         vqScrollbarOptions{.vertical = true});
    horizontalScrollbar_ = new vqScrollbar(vqRect(0, 0, 100, 16), this, kHorizontalBar,
                                           vqScrollbarOptions{.vertical = false});
    verticalScrollbar_->setPageSize(25);
    horizontalScrollbar_->setPageSize(25);
    for (vqWindow* control : std::initializer_list<vqWindow*>{
             okButton_, cancelButton_, rebuildCheckbox_, blockWidthMarker_, textEdit_,
             verticalScrollbar_, horizontalScrollbar_})
        owned_.emplace_back(control);
}

void OrvikTextDialog::makeNumberRow(int index) {
    const NumberRowSpec& spec = kRows[index];
    NumberRow& row = rows_[index];
    const int captionX = spec.x;
    row.caption =
        new vqCaption(vqRect(captionX, spec.y + 2, captionX + spec.captionWidth, spec.y + 19), this,
                      vqCaptionOptions{.text = spec.caption});
    row.caption->setToolTip(spec.tip, false);
    const int fieldX = spec.fieldX;
    row.field = new vqEditField(vqRect(fieldX, spec.y, fieldX + 30, spec.y + 17), this,
                                spec.fieldId, vqEditFieldOptions{.digitsOnly = true});
    row.arrows = new vqScrollButton(vqRect(fieldX + 30, spec.y, fieldX + 44, spec.y + 17), this,
                                    spec.fieldId,
                                    vqScrollButtonOptions{row.field, spec.steps[0], spec.steps[1],
                                                          spec.steps[2], spec.steps[3]});
    row.arrows->setNormalPicture(kArrowsPicture);
    row.arrows->setUpPicture(kArrowsUpPicture);
    row.arrows->setDownPicture(kArrowsDownPicture);
    row.menu =
        new vqMenu(vqRect(fieldX + 44, spec.y, fieldX + 62, spec.y + 17), this, spec.fieldId + 1);
    row.menu->setFacePictures(kPresetMenuPicture, kPresetMenuOnPicture);
    for (const char* item : spec.presets) {
        if (std::strcmp(item, "-") == 0) {
            row.menu->addSeparator();
            continue;
        }
        const int number = std::strcmp(item, "Auto") == 0 ? -1000 : std::atoi(item);
        row.menu->addItem(item, number == 0 ? kMenuZero : number);
    }
    addControl(row.field);
    for (vqWindow* part :
         std::initializer_list<vqWindow*>{row.caption, row.field, row.arrows, row.menu}) {
        owned_.emplace_back(part);
        place(part);
    }
}

void OrvikTextDialog::place(vqWindow* control) {
    vqRect r;
    control->getRect(r);
    placedControls_.push_back(control);
    controlColumns_.push_back(r.left() - kAttributeAreaLeft);
}

void OrvikTextDialog::setUpCurrentAttr(const char* defaultFontName) {
    TextAttr& attr = *currentAttr_;
    if (defaultFontName && *defaultFontName) attr.Name = defaultFontName;
    if (attr.Name.isEmpty() || attr.Name.c_str()[0] == ' ') attr = TextAttr();
    attr.Alignment = TextRunLook::kAlignCenter;
    adoptFontName(attr.Name.c_str());
    remeasure(attr);
    if (textBlock_ && textBlock_->getCharCount() > 0) {
        if (const TextAttr* last = textBlock_->getCharAttr(textBlock_->getCharCount() - 1))
            attr = *last;
    }
    alignment_ = attr.Alignment;
}

// The pane selects the entry of that name (the first entry when none has it) and shows it.
void OrvikTextDialog::adoptFontName(const char* name) {
    fontPane_->selectFontByIndex(paneIndexOfFont(name) + 1);
    refreshFontDisplay();
}

int OrvikTextDialog::paneIndexOfFont(const char* name) const {
    if (!context_.textManager) return 0;
    bool found = false;
    const int index = context_.textManager->findMenuFont(name, found);
    return found ? index : 0;
}

// ------------------------------------------------------------------------ loading a block

void OrvikTextDialog::loadTextBlock(TextBlock* block, const char* defaultFontName) {
    fontPane_->setFavouriteCount(context_.prefs ? context_.prefs->getTextFavouriteCount() : 0,
                                 false);
    textBlock_ = block;
    okPressed_ = false;
    if (!block) return;
    std::string missing;
    int missingCount = 0;
    for (int i = 0; i < block->getFontCount(); ++i) {
        const tolbrent::Font* font = block->getFont(i);
        if (!font || findInstalledFontIndex(font->fontName) >= 0) continue;
        std::string name = font->fontName.c_str();
        for (char& c : name)
            if (static_cast<unsigned char>(c) >= 128) c = ' ';
        const std::string piece = (missingCount > 0 ? ", " : "") + name;
        ++missingCount;
        if (std::strlen(kMissingFontsIntro) + missing.size() + piece.size() <= kMissingFontsLimit)
            missing += piece;
    }
    if (missingCount > 0) vqMessage((kMissingFontsIntro + missing).c_str(), nullptr);
    if (defaultFontName && *defaultFontName && block->getCharCount() == 0)
        currentAttr_->Name = defaultFontName;
    alignment_ = currentAttr_->Alignment;
    blockWidthMarker_->setPosition(block->getMaxWidth());
    if (block->getCharCount() == 0) {
        currentAttr_->Size = 72;
    } else if (const TextAttr* last = block->getCharAttr(block->getCharCount() - 1)) {
        *currentAttr_ = *last;
    }
    adoptFontName(currentAttr_->Name.c_str());
    remeasure(*currentAttr_);
    textEdit_->setMaxWidth(int(blockWidthMarker_->getPosition()), false);
    textEdit_->markForRedraw();
    updateEditorScrollbars(false);
    refreshAttributeControls();
    layout(-1, -1);
    setKeyboardFocus(textEdit_);
}

// ------------------------------------------------------------------------ layout

void OrvikTextDialog::layout(int width, int height) {
    vqRect client;
    getClientRect(client);
    const int W = width > 0 && height > 0 ? width : client.width();
    const int H = width > 0 && height > 0 ? height : client.height();
    if (!fontPane_) return;
    vqRect paneRect;
    fontPane_->getRect(paneRect);
    fontPane_->setRect(
        vqRect(paneRect.left(), paneRect.top(), paneRect.right(), paneRect.top() + H));
    const int F = paneRect.width();
    okButton_->setRect(vqRect(W - 80, 5, W - 10, 25));
    cancelButton_->setRect(vqRect(W - 80, 30, W - 10, 50));
    rebuildCheckbox_->setRect(vqRect(W - 80, 55, W, 85));
    const int bar = kScrollbarThickness;
    blockWidthMarker_->setRect(vqRect(F + 3, 90, W - bar, 100));
    textEdit_->setRect(vqRect(F, kEditorTop, W - bar, H - bar));
    verticalScrollbar_->setRect(vqRect(W - bar, kEditorTop, W, H - bar));
    horizontalScrollbar_->setRect(vqRect(F, H - bar, W - bar, H));
    for (size_t i = 0; i < placedControls_.size(); ++i) {
        vqRect r;
        placedControls_[i]->getRect(r);
        const int x = F + controlColumns_[i];
        placedControls_[i]->setRect(vqRect(x, r.top(), x + r.width(), r.bottom()));
    }
    showAlignment(alignment_);
    updateEditorScrollbars(false);
    refreshAttributeControls();
}

bool OrvikTextDialog::onResize(vqEvent&) {
    if (!fontPane_ || !textEdit_) return true;
    vqRect client;
    getClientRect(client);
    layout(client.width(), client.height());
    fontPane_->setMaxWidth(client.width() - kPaneWidthReserve);
    markForRedraw();
    return true;
}

void OrvikTextDialog::showAlignment(int alignment) {
    for (int a = 0; a < 5; ++a) {
        if (!alignButtons_[a]) continue;
        if (a == alignment)
            alignButtons_[a]->setOn();
        else
            alignButtons_[a]->setOff();
    }
}

// ------------------------------------------------------------------------ refreshing

void OrvikTextDialog::refreshAttributeControls() {
    if (!textEdit_ || !textEdit_->getTextBlock()) return;
    bool uniform = true;
    const int font = textEdit_->getSelectionFontIndex(&uniform);
    const InstalledFontList& installed = getFontList();
    if (!uniform) {
        fontPane_->selectFontByIndex(-1);
        showFontName(OrvikFontPane::kNothingSelected);
    } else if (font >= 0 && font < installed.count() && installed[font]) {
        const AString& name = installed[font]->fullName;
        if (fontPane_->getSelectedFontName() != name.c_str() &&
            (!context_.prefs || context_.prefs->findTextFavourite(*currentAttr_) < 0))
            fontPane_->selectFontByIndex(paneIndexOfFont(name.c_str()) + 1);
        currentAttr_->Name = name;
        currentAttr_->Index = font;
        currentAttr_->EmWidth = currentAttr_->measureEmWidth();
    }
    const int alignment = textEdit_->getSelectionAlignment(&uniform);
    if (!uniform)
        showAlignment(-1);
    else if (alignment >= 0 && alignment <= 4)
        showAlignment(alignment);
    const double leading = textEdit_->getSelectionLeading(&uniform);
    vqEditField* leadingField = getField(kLeadingField);
    if (!uniform) {
        leadingField->setText("");
    } else if (leading < 0) {
        char text[32];
        std::snprintf(text, sizeof text, "(%d)", int(-leading));
        leadingField->setText(text);
    } else {
        leadingField->setInt(int(leading));
    }
    showNumber(kSizeField, textEdit_->getSelectionSize(&uniform), uniform);
    showNumber(kSpacingField, textEdit_->getSelectionSpacing(&uniform), uniform);
    showNumber(kWidthScaleField, textEdit_->getSelectionWidthScale(&uniform), uniform);
    showNumber(kHeightScaleField, textEdit_->getSelectionHeightScale(&uniform), uniform);
    showNumber(kBaseShiftField, textEdit_->getSelectionBaseShift(&uniform), uniform);
    showNumber(kKerningField, textEdit_->getSelectionKerning(&uniform), uniform);
}

void OrvikTextDialog::showNumber(int fieldId, double value, bool uniform) {
    vqEditField* field = getField(fieldId);
    if (!field) return;
    if (uniform)
        field->setInt(int(std::trunc(value)));
    else
        field->setText("");
}

void OrvikTextDialog::refreshFontDisplay() {
    fontPane_->scrollToSelection(true);
    fontPane_->markForRedraw();
    showFontName(fontPane_->getSelectedFontName());
}

void OrvikTextDialog::showFontName(const std::string& name) {
    fontNameShown_ = name;
    if (fontNameCaption_) fontNameCaption_->setText(name.c_str());
}

void OrvikTextDialog::updateEditorScrollbars(bool reveal) {
    if (!textEdit_ || !textEdit_->getTextBlock()) return;
    vqRect client;
    textEdit_->getClientRect(client);
    const int width = client.width(), height = client.height();
    const int content = std::max(textEdit_->getMaxWidth(), textEdit_->getTextWidth());
    const int overflowX = content - width + 6;
    const int rangeX = overflowX < 1 ? 0 : (overflowX + 9) / 10;
    const int overflowY = textEdit_->getTextHeight() - height;
    const int rangeY = overflowY < 1 ? 0 : (overflowY + 19) / 20;
    int hv = std::min(horizontalScrollbar_->getValue(), rangeX);
    int vv = std::min(verticalScrollbar_->getValue(), rangeY);
    if (reveal) {
        int x = 0, y = 0, h = 0;
        textEdit_->getCaretPosition(x, y, h);
        const int px = x - 10 * hv;
        if (px - 10 < 0)
            hv = hv - 2 + px / 10;
        else if (px + 10 > width)
            hv = hv + 2 + (px - width) / 10;
        if (y - 2 * h - 20 * vv < 0)
            vv = vv - 2 + (y - 20 * vv - h) / 20;
        else if (y - 20 * vv + h > height)
            vv = vv + 2 + (y - 20 * vv - height) / 20;
    }
    hv = std::clamp(hv, 0, rangeX);
    vv = std::clamp(vv, 0, rangeY);
    horizontalScrollbar_->setRangeAndValue(0, rangeX, hv);
    verticalScrollbar_->setRangeAndValue(0, rangeY, vv);
    textEdit_->setScroll(10 * hv, 20 * vv);
    blockWidthMarker_->setOffset(10 * hv);
    blockWidthMarker_->markForRedraw();
    horizontalScrollbar_->markForRedraw();
    verticalScrollbar_->markForRedraw();
}

// ------------------------------------------------------------------------ focus, mouse, drawing

void OrvikTextDialog::onFocusGained() {
    if (textEdit_) setKeyboardFocus(textEdit_);
}

bool OrvikTextDialog::onMouseDown(vqEvent&) {
    return true;
}

bool OrvikTextDialog::onMouseMove(vqEvent&) {
    return true;
}

bool OrvikTextDialog::draw(vqEvent&) {
    vqPaintDevice device(this);
    drawBackground(device);
    return false;
}

// ------------------------------------------------------------------------ accessors

vqEditField* OrvikTextDialog::getField(int fieldId) const {
    const int row = rowOfField(fieldId);
    return row < 0 ? nullptr : rows_[row].field;
}

vqPictureButton* OrvikTextDialog::getAlignmentButton(int alignment) const {
    return alignment >= 0 && alignment < 5 ? alignButtons_[alignment] : nullptr;
}

bool OrvikTextDialog::isCenterBlockChecked() const {
    return centerBlockCheckbox_ && centerBlockCheckbox_->isChecked();
}

void OrvikTextDialog::setCenterBlockChecked(bool on) {
    if (!centerBlockCheckbox_) return;
    on ? centerBlockCheckbox_->check() : centerBlockCheckbox_->uncheck();
}

bool OrvikTextDialog::isRebuildChecked() const {
    return rebuildCheckbox_ && rebuildCheckbox_->isChecked();
}

void OrvikTextDialog::setRebuildChecked(bool on) {
    if (!rebuildCheckbox_) return;
    on ? rebuildCheckbox_->check() : rebuildCheckbox_->uncheck();
}

bool OrvikTextDialog::isWhitespaceChecked() const {
    return whitespaceCheckbox_ && whitespaceCheckbox_->isChecked();
}

void OrvikTextDialog::setWhitespaceChecked(bool on) {
    if (!whitespaceCheckbox_) return;
    on ? whitespaceCheckbox_->check() : whitespaceCheckbox_->uncheck();
}
