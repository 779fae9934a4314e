// Freehand strokes merged into a profile's outline, and the outline position nearest a point.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "geometry/vector_helpers.h"
#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"
#include "tests/profiles/profile_test_util.h"

namespace freehand_stroke_test {

constexpr double kPi = std::numbers::pi;
// The fitter's tolerance the stroke is fitted with, in outline units.
constexpr double kFitTolerance = 2.0;
constexpr double kJoinRadius = 4.0;

class FreehandStrokeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerProfileClasses(); }

    Profile* makeProfile(const InputProfile2& outline) {
        auto* p = new ProfileI(&scene, ("P" + std::to_string(++made_)).c_str());
        p->getProfilePort()->setOutline(outline);
        return p;
    }
    // How far the point lies from the nearest curve of the path.
    static double distanceToPath(const CompositeCurve2& path, const Vector2& p) {
        double best = 1e300;
        for (const Curve2& c : path.curves()) {
            double d = 1e300;
            if (c.nearestParameter(p, &d) >= 0.0) best = std::min(best, d);
        }
        return best;
    }
    static std::vector<Vector2> anchorsOf(const CompositeCurve2& path) {
        std::vector<Vector2> out;
        for (const Curve2& c : path.curves())
            for (const Curve2Point& q : c.points())
                if (q.isAnchor() && (out.empty() || out.back() != q.position()))
                    out.push_back(q.position());
        return out;
    }
    static bool hasAnchorAt(const CompositeCurve2& path, const Vector2& at) {
        for (const Vector2& a : anchorsOf(path))
            if (distance2D(a, at) < 1e-6) return true;
        return false;
    }
    static bool allFinite(const InputProfile2& outline) {
        for (const CompositeCurve2& comp : outline.composites())
            for (const Curve2& c : comp.curves())
                for (const Curve2Point& q : c.points())
                    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
        return true;
    }
    static Vector2Array sampled(const std::vector<Vector2>& points) {
        Vector2Array out;
        for (const Vector2& p : points)
            out.append(p);
        return out;
    }
    // n + 1 samples of f over [0, 1].
    template <typename F>
    static Vector2Array samples(int n, F f) {
        Vector2Array out;
        for (int i = 0; i <= n; ++i)
            out.append(f(double(i) / n));
        return out;
    }

    SceneX scene;

  private:
    int made_ = 0;
};

