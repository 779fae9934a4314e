// The pop-up menu control: its items, selection, pop-up, keys and face.

#include "toolkit/controls/vq_menu.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/a_string.h"
#include "core/user_messages.h"
#include "platform/clock.h"
#include "platform/ui/menu.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_shell_services.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_drawing_helpers.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

constexpr size_t kMaxTypeAhead = 19;
constexpr uint32_t kTypeAheadMs = 1000;
constexpr uint32_t kBlinkMs = 500;

// The toolkit's key codes of the arrows (1000 + the layer's key).
constexpr int kKeyLeft = 1037;
constexpr int kKeyUp = 1038;
constexpr int kKeyRight = 1039;
constexpr int kKeyDown = 1040;

std::string cutText(const char* text) {
    if (!text) return {};
    return std::string(text, strnlen(text, vqMenu::kMaxItemText));
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

vqColor rgb(int r, int g, int b) {
    return vqColor(uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257), vqColor::kRGB);
}

vqColor standardMenuColor(int index) {
    Rgb8 c = getStandardColor(index);
    return rgb(c.red, c.green, c.blue);
}

// A horizontal or vertical line with both end points.
void menuEdgeLine(vqDevice& device, const vqColor& color, int x0, int y0, int x1, int y1) {
    vqPen pen(1, &color);
    pen.selectInto(&device);
    if (y0 == y1) {
        device.moveTo(std::min(x0, x1), y0);
        device.lineTo(std::max(x0, x1) + 1, y0);
    } else {
        device.moveTo(x0, std::min(y0, y1));
        device.lineTo(x0, std::max(y0, y1) + 1);
    }
    pen.deselect();
}

void outline(vqDevice& device, const vqColor& color, const vqRect& r) {
    vqPen pen(1, &color);
    pen.selectInto(&device);
    device.drawRect(r);
    pen.deselect();
}

}  // namespace

vqMenu::vqMenu(const vqRect& rect, vqWindow* parent, int id, const vqMenuOptions& options)
    : vqControl(rect, parent, "", id) {
    initialize();
    if (const std::optional<vqColor>& color = options.color) {
        color_ = *color;
        // The pressed look of the menu-bar style: each channel times 0.75.
        darkColor_ = vqColor(uint16_t(color->getRed() * 0.75), uint16_t(color->getGreen() * 0.75),
                             uint16_t(color->getBlue() * 0.75), vqColor::kRGB);
    }
    largeLabelFont_ = options.largeLabelFont;
    isSubmenu_ = options.isSubmenu;
    if (!isSubmenu_) create();
}

vqMenu::~vqMenu() {
    clear();
}

// The menu's own state only: the control part (its id among it) was set up by its constructor.
void vqMenu::initialize() {
    texts_.clear();
    values_.clear();
    records_.clear();
    submenus_.clear();
    checkList_.clear();
    color_.reset();
    darkColor_.reset();
    firstIndex_ = firstValue_ = 0;
    secondIndex_ = secondValue_ = 0;
    submenuIndex_ = -1;
    title_.clear();
    showCheckMark_ = true;
    titleOnlyAtFirstItem_ = false;
    markCurrentSubmenu_ = true;
    groupBoundary_ = -1;
    toggleItems_ = false;
    focused_ = false;
    blinkOn_ = false;
    blinkTime_ = typeAheadExpiry_ = 0;
    typeAhead_.clear();
    menuBarStyle_ = false;
    on_ = false;
}

// ---- Building ----

void vqMenu::addItem(const char* text, int value) {
    if (value == 0) userMessages().showMessage(kZeroValueMessage, this);
    texts_.push_back(cutText(text));
    values_.push_back(value);
    // A sub-menu entry's slot is appended by addSubmenuItem with the sub-menu itself.
    if (value != kMenuSubmenuValue) submenus_.emplace_back();
    addItemRecord(value);
    if (toggleItems_) checkList_.push_back(0);
}

