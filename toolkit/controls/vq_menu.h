#pragma once
// vqMenu: the toolkit's choice control. A button that shows the current choice and, pressed,
// opens a pop-up menu of its items (platform::Menu::trackPopup). Items carry a text and a value;
// the value is the item's command in the pop-up. The parent is told the choice (vqMenuChoice: the
// item's index in the menu or sub-menu that holds it, and its value) after the user chose an
// item with the mouse or the keys. A menu may hold sub-menus (vqMenu
// objects used only as item containers, owned by the menu), separators, disabled items, check
// marks on the current choice or on toggled items, and a second selection group (the items from
// the group boundary on).
//
// Special values: kMenuSubmenuValue for a sub-menu entry, kMenuSeparatorValue ("---") for a
// separator. The value 0 is refused with a message (and the item is still added, but cannot be
// chosen: 0 is a pop-up's answer for "nothing").
//
// The control stands on vqControl; the on and off states a picture button would show are kept
// here (setOn, setOff), and it is always drawn with its own face.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/vq_color.h"
#include "toolkit/controls/vq_control.h"
#include "toolkit/window/vq_event.h"

class AString;
class vqDevice;
class vqPicture;

namespace platform {
class Menu;
}

inline constexpr int kMenuSubmenuValue = -12345;
inline constexpr int kMenuSeparatorValue = 9999;
inline constexpr const char* kMenuSeparatorText = "---";
inline constexpr const char* kZeroValueMessage =
    "\rALERT: 0-based menus aren't allowed. Contact Tolbrent Tech Support.";

// What the menu keeps of each item for its owner: bold and italic are stored, not shown; the
// check mark is worked out each time the pop-up is built.
struct vqMenuItemRecord {
    int value = 0;
    bool bold = false;
    bool italic = false;
    bool checkMark = false;
    bool disabled = false;
};

struct vqMenuOptions {
    // The face's text in the 14-pixel font instead of the 11-pixel one.
    bool largeLabelFont = false;
    // Only an item container: it makes no native window and draws nothing.
    bool isSubmenu = false;
    // Fills the face (none: the interface grey).
    std::optional<vqColor> color{};
};

class vqMenu : public vqControl, public vqSelectedValueSource {
  public:
    // An item's text is cut to this many characters.
    static constexpr size_t kMaxItemText = 255;

    vqMenu(const vqRect& rect, vqWindow* parent, int id, const vqMenuOptions& options = {});
    ~vqMenu() override;

    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    void onFocusGained() override;
    void onFocusLost() override;
    bool onMouseUp(vqEvent&) override { return false; }
    bool onKeyDown(vqEvent& event) override;
    bool onOtherMessage(vqEvent&) override { return true; }
    void onIdle() override;
    void initialize() override;

    // ---- Building ----
    void setGroupBoundary(int index) { groupBoundary_ = index; }
    void addSeparator();
    void addItem(const char* text, int value);
    // The menu owns `submenu` from then on.
    void addSubmenuItem(const char* text, vqMenu* submenu);
    // Deletes every item, record and sub-menu; the check list and the selection stay.
    void clear();
    void setItemFlags(int value, bool bold, bool italic, bool checkMark);
    void setItemFlagsAt(int index, bool bold, bool italic, bool checkMark);
    void clearAllItemFlags();
    void setItemEnabled(int value, bool enabled);
    bool isItemEnabled(int value);

    // ---- Lookups ----
    int findItemByText(const char* text);
    int getValueByText(const char* text, bool* found);
    void setTextByValue(int value, const char* text);
    void setItemText(int index, const char* text);
    // The text of the item of that value (in the sub-menus too) into out, which holds at least
    // kMaxItemText + 1 bytes (null: only whether there is one).
    bool getTextByValue(int value, char* out);
    int findIndexOfValue(int value) { return indexOfValue(value); }

    // ---- Selection ----
    void selectIndex(int index);
    int getSelectedValue(int* secondGroupValue);
    int getSelectedValue() override { return getSelectedValue(nullptr); }
    void getItemTextString(int index, AString& out);
    void getItemText(int index, char* out);