TEST_F(FreehandStrokeTest, FittedStrokesStayWithinTheFitToleranceOfTheirSamples) {
    struct Case {
        const char* name;
        Vector2Array stroke;
        double smoothness;
        bool closed;
    };
    const Case cases[] = {
        {"circle", samples(400, [](double t) {
             return Vector2{200 + 150 * std::cos(2 * kPi * t), 150 * std::sin(2 * kPi * t)};
         }), 0.5, true},
        {"line", samples(300, [](double t) { return Vector2{-100 + 300 * t, 40 + 90 * t}; }),
         0.5, false},
        {"zigzag", samples(600, [](double t) {
             // Five teeth 60 high over 500 units: sharp corners the fit must keep.
             const double u = t * 10.0;
             const double tooth = u - std::floor(u);
             const double up = int(std::floor(u)) % 2 == 0 ? tooth : 1.0 - tooth;
             return Vector2{500 * t, 60 * up};
         }), 0.0, false},
        {"smooth zigzag", samples(600, [](double t) {
             const double u = t * 10.0;
             const double tooth = u - std::floor(u);
             const double up = int(std::floor(u)) % 2 == 0 ? tooth : 1.0 - tooth;
             return Vector2{500 * t, 60 * up};
         }), 1.0, false},
        {"spiral", samples(500, [](double t) {
             const double r = 20 + 200 * t;
             return Vector2{r * std::cos(6 * kPi * t), r * std::sin(6 * kPi * t)};
         }), 0.3, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Profile* p = makeProfile(InputProfile2());
        CompositeCurve2* path = p->addFreehandStroke(k.stroke, kJoinRadius, k.smoothness);
        ASSERT_NE(path, nullptr);
        ASSERT_EQ(p->getOutline()->getCompositeCount(), 1);
        EXPECT_TRUE(path->selected);
        EXPECT_EQ(path->isClosed(), k.closed);
        EXPECT_TRUE(allFinite(*p->getOutline()));
        double worst = 0.0;
        for (const Vector2& s : k.stroke)
            worst = std::max(worst, distanceToPath(*path, s));
        EXPECT_LE(worst, kFitTolerance + 1e-6);
        // Every piece is an anchor-handle-handle-anchor Bezier curve, the pieces joined.
        for (int i = 0; i < path->getCurveCount(); ++i) {
            const Curve2& c = *path->getCurve(i);
            ASSERT_TRUE(c.isBezier());
            ASSERT_EQ(c.getPointCount(), 4);
            if (i > 0) {
                EXPECT_EQ(c.getPoint(0), path->getCurve(i - 1)->getPoint(3));
            }
        }
    }
}

TEST_F(FreehandStrokeTest, TheHandlesAtAJoinAreFixedWhenInLineAndBrokenAtACorner) {
    // A zigzag fitted with corners: its tips have broken handle pairs; a circle none.
    Profile* p = makeProfile(InputProfile2());
    const CompositeCurve2* zigzag = p->addFreehandStroke(
        sampled({{0, 0}, {25, 50}, {50, 100}, {75, 50}, {100, 0}, {125, 50}, {150, 100}}),
        kJoinRadius, 0.0);
    ASSERT_NE(zigzag, nullptr);
    int broken = 0;
    for (const Curve2& c : zigzag->curves())
        for (const Curve2Point& q : c.points()) broken += q.pType == Curve2Point::HANDLE_BROKEN;
    EXPECT_GE(broken, 4) << "each of the two tips breaks its pair";

    Profile* round = makeProfile(InputProfile2());
    const CompositeCurve2* circle = round->addFreehandStroke(
        samples(200, [](double t) {
            return Vector2{100 * std::cos(2 * kPi * t), 100 * std::sin(2 * kPi * t)};
        }),
        kJoinRadius, 1.0);
    ASSERT_NE(circle, nullptr);
    // Where the stroke's ends meet it was drawn with no tangent of its own; every other join is
    // smooth.
    const int last = circle->getCurveCount() - 1;
    ASSERT_GT(last, 0);
    for (int i = 0; i <= last; ++i) {
        const Curve2& c = *circle->getCurve(i);
        if (i > 0) {
            EXPECT_EQ(c.getPointRecord(1)->pType, Curve2Point::HANDLE_FIXED) << i;
        }
        if (i < last) {
            EXPECT_EQ(c.getPointRecord(2)->pType, Curve2Point::HANDLE_FIXED) << i;
        }
    }
}

TEST_F(FreehandStrokeTest, StrokesOfNoExtentKeepEveryPointAndNoneIsNaN) {
    Profile* p = makeProfile(outlineOf({polyline({{500, 500}, {600, 500}})}));
    const InputProfile2 before = p->snapshotOutline();
    // No points: nothing.
    EXPECT_EQ(p->addFreehandStroke(Vector2Array(), kJoinRadius, 0.5), nullptr);
    EXPECT_TRUE(p->snapshotOutline() == before);

    struct Case {
        const char* name;
        int count;
    };
    for (const Case& k : {Case{"one point", 1}, Case{"thousands in one place", 4000}}) {
        SCOPED_TRACE(k.name);
        p->restoreOutline(before);
        Vector2Array stroke;
        for (int i = 0; i < k.count; ++i)
            stroke.append(Vector2{30.25, -7.5});
        // The fit finds no curve in one place: a straight curve holds every point as drawn.
        const CompositeCurve2* path = p->addFreehandStroke(stroke, kJoinRadius, 0.5);
        ASSERT_NE(path, nullptr);
        ASSERT_EQ(p->getOutline()->getCompositeCount(), 2);
        EXPECT_EQ(path, p->getOutline()->getComposite(1));
        ASSERT_EQ(path->getCurveCount(), 1);
        const Curve2& c = *path->getCurve(0);
        EXPECT_TRUE(c.isLinear());
        ASSERT_EQ(c.getPointCount(), k.count);
        for (const Curve2Point& q : c.points()) {
            EXPECT_EQ(q.position(), (Vector2{30.25, -7.5}));
            EXPECT_TRUE(q.isAnchor());
        }
        EXPECT_TRUE(p->getOutline()->getComposite(0)->equals(*before.getComposite(0)));
        EXPECT_TRUE(allFinite(*p->getOutline()));
    }
}

TEST_F(FreehandStrokeTest, AStrokeEndingNearItsStartClosesOnItself) {
    Profile* p = makeProfile(InputProfile2());
    // A three-quarter loop whose end lies half the join radius from its start.
    const Vector2Array stroke = sampled(
        {{0, 0}, {50, -20}, {100, 0}, {120, 50}, {100, 100}, {50, 120}, {0, 100}, {-20, 50},
         {0, 0.5 * kJoinRadius}});
    const CompositeCurve2* path = p->addFreehandStroke(stroke, kJoinRadius, 1.0);
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->isClosed());
    EXPECT_EQ(path->getLastAnchor()->position(), path->getFirstAnchor()->position());
}

