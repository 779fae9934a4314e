#pragma once
// OrvikViewSetFlat: a View Set of the Object List as the workspace file keeps it: the set's name
// and, for each member it remembers, the member's name as plain text with the member's view and
// lock flag word. Names rather than references: a record outlives the scene it was taken from,
// and a name that no member holds any more reads and writes back unchanged (the panel skips it
// when the set is recalled). Its block is "begin OrvikViewSetFlat", a "Name" line, one "SetItem"
// line per member and "end OrvikViewSetFlat". UI thread only.

#include <vector>

#include "core/a_string.h"
#include "core/command_enabler.h"

class OrvikViewSetFlat : public CommandEnabler {
  public:
    static constexpr const char* kClassName = "OrvikViewSetFlat";
    struct Item {
        AString name;
        int flags = 0;
        bool operator==(const Item&) const = default;
    };

    OrvikViewSetFlat();
    ~OrvikViewSetFlat() override;
    OrvikViewSetFlat(const OrvikViewSetFlat& other);
    OrvikViewSetFlat& operator=(const OrvikViewSetFlat& other);

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }

    // No name and no item.
    void clear();
    bool isEmpty() const { return name.isEmpty() && items.empty(); }
    bool operator==(const OrvikViewSetFlat& other) const {
        return name == other.name && items == other.items;
    }

    AString name;
    std::vector<Item> items;

  private:
    void registerCommands();
};
