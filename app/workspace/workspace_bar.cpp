#include "app/workspace/workspace_bar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "app/dialogs/value_prompts.h"
#include "app/workspace/vq_frame_tree.h"
#include "app/workspace/workspace_lists.h"
#include "core/user_messages.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_control_change.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/window/vq_event.h"

namespace {

constexpr int kCaptionWidth = 64;
constexpr int kMenuWidth = 150;
constexpr int kButtonWidth = 92;
constexpr int kGap = 4;
constexpr int kControlHeight = 16;

constexpr const char* kButtonTip = "Arrange panel positions. Alt/Option click to clear.";
constexpr const char* kSystemNameText =
    "\rThat is the name of a System Workspace and cannot be used.";

vqMenu* newSubmenu() {
    vqMenuOptions options;
    options.isSubmenu = true;
    return new vqMenu(vqRect(0, 0, 1, 1), nullptr, WorkspaceBar::kMenuId, options);
}

bool yes(const char* text) {
    return userMessages().askQuestion(text, "Yes", "No", nullptr) == 1;
}

}  // namespace

WorkspaceBar::WorkspaceBar(const vqRect& rect, vqWindow* parent)
    : vqTabbedWindow(rect, parent, "Workspace Bar") {
    create();
    vqCaptionOptions caption;
    caption.text = "Workspace:";
    caption_ = std::make_unique<vqCaption>(vqRect(0, 0, kCaptionWidth, kControlHeight), this,
                                           caption);
    menu_ = std::make_unique<vqMenu>(vqRect(0, 0, kMenuWidth, kControlHeight), this, kMenuId);
    for (int i = 0; i < kButtonCount; ++i) {
        vqButtonOptions options;
        options.label = kUnassignedLabel;
        buttons_[size_t(i)] = std::make_unique<vqButton>(
            vqRect(0, 0, kButtonWidth, kControlHeight), this, kFirstButtonId + i, options);
        buttons_[size_t(i)]->setToolTip(kButtonTip, false);
    }
    layoutControls();
    rebuildWorkspaceMenu();
}

WorkspaceBar::~WorkspaceBar() = default;

vqButton* WorkspaceBar::button(int index) const {
    return index >= 0 && index < kButtonCount ? buttons_[size_t(index)].get() : nullptr;
}

void WorkspaceBar::setRect(const vqRect& rect) {
    vqTabbedWindow::setRect(rect);
    layoutControls();
}

void WorkspaceBar::layoutControls() {
    if (!menu_) return;
    vqRect client;
    getClientRect(client);
    const int top = std::max(0, (client.height() - kControlHeight) / 2);
    int x = kGap;
    const auto place = [&x, top](vqWindow& control, int width) {
        control.setRect(vqRect(x, top, x + width, top + kControlHeight));
        x += width + kGap;
    };
    place(*caption_, kCaptionWidth);
    place(*menu_, kMenuWidth);
    for (auto& button : buttons_)
        place(*button, kButtonWidth);
}

bool WorkspaceBar::draw(vqEvent&) {
    vqPaintDevice device(this);
    drawBackground(device);
    return true;
}

// ---------------------------------------------------------------------------- the menu

void WorkspaceBar::rebuildWorkspaceMenu() {
    menu_->clear();
    menu_->addItem("Select", kSelectItem);
    menu_->addSeparator();
    menu_->addItem("Save User Workspace...", kSaveUserItem);
    menu_->addSeparator();
    vqMenu* assign = newSubmenu();
    for (int i = 0; i < kButtonCount; ++i)
        assign->addItem(("Button " + std::to_string(i + 1)).c_str(), kFirstAssignItem + i);
    menu_->addSubmenuItem("Assign Current Workspace To", assign);
    vqMenu* remove = newSubmenu();
    menu_->addSubmenuItem("Delete User Workspace", remove);
    menu_->setMarkCurrentSubmenu(false);
    WorkspaceLists* lists = keeper_ ? &keeper_->workspaces() : nullptr;
    if (lists) {
        for (int i = 0; i < lists->userCount(); ++i)
            remove->addItem(lists->userWorkspace(i)->name.c_str(), kFirstDeleteItem + i);
        if (lists->systemCount() > 0) menu_->addSeparator();
        for (int i = 0; i < lists->systemCount(); ++i)
            menu_->addItem(lists->systemWorkspace(i)->name.c_str(), kFirstSystemItem + i);
        if (lists->userCount() > 0) menu_->addSeparator();
        for (int i = 0; i < lists->userCount(); ++i)
            menu_->addItem(lists->userWorkspace(i)->name.c_str(), kFirstUserItem + i);
    }
    menu_->selectIndex(0);
    for (int i = 0; i < kButtonCount; ++i) {
        vqFrameTree* tree = lists ? lists->buttonWorkspace(i) : nullptr;
        buttons_[size_t(i)]->setLabel(tree && tree->root ? tree->name.c_str() : kUnassignedLabel);
    }
}

