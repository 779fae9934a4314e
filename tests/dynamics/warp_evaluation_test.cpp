// The warp evaluation against the closed forms of its styles at the vertices of a subdivided box,
// a flat plane and an extruded glyph; strength zero; local and global lists; the rigid modes; bad
// settings.

#include "dynamics/warp_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "core/matrix_ops.h"
#include "geometry/packed_obj_db.h"
#include "objects/warps/warp_instance.h"
#include "objects/warps/warp_unit.h"
#include "tests/dynamics/closed_meshes.h"
#include "tests/dynamics/extruded_glyphs.h"

namespace {

constexpr double kPi = 3.14159265358979;
// Positions are stored as floats: a few units in the last place of values of some hundreds.
constexpr double kTolerance = 2e-3;

// A warp of the style on the axis with the given strength, its reach set by its own extents.
WarpInstance makeWarp(int style, int axis, double amount, double limits, double half = 100.0) {
    WarpInstance w;
    w.style = style;
    w.axis = axis;
    w.amount = amount;
    w.limits = limits;
    w.extentLeft = w.extentRight = w.extentTop = w.extentBottom = half;
    return w;
}

// The mesh after a list of warps, with one element-matrix array for the list.
PackedObjDB warped(const PackedObjDB& mesh, std::initializer_list<WarpInstance> warps,
                   const Matrix4& reference = Matrix4(), const Matrix4& node = Matrix4(),
                   const Vector3* nodePosition = nullptr) {
    static const WarpUnit layer;
    PackedObjDB out = mesh;
    Matrix4Array elements;
    for (const WarpInstance& w : warps)
        applyWarp(layer, w, out, mesh, elements, reference, node, nodePosition);
    return out;
}

void expectNear(const Vector3& got, const Vector3& want, const char* what, int i) {
    for (int k = 0; k < 3; ++k)
        ASSERT_NEAR(got[k], want[k], kTolerance) << what << " vertex " << i << " component " << k;
}

// Every vertex against the closed form.
template <typename Expected>
void expectEveryVertex(const PackedObjDB& before, const PackedObjDB& after, Expected expected,
                       const char* what) {
    ASSERT_EQ(before.getVertexCount(), after.getVertexCount());
    for (int i = 0; i < before.getVertexCount(); ++i)
        expectNear(after.getVertex(i), expected(before.getVertex(i)), what, i);
}

bool sameVertices(const PackedObjDB& a, const PackedObjDB& b) {
    if (a.getVertexCount() != b.getVertexCount()) return false;
    for (int i = 0; i < a.getVertexCount(); ++i)
        if (!(a.vertices[i] == b.vertices[i])) return false;
    return true;
}

PackedObjDB box() {
    return closedmesh::makeGridBox({-80, -60, -40}, {80, 60, 40}, 6);
}

Vector3 turned(int axis, double degrees, const Vector3& p) {
    const Matrix4 r = axis == 1   ? makeEulerRotationMatrix(degrees, 0, 0)
                      : axis == 2 ? makeEulerRotationMatrix(0, degrees, 0)
                                  : makeEulerRotationMatrix(0, 0, degrees);
    return transformPoint(r, p);
}

// A bend about Z wraps x onto a circle of radius rho = H / (pi k) in the x-y plane: the point at
// x turns by x k 180 / H degrees about the circle's centre (0, rho); beyond the limits the mesh
// runs on along the tangent of the bend's end.
Vector3 bentAboutZ(const Vector3& p, double k, double H, double limits) {
    const double rho = H / (kPi * k);
    const double c = std::fabs(p[0]) > limits ? std::copysign(limits, p[0]) : p[0];
    const double theta = c * k * kPi / H;
    const double r = rho - p[1];
    Vector3 q{r * std::sin(theta), rho - r * std::cos(theta), p[2]};
    const double excess = std::fabs(p[0]) - std::fabs(c);
    q[0] += excess * std::cos(theta) * (p[0] < 0 ? -1 : 1);
    q[1] += excess * std::sin(theta) * (p[0] < 0 ? -1 : 1);
    return q;
}

// ---------------------------------------------------------------- the styles

TEST(WarpEvaluationTest, BendWrapsAlongTheCircleAndRunsOnPastTheLimits) {
    PackedObjDB strip;
    closedmesh::addVertex(strip, {100, 0, 0}, {0, 0, 1});
    const PackedObjDB top = warped(strip, {makeWarp(kWarpBendFromCenter, kWarpAxisZ, 100, 300)});
    expectNear(top.getVertex(0), {0, 63.66196, 0}, "the top of the circle", 0);

    const PackedObjDB b = box();
    for (double amount : {25.0, 50.0, 100.0}) {
        for (double limits : {300.0, 50.0}) {
            const PackedObjDB out =
                warped(b, {makeWarp(kWarpBendFromCenter, kWarpAxisZ, amount, limits)});
            expectEveryVertex(
                b, out, [&](const Vector3& p) { return bentAboutZ(p, amount / 100, 100, limits); },
                "bend about z");
        }
    }
}

TEST(WarpEvaluationTest, BendOneSideLeavesTheOtherSideInPlace) {
    const PackedObjDB b = box();
    struct Case {
        int axis;
        int coordinate;
        bool keepsPositive;
    };
    for (const Case c : {Case{kWarpAxisX, 1, true}, Case{kWarpAxisY, 0, false},
                         Case{kWarpAxisZ, 0, false}}) {
        const PackedObjDB out = warped(b, {makeWarp(kWarpBendOneSide, c.axis, 60, 300)});
        int moved = 0;
        for (int i = 0; i < b.getVertexCount(); ++i) {
            const double v = b.getVertex(i)[c.coordinate];
            const bool kept = c.keepsPositive ? v >= 0 : v <= 0;
            if (kept) {
                expectNear(out.getVertex(i), b.getVertex(i), "kept side", i);
            } else if (std::fabs(out.getVertex(i)[0] - b.getVertex(i)[0]) +
                           std::fabs(out.getVertex(i)[1] - b.getVertex(i)[1]) +
                           std::fabs(out.getVertex(i)[2] - b.getVertex(i)[2]) > 1e-3) {
                ++moved;
            }
        }
        EXPECT_GT(moved, 0) << "axis " << c.axis;
    }
}

TEST(WarpEvaluationTest, FoldTurnsTheHalvesInOppositeSenses) {
    const PackedObjDB b = box();
    struct Case {
        int style, axis, coordinate;
        double sense;
    };
    for (const Case c : {Case{kWarpFoldFromCenter, kWarpAxisZ, 0, 1},
                         Case{kWarpFoldFromCenter, kWarpAxisX, 1, 1},
                         Case{kWarpFoldFromCenter, kWarpAxisY, 0, -1},
                         Case{kWarpFoldOneSide, kWarpAxisZ, 0, 1}}) {
        const PackedObjDB out = warped(b, {makeWarp(c.style, c.axis, 100, 300)});
        expectEveryVertex(
            b, out,
            [&](const Vector3& p) {
                double angle = p[c.coordinate] >= 0 ? 90 * c.sense : -90 * c.sense;
                if (c.style == kWarpFoldOneSide && p[c.coordinate] <= 0) angle = 0;
                return turned(c.axis, angle, p);
            },
            "fold");
    }
}

TEST(WarpEvaluationTest, TwistTurnsInProportionUpToHalfATurnAtTheLimits) {
    const PackedObjDB b = box();
    for (int axis : {kWarpAxisX, kWarpAxisY, kWarpAxisZ}) {
        // Limits inside the box on every axis, so that the ends hold the full turn.
        const double limits = 30;
        const PackedObjDB out = warped(b, {makeWarp(kWarpTwistFromCenter, axis, 100, limits)});
        expectEveryVertex(
            b, out,
            [&](const Vector3& p) {
                const double c = std::clamp(p[axis - 1], -limits, limits);
                return turned(axis, 180 * c / limits, p);
            },
            "twist");
    }
}

TEST(WarpEvaluationTest, LinearWaveDisplacesBySineOfThePhase) {
    PackedObjDB samples;
    for (double y : {25.0, 50.0, 310.0})
        closedmesh::addVertex(samples, {0, y, 0}, {0, 0, 1});
    WarpInstance wave = makeWarp(kWarpLinearWave, kWarpAxisX, 10, 300);
    wave.waveLength = 100;
    const PackedObjDB out = warped(samples, {wave});
    EXPECT_NEAR(out.getVertex(0)[0], -10.0, 1e-5);
    EXPECT_NEAR(out.getVertex(1)[0], 0.0, 1e-5);
    EXPECT_EQ(out.getVertex(2)[0], 0.0) << "beyond the limits the mesh stays flat";

    const PackedObjDB b = box();
    wave.limits = 45;
    wave.propagation = 0.3;
    const PackedObjDB boxOut = warped(b, {wave});
    expectEveryVertex(
        b, boxOut,
        [&](const Vector3& p) {
            if (std::fabs(p[1]) > 45) return p;
            const double phase = p[1] * 2 * kPi / 100 - 2 * 0.3 * kPi;
            return Vector3{p[0] - std::sin(phase) * 10, p[1], p[2]};
        },
        "linear wave");
}

TEST(WarpEvaluationTest, RadialWaveWithRippleControlsWaitsForItsFront) {
    const PackedObjDB b = box();
    WarpInstance wave = makeWarp(kWarpRadialWave, kWarpAxisZ, 10, 300);
    wave.useRippleControls = 1;
    wave.propagation = 0;
    const PackedObjDB still = warped(b, {wave});
    expectEveryVertex(b, still, [](const Vector3& p) { return p; }, "front not started");

    // Without ripple controls the wave moves every vertex along the axis by the radial phase.
    wave.useRippleControls = 0;
    const PackedObjDB out = warped(b, {wave});
    expectEveryVertex(
        b, out,
        [](const Vector3& p) {
            const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            return Vector3{p[0], p[1], p[2] - std::sin(r * 2 * kPi / 100) * 10};
        },
        "radial wave");
}

TEST(WarpEvaluationTest, FlattenAndTaperScaleAcrossTheRange) {
    const PackedObjDB b = box();
    for (int style : {kWarpFlatten, kWarpTaper}) {
        const double limits = 50;
        const PackedObjDB out = warped(b, {makeWarp(style, kWarpAxisX, -100, limits)});
        // s = 0: the scale falls from 1 below -limits to 0 beyond +limits.
        expectEveryVertex(
            b, out,
            [&](const Vector3& p) {
                double g = p[0] < -limits ? 1 : p[0] > limits ? 0 : 1 - (p[0] + limits) / 100;
                return Vector3{p[0], p[1] * g, style == kWarpTaper ? p[2] * g : p[2]};
            },
            style == kWarpFlatten ? "flatten" : "taper");
    }
}

TEST(WarpEvaluationTest, HumpAndBulgeReachTheirStrengthAtTheCentre) {
    PackedObjDB samples;
    closedmesh::addVertex(samples, {0, 0, 0}, {0, 0, 1});    // the centre
    closedmesh::addVertex(samples, {0, 0, 150}, {0, 0, 1});  // beyond the limits
    closedmesh::addVertex(samples, {0, 0, 60}, {0, 0, 1});   // part way
    const PackedObjDB hump = warped(samples, {makeWarp(kWarpHump, kWarpAxisZ, 20, 100)});
    expectNear(hump.getVertex(0), {0, 0, 20}, "hump centre", 0);
    expectNear(hump.getVertex(1), {0, 0, 150}, "hump beyond", 1);
    EXPECT_GT(hump.getVertex(2)[2], 60.0);
    EXPECT_LT(hump.getVertex(2)[2], 80.0);

    // A bulge about Z pushes the side at the height of the centre out by its strength.
    PackedObjDB ring;
    closedmesh::addVertex(ring, {120, 0, 0}, {1, 0, 0});
    closedmesh::addVertex(ring, {0, -100, 0}, {0, -1, 0});
    closedmesh::addVertex(ring, {0, 0, 0}, {0, 0, 1});
    const PackedObjDB bulge = warped(ring, {makeWarp(kWarpBulge, kWarpAxisZ, 20, 100)});
    expectNear(bulge.getVertex(0), {140, 0, 0}, "bulge side", 0);
    expectNear(bulge.getVertex(1), {0, -120, 0}, "bulge side", 1);
    expectNear(bulge.getVertex(2), {0, 0, 0}, "bulge on the axis", 2);
}

TEST(WarpEvaluationTest, SpherifyWrapsAPlaneOntoASphere) {
    // A plane of 2U x 2V at full strength: half a turn up and down, a full turn around, on a
    // sphere of radius twice the limits.
    PackedObjDB plane;
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 6; ++j)
            closedmesh::addVertex(plane, {-80 + 20.0 * i, -60 + 20.0 * j, 0}, {0, 0, 1});
    WarpInstance w = makeWarp(kWarpSpherify, kWarpAxisY, 100, 50);
    w.extentLeft = w.extentRight = 80;
    w.extentTop = w.extentBottom = 60;
    const PackedObjDB out = warped(plane, {w});
    // The centre of the plane stays; the sphere's centre lies on z beside it.
    expectNear(out.getVertex(4 * 7 + 3), {0, 0, 0}, "plane centre", 0);
    for (double side : {-1.0, 1.0}) {
        const Vector3 centre{0, 0, side * 100};
        double worst = 0;
        for (int i = 0; i < out.getVertexCount(); ++i) {
            const Vector3 p = out.getVertex(i);
            const double d = std::sqrt((p[0] - centre[0]) * (p[0] - centre[0]) +
                                       (p[1] - centre[1]) * (p[1] - centre[1]) +
                                       (p[2] - centre[2]) * (p[2] - centre[2]));
            worst = std::max(worst, std::fabs(d - 100));
        }
        if (worst < 0.01) return;
    }
    ADD_FAILURE() << "the plane did not wrap onto a sphere of radius 100";
}