void vqMenu::addSeparator() {
    addItem(kMenuSeparatorText, kMenuSeparatorValue);
}

void vqMenu::addSubmenuItem(const char* text, vqMenu* submenu) {
    addItem(text, kMenuSubmenuValue);
    submenus_.emplace_back(submenu);
}

void vqMenu::addItemRecord(int value) {
    auto record = std::make_unique<vqMenuItemRecord>();
    record->value = value;
    records_.push_back(std::move(record));
}

void vqMenu::clear() {
    for (auto& sub : submenus_) {
        if (sub) sub->clear();
    }
    submenus_.clear();
    records_.clear();
    texts_.clear();
    values_.clear();
}

void vqMenu::setItemFlags(int value, bool bold, bool italic, bool checkMark) {
    if (vqMenuItemRecord* r = findItemRecord(value)) {
        r->bold = bold;
        r->italic = italic;
        r->checkMark = checkMark;
    }
}

void vqMenu::setItemFlagsAt(int index, bool bold, bool italic, bool checkMark) {
    if (vqMenuItemRecord* r = getItemRecord(index)) {
        r->bold = bold;
        r->italic = italic;
        r->checkMark = checkMark;
    }
}

void vqMenu::clearAllItemFlags() {
    for (auto& r : records_) {
        r->bold = false;
        r->italic = false;
    }
}

void vqMenu::setItemEnabled(int value, bool enabled) {
    if (vqMenuItemRecord* r = findItemRecord(value)) r->disabled = !enabled;
}

void vqMenu::setItemEnabledAt(int index, bool enabled) {
    if (vqMenuItemRecord* r = getItemRecord(index)) r->disabled = !enabled;
}

bool vqMenu::isItemEnabled(int value) {
    vqMenuItemRecord* r = findItemRecord(value);
    return !r || !r->disabled;
}

// ---- Lookups ----

int vqMenu::findItemByText(const char* text) {
    if (!text) return -1;
    for (int i = 0; i < itemCount(); ++i) {
        if (equalsIgnoringCase(texts_[size_t(i)], text)) return i;
    }
    return -1;
}

int vqMenu::getValueByText(const char* text, bool* found) {
    int index = findItemByText(text);
    if (index >= 0) {
        if (found) *found = true;
        return values_[size_t(index)];
    }
    for (auto& sub : submenus_) {
        if (!sub) continue;
        bool inSub = false;
        int value = sub->getValueByText(text, &inSub);
        if (inSub) {
            if (found) *found = true;
            return value;
        }
    }
    if (found) *found = false;
    return -1;
}

void vqMenu::setTextByValue(int value, const char* text) {
    for (int i = 0; i < itemCount(); ++i) {
        if (values_[size_t(i)] == value) texts_[size_t(i)] = cutText(text);
    }
    for (auto& sub : submenus_) {
        if (sub) sub->setTextByValue(value, text);
    }
}

void vqMenu::setItemText(int index, const char* text) {
    if (index < 0 || index >= itemCount()) return;
    texts_[size_t(index)] = cutText(text);
}

bool vqMenu::getTextByValue(int value, char* out) {
    for (int i = 0; i < itemCount(); ++i) {
        if (values_[size_t(i)] == value) {
            if (out) std::strcpy(out, texts_[size_t(i)].c_str());
            return true;
        }
        if (vqMenu* sub = submenus_[size_t(i)].get(); sub && sub->getTextByValue(value, out)) {
            return true;
        }
    }
    return false;
}

int vqMenu::indexOfValue(int value) {
    auto it = std::find(values_.begin(), values_.end(), value);
    return it == values_.end() ? -1 : int(it - values_.begin());
}

vqMenuItemRecord* vqMenu::findItemRecord(int value) {
    for (auto& r : records_) {
        if (r->value == value) return r.get();
    }
    for (auto& sub : submenus_) {
        if (!sub) continue;
        if (vqMenuItemRecord* r = sub->findItemRecord(value)) return r;
    }
    return nullptr;
}

