// The swatch bin's construction, layout and rows, its notifications and its persisted state. The
// commands are in orvik_swatch_bin_commands.cpp.

#include "app/swatches/orvik_swatch_bin_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/commands/keymap.h"
#include "app/swatches/orvik_pane.h"
#include "app/swatches/orvik_swatch_bin_ui_state.h"
#include "app/ui_strings.h"
#include "core/keyboard_state.h"
#include "document/scene_naming.h"
#include "document/swatch_library.h"
#include "document/swatch_style.h"
#include "managers/swatch_library_manager.h"
#include "platform/clock.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_scroll_bar.h"
#include "toolkit/window/vq_keys.h"

namespace {

vqWindowOptions hiddenPanel() {
    vqWindowOptions options;
    options.visible = false;
    return options;
}

// The delete button: a plain picture button of type 5, 15 by 15, left of the menu.
constexpr int kDeleteButtonType = 5;
constexpr int kDeleteButtonSize = 15;
constexpr int kDeleteButtonGap = 20;
constexpr const char* kDeleteButtonTip = "Delete the selected swatches";
// The menu's top and bottom, and the separator's row.
constexpr int kMenuTop = 5, kMenuBottom = 22, kSeparatorTop = 24;
// The separator's colour: the toolkit's dark grey.
constexpr int kSeparatorGrey = 4;
// The fields: the name's height, the notes' offset below it and height; a field is at least
// this wide.
constexpr int kNameHeight = 18, kNotesOffset = 17, kNotesHeight = 64, kMinFieldWidth = 50;
// Where hidden fields wait, off the pane.
constexpr int kFieldsAway = 10000;
// A name field gives at most this many characters.
constexpr size_t kNameFieldLimit = 63;
// The keys that delete the selection: Backspace, and Delete as the toolkit codes it.
// The rename check's kind of each library (document/scene_naming.h).
int renameKindOf(SwatchKind kind) {
    switch (kind) {
        case SwatchKind::material:
            return kRenameKindMaterial;
        case SwatchKind::objectStyle:
            return kRenameKindObjectStyle;
        case SwatchKind::light:
            return kRenameKindLight;
        default:
            return kRenameKindLightingStyle;
    }
}

}  // namespace

// ================================================================================ life

OrvikSwatchBinPanel::OrvikSwatchBinPanel(const vqRect& rect, vqWindow* parent, const Design& design,
                                         SwatchLibraryManager& library, const ManagerSet& managers)
    : vqPanelChild(rect, parent, design.windowName, hiddenPanel()),
      design_(design),
      library_(library),
      managers_(managers) {
    create();
    setTitle(design_.title);
    setDescription(design_.description);
    buildFixedParts(rect);
    if (!isHidden()) rebuildSwatchBin(true, false);
}

OrvikSwatchBinPanel::~OrvikSwatchBinPanel() {
    deleteRows();
}

void OrvikSwatchBinPanel::buildFixedParts(const vqRect& rect) {
    const vqRect parked(0, kSeparatorTop, std::max(1, rect.width()), kSeparatorTop + 1);
    deleteButton_ = std::make_unique<vqPictureButton>(parked, this, design_.deleteButtonId);
    deleteButton_->setButtonType(kDeleteButtonType);
    deleteButton_->setNormalPicture(kDeleteButtonPicture);
    deleteButton_->setPressedPicture(kDeleteButtonPicture);
    deleteButton_->setToolTip(kDeleteButtonTip, false);

    menu_ = std::make_unique<vqMenu>(parked, this, kMenuId);
    menu_->clear();
    const char* title = GetUIString(design_.menuTitleString);
    menu_->setTitle(title ? title : "Swatch...", false, false);
    for (const MenuItem& item : design_.menuItems) {
        if (item.value == 0) {
            menu_->addSeparator();
            continue;
        }
        const char* text = item.stringId ? GetUIString(item.stringId) : nullptr;
        menu_->addItem(text ? text : item.text, item.value);
    }
    menu_->selectIndex(0);
    menu_->setToolTip(design_.menuTip, false);

    separator_ =
        std::make_unique<vqFill>(parked, this, vqFillOptions{.color = vqColor(kSeparatorGrey)});
    scrollBar_ = std::make_unique<vqScrollbar>(parked, this, kScrollBarId, vqScrollbarOptions{});
    scrollBar_->setPageSize(design_.cellHeight);
    pane_ = std::make_unique<OrvikPane>(parked, this, design_.paneId, design_.paneKind);
}