TEST(WarpEvaluationTest, ExtrudedGlyphBendsAndTwistsByTheClosedForms) {
    const glyphfaces::FontFile& file = glyphfaces::kFonts[0];
    if (!std::filesystem::exists(file.path)) GTEST_SKIP() << file.path << " is not installed";
    const tolbrent::CharCodeArray codes = glyphfaces::printableCodes();
    tolbrent::Font font(false, file.kind, "Test", file.path, &codes);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    PolyShape2 face = glyphfaces::glyphFace(*font.getGlyphOutline('g'));
    face.weldPoints(0.001);
    const PackedObjDB glyph = closedmesh::extrudeFace(face, 12.0);
    ASSERT_GT(glyph.getVertexCount(), 20);

    const PackedObjDB bent =
        warped(glyph, {makeWarp(kWarpBendFromCenter, kWarpAxisZ, 40, 1000, 300)});
    expectEveryVertex(
        glyph, bent, [](const Vector3& p) { return bentAboutZ(p, 0.4, 300, 1000); }, "glyph bend");
    const PackedObjDB twisted =
        warped(glyph, {makeWarp(kWarpTwistFromCenter, kWarpAxisY, 50, 2000)});
    expectEveryVertex(
        glyph, twisted, [](const Vector3& p) { return turned(2, 90 * p[1] / 2000, p); },
        "glyph twist");
}

