// The interface string table and the string resources.

#include "toolkit/strings/vq_string_table.h"

#include <algorithm>
#include <cstring>

#include "core/errors.h"
#include "platform/ui/resources.h"
#include "platform/utf8.h"

vqStringTable::~vqStringTable() = default;

void vqStringTable::insert(int id, const char* text) {
    if (records_.size() >= records_.max_size()) throwAllocationFailure();
    size_t n = text ? std::strlen(text) : 0;
    Record r{id, std::make_unique<char[]>(n + 1)};
    if (n) std::memcpy(r.text.get(), text, n);
    r.text[n] = '\0';
    records_.push_back(std::move(r));
}

const char* vqStringTable::find(int id, char* out) {
    if (out) out[0] = '\0';
    for (const Record& r : records_) {
        if (r.id != id) continue;
        if (out) {
            size_t n = std::strlen(r.text.get());
            if (n < kCopyLimit) {
                std::memcpy(out, r.text.get(), n + 1);
            } else {
                std::memcpy(out, r.text.get(), kCopyLimit);
            }
        }
        return r.text.get();
    }
    return nullptr;
}

int vqResourceFile::loadString(int id, char* out) {
    if (!open_) return -1;
    if (!out) return 0;
    const char* text = platform::Resources::string(id);
    platform::copyUtf8(out, 260, text ? text : "");
    return 0;
}

vqResString::vqResString(vqResourceFile& file, int id) {
    clear();
    file.loadString(id, text_);
}