// ================================================================================ life cycle

void OrvikSwatchBinPanel::updatePanel() {
    deleteRows();
    refreshPanel();
}

void OrvikSwatchBinPanel::refreshPanel() {
    rebuildSwatchBin(true, false);
}

void OrvikSwatchBinPanel::setRect(const vqRect& rect) {
    vqPanelChild::setRect(rect);
    rebuildSwatchBin(true, false);
}

bool OrvikSwatchBinPanel::onMouseWheel(float, float dy) {
    if (!scrollBar_) return false;
    scrollBar_->lineBy(int(dy));
    rebuildSwatchBin(true, false);
    return true;
}

// The bin's keys are its keymap's (Delete, Backspace); any other key (Ctrl+Z with a swatch
// focused) goes on to the workspace's shortcuts.
bool OrvikSwatchBinPanel::onKeyDown(vqEvent& event) {
    if (runBoundKey(commandContext(), KeyContext::swatchBin, event, this)) return false;
    return vqPanelChild::onKeyDown(event);
}

void OrvikSwatchBinPanel::saveUIState(vqUIState* state) {
    if (auto* record = dynamic_cast<OrvikSwatchBinUIState*>(state))
        record->binScrollPos = scrollBar_->getValue();
}

// No layout here: the next rebuild keeps the value within the rows there are.
void OrvikSwatchBinPanel::restoreUIState(vqUIState* state) {
    auto* record = dynamic_cast<OrvikSwatchBinUIState*>(state);
    if (!record) return;
    const int position = std::max(0, record->binScrollPos);
    scrollBar_->setRangeAndValue(0, position, position);
}

// ================================================================================ layout

int OrvikSwatchBinPanel::shownSwatchCount() const {
    const SwatchList& list = library_.swatches();
    if (!design_.onlyPlaced) return list.count();
    int shown = 0;
    for (int i = 0; i < list.count(); ++i)
        if (list.at(i)->getBinRow() != SwatchList::kUnplacedRow) ++shown;
    return shown;
}

void OrvikSwatchBinPanel::placeFixedParts(int width, int height) {
    const int menuLeft = width - design_.menuInset;
    menu_->setRect(vqRect(menuLeft, kMenuTop, menuLeft + design_.menuWidth, kMenuBottom));
    const int buttonLeft = menuLeft - kDeleteButtonGap;
    deleteButton_->setRect(vqRect(buttonLeft, kMenuTop + 1, buttonLeft + kDeleteButtonSize,
                                  kMenuTop + 1 + kDeleteButtonSize));
    separator_->setRect(vqRect(0, kSeparatorTop, std::max(1, width), kSeparatorTop + 1));
    const int paneRight = std::max(0, width - kScrollBarWidth);
    pane_->setRect(vqRect(0, kHeaderHeight, paneRight, std::max(kHeaderHeight, height)));
    pane_->redraw();
    // The material bin leaves its bar where it is while the panel is not shown.
    if (!design_.onlyPlaced || !isHidden())
        scrollBar_->setRect(vqRect(paneRight, kHeaderHeight, std::max(paneRight, width),
                                   std::max(kHeaderHeight, height)));
}

void OrvikSwatchBinPanel::updateScrollRange(int rows, int binHeight) {
    const int excess = rows * design_.cellHeight - binHeight;
    const int maximum = excess > 0 ? (excess + design_.cellHeight - 1) / design_.cellHeight : 0;
    const int value = std::min(scrollBar_->getValue(), maximum);
    scrollBar_->setRangeAndValue(0, maximum, value);
    scrollBar_->setPageSize(rows - maximum);
    visibleRows_ = rows - maximum;
}