// ---------------------------------------------------------------- strength zero, lists, frames

TEST(WarpEvaluationTest, StrengthZeroLeavesTheMeshUnchangedForEveryStyle) {
    const PackedObjDB b = box();
    for (int style = kWarpNone; style <= kWarpAdventure; ++style) {
        for (int axis : {kWarpAxisX, kWarpAxisY, kWarpAxisZ}) {
            const PackedObjDB out = warped(b, {makeWarp(style, axis, 0, 300)});
            ASSERT_TRUE(sameVertices(out, b)) << "style " << style << " axis " << axis;
        }
    }
    // The other styles do change it, so the check above is not empty.
    for (int style = kWarpBendFromCenter; style <= kWarpAdventure; ++style) {
        WarpInstance w = makeWarp(style, kWarpAxisZ, 30, 300);
        w.useRippleControls = 0;
        EXPECT_FALSE(sameVertices(warped(b, {w}), b)) << "style " << style;
    }
}

TEST(WarpEvaluationTest, LocalListsSampleTheInputAndGlobalListsTheResult) {
    const PackedObjDB b = box();
    // Flatten moves y by where x lies, the wave moves x by where y lies.
    WarpInstance flatten = makeWarp(kWarpFlatten, kWarpAxisX, -50, 100);
    WarpInstance wave = makeWarp(kWarpLinearWave, kWarpAxisX, 8, 300);
    wave.waveLength = 90;
    auto flat = [](const Vector3& p) { return p[1] * (-0.5 * (p[0] + 100) / 200); };
    auto ripple = [](double y) { return -std::sin(y * 2 * kPi / 90) * 8; };

    const PackedObjDB local = warped(b, {flatten, wave});
    expectEveryVertex(
        b, local,
        [&](const Vector3& p) { return Vector3{p[0] + ripple(p[1]), p[1] + flat(p), p[2]}; },
        "local list");

    flatten.globLoc = wave.globLoc = kWarpGlobal;
    const PackedObjDB global = warped(b, {flatten, wave});
    expectEveryVertex(
        b, global,
        [&](const Vector3& p) {
            const double y = p[1] + flat(p);
            return Vector3{p[0] + ripple(y), y, p[2]};
        },
        "global list");
}

