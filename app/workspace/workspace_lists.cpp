#include "app/workspace/workspace_lists.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "app/workspace/factory_layouts.h"
#include "app/workspace/vq_frame_tree.h"
#include "core/a_file.h"
#include "core/folders.h"
#include "core/user_messages.h"
#include "document/preferences_file.h"
#include "platform/temp_file.h"

namespace {

constexpr const char* kFileSuffixes[] = {"System Workspaces", "User Workspaces",
                                         "Button Workspaces"};

bool isKind(int kind) {
    return kind >= 0 && kind < int(std::size(kFileSuffixes));
}

int indexOfName(const std::vector<std::unique_ptr<vqFrameTree>>& list, const char* name) {
    if (!name) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (std::strcmp(list[i]->name.c_str(), name) == 0) return int(i);
    return -1;
}

bool readWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

void tellDamaged(const std::string& name, const std::string& aside) {
    char text[1600];
    if (aside.empty())
        std::snprintf(text, sizeof text,
                      "\rThe workspace file '%s' is damaged and was not read.\r\rIts workspaces "
                      "are missing until they are saved again.",
                      name.c_str());
    else
        std::snprintf(text, sizeof text,
                      "\rThe workspace file '%s' is damaged and was not read.\r\rThe damaged file "
                      "was kept as:\r%s",
                      name.c_str(), aside.c_str());
    showMessage(text);
}

}  // namespace

WorkspaceLists::WorkspaceLists() {
    resetToDefaults(kSystemFile);
}

WorkspaceLists::~WorkspaceLists() = default;

std::string WorkspaceLists::fileName(int kind) {
    if (!isKind(kind)) return {};
    return makeVersionedFolderName(kProductName, kFileSuffixes[kind]).c_str();
}

std::string WorkspaceLists::filePath(int kind) {
    if (!isKind(kind)) return {};
    APath path;
    getAppDataFolder(&path, fileName(kind).c_str());
    return path.c_str();
}

// ---------------------------------------------------------------------------- the files

std::string WorkspaceLists::fileText(int kind) const {
    std::string text;
    if (kind == kButtonFile) {
        for (const auto& slot : buttons_) {
            if (slot) {
                text += writeFrameTreeText(*slot);
                continue;
            }
            vqFrameTree empty;
            empty.treeType = vqFrameTree::kButton;
            text += writeFrameTreeText(empty);
        }
        return text;
    }
    for (const auto& tree : kind == kSystemFile ? system_ : user_)
        text += writeFrameTreeText(*tree);
    return text;
}

int WorkspaceLists::save(int kind) const {
    if (!isKind(kind)) return -1;
    const std::string path = filePath(kind);
    const std::string text = fileText(kind);
    errno = 0;
    platform::TempFile temp = platform::TempFile::beside(path, ".tolbrent-workspaces-");
    int result = temp.isValid() ? 0 : -1;
    if (result == 0) {
        AFile file(temp.path().c_str());
        result = file.openReadWrite();
        if (result == 0 && file.write(text.data(), int(text.size())) != int(text.size()))
            result = -1;
        file.close();
    }
    if (result == 0) result = temp.replace(path);
    if (result == 0) return 0;
    showUnwritableSettingsFile(fileName(kind).c_str());
    return errno != 0 ? -errno : -1;
}

int WorkspaceLists::load(int kind) {
    if (!isKind(kind)) return -1;
    resetToDefaults(kind);
    const std::string path = filePath(kind);
    std::string text;
    if (!readWholeFile(path, text)) return -1;
    FrameTreesRead read = readFrameTreesText(text);
    if (!read.whole) {
        tellDamaged(fileName(kind), moveDamagedFileAside(path));
        return -1;
    }
    // A file holds its own list: a tree of another list's type is taken as this list's.
    const int type = kind == kSystemFile ? vqFrameTree::kSystem
                     : kind == kUserFile ? vqFrameTree::kUser
                                         : vqFrameTree::kButton;
    if (kind == kSystemFile) system_.clear();
    for (auto& tree : read.trees) {
        tree->treeType = type;
        if (kind != kButtonFile && !tree->root) continue;
        adopt(std::move(tree));
    }
    dropEmptyButtons();
    return 0;
}

