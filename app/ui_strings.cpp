#include "app/ui_strings.h"

#include <memory>

#include "app/tolbrent_app.h"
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
    // The application's own table once it has one; the started program's before it (and in
    // programs without the application).
    TolbrentApp* app = getApp();
    if (app && app->stringTable()) return app->stringTable();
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