TEST_F(FreehandStrokeTest, AStrokeTouchingOneEndOfAnOpenPathExtendsItThere) {
    struct Case {
        const char* name;
        std::vector<Vector2> stroke;
        Vector2 first, last;  // the extended path's ends
    };
    const Case cases[] = {
        // Ends at the path's start (0, 0), from far away: the path runs from the stroke's start.
        {"into the start", {{-80, 90}, {-60, 60}, {-30, 20}, {-1, 0.5}}, {-80, 90}, {100, 0}},
        // Starts at the path's start and goes out: the path now ends at the stroke's end.
        {"out of the start", {{1, 0.5}, {-30, 20}, {-60, 60}, {-80, 90}}, {100, 0}, {-80, 90}},
        // Starts at the path's end and goes on.
        {"out of the end", {{101, -0.5}, {130, 20}, {160, 60}, {180, 90}}, {0, 0}, {180, 90}},
        // Ends at the path's end: the path is turned round to run from the stroke's start.
        {"into the end", {{180, 90}, {160, 60}, {130, 20}, {100.5, 1}}, {180, 90}, {0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // An unselected open path: extending does not ask for a selection.
        Profile* p = makeProfile(outlineOf({polyline({{0, 0}, {50, 0}, {100, 0}})}));
        const CompositeCurve2* path = p->addFreehandStroke(sampled(k.stroke), kJoinRadius, 0.5);
        ASSERT_NE(path, nullptr);
        ASSERT_EQ(p->getOutline()->getCompositeCount(), 1);
        EXPECT_EQ(path, p->getOutline()->getComposite(0));
        EXPECT_FALSE(path->isClosed());
        EXPECT_LT(distance2D(path->getFirstAnchor()->position(), k.first), 1e-6);
        EXPECT_LT(distance2D(path->getLastAnchor()->position(), k.last), 1e-6);
        // The old path is still in it, joined to the stroke.
        EXPECT_TRUE(hasAnchorAt(*path, {50, 0}));
        for (int i = 1; i < path->getCurveCount(); ++i)
            EXPECT_TRUE(path->getCurve(i)->hasFlag(Curve2::AttachedHead)) << i;
    }
}

TEST_F(FreehandStrokeTest, AStrokeFromOneEndOfAnOpenPathToTheOtherClosesIt) {
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "from the end to the start" : "from the start to the end");
        Profile* p = makeProfile(outlineOf({polyline({{0, 0}, {50, 60}, {100, 0}})}));
        std::vector<Vector2> under = {{99, -1}, {80, -40}, {50, -60}, {20, -40}, {1, -1}};
        if (backwards) std::reverse(under.begin(), under.end());
        const CompositeCurve2* path = p->addFreehandStroke(sampled(under), kJoinRadius, 0.5);
        ASSERT_NE(path, nullptr);
        ASSERT_EQ(p->getOutline()->getCompositeCount(), 1);
        EXPECT_TRUE(path->isClosed());
        EXPECT_TRUE(hasAnchorAt(*path, {50, 60}));
        EXPECT_TRUE(hasAnchorAt(*path, {0, 0}));
        EXPECT_TRUE(hasAnchorAt(*path, {100, 0}));
    }
}

