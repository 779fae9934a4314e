// The start-up dialog: its buttons and menus, the recent projects, the choices and keys.

#include "app/dialogs/orvik_startup_dialog.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "core/alert_beep.h"
#include "core/vq_color.h"
#include "document/preferences.h"
#include "document/preferences_file.h"
#include "document/scene_manager.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_divider.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_loops.h"

namespace {

// The column of choices.
constexpr int kColumnX = 45;
constexpr int kColumnWidth = 200;
constexpr int kRowHeight = 24;

struct StartupButton {
    int id;
    int y;
    const char* label;
    const char* tip;
};

constexpr StartupButton kStartupButtons[] = {
    {OrvikStartupDialog::k3DText, 18, "Create 3D Text",
     "Create a 3D Scene\rand open the 3D Text window. "},
    {OrvikStartupDialog::kIllustratorFile, 54, "Import Illustrator File",
     "Create a 3D Scene with models\rmade from an Adobe Illustrator\r(.ai) file."},
    {OrvikStartupDialog::k3DObjects, 126, "Import 3D Objects",
     "Create a 3D scene with models\rimported from other 3D programs."},
    {OrvikStartupDialog::kEmptyScene, 175, "Create an Empty Scene",
     "Create a 3D scene with nothing in it.\rAdd objects later."},
    {OrvikStartupDialog::kOpenScene, 211, "Open a Scene",
     "Open a previously created\rTolbrent project."},
};

constexpr int kPrimitiveMenuY = 90;
constexpr const char* kPrimitiveNames[] = {"Sphere", "Plane (Wall)", "Plane (Floor)", "Cube",
                                           "Slab",   "Cylinder",     "Cone",          "Torus",
                                           "Pyramid (3)", "Pyramid (4)"};
constexpr int kSpherePrimitive = 1;

// The recent menu, below the open button.
constexpr int kRecentMenuX = 104;
constexpr int kRecentMenuY = 252;
constexpr int kRecentMenuWidth = 140;
constexpr int kRecentMenuHeight = 17;

// The divider between the new-scene ways and the rest: grey, each channel 26214.
constexpr uint16_t kStartupDividerGrey = 26214;

// The keys with Ctrl held, as the toolkit delivers them (lower-case letters), and their choices.
struct StartupKey {
    int letter;
    int choice;
    int value;
};
constexpr StartupKey kStartupKeys[] = {
    {'f', OrvikStartupDialog::kIllustratorFile, 0},
    {'i', OrvikStartupDialog::k3DObjects, 0},
    {'l', OrvikStartupDialog::kLatheObject, 0},
    {'n', OrvikStartupDialog::kEmptyScene, 0},
    {'o', OrvikStartupDialog::kOpenScene, 0},
    {'p', OrvikStartupDialog::kPrimitive, kSpherePrimitive},
    {'t', OrvikStartupDialog::k3DText, 0},
    {'u', OrvikStartupDialog::kIllustratorThirdOption, 0},
};

}  // namespace

OrvikStartupDialog::OrvikStartupDialog(const vqRect& rect, const char* title,
                                       OrvikSceneManager* scenes)
    : vqTabbedWindow(rect, nullptr, title, vqWindowOptions{.visible = false, .topLevel = true}),
      scenes_(scenes) {
    create();
    makeButtons();
    makeRecentMenu();
    divider_ = std::make_unique<vqDivider>(
        vqRect(65, 162, 65 + 160, 164), this,
        vqDividerOptions{.color = vqColor(kStartupDividerGrey, kStartupDividerGrey, kStartupDividerGrey, vqColor::kRGB)});
}

OrvikStartupDialog::~OrvikStartupDialog() {
    removeAllControls();
}

void OrvikStartupDialog::getTypeName(char* out) const {
    std::strcpy(out, "OrvikStartupDialog");
}