void OrvikSwatchBinPanel::rebuildSwatchBin(bool redraw, bool force) {
    // The lighting-style bin waits until it is shown.
    if (design_.library == SwatchKind::lightingStyle && isHidden()) return;
    const int shown = shownSwatchCount();
    const bool recreate = force || shown != rowCount();
    if (recreate) deleteRows();

    vqRect client;
    getClientRect(client);
    placeFixedParts(client.width(), client.height());
    const int paneWidth = client.width() - kScrollBarWidth;
    const int binHeight = std::max(0, client.height() - kHeaderHeight);
    visibleBinHeight_ = client.height() - kHeaderHeight;
    columns_ = design_.oneColumn || fieldsShown()
                   ? 1
                   : std::max(1, paneWidth / std::max(1, design_.cellWidth));
    const int rows =
        design_.oneColumn ? std::max(1, shown) : std::max(1, (shown + columns_ - 1) / columns_);
    updateScrollRange(rows, binHeight);
    layOutRows(recreate, redraw);
    if (redraw) requestRedraw();
}

void OrvikSwatchBinPanel::deleteRows() {
    swatchControls_.clear();
    nameFields_.clear();
    notesFields_.clear();
}

void OrvikSwatchBinPanel::layOutRows(bool recreate, bool redraw) {
    const SwatchList& list = library_.swatches();
    const int scrolled = scrollBar_->getValue();
    int row = 0, column = 0, k = 0;
    for (int i = 0; i < list.count(); ++i) {
        OrvikStyle* swatch = list.at(i);
        if (design_.onlyPlaced && swatch->getBinRow() == SwatchList::kUnplacedRow) continue;
        const int left = column * design_.cellWidth;
        const int top = (row - scrolled) * design_.cellHeight;
        const vqRect cell(left, top, left + design_.cellWidth, top + design_.cellHeight);
        if (recreate) {
            makeRow(cell, k, *swatch, row - scrolled, column);
        } else if (OrvikSwatchControl* control = swatchControlAt(k)) {
            control->setBinPosition(row - scrolled, column);
            control->setSwatch(swatch, redraw);
            control->setRect(cell);
            if (design_.onlyPlaced) control->refresh();
        }
        if (design_.fields != Fields::none) placeFields(k, cell, *swatch);
        ++k;
        if (++column >= columns_) {
            column = 0;
            ++row;
        }
    }
}

void OrvikSwatchBinPanel::makeRow(const vqRect& cell, int k, OrvikStyle& swatch, int binRow,
                                  int binColumn) {
    OrvikSwatchControlOptions options{.kind = design_.swatchKind,
                                      .showMarkFrames = true,
                                      .replaceable = false,
                                      .insertable = true,
                                      .markerAtLeft = true,
                                      .manager = &library_};
    auto control =
        std::make_unique<OrvikSwatchControl>(cell, pane_.get(), design_.firstSwatchId + k, options);
    control->setBinPosition(binRow, binColumn);
    control->setSwatch(&swatch, true);
    swatchControls_.push_back(std::move(control));
    if (design_.fields == Fields::none) return;
    nameFields_.push_back(
        std::make_unique<vqEditField>(cell, pane_.get(), design_.firstNameId + k));
    notesFields_.push_back(
        std::make_unique<vqEditField>(cell, pane_.get(), design_.firstNotesId + k,
                                      vqEditFieldOptions{.multiLine = true, .allowEmpty = true}));
}

namespace {

const char* descriptionOf(OrvikStyle& swatch) {
    if (auto* style = dynamic_cast<OrvikObjectStyle*>(&swatch)) return style->getDescription();
    if (auto* style = dynamic_cast<OrvikLightingStyle*>(&swatch)) return style->getDescription();
    return "";
}

}  // namespace