TEST(WarpEvaluationTest, FramesPlaceTheWarp) {
    const PackedObjDB b = box();
    const Matrix4 node = multiplyMatrices(makeEulerRotationMatrix(10, 20, 30),
                                          makeTranslationMatrix(40, -30, 25));
    const WarpInstance twist = makeWarp(kWarpTwistFromCenter, kWarpAxisY, 70, 50);
    const PackedObjDB plain = warped(b, {twist});
    // A local warp placed in the node's own frame deforms the mesh as in object space.
    const PackedObjDB placed = warped(b, {twist}, node, node);
    for (int i = 0; i < b.getVertexCount(); ++i)
        expectNear(placed.getVertex(i), plain.getVertex(i), "placed in the node frame", i);

    // A global warp works in the node frame: a node moved by t with the centre moved by t too
    // is the warp of the object space, taken there.
    WarpInstance global = twist;
    global.globLoc = kWarpGlobal;
    global.center = {40, -30, 25};
    const PackedObjDB moved = warped(b, {global}, Matrix4(), makeTranslationMatrix(40, -30, 25));
    for (int i = 0; i < b.getVertexCount(); ++i)
        expectNear(moved.getVertex(i), plain.getVertex(i), "global, node moved", i);
}

TEST(WarpEvaluationTest, PosModesMoveTheMeshRigidly) {
    const PackedObjDB b = box();
    const Vector3 node{20, 35, -10};
    WarpInstance w = makeWarp(kWarpTwistFromCenter, kWarpAxisY, 80, 60);
    w.whatToWarp = kWarpPos;
    const PackedObjDB pos = warped(b, {w}, Matrix4(), Matrix4(), &node);
    // The translation that takes the node position to where the twist takes it.
    const Vector3 to = turned(2, 180 * 0.8 * 35 / 60, node);
    for (int i = 0; i < b.getVertexCount(); ++i) {
        const Vector3 p = b.getVertex(i);
        expectNear(pos.getVertex(i),
                   {p[0] + to[0] - node[0], p[1] + to[1] - node[1], p[2] + to[2] - node[2]},
                   "pos", i);
    }

    // PosRot turns and moves by the twist at the node; scale from a flatten never comes through.
    for (int style : {kWarpTwistFromCenter, kWarpFlatten}) {
        w.style = style;
        w.whatToWarp = kWarpPosRot;
        const PackedObjDB rot = warped(b, {w}, Matrix4(), Matrix4(), &node);
        for (int i = 1; i < b.getVertexCount(); ++i) {
            const Vector3 a0 = b.getVertex(0), a1 = b.getVertex(i);
            const Vector3 r0 = rot.getVertex(0), r1 = rot.getVertex(i);
            const double before = std::hypot(a1[0] - a0[0], a1[1] - a0[1], a1[2] - a0[2]);
            const double after = std::hypot(r1[0] - r0[0], r1[1] - r0[1], r1[2] - r0[2]);
            ASSERT_NEAR(after, before, kTolerance) << "style " << style << " vertex " << i;
        }
    }
}