void OrvikStartupDialog::makeButtons() {
    for (const StartupButton& b : kStartupButtons) {
        // Opening a saved project is for the program on its own.
        if (b.id == kOpenScene && !scenes_) continue;
        auto made = std::make_unique<vqButton>(
            vqRect(kColumnX, b.y, kColumnX + kColumnWidth, b.y + kRowHeight), this, b.id,
            vqButtonOptions{.label = b.label});
        made->setToolTip(b.tip, false);
        switch (b.id) {
            case k3DText: textButton_ = std::move(made); break;
            case kIllustratorFile: illustratorButton_ = std::move(made); break;
            case k3DObjects: importButton_ = std::move(made); break;
            case kEmptyScene: emptySceneButton_ = std::move(made); break;
            default: openButton_ = std::move(made); break;
        }
    }
    primitiveMenu_ = std::make_unique<vqMenu>(
        vqRect(kColumnX, kPrimitiveMenuY, kColumnX + kColumnWidth, kPrimitiveMenuY + kRowHeight),
        this, kPrimitive);
    int kind = 1;
    for (const char* name : kPrimitiveNames) primitiveMenu_->addItem(name, kind++);
    primitiveMenu_->setTitle("Create Primitive", false, false);
    primitiveMenu_->setToolTip("Create a 3D scene and add a 3D primitive to it.", false);
    primitiveMenu_->setHelpText("Select a primitive type from the menu.", false);
}

void OrvikStartupDialog::makeRecentMenu() {
    const int count = recentCount();
    if (count == 0) return;
    recentMenu_ = std::make_unique<vqMenu>(
        vqRect(kRecentMenuX, kRecentMenuY, kRecentMenuX + kRecentMenuWidth,
               kRecentMenuY + kRecentMenuHeight),
        this, kRecentScene);
    const OrvikPrefs& prefs = scenes_->preferences();
    for (int i = 0; i < count; ++i) {
        const std::string name =
            std::filesystem::path(prefs.getRecentPath(i)).filename().string().substr(0, 255);
        recentMenu_->addItem(name.c_str(), i + 1);
    }
    recentMenu_->addSeparator();
    recentMenu_->addItem(kClearRecentText, count + 1);
    recentMenu_->setTitle("Recent Scenes", false, false);
}

int OrvikStartupDialog::recentCount() const {
    return scenes_ ? scenes_->preferences().getRecentCount() : 0;
}

vqButton* OrvikStartupDialog::button(int id) const {
    switch (id) {
        case k3DText: return textButton_.get();
        case kIllustratorFile: return illustratorButton_.get();
        case k3DObjects: return importButton_.get();
        case kEmptyScene: return emptySceneButton_.get();
        case kOpenScene: return openButton_.get();
        default: return nullptr;
    }
}

// ---------------------------------------------------------------------------- choices

void OrvikStartupDialog::choose(int id, int value) {
    if (id == kRecentScene) {
        chooseRecent(value);
        return;
    }
    if (id < kEmptyScene || id > kNoChoice) return;
    choice_ = id;
    value_ = value;
    // The dialog goes at once; the work the choice starts may take a while.
    if (scenes_) hide();
    vqEndLoop();
}

void OrvikStartupDialog::chooseRecent(int value) {
    const int index = value - 1;
    if (index < 0) return;
    if (index >= recentCount()) {
        // "Clear Recent Scenes": the list goes now, and the dialog stays for a choice.
        scenes_->preferences().clearRecent();
        savePrefs(*scenes_);
        recentIndex_ = -1;
        if (recentMenu_) {
            recentMenu_->clear();
            recentMenu_->hide();
        }
        return;
    }
    recentIndex_ = index;
    choice_ = kRecentScene;
    value_ = value;
    if (scenes_) hide();
    vqEndLoop();
}

bool OrvikStartupDialog::onControlChange(vqControl& control, const vqControlChange& change) {
    if (change.holds<vqTabOut>()) return vqTabbedWindow::onControlChange(control, change);
    if (const vqMenuChoice* picked = change.get<vqMenuChoice>()) {
        choose(change.id, picked->value);
        return true;
    }
    if (change.holds<vqClick>()) choose(change.id, 0);
    return true;
}

bool OrvikStartupDialog::onCommand(vqEvent& event) {
    const int value = event.commandValue();
    choose(event.id, value == kEventNoValue ? 0 : value);
    return false;
}

bool OrvikStartupDialog::onKeyDown(vqEvent& event) {
    const int key = event.keyCode();
    if (event.controlDown) {
        if (key == 'q') {
            if (scenes_) vqEndLoop();
            return false;
        }
        for (const StartupKey& k : kStartupKeys) {
            if (k.letter != key) continue;
            sendCommand(k.choice, k.value);
            return false;
        }
        return true;
    }
    if (key >= '1' && key <= '9') {
        const int digit = key - '0';
        if (digit <= recentCount()) {
            sendCommand(kRecentScene, digit);
        } else {
            alertBeep();
        }
        return false;
    }
    return true;
}
