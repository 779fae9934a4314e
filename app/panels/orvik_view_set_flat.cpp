#include "app/panels/orvik_view_set_flat.h"

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"

namespace {

// "SetItem <name> <flags>": a member name of up to 255 bytes and its flag word.
int readViewSetItem(CommandIO& io, OrvikViewSetFlat& set) {
    OrvikViewSetFlat::Item item;
    if (readField(io, item.name) != 0) return -1;
    if (io.readOnOff(item.flags) != 0) return -1;
    set.items.push_back(std::move(item));
    return 0;
}

int writeViewSetItems(CommandIO& io, OrvikViewSetFlat& set, const char* keyword) {
    for (const OrvikViewSetFlat::Item& item : set.items)
        if (io.writeFormatted("%s %s %d\n", keyword, QuotedText(item.name.c_str()).c_str(),
                              item.flags) != 0)
            return -1;
    return 0;
}

}  // namespace

OrvikViewSetFlat::OrvikViewSetFlat() {
    registerOncePerClass(this, &OrvikViewSetFlat::registerCommands);
}

OrvikViewSetFlat::~OrvikViewSetFlat() = default;

OrvikViewSetFlat::OrvikViewSetFlat(const OrvikViewSetFlat& other)
    : CommandEnabler(), name(other.name), items(other.items) {}

OrvikViewSetFlat& OrvikViewSetFlat::operator=(const OrvikViewSetFlat& other) {
    name = other.name;
    items = other.items;
    return *this;
}

void OrvikViewSetFlat::clear() {
    name = AString();
    items.clear();
}

CommandTable* OrvikViewSetFlat::getCommandTable() {
    return classCommandTable<OrvikViewSetFlat>();
}

int OrvikViewSetFlat::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

void OrvikViewSetFlat::registerCommands() {
    registerField<&OrvikViewSetFlat::name>(this, "Name");
    registerCommand(this, "SetItem", &readViewSetItem, &writeViewSetItems);
    registerCommand(this, "end", &readBlockEnd);
}
