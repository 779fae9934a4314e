// The direction control: angles to vectors and back, the preset spots, and how clicks, double
// clicks and drags turn the direction and what the parent hears; vectors of no length, values
// that are not numbers and a ball too small to have a half size.

#include "toolkit/controls/vq_direction.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/ui/key.h"
#include "platform/ui/window_focus.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;
namespace test = platform::test;

constexpr int kDirectionBallId = 12;
// A 45 x 45 ball: centre (21, 21), half sizes 22, preset bands 4 pixels either side.
constexpr int kBallCentre = 21;
constexpr double kBallNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kBallInf = std::numeric_limits<double>::infinity();

class DirectionTest : public ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        platform::setActive(parent->getNativeHandle());
    }
    void TearDown() override {
        direction.reset();
        test::setKeyState(platform::Key::Shift, false);
        ControlHostTest::TearDown();
    }
    vqDirection* make(bool sphere, double h = 0, double v = 0, vqRect r = vqRect(10, 10, 55, 55)) {
        direction.reset();
        direction = std::make_unique<vqDirection>(
            r, parent, kDirectionBallId,
            vqDirectionOptions{.label = "Light", .h = h, .v = v, .sphere = sphere});
        test::pumpUntilIdle();
        take();
        return direction.get();
    }
    void at(MouseAction action, vqPoint p, uint32_t mods = 0) {
        test::mouse(direction->getNativeHandle(), action, {p.x, p.y}, mods);
        test::pumpUntilIdle();
    }
    std::vector<std::string> notified() { return changesHeard(take(), "parent", kDirectionBallId); }
    static std::string pair(double h, double v) {
        return "pair " + changetext::number(h) + " " + changetext::number(v);
    }
    // Angles worked out from a vector come through the degree factor 57.2957786667, a little
    // off the exact one: those are compared within a tolerance.
    void expectAngles(double h, double v, const std::string& what, double tolerance = 0.0) {
        double gotH = -1, gotV = -1;
        direction->getAngles(&gotH, &gotV);
        if (tolerance == 0.0) {
            EXPECT_DOUBLE_EQ(gotH, h) << what;
            EXPECT_DOUBLE_EQ(gotV, v) << what;
        } else {
            EXPECT_NEAR(gotH, h, tolerance) << what;
            EXPECT_NEAR(gotV, v, tolerance) << what;
        }
    }

    std::unique_ptr<vqDirection> direction;
};

TEST_F(DirectionTest, AnglesGiveTheUnitDirection) {
    struct Case {
        bool sphere;
        double h, v, x, y, z;
    } cases[] = {
        {true, 0, 0, 0, 0, 1},
        {true, 90, 0, 0, 1, 0},
        {true, 0, 90, -1, 0, 0},
        {true, -90, 0, 0, -1, 0},
        {true, 0, 180, 0, 0, -1},
        {true, 30, 60, -std::cos(M_PI / 6) * std::sin(M_PI / 3), 0.5,
         std::cos(M_PI / 6) * std::cos(M_PI / 3)},
        {false, 90, 0, -1, 0, 0},
        {false, 0, 45, 0, 1, 0},
        {false, 30, 0, -0.5, std::cos(M_PI / 6), 0},
    };
    for (const Case& c : cases) {
        make(c.sphere, c.h, c.v);
        double x = 9, y = 9, z = 9;
        direction->getDirectionVector(&x, &y, &z);
        const std::string what =
            (c.sphere ? "sphere " : "plane ") + std::to_string(c.h) + "," + std::to_string(c.v);
        EXPECT_NEAR(x, c.x, 1e-6) << what;
        EXPECT_NEAR(y, c.y, 1e-6) << what;
        EXPECT_NEAR(z, c.z, 1e-6) << what;
        direction->computeDirectionVector(nullptr, &y, nullptr);  // any pointer may be null
        EXPECT_NEAR(y, c.y, 1e-6) << what;
    }
}