TEST_F(FreehandStrokeTest, AStrokeBetweenTwoPlacesOfTheSelectedPathRedrawsTheSectionBetween) {
    // The bottom edge's middle to the right edge's middle, bulging out past the corner (100, 0):
    // anchors go in at both ends and the corner between them is drawn anew.
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "drawn backwards" : "drawn along the path");
        InputProfile2 square = outlineOf({polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true)});
        square.getComposite(0)->selected = 1;
        Profile* p = makeProfile(square);
        std::vector<Vector2> stroke = {{50, 0.5}, {80, -20}, {115, -15}, {120, 20}, {99.5, 50}};
        if (backwards) std::reverse(stroke.begin(), stroke.end());
        const CompositeCurve2* path = p->addFreehandStroke(sampled(stroke), kJoinRadius, 0.5);
        ASSERT_NE(path, nullptr);
        ASSERT_EQ(p->getOutline()->getCompositeCount(), 1);
        EXPECT_TRUE(path->isClosed());
        EXPECT_FALSE(hasAnchorAt(*path, {100, 0})) << "the corner was drawn anew";
        for (const Vector2& kept : {Vector2{0, 0}, {100, 100}, {0, 100}})
            EXPECT_TRUE(hasAnchorAt(*path, kept));
        EXPECT_LT(distanceToPath(*path, {50, 0}), 1.0);
        EXPECT_LT(distanceToPath(*path, {100, 50}), 1.0);
        EXPECT_LT(distanceToPath(*path, {115, -15}), kFitTolerance + 1.0);
        EXPECT_TRUE(allFinite(*p->getOutline()));
    }
}

TEST_F(FreehandStrokeTest, TheNearestOutlinePositionIsAFractionOfItsPathsLength) {
    InputProfile2 outline = outlineOf({polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true),
                                       polyline({{300, 0}, {400, 0}})});
    Profile* p = makeProfile(outline);
    struct Case {
        Vector2 at;
        double radius;
        bool found;
        int index;
        double fraction;
    };
    const Case cases[] = {
        {{100.5, 50}, 1.0, true, 0, 0.375},  // half up the square's second side
        {{0, 50}, 1.0, true, 0, 0.875},
        {{350, 0.2}, 1.0, true, 1, 0.5},  // the second path measures from its own start
        {{200, 50}, 5.0, false, -1, -1.0},  // the radius falls short of every segment
        {{50, 50}, 40.0, false, -1, -1.0},  // the middle of the square lies 50 from its sides
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.at[0] << ", " << k.at[1]);
        CompositeCurve2* composite = nullptr;
        int index = 7;
        double fraction = 7.0;
        EXPECT_EQ(p->findNearestOutlinePosition(false, k.at, k.radius, &composite, &index,
                                                &fraction),
                  k.found);
        EXPECT_EQ(index, k.index);
        EXPECT_NEAR(fraction, k.fraction, 0.005);
        if (k.found) {
            EXPECT_EQ(composite, p->getOutline()->getComposite(k.index));
        }
    }
    // Parametric paths only when allowed.
    InputProfile2 shaped;
    CompositeCurve2 rect;
    rect.shapeType = CompositeCurve2::RECT;
    rect.shapeWidth = 100;
    rect.shapeHeight = 50;
    rect.buildShape();
    shaped.appendComposite(rect);
    Profile* shape = makeProfile(shaped);
    CompositeCurve2* composite = nullptr;
    int index = 0;
    EXPECT_FALSE(shape->findNearestOutlinePosition(false, {50, 0}, 2.0, &composite, &index, nullptr));
    EXPECT_TRUE(shape->findNearestOutlinePosition(true, {50, 0}, 2.0, &composite, &index, nullptr));
}

}  // namespace freehand_stroke_test