void OrvikSwatchBinPanel::placeFields(int k, const vqRect& cell, OrvikStyle& swatch) {
    vqEditField* name = nameFieldAt(k);
    vqEditField* notes = notesFieldAt(k);
    if (!name || !notes) return;
    vqRect paneRect;
    pane_->getRect(paneRect);
    const int paneWidth = paneRect.width();
    const int left = cell.left() + design_.fieldColumn;
    const int width = std::max(kMinFieldWidth, paneWidth - left);
    vqRect nameRect(left, cell.top(), left + width, cell.top() + kNameHeight);
    vqRect notesRect(left, nameRect.top() + kNotesOffset, left + width,
                     nameRect.top() + kNotesOffset + kNotesHeight);
    const bool shown = fieldsShown();
    if (!shown) {
        nameRect.offset(kFieldsAway, kFieldsAway);
        notesRect.offset(kFieldsAway, kFieldsAway);
    }
    name->setRect(nameRect);
    notes->setRect(notesRect);
    name->setText(swatch.getName());
    notes->setText(descriptionOf(swatch));
    if (shown) {
        name->show();
        notes->show();
    } else {
        name->hide();
        notes->hide();
    }
}

OrvikSwatchControl* OrvikSwatchBinPanel::swatchControlAt(int k) const {
    return k >= 0 && k < rowCount() ? swatchControls_[size_t(k)].get() : nullptr;
}

vqEditField* OrvikSwatchBinPanel::nameFieldAt(int k) const {
    return k >= 0 && k < int(nameFields_.size()) ? nameFields_[size_t(k)].get() : nullptr;
}

vqEditField* OrvikSwatchBinPanel::notesFieldAt(int k) const {
    return k >= 0 && k < int(notesFields_.size()) ? notesFields_[size_t(k)].get() : nullptr;
}

void OrvikSwatchBinPanel::redrawSwatches() {
    for (const auto& control : swatchControls_)
        control->refresh();
}

void OrvikSwatchBinPanel::redrawSwatchRow(const OrvikStyle* swatch) {
    for (int k = 0; k < rowCount(); ++k) {
        OrvikSwatchControl* control = swatchControlAt(k);
        if (swatch && control->shownSwatch() != swatch) continue;
        control->refresh();
        if (vqEditField* name = nameFieldAt(k)) name->redraw();
        if (vqEditField* notes = notesFieldAt(k)) notes->redraw();
    }
}

void OrvikSwatchBinPanel::autoScrollBin(int kind, int binRow, int y) {
    if (kind != design_.swatchKind || isHidden()) return;
    const uint32_t now = platform::tickCount();
    if (now - lastAutoScroll_ <= kAutoScrollMs) return;
    int step = 0;
    if (binRow == 0 && y <= OrvikSwatchControl::kAutoScrollMargin) {
        step = -1;
    } else if (y + binRow * design_.cellHeight >=
               visibleBinHeight_ - OrvikSwatchControl::kAutoScrollMargin) {
        step = 1;
    }
    if (step != 0) {
        scrollBar_->lineBy(step);
        refreshPanel();
    }
    lastAutoScroll_ = now;
}

// ================================================================================ notifications

int OrvikSwatchBinPanel::rowOf(const vqControl& control) const {
    for (int k = 0; k < rowCount(); ++k) {
        if (swatchControlAt(k) == &control || nameFieldAt(k) == &control ||
            notesFieldAt(k) == &control)
            return k;
    }
    return -1;
}