TEST_F(DirectionTest, AVectorSetIsTheDirectionReadBack) {
    for (bool sphere : {true, false}) {
        make(sphere);
        for (double h : {0.0, 30.0, -45.0, 89.0}) {
            for (double v : {0.0, 45.0, 135.0, 200.0, 330.0}) {
                direction->setAngles(h, sphere ? v : 0.0);
                double x, y, z;
                direction->getDirectionVector(&x, &y, &z);
                direction->setDirectionVector(3 * x, 3 * y, 3 * z);  // any length
                double bx, by, bz;
                direction->getDirectionVector(&bx, &by, &bz);
                EXPECT_NEAR(bx, x, 1e-6) << sphere << " " << h << "," << v;
                EXPECT_NEAR(by, y, 1e-6) << sphere << " " << h << "," << v;
                EXPECT_NEAR(bz, z, 1e-6) << sphere << " " << h << "," << v;
            }
        }
    }
    // Plane mode keeps the second angle.
    make(false, 10, 77);
    direction->setDirectionVector(-1, 0, 0);
    expectAngles(90, 77, "plane, pointing left", 1e-5);
    // A direction to the left has a positive azimuth, as the mouse gives it.
    make(true);
    direction->setDirectionVector(-1, 0, 0);
    expectAngles(0, 90, "sphere, pointing left", 1e-5);
}

TEST_F(DirectionTest, AVectorOfNoLengthOrNoNumberPointsStraightAhead) {
    const double bad[][3] = {{0, 0, 0},        {0, 0, 1e-6},     {1e-6, 0, 0},
                             {kBallNaN, 0, 1}, {0, kBallInf, 0}, {kBallNaN, kBallNaN, kBallNaN}};
    for (bool sphere : {true, false}) {
        for (const auto& vector : bad) {
            make(sphere, 30, 40);
            direction->setFromVector(vector[0], vector[1], vector[2]);
            expectAngles(0, 0,
                         "from " + std::to_string(vector[0]) + "," + std::to_string(vector[1]) +
                             "," + std::to_string(vector[2]));
        }
    }
    // Angles that are not numbers are refused, and the direction stays a unit vector.
    make(true, 30, 40);
    direction->setAngles(kBallNaN, kBallInf);
    expectAngles(30, 40, "after NaN and infinite angles");
    make(true, kBallNaN, kBallNaN);
    expectAngles(0, 0, "made with NaN angles");
}

