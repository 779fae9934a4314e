// Painting on the layer's surfaces: paint sessions, the default erase, clipping of children and
// siblings, drawing outside a paint, snapshots, and the accelerator translation.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/accel.h"
#include "platform/ui/backend_headless.h"
#include "platform/ui/key.h"
#include "platform/ui/paint.h"
#include "platform/ui/resources.h"
#include "platform/ui/test_input.h"
#include "platform/ui/test_snapshot.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kWhite{255, 255, 255};

class PaintTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_EQ(registerClass({.name = "grey", .proc = &Recorder::proc, .background = kGrey}), 1);
        ASSERT_EQ(registerClass({.name = "blue", .proc = &Recorder::proc, .background = kBlue}), 1);
        ASSERT_EQ(registerClass({.name = "red", .proc = &Recorder::proc, .background = kRed}), 1);
    }
};

TEST_F(PaintTest, PaintSessionsDrawAtTheClientOriginOfTheTopLevelSurface) {
    Win* a = top("a", {100, 100, 300, 300});
    Win* c = child("c", a, {20, 30, 70, 80});
    rec.hooks[c] = [](Win* w, Msg& m) -> std::optional<intptr_t> {
        if (m.kind != MsgKind::Paint) return std::nullopt;
        PaintSession s = beginPaint(w);
        s.canvas.fillRect({0, 0, 5, 5}, Brush::solid(kRed));
        endPaint(s);
        return 0;
    };
    auto* headless = dynamic_cast<HeadlessBackend*>(backend());
    headless->clearDamages();
    test::pumpUntilIdle();

    EXPECT_EQ(windowPixel(c, {0, 0}), kRed);
    EXPECT_EQ(windowPixel(c, {4, 4}), kRed);
    EXPECT_EQ(windowPixel(c, {5, 5}), kWhite);
    EXPECT_EQ(windowPixel(a, {20, 30}), kRed);
    EXPECT_EQ(windowPixel(a, {19, 30}), kWhite);
    EXPECT_FALSE(windowPixel(a, {200, 0}).has_value());

    // The display hears of the child's whole area, in the top-level window's coordinates.
    bool told = false;
    for (const auto& d : headless->damages())
        told = told || (d.topLevel == a && d.area == Rect{20, 30, 70, 80});
    EXPECT_TRUE(told);
}

TEST_F(PaintTest, EraseFillsWithTheClassColourAndNeverPaintsOverChildrenOrSiblingsAbove) {
    Win* a = top("a", {0, 0, 100, 100}, "grey");
    Win* upper = child("upper", a, {10, 10, 50, 50}, "blue");
    Win* lower = child("lower", a, {30, 30, 70, 70}, "red");  // created later: below `upper`
    test::pumpUntilIdle();

    EXPECT_EQ(windowPixel(a, {5, 5}), kGrey);
    EXPECT_EQ(windowPixel(a, {20, 20}), kBlue);
    EXPECT_EQ(windowPixel(a, {40, 40}), kBlue) << "the lower sibling painted over the upper one";
    EXPECT_EQ(windowPixel(a, {60, 60}), kRed);

    // The parent alone paints again: its children keep what they drew.
    invalidate(a);
    EXPECT_EQ(test::pumpUntilIdle(), 1);
    EXPECT_EQ(windowPixel(a, {20, 20}), kBlue);
    EXPECT_EQ(windowPixel(a, {60, 60}), kRed);

    // Raising the lower sibling shows it whole.
    raiseWin(lower);
    test::pumpUntilIdle();
    EXPECT_EQ(windowPixel(a, {40, 40}), kRed);
    EXPECT_EQ(windowPixel(upper, {5, 5}), kBlue);

    // What a child draws stays inside its parent's client area.
    Region seen = visibleRegion(lower);
    EXPECT_EQ(seen.bounds(), (Rect{0, 0, 40, 40}));
    Win* inner = child("inner", lower, {-10, -10, 100, 100}, "grey");
    EXPECT_EQ(visibleRegion(inner).bounds(), (Rect{10, 10, 50, 50}));
}