// ---------------------------------------------------------------- bad settings

TEST(WarpEvaluationTest, BadSettingsLeaveEveryVertexFinite) {
    const PackedObjDB b = box();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        void (*set)(WarpInstance&);
        bool unchanged;  // the whole warp is skipped
    };
    static double bad;
    const Case cases[] = {
        {"NaN amount", [](WarpInstance& w) { w.amount = bad; }, true},
        {"NaN limits", [](WarpInstance& w) { w.limits = bad; }, true},
        {"NaN centre", [](WarpInstance& w) { w.center[1] = bad; }, true},
        {"NaN direction", [](WarpInstance& w) { w.direction = bad; }, true},
        {"axis out of range", [](WarpInstance& w) { w.axis = 7; }, true},
        {"style out of range", [](WarpInstance& w) { w.style = 40; }, true},
        {"huge amount", [](WarpInstance& w) { w.amount = 1e300; }, false},
        {"tiny amount", [](WarpInstance& w) { w.amount = 1e-300; }, false},
        {"zero limits", [](WarpInstance& w) { w.limits = 0; }, false},
        {"zero wave length", [](WarpInstance& w) { w.waveLength = 0; }, false},
        {"no size", [](WarpInstance& w) { w.extentLeft = w.extentRight = 1e-320; }, false},
    };
    for (double value : {nan, inf}) {
        bad = value;
        for (const Case& c : cases) {
            for (int style = kWarpBendFromCenter; style <= kWarpAdventure; ++style) {
                for (int what : {kWarpGeo, kWarpPosRot}) {
                    WarpInstance w = makeWarp(style, kWarpAxisY, 40, 60);
                    w.whatToWarp = what;
                    c.set(w);
                    const Vector3 node{5, 5, 5};
                    const PackedObjDB out = warped(b, {w, w}, Matrix4(), Matrix4(), &node);
                    for (int i = 0; i < out.getVertexCount(); ++i) {
                        const Vector3 p = out.getVertex(i);
                        ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) &&
                                    std::isfinite(p[2]))
                            << c.what << " style " << style << " vertex " << i;
                    }
                    if (c.unchanged) {
                        ASSERT_TRUE(sameVertices(out, b)) << c.what << " style " << style;
                    }
                }
            }
        }
    }
}