TEST_F(DirectionTest, PresetSpotsGiveTheirAngles) {
    make(true);
    struct Case {
        int x, y;
        bool back, hit;
        double h, v;
    } cases[] = {
        {kBallCentre, kBallCentre, false, true, 0, 0},
        {kBallCentre, kBallCentre, true, true, 0, 180},
        {26, 26, false, true, 0, 0},
        {17, kBallCentre, false, false, 0, 0},  // band [18, 26]
        {kBallCentre, 2, false, true, 90, 0},
        {kBallCentre, 40, false, true, -90, 0},
        {2, kBallCentre, false, true, 0, 90},
        {40, kBallCentre, false, true, 0, -90},
        {34, 34, false, true, -45, -90},
        {8, 34, false, true, -45, 90},
        {34, 8, false, true, 45, -90},
        {8, 8, false, true, 45, 90},
        {15, 15, false, false, 0, 0},
        {kBallCentre, 10, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        double h = -7, v = -7;
        const bool hit =
            direction->hitTestPresetSpot(&h, &v, c.x, c.y, kBallCentre, kBallCentre, c.back);
        EXPECT_EQ(hit, c.hit) << c.x << "," << c.y;
        if (!c.hit) continue;
        EXPECT_EQ(h, c.h) << c.x << "," << c.y;
        EXPECT_EQ(v, c.v) << c.x << "," << c.y;
    }
}

TEST_F(DirectionTest, ClicksAndDoubleClicksPointAtTheSpot) {
    // A click is a drag from the press to the release, which points at the spot; a double
    // click then points at the spot's back, a change of its own.
    struct Case {
        MouseAction action;
        vqPoint at;
        double h, v;
        double frontV;  // the first click's
    } cases[] = {
        {MouseAction::LeftClick, {kBallCentre, kBallCentre}, 0, 0, 0},
        {MouseAction::LeftClick, {10, kBallCentre}, 0, 45, 45},  // halfway to the left edge
        {MouseAction::LeftClick, {kBallCentre, 10}, 45, 0, 0},
        {MouseAction::LeftDoubleClick, {kBallCentre, kBallCentre}, 0, 180, 0},
        {MouseAction::LeftDoubleClick, {10, kBallCentre}, 0, 135, 45},
        {MouseAction::LeftDoubleClick, {32, kBallCentre}, 0, -135, -45},
    };
    for (const Case& c : cases) {
        make(true, 12, 34);
        at(c.action, c.at);
        const std::string what = std::to_string(c.at.x) + "," + std::to_string(c.at.y);
        expectAngles(c.h, c.v, what);
        std::vector<std::string> heard = {"begins " + pair(12, 34), "ends " + pair(c.h, c.frontV)};
        if (c.action == MouseAction::LeftDoubleClick) heard.push_back(pair(c.h, c.v));
        EXPECT_EQ(notified(), heard) << what;
    }
}

TEST_F(DirectionTest, DragsTurnTheDirectionOneDegreeAPixel) {
    struct Case {
        bool sphere;
        double h, v;  // at the press
        int dx, dy;
        double wantH, wantV;
    } cases[] = {
        {true, 0, 0, 10, -20, 20, -10},
        {true, 0, 0, 0, -200, 90, 0},  // held at the pole
        {true, 0, 0, 0, 150, -90, 0},
        {true, 10, 180, 10, 5, 5, 190},  // the back half turns the other way
        {true, 0, -90, 10, 0, 0, -100},  // 270 whole degrees: the front
        {false, 5, 7, 15, 30, -10, 7},
    };
    for (const Case& c : cases) {
        make(c.sphere, c.h, c.v);
        at(MouseAction::LeftDown, {kBallCentre, kBallCentre});
        at(MouseAction::Move, {kBallCentre + c.dx / 2, kBallCentre + c.dy / 2});
        at(MouseAction::Move, {kBallCentre + c.dx, kBallCentre + c.dy});
        EXPECT_TRUE(direction->isDragging());
        at(MouseAction::LeftUp, {kBallCentre + c.dx, kBallCentre + c.dy});
        expectAngles(c.wantH, c.wantV,
                     std::to_string(c.dx) + "," + std::to_string(c.dy) + " from " +
                         std::to_string(c.h) + "," + std::to_string(c.v));
    }
}

TEST_F(DirectionTest, TheParentHearsADragAsTheRealTimeChoiceSays) {
    struct Case {
        bool realtime;
        bool shift;
        vqPoint end;
        bool eachMove;  // the moves between the beginning and the end are heard
    } cases[] = {
        {true, false, {30, kBallCentre}, true},   {false, false, {30, kBallCentre}, false},
        {false, true, {30, kBallCentre}, true},   {true, true, {30, kBallCentre}, false},
        {false, false, {80, kBallCentre}, false},  // ended outside: ended all the same
    };
    for (const Case& c : cases) {
        shell.realtime = c.realtime;
        make(true);
        test::setKeyState(platform::Key::Shift, c.shift);
        const uint32_t mods = c.shift ? platform::Mod::Shift : 0;
        at(MouseAction::LeftDown, {kBallCentre, kBallCentre}, mods);
        at(MouseAction::Move, {kBallCentre + 3, kBallCentre}, mods);
        at(MouseAction::Move, c.end, mods);
        at(MouseAction::LeftUp, c.end, mods);
        test::setKeyState(platform::Key::Shift, false);
        double h = 0, v = 0;
        direction->getAngles(&h, &v);
        std::vector<std::string> heard = {"begins " + pair(0, 0)};
        if (c.eachMove) {
            heard.push_back("continues " + pair(0, -3));
            heard.push_back("continues " + pair(h, v));
        }
        heard.push_back("ends " + pair(h, v));
        EXPECT_EQ(notified(), heard)
            << "real time " << c.realtime << ", Shift " << c.shift << ", end " << c.end.x;
    }
}

TEST_F(DirectionTest, CommandsDisablingAndATinyBall) {
    make(true, 10, 20);
    vqEvent command;
    command.id = 5;
    command.data = vqCommandData{1};
    EXPECT_FALSE(direction->onCommand(command));
    command.data = vqCommandData{2};
    direction->onCommand(command);
    command.id = 0;
    command.data = vqCommandData{1};
    direction->onCommand(command);
    EXPECT_EQ(notified(), (std::vector<std::string>{pair(10, 20)}));

    direction->disable();
    at(MouseAction::LeftClick, {kBallCentre, kBallCentre});
    at(MouseAction::LeftDoubleClick, {kBallCentre, kBallCentre});
    expectAngles(10, 20, "disabled");
    EXPECT_TRUE(notified().empty());

    // A ball of one pixel has no half size to measure a click by.
    make(true, 10, 20, vqRect(10, 10, 11, 11));
    at(MouseAction::LeftClick, {0, 0});
    double h = kBallNaN, v = kBallNaN;
    direction->getAngles(&h, &v);
    EXPECT_TRUE(std::isfinite(h) && std::isfinite(v));
}

}  // namespace
}  // namespace tktest
