#pragma once
// OrvikFontPane: the font chooser beside the text editor. Two columns of 20-pixel rows: on the
// right the families (the user's favourites first, a separator row, then every installed
// family), on the left the styles of one family (the family's own entry, then its style
// entries). The user picks with the mouse or the keys (arrows, paging, type-ahead), deletes a
// favourite with Backspace or Delete, and drags the divider and the right edge.
//
// The pane applies nothing itself. It shows the text manager's font-entry list (not owned, in
// the list's order) and tells its parent (an int change, vqControl::notifyParent): a favourite
// row's index when a favourite was chosen, kFontChosen when a font was (the parent reads
// getSelectedFontName), and the other values below.
//
// A flat index is an entry's position in the list; family row r starts at the flat index that
// is the sum over the rows before it of 1 + its style count.

#include <string>
#include <vector>

#include "text/installed_font.h"
#include "toolkit/controls/vq_control.h"

class OrvikPrefs;
class vqDevice;

class OrvikFontPane : public vqControl {
  public:
    static constexpr int kRowHeight = 20;
    // Notification values besides a favourite's row index.
    static constexpr int kFontChosen = -1;
    static constexpr int kWidthChanged = 1000;
    static constexpr int kEnter = 1002;
    static constexpr int kFavouriteDeleted = 1003;
    static constexpr const char* kNothingSelected = "multiple selected";

    // The list's first favouriteCount entries are favourites (followed by a separator entry
    // when there are any). prefs, when given, is where a deleted favourite is removed.
    OrvikFontPane(const vqRect& rect, vqWindow* parent, int id, const InstalledFontArray& fonts,
                  int favouriteCount, OrvikPrefs* prefs = nullptr);
    ~OrvikFontPane() override;

    void setRect(const vqRect& rect) override;
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseWheel(float dx, float dy) override;
    void onFocusGained() override;
    void onFocusLost() override;
    bool onKeyDown(vqEvent& event) override;
    void onIdle() override;
    void getTypeName(char* out) const override;

    // The list was rebuilt (favourites changed): the rows are made again. With keepSelection the
    // selected row moves with the rows the favourites added or took away.
    void setFavouriteCount(int count, bool keepSelection);
    void setShowPreviews(bool on);
    void setMaxWidth(int width) { maxWidth_ = width; }

    // Flat index of the selection; -1 when none.
    int getSelectedFontIndex() const;
    // n < 1 clears the selection; otherwise the entry of flat index n - 1 is selected.
    void selectFontByIndex(int n);
    // The full name of the selected entry, or "multiple selected".
    std::string getSelectedFontName() const;
    // The favourite n (1-based) is selected and announced.
    void selectFavourite(int n);
    void scrollToSelection(bool useSelection);
    void commitCursor(bool search);
    // The first row (from the first family, with skipFavourites) with an entry whose full name is
    // the text (prefix: starts with it, case-insensitively); the cursor moves there and is
    // committed. -1 when none.
    int findFont(const std::string& text, bool prefix, bool skipFavourites);

    // ---- the rows, as shown
    int getRowCount() const { return int(rows_.size()); }
    std::string getRowText(int row) const;
    // Style rows of a row's family: 0 for a single style, else its entries.
    int styleRowsOf(int row) const;
    std::string getStyleText(int row, int style) const;
    int getSelectedFamily() const { return selectedFamily_; }
    int getSelectedStyle() const { return selectedStyle_; }
    int getCursorFamily() const { return cursorFamily_; }
    int getFirstFamilyRowShown() const { return familyTop_; }
    int getDividerX() const { return dividerX_; }
    bool isFamilyColumnActive() const { return familyColumnActive_; }

  private:
    // The divider between the names and the style counts keeps this far from the left edge, and
    // this much room on its right.
    static constexpr int kMinDivider = 66;
    static constexpr int kDividerRoom = 76;
    struct Row {
        int flat = 0;        // the row's entry
        int styleCount = 0;  // entries following it in its family
        bool separator = false;
        bool favourite = false;
    };

    void makeRows();
    const InstalledFont* entryAt(int flat) const;
    bool isSeparator(int row) const { return row >= 0 && row < getRowCount() && rows_[row].separator; }
    int visibleRows() const;
    void drawFamilyRow(vqDevice& device, int row, int y, int width);
    void drawStyleColumn(vqDevice& device, int row);
    void drawRowText(vqDevice& device, const std::string& text, const InstalledFont* face,
                     int left, int top, int right);
    void moveCursor(int key);
    void deleteFavourite();
    void typeAhead(int key);

    const InstalledFontArray& fonts_;
    OrvikPrefs* prefs_ = nullptr;
    std::vector<Row> rows_;
    bool showPreviews_ = true;
    bool unfocused_ = true;
    bool familyColumnActive_ = true;
    int selectedFamily_ = -1;
    int selectedStyle_ = -1;
    int cursorFamily_ = -1;
    int cursorStyle_ = -1;
    int favouriteCount_ = 0;
    int familyTop_ = 0;
    int styleTop_ = 0;
    int maxWidth_ = 1000;
    int dividerX_ = 150;
    int dragOffset_ = 0;
    bool draggingWidth_ = false;
    bool draggingDivider_ = false;
    uint32_t searchDeadline_ = 0;
    std::string searchText_;
};