TEST(WarpEvaluationTest, AFrameWithoutInverseLeavesTheMesh) {
    // A node scaled to nothing has no warp space to take the mesh back from.
    const PackedObjDB b = box();
    WarpInstance w = makeWarp(kWarpTwistFromCenter, kWarpAxisY, 50, 40);
    w.globLoc = kWarpGlobal;
    EXPECT_TRUE(sameVertices(warped(b, {w}, Matrix4(), makeScaleMatrix(0, 0, 0)), b));
    w.globLoc = kWarpLocal;
    EXPECT_TRUE(sameVertices(warped(b, {w}, makeScaleMatrix(0, 0, 0), Matrix4()), b));
}

TEST(WarpEvaluationTest, ElementMatricesCoverTheInputAndSurviveTheList) {
    const PackedObjDB b = box();
    static const WarpUnit layer;
    PackedObjDB out = b;
    Matrix4Array elements;
    applyWarp(layer, makeWarp(kWarpTwistFromCenter, kWarpAxisZ, 50, 40), out, b, elements,
              Matrix4(), Matrix4(), nullptr);
    ASSERT_EQ(elements.count(), b.getVertexCount());
    // An input smaller than the output: only the vertices both hold are warped.
    PackedObjDB small;
    closedmesh::addVertex(small, b.getVertex(0), {0, 0, 1});
    PackedObjDB target = b;
    Matrix4Array fresh;
    applyWarp(layer, makeWarp(kWarpFoldFromCenter, kWarpAxisZ, 100, 300), target, small, fresh,
              Matrix4(), Matrix4(), nullptr);
    EXPECT_EQ(fresh.count(), 1);
    for (int i = 1; i < b.getVertexCount(); ++i)
        ASSERT_EQ(target.getVertex(i), b.getVertex(i));
}

TEST(WarpEvaluationTest, BlendsFollowTheirCurves) {
    struct Case {
        double t, linear, smooth, quadratic;
    };
    for (const Case c : {Case{0, 2, 2, 2}, Case{1, 6, 6, 6}, Case{0.5, 4, 4, 3},
                         Case{0.25, 3, 2 + 4 * 0.15625, 2.25}}) {
        EXPECT_DOUBLE_EQ(blendLinear(2, 6, c.t), c.linear);
        EXPECT_DOUBLE_EQ(blendSmooth(2, 6, c.t), c.smooth);
        EXPECT_DOUBLE_EQ(blendQuadratic(2, 6, c.t), c.quadratic);
    }
}

}  // namespace