void WorkspaceLists::loadAll() {
    for (int kind = kSystemFile; kind <= kButtonFile; ++kind)
        load(kind);
}

void WorkspaceLists::clear() {
    system_.clear();
    user_.clear();
    for (auto& slot : buttons_)
        slot.reset();
    buttonsRead_ = 0;
}

void WorkspaceLists::resetToDefaults(int kind) {
    if (kind == kUserFile) user_.clear();
    if (kind == kButtonFile) {
        for (auto& slot : buttons_)
            slot.reset();
        buttonsRead_ = 0;
    }
    if (kind != kSystemFile) return;
    // The program's own layouts stand in for a system file the user does not have.
    system_.clear();
    for (int i = 0; i < factoryLayoutCount(); ++i) {
        std::unique_ptr<vqFrameTree> layout = makeFactoryLayout(i);
        if (!layout) continue;
        layout->treeType = vqFrameTree::kSystem;
        system_.push_back(std::move(layout));
    }
}

void WorkspaceLists::dropEmptyButtons() {
    for (auto& slot : buttons_)
        if (slot && (slot->name.c_str()[0] == '\0' || !slot->root)) slot.reset();
}

// ---------------------------------------------------------------------------- the lists

vqFrameTree* WorkspaceLists::systemWorkspace(int index) const {
    return index >= 0 && index < systemCount() ? system_[size_t(index)].get() : nullptr;
}

vqFrameTree* WorkspaceLists::userWorkspace(int index) const {
    return index >= 0 && index < userCount() ? user_[size_t(index)].get() : nullptr;
}

vqFrameTree* WorkspaceLists::buttonWorkspace(int slot) const {
    return slot >= 0 && slot < kButtonCount ? buttons_[size_t(slot)].get() : nullptr;
}

int WorkspaceLists::findSystem(const char* name) const {
    return indexOfName(system_, name);
}

int WorkspaceLists::findUser(const char* name) const {
    return indexOfName(user_, name);
}

std::unique_ptr<vqFrameTree> WorkspaceLists::adopt(std::unique_ptr<vqFrameTree> tree) {
    if (!tree) return nullptr;
    switch (tree->treeType) {
        case vqFrameTree::kSystem:
            system_.push_back(std::move(tree));
            return nullptr;
        case vqFrameTree::kUser:
            user_.push_back(std::move(tree));
            return nullptr;
        case vqFrameTree::kButton:
            if (buttonsRead_ < kButtonCount) buttons_[size_t(buttonsRead_++)] = std::move(tree);
            return nullptr;
        default:
            return tree;
    }
}

int WorkspaceLists::saveAs(std::unique_ptr<vqFrameTree> layout, const char* name, bool asSystem) {
    if (!layout || !name) return -1;
    std::vector<std::unique_ptr<vqFrameTree>>& target = asSystem ? system_ : user_;
    size_t position = target.size();
    const int userIndex = findUser(name);
    const int systemIndex = findSystem(name);
    // The workspace it replaces gives its place; a place beyond the target list is its end.
    if (userIndex >= 0) {
        user_.erase(user_.begin() + userIndex);
        position = size_t(userIndex);
    } else if (systemIndex >= 0) {
        system_.erase(system_.begin() + systemIndex);
        position = size_t(systemIndex);
    }
    if (position > target.size()) position = target.size();
    layout->setName(name);
    layout->treeType = asSystem ? vqFrameTree::kSystem : vqFrameTree::kUser;
    target.insert(target.begin() + std::ptrdiff_t(position), std::move(layout));
    return save(asSystem ? kSystemFile : kUserFile);
}

bool WorkspaceLists::removeUser(int index) {
    if (!userWorkspace(index)) return false;
    user_.erase(user_.begin() + index);
    return true;
}

bool WorkspaceLists::setButton(int slot, std::unique_ptr<vqFrameTree> layout) {
    if (slot < 0 || slot >= kButtonCount) return false;
    if (layout) layout->treeType = vqFrameTree::kButton;
    buttons_[size_t(slot)] = std::move(layout);
    return true;
}