TEST_F(PaintTest, WindowCanvasDrawsAtOnceOnlyOnWhatCanBeSeen) {
    Win* a = top("a", {0, 0, 100, 100});
    Win* c = child("c", a, {10, 10, 60, 60});
    Win* cover = child("cover", a, {0, 0, 20, 100});  // below c: c covers part of it
    test::pumpUntilIdle();
    {
        WindowCanvas wc(cover);
        ASSERT_TRUE(wc.isOpen());
        wc.canvas().fillRect({0, 0, 20, 100}, Brush::solid(kRed));
    }
    EXPECT_EQ(windowPixel(a, {5, 5}), kRed);
    EXPECT_EQ(windowPixel(a, {15, 15}), kWhite) << "drew over the sibling above it";

    showWin(c, false);
    {
        WindowCanvas hidden(c);
        hidden.canvas().fillRect({0, 0, 50, 50}, Brush::solid(kBlue));
    }
    EXPECT_EQ(windowPixel(a, {30, 30}), kWhite);

    WindowCanvas gone(reinterpret_cast<Win*>(0x1));
    EXPECT_FALSE(gone.isOpen());
    EXPECT_TRUE(gone.canvas().isNull());
}

TEST_F(PaintTest, TopLevelSurfaceFollowsTheWindowSizeAndKeepsItsPixels) {
    Win* a = top("a", {0, 0, 40, 30});
    {
        WindowCanvas wc(a);
        wc.canvas().setPixel(3, 4, kRed);
    }
    cairo_surface_t* surface = topLevelSurface(a);
    ASSERT_NE(surface, nullptr);
    setRect(a, {0, 0, 80, 60});
    EXPECT_EQ(windowPixel(a, {3, 4}), kRed);
    EXPECT_EQ(windowPixel(a, {79, 59}), kWhite);
    EXPECT_FALSE(windowPixel(a, {80, 59}).has_value());

    Win* c = child("c", a, {10, 10, 20, 20});
    EXPECT_EQ(topLevelSurface(c), nullptr);

    auto png = std::filesystem::temp_directory_path() / "tolbrent-paint-test" / "a.png";
    EXPECT_TRUE(test::snapshot(a, png.string()));
    EXPECT_TRUE(std::filesystem::exists(png));
    std::filesystem::remove_all(png.parent_path());
    EXPECT_FALSE(test::snapshot(nullptr, png.string()));
}

TEST_F(PaintTest, AcceleratorTableTurnsMatchingKeysIntoCommands) {
    Win* a = top("a");
    // A table of the test's own: the layer carries no product data.
    const AccelEntry entries[] = {{Mod::Ctrl, Key::letter('M'), 1015}};
    const AccelResource own{209, entries, 1};
    const AccelResource* table = &own;
    rec.only = {MsgKind::Command};
    rec.take();

    Msg press{.kind = MsgKind::KeyDown, .key = Key::letter('M'), .mods = Mod::Ctrl};
    EXPECT_TRUE(translateAccel(table, a, press));
    ASSERT_EQ(rec.msgs.size(), 1u);
    EXPECT_EQ(rec.msgs[0].id, 1015);
    EXPECT_EQ(rec.msgs[0].code, 1);
    rec.take();

    struct Case {
        MsgKind kind;
        int key;
        uint32_t mods;
    };
    for (Case c : {Case{MsgKind::KeyDown, Key::letter('M'), 0},
                   Case{MsgKind::KeyDown, Key::letter('M'), Mod::Ctrl | Mod::Shift},
                   Case{MsgKind::KeyUp, Key::letter('M'), Mod::Ctrl},
                   Case{MsgKind::Char, Key::letter('M'), Mod::Ctrl}}) {
        Msg m{.kind = c.kind, .key = c.key, .mods = c.mods};
        EXPECT_FALSE(translateAccel(table, a, m)) << msgKindName(c.kind) << " " << c.mods;
    }
    EXPECT_FALSE(translateAccel(nullptr, a, press));
    destroyWin(a);
    EXPECT_FALSE(translateAccel(table, a, press));
    EXPECT_TRUE(rec.msgs.empty());
}

}  // namespace
}  // namespace uitest
