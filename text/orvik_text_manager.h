#pragma once
// OrvikTextManager: the text manager. It builds the installed-font catalogue on first need, keeps
// its own copy of the list with the user's text favourites in front (the list the 3D text window's
// font menu is made from), and remembers where the 3D text window was.
//
// Two neighbours are reached through narrow interfaces until their subsystems exist: the text
// favourites of the preferences (TextFavourites) and the pop-up menu control the font menu is
// filled into (FontMenuTarget).

#include <cstdint>

#include "core/a_string.h"
#include "text/installed_font.h"

// The user's text favourites as the preferences keep them: a name and a text attribute each.
class TextFavourites {
  public:
    virtual ~TextFavourites() = default;
    virtual int getTextFavouriteCount() const = 0;
    // The favourite's own name.
    virtual const char* getFavouriteName(int i) const = 0;
    // The full name of the favourite attribute's font.
    virtual const char* getFavouriteFontName(int i) const = 0;
    // Stores the font's position in the catalogue's list in the favourite's attribute.
    virtual void setFavouriteFontIndex(int i, int index) = 0;
};

// A pop-up menu being filled with the font menu.
class FontMenuTarget {
  public:
    virtual ~FontMenuTarget() = default;
    virtual void addItem(const char* title, int value) = 0;
    virtual void addSeparator() = 0;
    // Adds an item opening a new sub-menu (made at the rectangle (-100, -100, 143, 18)) and
    // returns that sub-menu, which this menu owns from then on.
    virtual FontMenuTarget* addSubmenuItem(const char* title) = 0;
};

class OrvikTextManager {
  public:
    OrvikTextManager();
    ~OrvikTextManager();
    OrvikTextManager(const OrvikTextManager&) = delete;
    OrvikTextManager& operator=(const OrvikTextManager&) = delete;

    const char* getClassName() const { return "OrvikTextManager"; }

    void setTextDialogPos(int x, int y);
    void getTextDialogPos(int& x, int& y) const;
    void setTextDialogSize(int width, int height);
    void getTextDialogSize(int& width, int& height) const;

    // Builds the catalogue when it is empty or `rebuild` is set (a rebuild first has the font
    // source look for fonts installed or removed since), makes the text manager's list afresh
    // (favourites, a separator, then the catalogue) and, when a menu is given, fills it from that
    // list: a separator for the separator entry, an item per single font or favourite, and for each
    // family group a sub-menu of its members' style names.
    void buildFontList(FontMenuTarget* menu, bool rebuild);

    // The position in the text manager's list of the first record of that full name; 0 and false
    // when there is none.
    int findMenuFont(const char* name, bool& found) const;
    // The same; 0 when there is none.
    int findMenuFont(const AString& name) const;

    const InstalledFontArray& getMenuFonts() const { return menuFonts; }
    bool isListBuilt() const { return listBuilt != 0; }

    // The favourites the list puts in front; null for none. Not owned.
    void setTextFavourites(TextFavourites* favourites) { textFavourites = favourites; }

  private:
    void makeMenuList();
    void fillMenu(FontMenuTarget& menu) const;

    uint8_t listBuilt = 0;
    int32_t textDialogPos[2] = {100, 100};
    int32_t textDialogSize[2] = {990, 500};
    InstalledFontArray menuFonts;
    TextFavourites* textFavourites = nullptr;
};