vqMenuItemRecord* vqMenu::getItemRecord(int index) {
    if (index < 0 || index >= int(records_.size())) return nullptr;
    return records_[size_t(index)].get();
}

void vqMenu::getItemText(int index, char* out) {
    if (!out) return;
    out[0] = '\0';
    if (index >= 0 && index < itemCount()) std::strcpy(out, texts_[size_t(index)].c_str());
}

void vqMenu::getItemTextString(int index, AString& out) {
    out = AString(index >= 0 && index < itemCount() ? texts_[size_t(index)].c_str() : "");
}

// ---- Settings ----

void vqMenu::setTitle(const char* text, bool showCheckMark, bool titleOnlyAtFirstItem) {
    title_ = cutText(text);
    showCheckMark_ = showCheckMark;
    titleOnlyAtFirstItem_ = titleOnlyAtFirstItem;
    redraw();
}

void vqMenu::setMenuBarStyle() {
    menuBarStyle_ = true;
    redraw();
}

void vqMenu::setItemChecked(int index, bool checked) {
    if (index >= 0 && index < int(checkList_.size())) checkList_[size_t(index)] = checked ? 1 : 0;
}

bool vqMenu::isItemChecked(int index) {
    return index >= 0 && index < int(checkList_.size()) && checkList_[size_t(index)];
}

void vqMenu::setOn() {
    on_ = true;
    redraw();
}

void vqMenu::setOff() {
    on_ = false;
    redraw();
}

// ---- Selection ----

void vqMenu::selectIndex(int index) {
    if (index < 0 || index >= itemCount()) return;
    if (groupBoundary_ >= 1 && index >= groupBoundary_) {
        secondIndex_ = index;
        secondValue_ = values_[size_t(index)];
    } else {
        firstIndex_ = index;
        firstValue_ = values_[size_t(index)];
    }
    submenuIndex_ = -1;
    if (!isSubmenu_) redraw();
}

int vqMenu::getSelectedValue(int* secondGroupValue) {
    if (values_.empty()) return -1;
    if (secondGroupValue && groupBoundary_ >= 0) *secondGroupValue = secondValue_;
    if (submenuIndex_ < 0) return firstValue_;
    vqMenu* sub = submenuIndex_ < itemCount() ? submenus_[size_t(submenuIndex_)].get() : nullptr;
    if (!sub || firstIndex_ < 0 || firstIndex_ >= sub->itemCount()) return -1;
    return sub->values_[size_t(firstIndex_)];
}

void vqMenu::selectItemById(int value) {
    int top = -1;
    for (int i = 0; i < itemCount() && top < 0; ++i) {
        if (values_[size_t(i)] == value && !submenus_[size_t(i)]) top = i;
    }
    if (top >= 0) {
        selectIndex(top);
        redraw();
        return;
    }
    for (int i = 0; i < itemCount(); ++i) {
        vqMenu* sub = submenus_[size_t(i)].get();
        int at = sub ? sub->indexOfValue(value) : -1;
        if (at < 0) continue;
        submenuIndex_ = i;
        if (groupBoundary_ >= 1 && i >= groupBoundary_) {
            secondIndex_ = at;
            secondValue_ = value;
        } else {
            firstIndex_ = at;
            firstValue_ = value;
        }
        sub->selectIndex(at);
        redraw();
        return;
    }
    firstIndex_ = 0;
    firstValue_ = values_.empty() ? 0 : values_[0];
    submenuIndex_ = -1;
    redraw();
}

