#pragma once
// The interface texts of the program by number: one string table that panels, menus, dialogs and
// messages read through GetUIString instead of literals of their own. The texts are the product's
// string resources (resources/strings.txt), in their order (an id may have two records; a lookup
// finds the first).
//
// The running program has one table, made and filled when it starts (startUIStrings, a start of
// app/startup.cpp) and dropped when it stops; before that and after it every lookup answers null.
// Once the application has made its own table (TolbrentApp::init), lookups read that one.

class vqStringTable;

// Adds every record of the product's string resources to the table with addString, in the
// resources' order.
void BuildUIStringTable(vqStringTable* table);

// The text of id in the program's table, or null (no record, or no table). The text stays valid
// while the table exists.
const char* GetUIString(int id);

// The application's table, else the started program's; null when there is none.
vqStringTable* uiStringTable();

// Makes and fills the program's table; drops it again.
void startUIStrings();
void stopUIStrings();
