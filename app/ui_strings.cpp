#include "app/ui_strings.h"

#include <memory>

#include "platform/ui/resources.h"
#include "toolkit/strings/vq_string_table.h"

namespace {

std::unique_ptr<vqStringTable>& programTable() {
    static std::unique_ptr<vqStringTable> table;
    return table;
}

}  // namespace

void BuildUIStringTable(vqStringTable* table) {
    if (!table) return;
    for (const platform::StringEntry& e : platform::Resources::strings())
        table->addString(e.id, e.text);
}

const char* GetUIString(int id) {
    vqStringTable* table = uiStringTable();
    return table ? table->getString(id, nullptr) : nullptr;
}

vqStringTable* uiStringTable() {
    return programTable().get();
}

void startUIStrings() {
    auto table = std::make_unique<vqStringTable>();
    BuildUIStringTable(table.get());
    programTable() = std::move(table);
}

void stopUIStrings() {
    programTable().reset();
}