int vqMenu::findByText(const char* text, bool pathMode, bool prefixMode,
                       const std::string& path) {
    std::string_view wanted(text);
    for (int i = 0; i < itemCount(); ++i) {
        const std::string& own = texts_[size_t(i)];
        if (vqMenu* sub = submenus_[size_t(i)].get()) {
            int value = sub->findByText(text, pathMode, prefixMode, path + own + " ");
            if (value != -1) return value;
            continue;
        }
        bool match;
        if (!pathMode) {
            match = equalsIgnoringCase(own, wanted);
        } else {
            std::string full = path + own;
            if (prefixMode) {
                match = full.size() >= wanted.size() &&
                        equalsIgnoringCase(std::string_view(full).substr(0, wanted.size()), wanted);
            } else {
                match = equalsIgnoringCase(full, wanted);
            }
        }
        if (match) return values_[size_t(i)];
    }
    return -1;
}

int vqMenu::selectItemByText(const char* text, bool pathMode, bool prefixMode) {
    int value = text ? findByText(text, pathMode, prefixMode, "") : -1;
    if (value == -1) {
        firstIndex_ = 0;
        firstValue_ = values_.empty() ? 0 : values_[0];
        submenuIndex_ = -1;
        redraw();
        return -1;
    }
    selectItemById(value);
    return value;
}

bool vqMenu::locateValue(int value, int* index, int* submenu) {
    for (int i = 0; i < itemCount(); ++i) {
        if (vqMenu* sub = submenus_[size_t(i)].get()) {
            int at = sub->indexOfValue(value);
            if (at >= 0) {
                *index = at;
                *submenu = i;
                return true;
            }
        } else if (values_[size_t(i)] == value) {
            *index = i;
            *submenu = -1;
            return true;
        }
    }
    return false;
}

// ---- The pop-up ----

void vqMenu::buildNativeMenu(platform::Menu& out, int currentValue, int submenuIndex,
                             bool showCheckMark) {
    for (int i = 0; i < itemCount(); ++i) {
        const std::string& text = texts_[size_t(i)];
        int value = values_[size_t(i)];
        vqMenuItemRecord& record = *records_[size_t(i)];
        if (vqMenu* sub = submenus_[size_t(i)].get()) {
            bool holds = i == submenuIndex;
            std::string label = (holds && markCurrentSubmenu_ ? ">" : "") + text;
            platform::Menu* native = out.appendSubmenu(label);
            sub->buildNativeMenu(*native, holds ? currentValue : -1, sub->submenuIndex_,
                                 holds && showCheckMark);
            continue;
        }
        if (text == kMenuSeparatorText) {
            out.appendSeparator();
            continue;
        }
        if (toggleItems_) {
            record.checkMark = isItemChecked(i);
        } else {
            record.checkMark = submenuIndex < 0 && showCheckMark &&
                               (value == currentValue ||
                                (groupBoundary_ >= 0 && value == secondValue_));
        }
        uint32_t flags = 0;
        if (record.disabled) flags |= platform::MenuItemFlag::Grayed;
        if (record.checkMark) flags |= platform::MenuItemFlag::Checked;
        out.appendItem(value, text, flags);
    }
}

bool vqMenu::onMouseDown(vqEvent& event) {
    if (menuBarStyle_) vqShell().updateMenus();
    setOn();
    if (isDisabled()) {
        setOff();
        return false;
    }
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseDown(event);

    vqRect onScreen;
    getScreenRect(onScreen);
    platform::Menu native;
    buildNativeMenu(native, firstValue_, submenuIndex_, showCheckMark_);
    // A windowless menu's pop-up belongs to the window that hosts it.
    platform::Win* owner = getNativeHandle();
    if (!owner) {
        vqWindow* host = getWindowedHost();
        owner = host ? host->getNativeHandle() : nullptr;
    }
    int chosen = native.trackPopup(owner, {onScreen.left() + 1, onScreen.bottom()});
    // The pop-up's loop may have closed the window that holds the menu.
    if (!*alive) return false;

    int index = -1, holder = -1;
    bool found = chosen != 0 && locateValue(chosen, &index, &holder);
    if (found) {
        if (groupBoundary_ >= 1 && index >= groupBoundary_) {
            secondIndex_ = index;
            secondValue_ = chosen;
        } else {
            firstIndex_ = index;
            firstValue_ = chosen;
        }
        submenuIndex_ = -1;
        if (toggleItems_ && index < int(checkList_.size())) checkList_[size_t(index)] ^= 1;
    }
    bool suppressed = suppressClick_;
    suppressClick_ = true;
    vqControl::onMouseUp(event);
    suppressClick_ = suppressed;
    if (found) {
        submenuIndex_ = holder;
        if (holder >= 0) submenus_[size_t(holder)]->selectIndex(index);
        redraw();
        notifyChange(vqMenuChoice{index, chosen});
        if (!*alive) return false;
    } else {
        redraw();
    }
    if (takesFocus_) {
        focused_ = true;
        setKeyboardFocus(this);
        redraw();
    }
    setOff();
    return false;
}

