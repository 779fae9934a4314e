#include "text/orvik_text_manager.h"

#include <algorithm>

#include "core/busy_cursor.h"
#include "text/font_catalogue.h"
#include "text/font_families.h"

OrvikTextManager::OrvikTextManager() = default;

OrvikTextManager::~OrvikTextManager() = default;

void OrvikTextManager::setTextDialogPos(int x, int y) {
    textDialogPos[0] = x;
    textDialogPos[1] = y;
}

void OrvikTextManager::getTextDialogPos(int& x, int& y) const {
    x = textDialogPos[0];
    y = textDialogPos[1];
}

void OrvikTextManager::setTextDialogSize(int width, int height) {
    textDialogSize[0] = width;
    textDialogSize[1] = height;
}

void OrvikTextManager::getTextDialogSize(int& width, int& height) const {
    width = textDialogSize[0];
    height = textDialogSize[1];
}

void OrvikTextManager::buildFontList(FontMenuTarget* menu, bool rebuild) {
    BusyCursor cursor(true, true);
    InstalledFontList& list = getFontList();
    if (list.isEmpty() || rebuild) {
        listBuilt = 1;
        InstalledFontSource& source = installedFontSource();
        // A rebuild is asked for when a chosen font's file has gone: look at the folders again.
        if (rebuild) source.refresh();
        enumerateInstalledFonts(source, list);
        setFamilyNames(list);
        sortByFamilyName(list);
        groupFamilies(list, &cursor);
    }
    makeMenuList();
    if (menu) fillMenu(*menu);
}

void OrvikTextManager::makeMenuList() {
    menuFonts.clear();
    const InstalledFontList& list = getFontList();
    for (const InstalledFont* record : list)
        menuFonts.append(*record);

    const int favourites = textFavourites ? textFavourites->getTextFavouriteCount() : 0;
    if (favourites > 0) {
        InstalledFont separator;
        separator.familyName = "|";
        menuFonts.insertAfter(separator, -1);
        for (int i = favourites - 1; i >= 0; --i) {
            bool found = false;
            const char* fontName = textFavourites->getFavouriteFontName(i);
            const int index = findInstalledFont(fontName ? fontName : "", found);
            InstalledFont entry;
            if (found) {
                textFavourites->setFavouriteFontIndex(i, index);
                entry = *list[index];
                entry.familyMemberCount = 0;
                entry.familyName = InstalledFont::limitName(textFavourites->getFavouriteName(i));
            } else {
                entry.familyName = "<unknown>";
            }
            menuFonts.insertAfter(entry, -1);
        }
    }
    for (int i = 0; i < menuFonts.count(); ++i)
        menuFonts[i].menuCommandId = i + 1;
}

void OrvikTextManager::fillMenu(FontMenuTarget& menu) const {
    int i = 0;
    while (i < menuFonts.count()) {
        const InstalledFont& record = menuFonts[i];
        if (record.familyMemberCount <= 0) {
            if (record.familyName.length() > 0 && record.familyName[0] == '|') {
                menu.addSeparator();
            } else {
                menu.addItem(record.familyName.c_str(), record.menuCommandId);
            }
            ++i;
            continue;
        }
        const AString key = familyKey(record.familyName.c_str(), record.fileKind);
        FontMenuTarget* submenu = menu.addSubmenuItem(key.c_str());
        const int end = std::min(menuFonts.count(), i + record.familyMemberCount + 1);
        for (; i < end; ++i) {
            const InstalledFont& member = menuFonts[i];
            if (submenu) {
                submenu->addItem(memberStyleName(member.familyName, key).c_str(),
                                 member.menuCommandId);
            }
        }
    }
}

int OrvikTextManager::findMenuFont(const char* name, bool& found) const {
    for (int i = 0; i < menuFonts.count(); ++i) {
        if (name && menuFonts[i].fullName == name) {
            found = true;
            return i;
        }
    }
    found = false;
    return 0;
}

int OrvikTextManager::findMenuFont(const AString& name) const {
    bool found = false;
    return findMenuFont(name.c_str(), found);
}
