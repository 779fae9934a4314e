#include "io/model_name_table.h"

namespace {

const std::string kEmptyName;

}  // namespace

std::string cutModelName(const std::string& name) {
    return name.substr(0, kModelNameLength);
}

int ModelNameTable::firstBeforeEmpty(const Indices& index, const std::string& key) const {
    const auto found = index.find(key);
    if (found == index.end() || found->second.empty()) return -1;
    const size_t first = *found->second.begin();
    const auto empties = byName_.find(kEmptyName);
    if (empties != byName_.end() && !empties->second.empty() && *empties->second.begin() < first)
        return -1;
    return int(first);
}

int ModelNameTable::find(const std::string& name) const {
    const std::string cut = name.substr(0, nameLength_);
    if (cut.empty()) return -1;  // the search ends at the first empty entry
    return firstBeforeEmpty(byName_, cut);
}

int ModelNameTable::findIgnoringSuffix(const std::string& name) const {
    int best = firstBeforeEmpty(byWhole_, name);
    // An entry "text.more" matches every name that begins with "text": one look-up for each
    // length of such a "text" in the table.
    std::string beginning;
    for (const auto& [length, entries] : prefixLengths_) {
        if (length > name.size()) break;
        beginning.assign(name, 0, length);
        const int i = firstBeforeEmpty(byPrefix_, beginning);
        if (i >= 0 && (best < 0 || i < best)) best = i;
    }
    return best;
}

void ModelNameTable::enter(size_t i) {
    const std::string& entry = entries_[i];
    byName_[entry].insert(i);
    if (entry.empty()) return;
    const size_t dot = entry.find('.');
    if (dot == std::string::npos) {
        byWhole_[entry].insert(i);
    } else {
        byPrefix_[entry.substr(0, dot)].insert(i);
        ++prefixLengths_[dot];
    }
}

void ModelNameTable::remove(size_t i) {
    const std::string& entry = entries_[i];
    const auto drop = [i](Indices& index, const std::string& key) {
        const auto found = index.find(key);
        if (found == index.end()) return;
        found->second.erase(i);
        if (found->second.empty()) index.erase(found);
    };
    drop(byName_, entry);
    const size_t dot = entry.find('.');
    if (entry.empty()) return;
    if (dot == std::string::npos) {
        drop(byWhole_, entry);
    } else {
        drop(byPrefix_, entry.substr(0, dot));
        if (--prefixLengths_[dot] == 0) prefixLengths_.erase(dot);
    }
}

int ModelNameTable::append(const std::string& name) {
    if (entries_.size() >= kCapacity) return -1;
    entries_.push_back(name.substr(0, nameLength_));
    enter(entries_.size() - 1);
    return int(entries_.size()) - 1;
}

bool ModelNameTable::set(size_t i, const std::string& name) {
    if (i >= kCapacity) return false;
    std::string cut = name.substr(0, nameLength_);  // before the table grows: name may be an entry
    while (entries_.size() <= i) {
        entries_.emplace_back();
        enter(entries_.size() - 1);
    }
    remove(i);
    entries_[i] = std::move(cut);
    enter(i);
    return true;
}

const std::string& ModelNameTable::at(size_t i) const {
    return i < entries_.size() ? entries_[i] : kEmptyName;
}