bool OrvikSwatchBinPanel::onControlChange(vqControl& control, const vqControlChange& change) {
    if (&control == deleteButton_.get()) {
        if (change.holds<vqClick>()) onMenuCommand(design_.deleteSelectedValue);
        return true;
    }
    if (&control == menu_.get()) {
        if (const auto* choice = change.get<vqMenuChoice>()) onMenuCommand(choice->value);
        relabelMenu();
        return true;
    }
    if (&control == scrollBar_.get()) {
        if (const auto* step = change.get<vqScrollStep>()) onScroll(*step);
        return true;
    }
    if (&control == pane_.get()) {
        if (design_.paneKind == 0) return true;
        if (change.holds<vqClick>()) deselectAll();
        if (change.holds<int>()) moveSelectedToBinEnd();
        return true;
    }
    if (const int k = rowOf(control); k >= 0) {
        // A Tab out of a field moves the focus on, as in any panel.
        if (change.holds<vqTabOut>()) return vqPanelChild::onControlChange(control, change);
        onRowChange(k, control, change);
        return false;
    }
    return vqPanelChild::onControlChange(control, change);
}

void OrvikSwatchBinPanel::onScroll(const vqScrollStep& step) {
    const int before = scrollBar_->getValue();
    scrollBar_->applyStep(step);
    if (step.action == vqScrollAction::position || scrollBar_->getValue() != before)
        rebuildSwatchBin(true, false);
}

void OrvikSwatchBinPanel::onRowChange(int k, vqControl& control, const vqControlChange& change) {
    OrvikSwatchControl& row = *swatchControlAt(k);
    const bool fromSwatch = &control == &row;
    // A swatch reports a click as a selection; its other changes (the rows a held press sweeps)
    // select nothing. The fields report their text.
    if (fromSwatch) {
        const vqClick* click = change.get<vqClick>();
        if (!click || click->count != 1) return;
    } else if (!change.holds<std::string>()) {
        return;
    }
    SwatchList& list = library_.swatches();
    OrvikStyle* swatch = row.shownSwatch();
    const bool extend = fromSwatch ? row.wasShiftAtPress() : keyboardState().shiftDown();
    list.selectSwatch(swatch, swatch ? extend : false);
    if (const std::string* text = change.get<std::string>(); swatch && text) {
        if (&control == nameFieldAt(k)) renameFromField(*swatch, *nameFieldAt(k), *text);
        if (&control == notesFieldAt(k)) describeFromField(*swatch, *text);
    } else if (fromSwatch) {
        redrawSwatches();
        afterRowClick();
    }
    saveLibrary(nullptr, true);
}

void OrvikSwatchBinPanel::renameFromField(OrvikStyle& swatch, vqEditField& field,
                                          const std::string& typed) {
    const std::string text = typed.substr(0, kNameFieldLimit);
    if (text.empty() || text == swatch.getName()) return;
    char name[vqEditField::kTextCapacity] = {};
    std::snprintf(name, sizeof name, "%s", text.c_str());
    const std::string old = swatch.getName();
    // The swatch takes the name first: only a name it took moves its file, so a refused name
    // leaves the file where the swatch will look for it.
    if (!validateNewName(name, renameKindOf(design_.library)) ||
        !swatch.setName(name, sizeof name)) {
        field.setText(old.c_str());
        return;
    }
    if (renameSwatchFile(design_.library, old.c_str(), swatch.getName()) != 0)
        saveLibrary(&swatch, false);
    field.setText(swatch.getName());
    if (OrvikSwatchControl* control = swatchControlAt(rowOf(field))) control->updateToolTip();
}

void OrvikSwatchBinPanel::describeFromField(OrvikStyle& swatch, const std::string& typed) {
    const char* text = typed.c_str();
    bool taken = false;
    if (auto* style = dynamic_cast<OrvikObjectStyle*>(&swatch)) {
        taken = std::strcmp(style->getDescription(), text) != 0 && style->setDescription(text);
    } else if (auto* lighting = dynamic_cast<OrvikLightingStyle*>(&swatch)) {
        taken =
            std::strcmp(lighting->getDescription(), text) != 0 && lighting->setDescription(text);
    }
    if (taken) saveLibrary(&swatch, false);
}

void OrvikSwatchBinPanel::saveLibrary(OrvikStyle* swatch, bool indexOnly) {
    saveSwatchLibrary(design_.library, swatch, indexOnly);
}
