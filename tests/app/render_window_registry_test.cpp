// The application's list of open render windows: registration in opening order with the Window
// menu's numbering, lookup, removal, the idle-redraw list it publishes, the titles it changes
// (window name, native title and Window-menu entry) when a window is retitled or the project is
// renamed, windows the user closed, and the windows it deletes at its end.

#include "app/shell/render_window_registry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/render_window_title.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/window/vq_loops.h"

namespace {

using tktest::RecWindow;

// The application's side: a workspace window or none.
struct RegistryTestHost : RenderWindowHost {
    vqWindow* workspace = nullptr;
    vqWindow* workspaceWindow() override { return workspace; }
};

// A top-level window, made on the screen unless create is false.
RecWindow::Options registryWindowOptions(bool create = true) {
    RecWindow::Options o;
    o.topLevel = true;
    o.create = create;
    return o;
}

std::vector<vqWindow*> idleRedrawWindows() {
    std::vector<vqWindow*> out;
    for (vqWindow* w : vqIdleRedrawList())
        out.push_back(w);
    return out;
}

class RenderWindowRegistryTest : public tktest::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        frame = top("frame", {0, 0, 800, 600});
        auto bar = std::make_unique<platform::Menu>();
        platform::Menu* windowMenu = bar->appendSubmenu("&Window");
        windowMenu->appendItem(5001, "About...");
        windowMenu->appendSeparator();
        for (int id = kWorkspaceWindowMenuId; id < kFirstRenderWindowMenuId + 4; ++id)
            windowMenu->appendItem(id, "entry " + std::to_string(id));
        ASSERT_TRUE(platform::MenuBar::attach(frame->getNativeHandle(), std::move(bar)));
        vqSetAppWindows(frame->getNativeHandle(), nullptr, nullptr);
        registry.emplace(host);
    }
    void TearDown() override {
        registry.reset();
        released.clear();
        ToolkitTest::TearDown();
    }

    // A render window handed to the registry (created: it has a native window, unless create is
    // false).
    RecWindow* openRenderWindow(const std::string& title, bool create = true) {
        auto* w = new RecWindow(log, title, {100, 100, 300, 200}, nullptr,
                                registryWindowOptions(create));
        registry->addRenderWindow(w);
        return w;
    }
    // Removes a window from the registry; the test owns it from then on.
    void release(vqWindow* w) {
        registry->removeRenderWindow(w);
        released.emplace_back(w);
    }
    std::string menuText(int id) {
        return platform::MenuBar::of(frame->getNativeHandle())->text(id);
    }
    std::vector<vqWindow*> listed() {
        std::vector<vqWindow*> out;
        for (int i = 0; i < registry->count(); ++i)
            out.push_back(registry->at(i));
        return out;
    }

    RecWindow* frame = nullptr;
    RegistryTestHost host;
    std::optional<RenderWindowRegistry> registry;
    std::vector<std::unique_ptr<vqWindow>> released;
};

TEST_F(RenderWindowRegistryTest, WindowsAreListedInOpeningOrderWithTheirWindowMenuIds) {
    RecWindow* a = openRenderWindow("a");
    RecWindow* b = openRenderWindow("b");
    RecWindow* c = openRenderWindow("c");
    EXPECT_EQ(listed(), (std::vector<vqWindow*>{a, b, c}));
    EXPECT_EQ(idleRedrawWindows(), (std::vector<vqWindow*>{a, b, c}));
    struct Lookup {
        vqWindow* window;
        int index, menuId;
    };
    RecWindow stranger(log, "stranger", {0, 0, 10, 10}, nullptr, registryWindowOptions(false));
    for (const Lookup& l : {Lookup{a, 0, 5005}, Lookup{b, 1, 5006}, Lookup{c, 2, 5007},
                            Lookup{&stranger, -1, -1}, Lookup{nullptr, -1, -1}}) {
        SCOPED_TRACE(l.index);
        EXPECT_EQ(registry->indexOf(l.window), l.index);
        EXPECT_EQ(registry->windowMenuId(l.window), l.menuId);
        if (l.index >= 0) {
            EXPECT_EQ(registry->windowOfMenuId(l.menuId), l.window);
        }
    }
    for (int id : {5004, 5008, -1, 0})
        EXPECT_EQ(registry->windowOfMenuId(id), nullptr) << id;
    EXPECT_EQ(registry->at(3), nullptr);
    EXPECT_EQ(registry->at(-1), nullptr);

    // Null and a window listed already are not listed again (it would be deleted twice).
    registry->addRenderWindow(nullptr);
    registry->addRenderWindow(b);
    EXPECT_EQ(listed(), (std::vector<vqWindow*>{a, b, c}));
}