    // ---- Settings ----
    void setTakesFocus(bool on) { takesFocus_ = on; }
    void setTitle(const char* text, bool showCheckMark, bool titleOnlyAtFirstItem);
    void clearShowCheckMark() { showCheckMark_ = false; }
    void setAuxFlag() { auxFlag_ = true; }
    void setMenuBarStyle();
    bool getMarkCurrentSubmenu() const { return markCurrentSubmenu_; }
    void setMarkCurrentSubmenu(bool on) { markCurrentSubmenu_ = on; }
    // Set before adding items: only items added afterwards get a check byte.
    void setToggleItems(bool on) { toggleItems_ = on; }
    void setItemChecked(int index, bool checked);
    bool isItemChecked(int index);

    // ---- Records ----
    vqMenuItemRecord* findItemRecord(int value);
    vqMenuItemRecord* getItemRecord(int index);
    void addItemRecord(int value);
    int indexOfValue(int value);
    void setItemEnabledAt(int index, bool enabled);

    void selectItemById(int value);
    int selectItemByText(const char* text, bool pathMode, bool prefixMode);

    // The pop-up's model: the items with the check marks and greying of the current state.
    void buildNativeMenu(platform::Menu& out, int currentValue, int submenuIndex,
                         bool showCheckMark);

    // A face of two pictures in place of the drawn one and its label (a number field's preset
    // menu): the normal picture, and the on picture while the menu is pressed or on. Bitmap ids;
    // 0, or an id without a picture, keeps the drawn face.
    void setFacePictures(int normalId, int onId);

    // The on state a picture button shows (no notification).
    bool isOn() const { return on_; }
    void setOn();
    void setOff();

    // ---- State, for owners and tests ----
    int itemCount() const { return int(values_.size()); }
    int valueAt(int index) const { return values_[size_t(index)]; }
    vqMenu* submenuAt(int index) const { return submenus_[size_t(index)].get(); }
    int getFirstIndex() const { return firstIndex_; }
    int getSecondIndex() const { return secondIndex_; }
    int getSubmenuIndex() const { return submenuIndex_; }
    int getGroupBoundary() const { return groupBoundary_; }
    bool isSubmenu() const { return isSubmenu_; }
    bool isFocused() const { return focused_; }
    bool isMenuBarStyle() const { return menuBarStyle_; }
    const char* getTitle() const { return title_.c_str(); }
    // What the face shows: the title, or the chosen item's text after its first colon.
    std::string labelText();
    const std::string& typeAhead() const { return typeAhead_; }

  private:
    // A place among the items as the keys step through them: a top-level item, or an item of the
    // sub-menu at entry `submenu`.
    struct Position {
        int submenu = -1;
        int index = 0;
    };
    std::vector<Position> stepPositions();
    void selectPosition(const Position& p);
    bool positionDisabled(const Position& p);
    bool step(int direction);
    // Finds the value in item order, each sub-menu's items at its entry's place: the index within
    // the menu that holds it and that menu's entry (-1: this menu). False when none.
    bool locateValue(int value, int* index, int* submenu);
    int findByText(const char* text, bool pathMode, bool prefixMode, const std::string& path);
    void drawFace(vqDevice& device, const vqRect& client);
    void drawArrows(vqDevice& device, const vqRect& client, const vqColor& color);

    std::vector<std::string> texts_;
    std::vector<int> values_;
    std::vector<std::unique_ptr<vqMenuItemRecord>> records_;
    std::vector<std::unique_ptr<vqMenu>> submenus_;
    std::unique_ptr<vqPicture> faceNormal_, faceOn_;
    std::vector<uint8_t> checkList_;

    int firstIndex_ = 0;
    int firstValue_ = 0;
    int secondIndex_ = 0;
    int secondValue_ = 0;
    int submenuIndex_ = -1;
    int groupBoundary_ = -1;

    std::string title_;
    bool showCheckMark_ = true;
    bool titleOnlyAtFirstItem_ = false;
    bool markCurrentSubmenu_ = true;

    std::optional<vqColor> color_;
    std::optional<vqColor> darkColor_;

    bool largeLabelFont_ = false;
    bool isSubmenu_ = false;
    bool takesFocus_ = false;
    bool focused_ = false;
    bool blinkOn_ = false;
    bool toggleItems_ = false;
    bool menuBarStyle_ = false;
    bool auxFlag_ = false;
    bool on_ = false;

    uint32_t blinkTime_ = 0;
    std::string typeAhead_;
    uint32_t typeAheadExpiry_ = 0;
};
