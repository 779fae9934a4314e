#include "io/model_name_table.h"

namespace {

const std::string kEmptyName;

}  // namespace

std::string cutModelName(const std::string& name) {
    return name.substr(0, kModelNameLength);
}

int ModelNameTable::find(const std::string& name) const {
    const std::string cut = cutModelName(name);
    for (size_t i = 0; i < entries_.size() && !entries_[i].empty(); ++i)
        if (entries_[i] == cut) return int(i);
    return -1;
}

int ModelNameTable::findIgnoringSuffix(const std::string& name) const {
    for (size_t i = 0; i < entries_.size() && !entries_[i].empty(); ++i) {
        const std::string& entry = entries_[i];
        const size_t dot = entry.find('.');
        if (dot == std::string::npos ? entry == name : name.compare(0, dot, entry, 0, dot) == 0)
            return int(i);
    }
    return -1;
}

int ModelNameTable::append(const std::string& name) {
    if (entries_.size() >= kCapacity) return -1;
    entries_.push_back(cutModelName(name));
    return int(entries_.size()) - 1;
}

bool ModelNameTable::set(size_t i, const std::string& name) {
    if (i >= kCapacity) return false;
    std::string cut = cutModelName(name);  // before the table grows: name may be an entry
    if (entries_.size() <= i) entries_.resize(i + 1);
    entries_[i] = std::move(cut);
    return true;
}

const std::string& ModelNameTable::at(size_t i) const {
    return i < entries_.size() ? entries_[i] : kEmptyName;
}