void WorkspaceBar::chooseItem(int value, bool control, bool shift, bool alt) {
    menu_->selectIndex(0);
    if (!keeper_) return;
    WorkspaceLists& lists = keeper_->workspaces();
    if (value >= kFirstUserItem) {
        if (vqFrameTree* tree = lists.userWorkspace(value - kFirstUserItem))
            keeper_->applyLayout(*tree);
    } else if (value >= kFirstSystemItem) {
        if (vqFrameTree* tree = lists.systemWorkspace(value - kFirstSystemItem))
            keeper_->applyLayout(*tree);
    } else if (value >= kFirstAssignItem - 1 && value < kFirstSystemItem) {
        pressButton(value - kFirstAssignItem, false, false, true);
    } else if (value >= kFirstDeleteItem) {
        deleteUserWorkspace(value - kFirstDeleteItem);
    } else if (value == kSaveUserItem) {
        // The hidden variants: Ctrl+Alt or Ctrl+Shift save a system workspace.
        saveLiveLayout(control && (alt || shift));
    }
    rebuildWorkspaceMenu();
}

void WorkspaceBar::deleteUserWorkspace(int index) {
    WorkspaceLists& lists = keeper_->workspaces();
    vqFrameTree* tree = lists.userWorkspace(index);
    if (!tree) return;
    char question[600];
    std::snprintf(question, sizeof question, "\rAre you sure you want to delete '%s'?",
                  tree->name.c_str());
    if (!yes(question)) return;
    lists.removeUser(index);
    lists.save(WorkspaceLists::kUserFile);
}

void WorkspaceBar::saveLiveLayout(bool asSystem) {
    WorkspaceLists& lists = keeper_->workspaces();
    char name[kPromptTextSize];
    std::snprintf(name, sizeof name, asSystem ? "Sys Workspace %d" : "Workspace %d",
                  lists.userCount() + 1);
    for (;;) {
        if (!askWorkspaceName(name)) return;
        if (lists.findSystem(name) >= 0) {
            showMessage(kSystemNameText);
            continue;
        }
        if (lists.findUser(name) >= 0) {
            char question[600];
            std::snprintf(question, sizeof question, "\rWould you like to overwrite '%s'?", name);
            if (!yes(question)) continue;
        }
        break;
    }
    keeper_->saveWorkspaceAs(name, asSystem);
}

bool WorkspaceBar::askWorkspaceName(char* name) {
    return askForString(getParent(), "Workspace Name", "Set workspace name:", name, name);
}

// ---------------------------------------------------------------------------- the buttons

void WorkspaceBar::pressButton(int index, bool shift, bool alt, bool assign) {
    if (!keeper_ || index < 0 || index >= kButtonCount) return;
    WorkspaceLists& lists = keeper_->workspaces();
    vqFrameTree* tree = lists.buttonWorkspace(index);
    vqButton& pressed = *buttons_[size_t(index)];
    if (alt) {
        if (!tree) return;
        char question[600];
        std::snprintf(question, sizeof question,
                      "\rWould you like to clear this button?\r\rCurrently named: %s",
                      pressed.getName());
        if (!yes(question)) return;
        lists.setButton(index, nullptr);
        pressed.setLabel(kUnassignedLabel);
        lists.save(WorkspaceLists::kButtonFile);
    } else if (tree && !shift && !assign) {
        keeper_->applyLayout(*tree);
    } else {
        assignLiveLayout(index);
    }
    pressed.markForRedraw();
}

void WorkspaceBar::assignLiveLayout(int index) {
    WorkspaceLists& lists = keeper_->workspaces();
    vqFrameTree* old = lists.buttonWorkspace(index);
    char name[kPromptTextSize];
    std::snprintf(name, sizeof name, "%s", old ? old->name.c_str() : "Workspace");
    if (!askWorkspaceName(name)) return;
    std::unique_ptr<vqFrameTree> live = keeper_->copyLiveLayout();
    if (!live) return;
    live->setName(name);
    vqFrameTree& assigned = *live;
    lists.setButton(index, std::move(live));
    buttons_[size_t(index)]->setLabel(name);
    keeper_->applyLayout(assigned);
    lists.save(WorkspaceLists::kButtonFile);
}

// ---------------------------------------------------------------------------- commands

bool WorkspaceBar::onControlChange(vqControl& control, const vqControlChange& change) {
    const bool ctrl = platform::isKeyDown(platform::Key::Ctrl);
    const bool shift = platform::isKeyDown(platform::Key::Shift);
    const bool alt = platform::isKeyDown(platform::Key::Alt);
    if (change.id == kMenuId) {
        const vqMenuChoice* choice = change.get<vqMenuChoice>();
        if (!choice || choice->value == kMenuSubmenuValue) return false;
        chooseItem(choice->value, ctrl, shift, alt);
        return true;
    }
    if (change.id >= kFirstButtonId && change.id < kFirstButtonId + kButtonCount &&
        change.get<vqClick>()) {
        pressButton(change.id - kFirstButtonId, shift, alt, false);
        return true;
    }
    return vqTabbedWindow::onControlChange(control, change);
}

bool WorkspaceBar::onCommand(vqEvent& event) {
    // Sent commands: a button's id (value 1 assigns), the menu's id with an item's value.
    const int value = event.commandValue();
    if (value == kMenuSubmenuValue) return false;
    if (event.id == kMenuId) {
        chooseItem(value, event.controlDown, event.shiftDown, event.altDown);
        return true;
    }
    if (event.id >= kFirstButtonId && event.id < kFirstButtonId + kButtonCount) {
        pressButton(event.id - kFirstButtonId, event.shiftDown, event.altDown, value == 1);
        return false;
    }
    return false;
}
