#include "app/frame_window.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "app/commands/menu_command_ids.h"
#include "app/menu_dispatch.h"
#include "app/menu_state.h"
#include "app/shell/frame_manager.h"
#include "app/shell/user_desktop_files.h"
#include "app/tolbrent_app.h"
#include "core/folders.h"
#include "core/user_messages.h"
#include "document/preferences_file.h"
#include "document/project_file.h"
#include "document/scene_manager.h"
#include "platform/ui/cursor.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/mdi.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_window.h"

using platform::Msg;
using platform::MsgKind;
using platform::Win;

namespace {

constexpr platform::Rgb kAppFrameBackground{238, 238, 238};
// The longest command line a message names, as the program's text buffers hold it.
constexpr size_t kCommandLineShown = 255;

// Creation: the file types, the bar, the accelerators, the client, then the application's own
// initialisation.
void createFrameContents(Win* frame) {
    // The desktop files are written again at every start; a failure leaves the old ones and the
    // start goes on.
    writeUserDesktopFiles();
    platform::MenuBar::attach(frame, platform::Menu::load(kAppFrameMenuResource));

    TolbrentApp* app = getApp();
    if (!app) return;
    // The frame window's rows of the program's keymap.
    const platform::AccelResource* accelerators = app->frameAccelerators();
    app->accelerators = accelerators;

    platform::Menu* bar = platform::MenuBar::of(frame);
    platform::Menu* windowMenu = bar ? bar->submenuAt(int(MenuSlot::Window)) : nullptr;
    Win* client =
        platform::createMdiClient(frame, kMdiClientId, windowMenu, menu_ids::kWorkspaceWindowEntry);
    vqWindow::countCreatedWindow();
    app->mdiClient = client;
    platform::showWin(client, true);
    vqSetAppWindows(frame, client, accelerators);

    if (app->init()) {
        app->initMenus();
    } else {
        showMessage(kUnableToContinueText);
        vqEndLoop();
    }
}

// Closing asks to save first; a confirmed close keeps the preferences and the layout.
void closeFrame(Win* frame) {
    if (TolbrentApp* app = getApp()) {
        if (!app->askSaveChanges()) return;
        if (OrvikSceneManager* scenes = app->sceneManager()) savePrefs(*scenes);
        if (OrvikFrameManager* frames = app->frameManager()) frames->recordCurrentLayout(nullptr);
    }
    platform::destroyWin(frame);
    vqWindow::countDestroyedWindow();
}

// The workspace window follows the frame's size: as the client area grows or shrinks, so does the
// workspace window, by as much, its place and its margins in the client kept, and it lays its
// frames out again for its new size. So a frame made smaller shows the whole workspace, and one
// made as large as before shows it exactly as before.
void followClientSize(TolbrentApp& app, platform::Size before) {
    vqWindow* workspace = app.workspaceWindow();
    Win* native = workspace ? workspace->getNativeHandle() : nullptr;
    if (!platform::isWin(native) || platform::mdiIsMaximized(native)) return;
    const platform::Size after = platform::clientRect(app.mdiClient).size();
    const int dw = after.width - before.width;
    const int dh = after.height - before.height;
    if (dw == 0 && dh == 0) return;
    const platform::Rect r = platform::winRect(native);
    // Below this the workspace's bars and frames have no room; it stays that large.
    constexpr int kSmallest = 160;
    const int width = std::max(r.width() + dw, std::min(r.width(), kSmallest));
    const int height = std::max(r.height() + dh, std::min(r.height(), kSmallest));
    platform::setRect(native, platform::Rect::fromXYWH(r.left, r.top, width, height));
}

bool hasProjectExtension(const std::string& lowerCase) {
    if (lowerCase.size() < 4) return false;
    const std::string last = lowerCase.substr(lowerCase.size() - 4);
    return last == ".vqa" || last == ".vqp";
}

}  // namespace

bool registerAppFrameClass() {
    platform::ClassSpec spec;
    spec.name = kAppFrameClassName;
    spec.proc = AppFrameWndProc;
    spec.cursor = platform::Cursor{};
    spec.background = kAppFrameBackground;
    spec.icon = kAppFrameIconResource;
    return platform::registerClass(spec) > 0;
}

platform::Rect appFrameRect(platform::Size screen) {
    const int width = int16_t(screen.width);
    const int height = int16_t(screen.height);
    return {50, 50, 50 + width - 100, 50 + height - 100};
}

Win* createAppFrameWindow(TolbrentApp& app, platform::Size screen) {
    platform::WinSpec spec;
    spec.className = kAppFrameClassName;
    spec.kind = platform::WinKind::TopLevel;
    spec.styles = 0;
    spec.rect = appFrameRect(screen);
    spec.title = TolbrentApp::kProductName;
    Win* frame = platform::createWin(spec);
    if (!frame) return nullptr;
    vqWindow::countCreatedWindow();
    app.frameWindow = frame;
    return frame;
}

intptr_t AppFrameWndProc(Win* win, Msg& msg) {
    TolbrentApp* app = getApp();
    switch (msg.kind) {
        case MsgKind::Create:
            createFrameContents(win);
            return 0;
        case MsgKind::Destroy:
            platform::EventLoop::postQuit(0);
            return 0;
        case MsgKind::Activate:
            return 0;
        case MsgKind::Size: {
            if (!app || !platform::isWin(app->mdiClient)) break;
            const platform::Size before = platform::clientRect(app->mdiClient).size();
            platform::defFrameProc(win, app->mdiClient, msg);
            followClientSize(*app, before);
            return 0;
        }
        case MsgKind::Close:
            closeFrame(win);
            return 0;
        case MsgKind::Command:
            // Commands that arrive while the frame is being made have no application to reach.
            if (!app || app->frameWindow != win) return 0;
            if (dispatchMenuCommand(*app, int16_t(msg.id))) return 0;
            break;
        case MsgKind::InitMenu:
            if (app) {
                app->menuBar = static_cast<platform::Menu*>(msg.data);
                app->updateMenus(-1, 0);
            }
            return 0;
        default:
            break;
    }
    return platform::defFrameProc(win, app ? app->mdiClient : nullptr, msg);
}

bool openCommandLineFile(const char* commandLine) {
    const std::string passed = commandLine ? commandLine : "";
    const std::string shown = passed.substr(0, kCommandLineShown);
    std::string lowerCase = shown;
    for (char& c : lowerCase)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (!hasProjectExtension(lowerCase)) {
        char text[600];
        std::snprintf(text, sizeof text,
                      "\rUnable to open: %s\r\rTry opening the file inside of the application or "
                      "importing the file. %d",
                      shown.c_str(), 0);
        showMessage(text);
        return false;
    }
    TolbrentApp* app = getApp();
    if (!app || !app->askSaveChanges()) return false;
    OrvikSceneManager* scenes = app->sceneManager();
    if (!scenes) return false;

    const int status = scenes->openProject(passed.c_str(), TolbrentApp::projectOpenOptions(true));
    app->currentFile = status == 0 ? ProjectFileChoice::at(passed.c_str()) : ProjectFileChoice{};
    return true;
}