TEST_F(RenderWindowRegistryTest, TheListGrowsByTheArraysRule) {
    // From a step of 10: a full non-empty list doubles the step and rounds up to its next multiple.
    const std::vector<std::pair<int, int>> capacityAfter = {{1, 10}, {10, 10}, {11, 20},
                                                            {20, 20}, {21, 40}};
    size_t next = 0;
    for (int n = 1; n <= 21; ++n) {
        openRenderWindow("w" + std::to_string(n), false);
        if (next < capacityAfter.size() && capacityAfter[next].first == n) {
            EXPECT_EQ(registry->capacity(), capacityAfter[next].second) << n << " windows";
            ++next;
        }
    }
    EXPECT_EQ(registry->count(), 21);
    EXPECT_EQ(vqIdleRedrawList().count(), 21);
}

TEST_F(RenderWindowRegistryTest, RemovingMovesLaterEntriesDownAndCutsTheStorage) {
    struct Case {
        const char* name;
        std::vector<int> removed;  // indexes into the four windows opened
        std::vector<int> remaining;
    };
    const Case cases[] = {
        {"first", {0}, {1, 2, 3}},
        {"middle", {2}, {0, 1, 3}},
        {"last", {3}, {0, 1, 2}},
        {"twice the same", {1, 1}, {0, 2, 3}},
        {"all", {3, 0, 2, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<vqWindow*> opened;
        for (int i = 0; i < 4; ++i)
            opened.push_back(openRenderWindow(std::string(c.name) + std::to_string(i), false));
        for (int i : c.removed) {
            if (registry->indexOf(opened[size_t(i)]) >= 0) {
                release(opened[size_t(i)]);
            } else {
                registry->removeRenderWindow(opened[size_t(i)]);
            }
        }
        std::vector<vqWindow*> expected;
        for (int i : c.remaining)
            expected.push_back(opened[size_t(i)]);
        EXPECT_EQ(listed(), expected);
        EXPECT_EQ(registry->capacity(), int(expected.size()));
        EXPECT_EQ(idleRedrawWindows(), expected);
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(registry->windowMenuId(expected[i]), kFirstRenderWindowMenuId + int(i));
        for (vqWindow* w : expected)
            release(w);
    }
}

TEST_F(RenderWindowRegistryTest, RemovingAWindowNotListedPublishesNothing) {
    RecWindow* a = openRenderWindow("a");
    RecWindow stranger(log, "stranger", {0, 0, 10, 10}, nullptr, registryWindowOptions(false));
    // Whatever the idle list holds now stays as it is.
    vqIdleRedrawList().append(frame);
    registry->removeRenderWindow(&stranger);
    registry->removeRenderWindow(nullptr);
    EXPECT_EQ(idleRedrawWindows(), (std::vector<vqWindow*>{a, frame}));
    EXPECT_EQ(registry->count(), 1);
    EXPECT_EQ(registry->capacity(), 10);
}

TEST_F(RenderWindowRegistryTest, RetitlingChangesNameNativeTitleAndTheEntryOfItsPlace) {
    RecWindow* a = openRenderWindow("a");
    RecWindow* b = openRenderWindow("b");
    registry->retitleRenderWindow(b, "Logo - Render 2 - 0:03");
    EXPECT_STREQ(b->getName(), "Logo - Render 2 - 0:03");
    EXPECT_EQ(platform::winText(b->getNativeHandle()), "Logo - Render 2 - 0:03");
    EXPECT_EQ(menuText(5006), "Logo - Render 2 - 0:03");
    EXPECT_EQ(menuText(5005), "entry 5005");
    EXPECT_STREQ(a->getName(), "a");

    // A window not listed keeps its title; the list is published all the same.
    RecWindow* stranger = make("stranger", {0, 0, 10, 10}, nullptr, registryWindowOptions());
    vqIdleRedrawList().append(frame);
    registry->retitleRenderWindow(stranger, "Other");
    EXPECT_STREQ(stranger->getName(), "stranger");
    EXPECT_EQ(idleRedrawWindows(), (std::vector<vqWindow*>{a, b}));
    for (int id = 5004; id <= 5008; ++id)
        EXPECT_NE(menuText(id), "Other") << id;

    // After an earlier window goes, the same window is the entry one place up.
    release(a);
    registry->retitleRenderWindow(b, "Moved up");
    EXPECT_EQ(menuText(5005), "Moved up");
}

TEST_F(RenderWindowRegistryTest, SettingATitleReachesOnlyWhatExists) {
    RecWindow* shown = make("shown", {0, 0, 10, 10}, nullptr, registryWindowOptions());
    struct Case {
        const char* name;
        int menuId;
        bool windowChanges;
        std::string entry5005;
    };
    // Progress titles of a render pass -1: the window changes, no menu entry does.
    for (const Case& c : {Case{"progress", -1, true, "entry 5005"},
                          Case{"with entry", 5005, true, "with entry"},
                          Case{"entry nobody has", 6000, true, "with entry"}}) {
        SCOPED_TRACE(c.name);
        setRenderWindowTitle(shown, c.menuId, c.name);
        EXPECT_STREQ(shown->getName(), c.name);
        EXPECT_EQ(platform::winText(shown->getNativeHandle()), c.name);
        EXPECT_EQ(menuText(5005), c.entry5005);
    }
    // Without a native window (never made, or closed) nothing changes, the entry neither.
    RecWindow* unmade = make("unmade", {0, 0, 10, 10}, nullptr, registryWindowOptions(false));
    setRenderWindowTitle(unmade, 5006, "not shown");
    EXPECT_STREQ(unmade->getName(), "unmade");
    EXPECT_EQ(menuText(5006), "entry 5006");
    setRenderWindowTitle(nullptr, 5006, "nobody");
    EXPECT_EQ(menuText(5006), "entry 5006");
    // Without a frame window registered the window still takes its title.
    vqSetAppWindows(nullptr, nullptr, nullptr);
    setRenderWindowTitle(shown, 5005, "no frame");
    EXPECT_STREQ(shown->getName(), "no frame");
    vqSetAppWindows(frame->getNativeHandle(), nullptr, nullptr);
    EXPECT_EQ(menuText(5005), "with entry");
}

TEST_F(RenderWindowRegistryTest, RenamingTheProjectRenamesTheTitlesThatBeginWithIt) {
    const std::string longRest(300, 'x');
    const std::string longName(200, 'N');
    struct Case {
        const char* name;
        const char* oldName;
        const char* newName;
        std::vector<std::string> titles;
        std::vector<std::string> expected;  // the titles afterwards; empty: unchanged
        const char* workspace;              // the workspace window's title afterwards
    };
    const Case cases[] = {
        {"old name replaced, rest kept", "Title", "Logo",
         {"Title - Render 1 - 0:02", "Other - Render 2 - 0:05"},
         {"Logo - Render 1 - 0:02", "Other - Render 2 - 0:05"}, "Logo"},
        {"compared case-sensitively", "Title", "Logo", {"title - Render 1", "TITLE"}, {}, "Logo"},
        {"only at the start", "Title", "Logo", {"My Title - Render 1"}, {}, "Logo"},
        {"title shorter than the old name", "Title - Render", "Logo", {"Title"}, {}, "Logo"},
        {"the whole title", "Title", "Logo", {"Title"}, {"Logo"}, "Logo"},
        {"empty new name changes nothing", "Title", "", {"Title - Render 1"}, {}, "workspace"},
        {"empty old name: the workspace alone", "", "Logo", {"Title - Render 1"}, {}, "Logo"},
        {"null old name: the workspace alone", nullptr, "Logo", {"Title"}, {}, "Logo"},
        {"longer titles are cut at 259 bytes", "Title", longName.c_str(),
         {"Title" + longRest.substr(0, 250)},
         {(longName + longRest).substr(0, kWindowTitleBufferSize - 1)}, longName.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecWindow* workspace = make("workspace", {0, 0, 10, 10}, nullptr, registryWindowOptions());
        host.workspace = workspace;
        std::vector<RecWindow*> windows;
        for (const std::string& title : c.titles)
            windows.push_back(openRenderWindow(title));
        vqIdleRedrawList().append(frame);
        registry->renameProjectInTitles(c.oldName, c.newName);
        const std::vector<std::string>& expected = c.expected.empty() ? c.titles : c.expected;
        for (size_t i = 0; i < windows.size(); ++i) {
            EXPECT_EQ(windows[i]->getName(), expected[i]) << i;
            EXPECT_EQ(platform::winText(windows[i]->getNativeHandle()), expected[i]) << i;
            if (!c.expected.empty() && expected[i] != c.titles[i]) {
                EXPECT_EQ(menuText(kFirstRenderWindowMenuId + int(i)), expected[i]) << i;
            }
        }
        EXPECT_STREQ(workspace->getName(), c.workspace);
        if (c.newName && *c.newName) {
            EXPECT_EQ(menuText(kWorkspaceWindowMenuId), c.newName);
            // Published: the idle list is the render windows again.
            EXPECT_EQ(idleRedrawWindows(), std::vector<vqWindow*>(windows.begin(), windows.end()));
        }
        for (RecWindow* w : windows)
            release(w);
        host.workspace = nullptr;
        destroy(workspace);
    }
}

// The changed mark stands before the document's name in the workspace's native title only: the
// window's name and its Window-menu entry stay the name, and a rename keeps the mark.
TEST_F(RenderWindowRegistryTest, TheChangedMarkStandsBeforeTheWorkspacesTitle) {
    RecWindow* workspace = make("workspace", {0, 0, 10, 10}, nullptr, registryWindowOptions());
    host.workspace = workspace;
    RecWindow* render = openRenderWindow("Title - Render 1");
    registry->renameProjectInTitles("", "Title");
    const auto expectTitle = [&](const char* name, const char* shown) {
        EXPECT_STREQ(workspace->getName(), name);
        EXPECT_EQ(platform::winText(workspace->getNativeHandle()), shown);
        EXPECT_EQ(menuText(kWorkspaceWindowMenuId), name);
    };
    expectTitle("Title", "Title");
    registry->showChangedMark(true);
    expectTitle("Title", "*Title");
    registry->renameProjectInTitles("Title", "Logo");
    expectTitle("Logo", "*Logo");
    EXPECT_STREQ(render->getName(), "Logo - Render 1");  // no mark in the render windows
    registry->showChangedMark(false);
    expectTitle("Logo", "Logo");
    release(render);
    host.workspace = nullptr;
    destroy(workspace);
}

TEST_F(RenderWindowRegistryTest, RenamingWithoutAWorkspaceWindowRenamesTheRenderWindows) {
    RecWindow* a = openRenderWindow("Title - Render 1");
    platform::Menu* bar = platform::MenuBar::of(frame->getNativeHandle());
    registry->renameProjectInTitles("Title", "Logo");
    EXPECT_STREQ(a->getName(), "Logo - Render 1");
    EXPECT_EQ(bar->text(kWorkspaceWindowMenuId), "entry 5004");
}

TEST_F(RenderWindowRegistryTest, WindowsClosedByTheUser) {
    RecWindow* a = openRenderWindow("Title - Render 1");
    RecWindow* b = openRenderWindow("Title - Render 2");
    RecWindow* c = openRenderWindow("Title - Render 3");
    // A render window takes itself out of the list when the user closes it.
    for (RecWindow* w : {a, b, c}) {
        w->hooks["onOtherMessage"] = [this, w](vqEvent& e) -> std::optional<bool> {
            const platform::Msg* msg = e.layerMessage();
            if (msg && msg->kind == platform::MsgKind::Close) registry->removeRenderWindow(w);
            return std::nullopt;
        };
    }
    platform::EventLoop::send(b->getNativeHandle(), platform::MsgKind::Close);
    released.emplace_back(b);
    EXPECT_FALSE(platform::isWin(b->getNativeHandle()));
    EXPECT_EQ(listed(), (std::vector<vqWindow*>{a, c}));
    EXPECT_EQ(idleRedrawWindows(), (std::vector<vqWindow*>{a, c}));
    EXPECT_EQ(registry->windowMenuId(c), 5006);

    // One whose native window went while it stays listed keeps its place and its title.
    c->hooks.clear();
    platform::EventLoop::send(c->getNativeHandle(), platform::MsgKind::Close);
    registry->renameProjectInTitles("Title", "Logo");
    EXPECT_STREQ(a->getName(), "Logo - Render 1");
    EXPECT_STREQ(c->getName(), "Title - Render 3");
    EXPECT_EQ(listed(), (std::vector<vqWindow*>{a, c}));
    vqRunIdlePass();  // redrawing a window without native window is harmless

    // A window deleted without leaving the list is dropped from it, never reached again.
    delete a;
    EXPECT_EQ(listed(), (std::vector<vqWindow*>{c}));
    EXPECT_EQ(registry->windowMenuId(c), 5005);
    registry->publishRenderWindows();
    EXPECT_EQ(idleRedrawWindows(), (std::vector<vqWindow*>{c}));
}

TEST_F(RenderWindowRegistryTest, TheWindowsStillListedAreDeletedWithTheRegistry) {
    RecWindow* a = openRenderWindow("a");
    RecWindow* b = openRenderWindow("b");
    RecWindow* kept = openRenderWindow("kept");
    release(kept);
    std::shared_ptr<const bool> aAlive = a->lifeToken(), bAlive = b->lifeToken(),
                                keptAlive = kept->lifeToken();
    registry.reset();
    EXPECT_FALSE(*aAlive);
    EXPECT_FALSE(*bAlive);
    EXPECT_TRUE(*keptAlive);
    EXPECT_EQ(vqIdleRedrawList().count(), 0);
}

}  // namespace