// ---- Keys, idle and focus ----

std::vector<vqMenu::Position> vqMenu::stepPositions() {
    std::vector<Position> out;
    for (int i = 0; i < itemCount(); ++i) {
        if (vqMenu* sub = submenus_[size_t(i)].get()) {
            for (int j = 0; j < sub->itemCount(); ++j) {
                if (sub->values_[size_t(j)] != kMenuSeparatorValue && !sub->submenus_[size_t(j)]) {
                    out.push_back({i, j});
                }
            }
        } else if (values_[size_t(i)] != kMenuSeparatorValue) {
            out.push_back({-1, i});
        }
    }
    return out;
}

bool vqMenu::positionDisabled(const Position& p) {
    vqMenu* holder = p.submenu < 0 ? this : submenus_[size_t(p.submenu)].get();
    vqMenuItemRecord* r = holder->getItemRecord(p.index);
    return r && r->disabled;
}

void vqMenu::selectPosition(const Position& p) {
    if (p.submenu < 0) {
        selectIndex(p.index);
        return;
    }
    vqMenu* sub = submenus_[size_t(p.submenu)].get();
    submenuIndex_ = p.submenu;
    firstIndex_ = p.index;
    firstValue_ = sub->values_[size_t(p.index)];
    sub->selectIndex(p.index);
}

bool vqMenu::step(int direction) {
    std::vector<Position> positions = stepPositions();
    int at = -1;
    for (int i = 0; i < int(positions.size()) && at < 0; ++i) {
        const Position& p = positions[size_t(i)];
        if (p.submenu == submenuIndex_ && p.index == firstIndex_) at = i;
    }
    if (at < 0) return false;
    // Disabled items are stepped over; past the first or last item the selection stays.
    for (int next = at + direction; next >= 0 && next < int(positions.size()); next += direction) {
        if (positionDisabled(positions[size_t(next)])) continue;
        selectPosition(positions[size_t(next)]);
        return true;
    }
    return false;
}

bool vqMenu::onKeyDown(vqEvent& event) {
    int key = event.keyCode();
    if (key == ' ' && typeAhead_.empty()) return parent_ ? parent_->onKeyDown(event) : true;
    bool typeable = (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') || key == ' ' ||
                    key == '(' || key == ')' || key == '-' || key == '_';
    if (typeable) {
        uint32_t now = platform::tickCount();
        // A pause longer than the type-ahead time starts a new word, also when no idle pass
        // emptied the buffer (a menu without focus gets none).
        if (int32_t(now - typeAheadExpiry_) >= 0) typeAhead_.clear();
        if (typeAhead_.size() < kMaxTypeAhead) typeAhead_.push_back(char(std::tolower(key)));
        typeAheadExpiry_ = now + kTypeAheadMs;
        int value = findByText(typeAhead_.c_str(), true, false, "");
        if (value != -1) {
            selectItemById(value);
            std::shared_ptr<const bool> alive = lifeToken();
            int index = 0, holder = -1;
            locateValue(value, &index, &holder);
            notifyChange(vqMenuChoice{index, value});
            if (!*alive) return false;
            if (takesFocus_) {
                focused_ = true;
                setKeyboardFocus(this);
            }
            redraw();
            return false;
        }
        // The word typed so far begins an item's text: the next keys may complete it.
        if (findByText(typeAhead_.c_str(), true, true, "") != -1) return false;
        selectItemByText(typeAhead_.c_str(), true, false);
    } else if (key == kKeyLeft || key == kKeyUp || key == kKeyRight || key == kKeyDown) {
        int direction = key == kKeyLeft || key == kKeyUp ? -1 : 1;
        if (step(direction)) {
            redraw();
            notifyChange(vqMenuChoice{firstIndex_, getSelectedValue(nullptr)});
        }
        return false;
    }
    if (!parent_) return true;
    setKeyboardFocus(parent_);
    parent_->onKeyDown(event);
    return true;
}

void vqMenu::onIdle() {
    if (!focused_) return;
    uint32_t now = platform::tickCount();
    bool changed = false;
    if (int32_t(now - blinkTime_) >= 0) {
        blinkOn_ = !blinkOn_;
        blinkTime_ = now + kBlinkMs;
        changed = true;
    }
    if (int32_t(now - typeAheadExpiry_) >= 0) {
        changed = changed || !typeAhead_.empty();
        typeAhead_.clear();
        typeAheadExpiry_ = now + kTypeAheadMs;
    }
    // The loop sleeps while nothing happens: the next blink, or the typed letters' expiry, asks
    // for its pass.
    uint32_t next = blinkTime_ - now;
    if (!typeAhead_.empty()) next = std::min(next, typeAheadExpiry_ - now);
    if (changed) redraw();
    vqRequestIdlePass(next);
}

void vqMenu::onFocusGained() {
    if (!takesFocus_) return;
    focused_ = true;
    redraw();
}

void vqMenu::onFocusLost() {
    focused_ = false;
    redraw();
}

// ---- Drawing ----

std::string vqMenu::labelText() {
    if (!title_.empty() && (!titleOnlyAtFirstItem_ || firstIndex_ == 0)) return title_;
    std::string text;
    if (submenuIndex_ >= 0 && submenuIndex_ < itemCount() && submenus_[size_t(submenuIndex_)]) {
        vqMenu* sub = submenus_[size_t(submenuIndex_)].get();
        if (firstIndex_ >= 0 && firstIndex_ < sub->itemCount()) text = sub->texts_[size_t(firstIndex_)];
    } else if (firstIndex_ >= 0 && firstIndex_ < itemCount()) {
        text = texts_[size_t(firstIndex_)];
    }
    size_t colon = text.find(':');
    return colon == std::string::npos ? text : text.substr(colon + 1);
}

void vqMenu::drawArrows(vqDevice& device, const vqRect& client, const vqColor& color) {
    int h = client.height();
    int area = h < 18 ? 19 : 22;
    int n = h < 18 ? 2 : 3;
    int cx = client.right() - area / 2 - 1;
    int gap = 2;
    int top = client.top() + (h - (2 * (n + 1) + gap)) / 2;
    vqPen pen(1, &color);
    pen.selectInto(&device);
    for (int row = 0; row <= n; ++row) {
        // The upward triangle widens downwards; the downward one below it narrows.
        int up = top + row;
        device.moveTo(cx - row, up);
        device.lineTo(cx + row + 1, up);
        int down = top + n + 1 + gap + row;
        device.moveTo(cx - (n - row), down);
        device.lineTo(cx + (n - row) + 1, down);
    }
    pen.deselect();
}

void vqMenu::drawFace(vqDevice& device, const vqRect& c) {
    int w = c.width(), h = c.height();
    int x0 = c.left(), y0 = c.top();
    int area = h < 18 ? 19 : 22;
    int divider = x0 + w - area;
    bool disabled = isDisabled();
    bool pressed = !disabled && isPressed();
    vqColor arrows = disabled ? standardMenuColor(7)
                     : pressed ? vqGreyColor(255)
                     : (focused_ && blinkOn_) ? rgb(102, 102, 204)
                                              : vqGreyColor(0);
    if (disabled) {
        outline(device, rgb(7, 0, 0), c);
        vqRect inner(x0 + 1, y0 + 1, x0 + w - 1, y0 + h - 1);
        device.fillRect(inner, vqBrush(standardMenuColor(2)));
        outline(device, standardMenuColor(2), inner);
        menuEdgeLine(device, standardMenuColor(5), divider, y0 + 2, divider, y0 + h - 3);
        drawArrows(device, c, arrows);
        return;
    }
    device.fillRect(c, vqBrush(standardMenuColor(pressed ? 9 : 2)));
    outline(device, rgb(64, 64, 64), c);
    vqColor light = pressed ? standardMenuColor(8) : vqGreyColor(255);
    vqColor dark = pressed ? standardMenuColor(7) : standardMenuColor(8);
    menuEdgeLine(device, light, x0 + 1, y0 + h - 2, x0 + 1, y0 + 1);
    menuEdgeLine(device, light, x0 + 1, y0 + 1, x0 + w - 2, y0 + 1);
    menuEdgeLine(device, dark, x0 + 1, y0 + h - 2, x0 + w - 2, y0 + h - 2);
    menuEdgeLine(device, dark, x0 + w - 2, y0 + 1, x0 + w - 2, y0 + h - 2);
    drawArrows(device, c, arrows);
    menuEdgeLine(device, pressed ? standardMenuColor(7) : standardMenuColor(1), divider, y0 + 2,
                 divider, y0 + h - 3);
    menuEdgeLine(device, pressed ? standardMenuColor(8) : standardMenuColor(5), divider - 1,
                 y0 + 2, divider - 1, y0 + h - 3);
}

void vqMenu::setFacePictures(int normalId, int onId) {
    faceNormal_ = normalId ? std::make_unique<vqPicture>(normalId) : nullptr;
    faceOn_ = onId ? std::make_unique<vqPicture>(onId) : nullptr;
    requestRedraw();
}

bool vqMenu::draw(vqEvent&) {
    if (isSubmenu_ || isHidden()) return false;
    vqPaintDevice device(this);
    vqRect client;
    getClientRect(client);
    client.moveToOrigin();
    bool pressed = isPressed();
    if (faceNormal_ && !faceNormal_->isEmpty()) {
        vqPicture* face = (pressed || on_) && faceOn_ && !faceOn_->isEmpty() ? faceOn_.get()
                                                                             : faceNormal_.get();
        face->draw(device, 0, 0, face->getWidth());
        return false;
    }
    if (color_) {
        device.fillRect(client, vqBrush(menuBarStyle_ && pressed && darkColor_ ? *darkColor_
                                                                              : *color_));
    } else {
        drawBackground(device);
    }
    if (!menuBarStyle_) drawFace(device, client);

    vqFont font(largeLabelFont_ ? 2 : 0);
    font.selectInto(&device);
    platform::Rgb ink = isDisabled() ? platform::Rgb{100, 100, 100} : platform::Rgb{0, 0, 0};
    device.setTextBrush(ink);
    if (platform::Canvas* dc = device.getDC()) dc->setTextColor(ink);
    int textHeight = device.getTextHeight("X");
    vqRect label = client;
    if (menuBarStyle_) {
        label.offset(0, 3);
    } else {
        int right = client.height() < 18 ? 24 : 27;
        label.set(5, (client.height() - textHeight) / 2, client.width() - right,
                  (client.height() - textHeight) / 2 + textHeight);
        if (isWindowless()) device.fillRect(label, vqBrush(standardMenuColor(2)));
    }
    std::string text = labelText();
    device.drawTextTransparent(text.c_str(), label, kTextCentered, false);
    font.deselect();
    return false;
}
