// Character profiles: the glyph taken from the block's font and flattened through the standard
// ports, the compact keyword form, the copies, the stamps that make the ports recompute, and
// profiles whose block or font is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"
#include "tests/profiles/profile_test_util.h"
#include "tests/text/font_builder.h"
#include "tests/text/text_block_support.h"
#include "text/character_glyph.h"
#include "text/font.h"
#include "text/profile_t.h"
#include "text/text_block.h"

namespace {

using fonttest::Bytes;
using fonttest::Pt;

constexpr const char* kFontName = "Test Sans";

// An "O" of font units 1000 per em: an outer contour of four quadratic arcs whose on-curve
// points are the extremes, and a square hole.
Bytes letterOFont() {
    const std::vector<Pt> outer = {{500, 0},   {100, 0, false},   {100, 350}, {100, 700, false},
                                   {500, 700}, {900, 700, false}, {900, 350}, {900, 0, false}};
    const std::vector<Pt> hole = {{300, 200}, {700, 200}, {700, 500}, {300, 500}};
    return fonttest::trueTypeFont({Bytes(), fonttest::simpleGlyph({outer, hole})}, {100, 640},
                                  fonttest::cmapTable({fonttest::cmapFormat4({{'O', 1}})}), 1000);
}

double distance(const Vector2& a, const Vector2& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

double segmentDistance(const Vector2& p, const Vector2& a, const Vector2& b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return distance(p, {a[0] + t * dx, a[1] + t * dy});
}

// The distance from p to the closed polygon.
double polygonDistance(const Vector2& p, const std::vector<Vector2>& polygon) {
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < polygon.size(); ++i)
        best = std::min(best, segmentDistance(p, polygon[i], polygon[(i + 1) % polygon.size()]));
    return best;
}

// Points along every segment of the composite's curves, `steps` per segment, ends included.
std::vector<Vector2> sampleComposite(const CompositeCurve2& composite, int steps) {
    std::vector<Vector2> samples;
    for (const Curve2& curve : composite.curves()) {
        for (int k = 0; k < curve.getSegmentCount(); ++k) {
            CubicPiece piece;
            if (!curve.getSegment(k, piece)) continue;
            for (int s = 0; s <= steps; ++s) {
                const double t = double(s) / steps, u = 1.0 - t;
                const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
                samples.push_back(
                    {b0 * piece[0][0] + b1 * piece[1][0] + b2 * piece[2][0] + b3 * piece[3][0],
                     b0 * piece[0][1] + b1 * piece[1][1] + b2 * piece[2][1] + b3 * piece[3][1]});
            }
        }
    }
    return samples;
}

// The anchors of the composite's curves.
std::vector<Vector2> anchorsOf(const CompositeCurve2& composite) {
    std::vector<Vector2> anchors;
    for (const Curve2& curve : composite.curves()) {
        for (int i = 0; i < curve.getPointCount(); ++i) {
            if (!curve.isBezier() || i % 3 == 0) anchors.push_back(curve.getPoint(i));
        }
    }
    return anchors;
}

// The flattening follows the outline: one contour per composite, tagged with its index + 1, every
// anchor among its points, every point on the curve, and the curve nowhere farther than the
// chord tolerance from the contour.
void expectFlatteningFollows(const ProfileGeometry& flat, const InputProfile2& outline,
                             double tolerance) {
    ASSERT_EQ(flat.getContourCount(), outline.getCompositeCount());
    for (int c = 0; c < flat.getContourCount(); ++c) {
        SCOPED_TRACE("contour " + std::to_string(c));
        const FlatContour contour = readContour(flat, c);
        EXPECT_EQ(contour.kind, kContourClosed);
        EXPECT_EQ(contour.tag, c + 1);
        ASSERT_GE(contour.points.size(), 3u);
        const CompositeCurve2& composite = *outline.getComposite(c);
        for (const Vector2& anchor : anchorsOf(composite)) {
            double nearest = std::numeric_limits<double>::infinity();
            for (const Vector2& p : contour.points)
                nearest = std::min(nearest, distance(p, anchor));
            EXPECT_LT(nearest, 1e-9) << "anchor " << anchor[0] << ", " << anchor[1];
        }
        const std::vector<Vector2> dense = sampleComposite(composite, 1000);
        for (const Vector2& p : contour.points) {
            EXPECT_LT(polygonDistance(p, dense), 1e-3)
                << "point " << p[0] << ", " << p[1] << " is off the curve";
        }
        for (const Vector2& s : sampleComposite(composite, 64)) {
            EXPECT_LE(polygonDistance(s, contour.points), tolerance + 1e-9)
                << "curve point " << s[0] << ", " << s[1];
        }
    }
}

class ProfileTTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerTextBlockClass(); }

    void SetUp() override { fontFile = letterOFont(); }

    // A block "Hello Block" of the text in one run of the test font at 72 points, 150 % wide,
    // holding the font read from the test file.
    TextBlock* makeBlock(SceneX& target, const std::string& text) {
        auto* block = new TextBlock(&target, "Hello Block");
        block->setOfficialName("Hello");
        TextAttr* run = block->addAttr();
        run->Name = kFontName;
        run->Size = 72.0;
        run->WidthScale = 150.0;
        run->HeightScale = 100.0;
        textblocks::appendText(*block, text);
        block->addFont(new tolbrent::Font(false, tolbrent::kFontFileTrueType, kFontName,
                                          fontFile.data(), fontFile.size(), nullptr));
        return block;
    }

    // The glyph of 'O' as the font holds it, in ems.
    static const InputProfile2& emGlyph(const TextBlock& block) {
        return *block.findFont(kFontName)->getGlyphOutline('O');
    }

    textblocks::EmptyCatalogue catalogue;
    Bytes fontFile;
    SceneX scene;
};

// ------------------------------------------------------------------------------ glyph outlines

TEST_F(ProfileTTest, GlyphFromTheBlocksFontFlattensThroughTheStandardPorts) {
    TextBlock* block = makeBlock(scene, "xO");
    auto* profile = new ProfileT(&scene, "ProfileT", block, 1);
    EXPECT_EQ(profile->getProfileKind(), Profile::kKindText);
    EXPECT_EQ(profile->getMemberType(), kMemberTypeProfile);
    EXPECT_STREQ(profile->getClassName(), "ProfileT");
    EXPECT_EQ(profile->getPortCount(), 7);
    ASSERT_EQ(profile->loadGlyphOutline(), 0);

    // The glyph at the run's size: x by Size × WidthScale / 100, y by Size × HeightScale / 100.
    const InputProfile2& em = emGlyph(*block);
    ASSERT_EQ(em.getCompositeCount(), 2);
    const InputProfile2& outline = *profile->getOutline();
    ASSERT_EQ(outline.getCompositeCount(), 2);
    for (int c = 0; c < 2; ++c) {
        const CompositeCurve2& a = *outline.getComposite(c);
        const CompositeCurve2& b = *em.getComposite(c);
        EXPECT_TRUE(a.isClosed());
        ASSERT_EQ(a.getCurveCount(), b.getCurveCount());
        for (int k = 0; k < a.getCurveCount(); ++k) {
            const Curve2& ca = *a.getCurve(k);
            const Curve2& cb = *b.getCurve(k);
            EXPECT_EQ(ca.getType(), cb.getType());
            ASSERT_EQ(ca.getPointCount(), cb.getPointCount());
            for (int i = 0; i < ca.getPointCount(); ++i) {
                EXPECT_NEAR(ca.getPoint(i)[0], cb.getPoint(i)[0] * 108.0, 1e-9);
                EXPECT_NEAR(ca.getPoint(i)[1], cb.getPoint(i)[1] * 72.0, 1e-9);
            }
            EXPECT_NEAR(ca.getLength(), ca.computeLength(), 1e-9);
        }
    }
    double advance = 0.0;
    InputProfile2 glyph;
    ASSERT_EQ(characterGlyph(*block, 1, glyph, &advance), 0);
    EXPECT_NEAR(advance, 0.64 * 108.0, 1e-4);

    // Each quality follows the glyph within its chord tolerance.
    const struct {
        int quality;
        double tolerance;
    } qualities[] = {{kQualityPreview2D, 0.1}, {kQualityPreview, 1.5}, {kQualityRender, 1.5}};
    for (const auto& q : qualities) {
        SCOPED_TRACE("quality " + std::to_string(q.quality));
        const ProfileGeometry* flat = profile->getFlattenedProfile(q.quality);
        ASSERT_NE(flat, nullptr);
        expectFlatteningFollows(*flat, outline, q.tolerance);
    }
    // The finer Preview2D flattening has more points than the Preview one.
    EXPECT_GT(profile->getFlattenedProfile(kQualityPreview2D)->getPointCount(),
              profile->getFlattenedProfile(kQualityPreview)->getPointCount());

    // The outline's extremes are on-curve points: the bounds are the glyph's box at that size.
    double box[4];
    profile->get2DBounds(box);
    EXPECT_NEAR(box[0], 0.1 * 108.0, 1e-9);
    EXPECT_NEAR(box[1], 0.9 * 108.0, 1e-9);
    EXPECT_NEAR(box[2], 0.0, 1e-9);
    EXPECT_NEAR(box[3], 0.7 * 72.0, 1e-9);
}

TEST_F(ProfileTTest, MirroringIsNeverApplied) {
    TextBlock* block = makeBlock(scene, "O");
    auto* profile = new ProfileT(&scene, "ProfileT", block, 0);
    ASSERT_EQ(profile->loadGlyphOutline(), 0);
    profile->getOutline()->mirror = 1;
    profile->refresh();

    // A stored profile with the same outline shows what mirroring would do and what it must not.
    auto* stored = new ProfileI(&scene, "Stored");
    stored->getProfilePort()->setOutline(*profile->getOutline());
    auto pointsOf = [](const ProfileGeometry* flat) {
        std::vector<Vector2> points;
        for (int i = 0; flat && i < flat->getPointCount(); ++i)
            points.push_back(*flat->getPoint(i));
        return points;
    };
    const auto plain = pointsOf(stored->getFlattenedWith(true, false, false, 1.5, 30.0));
    const auto mirrored = pointsOf(stored->getFlattenedWith(true, true, false, 1.5, 30.0));
    ASSERT_FALSE(plain.empty());
    ASSERT_NE(plain, mirrored);

    // The Preview port's settings record is replaced by each request: read it afresh.
    auto previewMirror = [&] {
        return static_cast<const Profile::FlattenedProfileSettings*>(
                   profile->getFlattenedPort(kQualityPreview)->getSettings())
            ->applyMirror;
    };
    EXPECT_EQ(pointsOf(profile->getFlattenedWith(true, true, false, 1.5, 30.0)), plain);
    EXPECT_EQ(previewMirror(), 0);

    const auto render = pointsOf(stored->getFlattenedForRender(true, false, 8, 30.0, false));
    EXPECT_EQ(pointsOf(profile->getFlattenedForRender(true, true, 8, 30.0, false)), render);
    EXPECT_EQ(previewMirror(), 0);
}

// ------------------------------------------------------------------------------ compact form

TEST_F(ProfileTTest, CompactFormWritesEveryPointAndReadsBackTheSameOutline) {
    TextBlock* block = makeBlock(scene, "abcd");
    auto* profile = new ProfileT(&scene, "Char A", block, 3);
    InputProfile2 outline;
    CompositeCurve2 first, second;
    first.setClosed(true);
    Curve2 bezier(Curve2::Bezier);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {40.0, 0.0}, {40.0, 40.0}, {0.0, 0.0}})
        bezier.addPoint(x, y);
    bezier.setFlags(Curve2::AttachedHead | Curve2::AttachedTail | Curve2::Closed);
    first.appendCurve(bezier);
    second.setClosed(true);
    Curve2 linear(Curve2::Linear);
    for (auto [x, y] : {std::pair{50.0, 0.0}, {60.5, 0.0}, {60.5, 10.25}, {50.0, 0.0}})
        linear.addPoint(x, y);
    linear.setFlags(Curve2::Closed);
    second.appendCurve(linear);
    outline.appendComposite(first);
    outline.appendComposite(second);
    profile->setOutline(outline);

    const std::string text = textblocks::blockText(*profile);
    EXPECT_EQ(text,
              "begin ProfileT\n"
              " name \"Char A\"\n"
              " textBlock \"Hello Block\"\n"
              " charIndex 3\n"
              " ip 2\n"
              " cc 1 1\n"
              " c 2 7 4\n"
              " p 0 0 0\n"
              " p 1 40 0\n"
              " p 2 40 40\n"
              " p 3 0 0\n"
              " cc 1 1\n"
              " c 0 4 4\n"
              " p 0 50 0\n"
              " p 1 60.5 0\n"
              " p 2 60.5 10.25\n"
              " p 3 50 0\n"
              "end ProfileT\n");

    // Into another scene with a block of that name: the same positions and closed flags, the
    // link to that scene's block, and the same text again.
    SceneX other;
    TextBlock* otherBlock = makeBlock(other, "abcd");
    ProfileT read(&other, nullptr, nullptr, 0);
    const LoadResult result = readBlockInto(text, read);
    EXPECT_EQ(result.failures, 0) << result.firstError;
    EXPECT_EQ(result.finalDepth, 1);
    EXPECT_EQ(read.getTextBlock(), otherBlock);
    EXPECT_EQ(read.getCharIndex(), 3);
    const InputProfile2& back = *read.getOutline();
    ASSERT_EQ(back.getCompositeCount(), 2);
    for (int c = 0; c < 2; ++c) {
        EXPECT_TRUE(back.getComposite(c)->isClosed());
        const Curve2& a = *back.getComposite(c)->getCurve(0);
        const Curve2& b = *outline.getComposite(c)->getCurve(0);
        EXPECT_EQ(a.getType(), b.getType());
        EXPECT_EQ(a.getFlags(), b.getFlags());
        ASSERT_EQ(a.getPointCount(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(a.getPoint(i), b.getPoint(i));
        EXPECT_NEAR(a.getLength(), b.computeLength(), 1e-9);
    }
    EXPECT_EQ(textblocks::blockText(read), text);
}

TEST_F(ProfileTTest, SceneWithGlyphProfileGoesRoundByteForByte) {
    TextBlock* block = makeBlock(scene, "O");
    auto* profile = new ProfileT(&scene, "Hello O", block, 0);
    ASSERT_EQ(profile->loadGlyphOutline(), 0);
    const std::string first = textblocks::sceneText(scene);

    SceneX reloaded;
    std::string error;
    EXPECT_EQ(textblocks::loadSceneTolerantly(first, reloaded, &error), 0) << error;
    auto* back = ProfileT::fromMember(reloaded.findMember(kMemberTypeProfile, "Hello O"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getTextBlock(), findTextBlock(&reloaded, "Hello Block"));
    EXPECT_EQ(textblocks::sceneText(reloaded), first);

    // Positions are kept to the written precision, and the "end" line brings back the handle
    // types that only positions could not store.
    EXPECT_TRUE(back->getOutline()->equals(*profile->getOutline(), 1e-6));
    expectFlatteningFollows(*back->getFlattenedProfile(kQualityPreview), *profile->getOutline(),
                            1.5 + 1e-5);
}

TEST_F(ProfileTTest, DamagedLinesFailWithoutWritingOutsideTheOutline) {
    const struct Case {
        const char* what;
        const char* lines;
        int failures;
        const char* outline;  // composites as "closed:points,points|..."
    } cases[] = {
        {"well formed", "ip 1\ncc 1 1\nc 0 4 2\np 0 1 2\np 1 3 4\n", 0, "1:2"},
        {"curve before any composite", "ip 1\nc 0 0 2\np 0 1 2\n", 2, ""},
        {"point before any curve", "ip 1\ncc 0 1\np 0 1 2\n", 1, "0:"},
        // Points are made as their lines arrive: a curve whose lines fail holds none.
        {"point index past the count", "ip 1\ncc 1 1\nc 0 0 2\np 2 1 2\np -1 1 2\n", 2, "1:0"},
        {"a point out of order makes nothing", "ip 1\ncc 1 1\nc 0 0 3\np 2 1 2\np 0 1 2\n", 1,
         "1:1"},
        {"a missing last line leaves the curve short", "ip 1\ncc 1 1\nc 0 0 3\np 0 1 2\n", 0,
         "1:1"},
        {"coordinates an outline cannot hold",
         "ip 1\ncc 1 1\nc 0 0 3\np 0 nan 2\np 1 1 inf\np 2 1e300 2\n", 3, "1:0"},
        {"negative counts", "ip -1\ncc 1 -2\nc 0 0 -1\n", 3, ""},
        {"unknown curve type", "ip 1\ncc 1 1\nc 9 0 2\np 0 1 2\n", 2, "1:"},
        {"flag word too wide", "ip 1\ncc 1 1\nc 0 65536 2\n", 1, "1:"},
        {"huge point count", "ip 1\ncc 1 1\nc 2 0 2000000000\np 0 1 2\n", 2, "1:"},
        {"unreadable values", "charIndex x\nip 1\ncc 1 1\nc 0 0 1\np 0 x 2\n", 2, "1:0"},
        // A failed curve line leaves its points nowhere to go, not in the curve before it.
        {"points of a failed curve", "ip 1\ncc 1 2\nc 0 0 1\np 0 5 5\nc 9 0 1\np 0 7 7\n", 2,
         "1:1"},
        {"curves of a failed composite", "ip 2\ncc 1 1\nc 0 0 1\ncc 1 -1\nc 0 0 1\n", 2, "1:0"},
        {"a later ip closes the composite", "ip 1\ncc 1 1\nip 0\nc 0 0 1\n", 1, "1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileT profile(&scene, nullptr, nullptr, 7);
        const LoadResult result =
            readBlockInto(std::string("begin ProfileT\n") + c.lines + "end ProfileT\n", profile);
        EXPECT_EQ(result.failures, c.failures) << result.errors;
        EXPECT_EQ(result.finalDepth, 1);
        EXPECT_EQ(profile.getCharIndex(), 7);
        std::string shape;
        const InputProfile2& outline = *profile.getOutline();
        for (int i = 0; i < outline.getCompositeCount(); ++i) {
            const CompositeCurve2& composite = *outline.getComposite(i);
            if (i > 0) shape += "|";
            shape += composite.isClosed() ? "1:" : "0:";
            for (int k = 0; k < composite.getCurveCount(); ++k)
                shape += (k ? "," : "") + std::to_string(composite.getCurve(k)->getPointCount());
        }
        EXPECT_EQ(shape, c.outline);
    }

    // The points one profile's lines make are bounded in all.
    ProfileT greedy(&scene, nullptr, nullptr, 0);
    std::string lines = "begin ProfileT\nip 1\ncc 1 8\n";
    for (int i = 0; i < 8; ++i)
        lines += "c 0 0 " + std::to_string(ProfileT::kMaxCurvePoints) + "\n";
    const LoadResult result = readBlockInto(lines + "end ProfileT\n", greedy);
    EXPECT_EQ(result.failures, 8 - ProfileT::kMaxReadPoints / ProfileT::kMaxCurvePoints);
    EXPECT_EQ(greedy.getOutline()->getComposite(0)->getCurveCount(),
              ProfileT::kMaxReadPoints / ProfileT::kMaxCurvePoints);

    // ... and so are the points of every profile one read makes together: the same block read
    // nine times in one stream (each reading within the bound of one profile) passes the
    // stream's budget in the ninth.
    const int curves = ProfileT::kMaxReadPoints / ProfileT::kMaxCurvePoints;
    std::string block = "begin ProfileT\nip 1\ncc 1 " + std::to_string(curves) + "\n";
    for (int i = 0; i < curves; ++i)
        block += "c 0 0 " + std::to_string(ProfileT::kMaxCurvePoints) + "\n";
    block += "end ProfileT\n";
    std::string nine;
    for (int i = 0; i < 9; ++i)
        nine += block;
    ProfileT many(&scene, nullptr, nullptr, 0);
    const LoadResult together = readBlockInto(nine, many);
    const int64_t perBlock = 1 + curves + curves * int64_t(1 + ProfileT::kMaxCurvePoints);
    const int64_t perCurve = 1 + ProfileT::kMaxCurvePoints;
    const int64_t left = CommandIO::kMaxReadItems - 8 * perBlock - (1 + curves);
    EXPECT_EQ(together.failures, curves - int(left / perCurve));
    EXPECT_NE(together.firstError.find("more outline points than one read takes"),
              std::string::npos)
        << together.firstError;
}

// Lines that only ask for room allocate no more than the outline they describe: many "ip" lines
// do not each make room for their count again, and a composite's curve count is not taken at
// its word.
TEST_F(ProfileTTest, CountsInTheFileAllocateNothingAhead) {
    std::string lines = "begin ProfileT\n";
    for (int i = 0; i < 5000; ++i)
        lines += "cc 1 100000\nip 1000000\n";
    ProfileT profile(&scene, nullptr, nullptr, 0);
    const LoadResult result = readBlockInto(lines + "end ProfileT\n", profile);
    EXPECT_EQ(result.failures, 0) << result.firstError;
    const CompositeCurve2Array& composites = profile.getOutline()->composites();
    ASSERT_EQ(composites.count(), 5000);
    EXPECT_LE(composites.capacity(), 2 * composites.count() + 1024);
    for (const CompositeCurve2& composite : composites)
        EXPECT_LE(composite.curves().capacity(), 16);
}

// ------------------------------------------------------------------------------ stamps and ports

TEST_F(ProfileTTest, PortsRecomputeOnlyAfterTheOutlineChanges) {
    TextBlock* block = makeBlock(scene, "OO");
    auto* profile = new ProfileT(&scene, "ProfileT", block, 0);
    ASSERT_EQ(profile->loadGlyphOutline(), 0);

    const int qualities[] = {kQualityPreview2D, kQualityPreview, kQualityRender};
    auto fetchAll = [&] {
        for (int q : qualities) {
            EXPECT_NE(profile->getFlattenedProfile(q), nullptr);
            EXPECT_NE(profile->getBoundsPort(q)->getOutput(), nullptr);
        }
    };
    auto counts = [&] {
        std::vector<int> out;
        for (int q : qualities) {
            out.push_back(profile->getFlattenedPort(q)->getComputeCount());
            out.push_back(profile->getBoundsPort(q)->getComputeCount());
        }
        return out;
    };
    const std::vector<int> once(6, 1), twice(6, 2), thrice(6, 3);

    fetchAll();
    EXPECT_EQ(counts(), once);
    const uint64_t stamp = profile->getStamp();

    // Nothing that leaves the outline alone recomputes.
    fetchAll();
    profile->setCharIndex(1);
    profile->setTextBlock(block);
    profile->markInUse();
    EXPECT_NE(profile->getOutline(), nullptr);
    fetchAll();
    EXPECT_EQ(counts(), once);
    EXPECT_EQ(profile->getStamp(), stamp);

    // A new glyph (index 1 is an "O" too) does.
    EXPECT_EQ(profile->loadGlyphOutline(), 0);
    EXPECT_GT(profile->getStamp(), stamp);
    fetchAll();
    EXPECT_EQ(counts(), twice);

    // Assignment (an undo writes a character back this way) copies the outline with a stamp of
    // its own, so that every flattening follows at once; the link stays.
    auto* source = new ProfileT(&scene, "Source", block, 5);
    InputProfile2 moved = *profile->getOutline();
    moved.translate(10.0, 0.0);
    source->setOutline(moved);
    const uint64_t beforeAssign = profile->getStamp();
    *profile = *source;
    EXPECT_GT(profile->getStamp(), beforeAssign);
    EXPECT_EQ(profile->getCharIndex(), 5);
    EXPECT_EQ(profile->getTextBlock(), block);
    fetchAll();
    EXPECT_EQ(counts(), thrice);
    double box[4];
    EXPECT_NEAR(profile->get2DBounds(box)[0], 0.1 * 108.0 + 10.0, 1e-9);

    // Each line of the compact form takes a stamp of its own, before any "end" line.
    const char* lines[] = {"cc 1 1\n", "c 0 0 2\n", "p 0 0 0\n", "p 1 5 5\n"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const uint64_t beforeLine = profile->getStamp();
        const LoadResult result = readBlockInto(std::string("begin ProfileT\n") + line, *profile);
        EXPECT_EQ(result.failures, 0) << result.errors;
        EXPECT_GT(profile->getStamp(), beforeLine);
    }
    EXPECT_EQ(profile->getOutline()->getCompositeCount(), 3);
    fetchAll();
    EXPECT_EQ(counts(), std::vector<int>(6, 4));
    // The "end" line normalises the outline read and stamps it too.
    const uint64_t beforeEnd = profile->getStamp();
    EXPECT_EQ(readBlockInto("begin ProfileT\nend ProfileT\n", *profile).failures, 0);
    EXPECT_GT(profile->getStamp(), beforeEnd);
    fetchAll();
    EXPECT_EQ(counts(), std::vector<int>(6, 5));

    // A glyph that cannot be had changes nothing.
    const uint64_t beforeFailure = profile->getStamp();
    profile->setCharIndex(99);
    EXPECT_EQ(profile->loadGlyphOutline(), -1);
    EXPECT_EQ(profile->getStamp(), beforeFailure);
    fetchAll();
    EXPECT_EQ(counts(), std::vector<int>(6, 5));
}

// ------------------------------------------------------------------------------ links and copies

TEST_F(ProfileTTest, CopiesKeepTheLinkByName) {
    TextBlock* block = makeBlock(scene, "O");
    auto* profile = new ProfileT(&scene, "Hello O", block, 0);
    ASSERT_EQ(profile->loadGlyphOutline(), 0);

    auto* named = new ProfileT(&scene, "Hello O copy", *profile);
    EXPECT_EQ(named->getTextBlock(), block);
    EXPECT_EQ(named->getCharIndex(), 0);
    EXPECT_TRUE(*named->getOutline() == *profile->getOutline());
    EXPECT_GT(named->getStamp(), profile->getStamp());
    EXPECT_NE(named->getFlattenedProfile(kQualityPreview), nullptr);

    // Into another scene: the block of that name there, once there is one.
    SceneX target;
    auto* copied = new ProfileT(&target, *profile, 2);
    EXPECT_STREQ(copied->getName(), "Hello O");
    EXPECT_EQ(copied->getTextBlock(), nullptr);
    EXPECT_STREQ(copied->getTextBlockRef().getName(), "Hello Block");
    EXPECT_TRUE(*copied->getOutline() == *profile->getOutline());
    TextBlock* targetBlock = makeBlock(target, "O");
    EXPECT_EQ(copied->getTextBlock(), targetBlock);
    auto* namedAcross = new ProfileT(&target, "Across", *profile);
    EXPECT_EQ(namedAcross->getTextBlock(), targetBlock);

    // Marking the profile does not mark its block.
    block->setInUse(false);
    profile->setInUse(false);
    profile->markInUse();
    EXPECT_TRUE(profile->isInUse());
    EXPECT_FALSE(block->isInUse());
}

TEST_F(ProfileTTest, LinkFollowsRenamesAndLapsesWithTheBlock) {
    TextBlock* block = makeBlock(scene, "O");
    auto* profile = new ProfileT(&scene, "Hello O", block, 0);
    block->setName("Renamed Block");
    EXPECT_EQ(profile->getTextBlock(), block);
    EXPECT_NE(textblocks::blockText(*profile).find("textBlock \"Renamed Block\"\n"),
              std::string::npos);

    profile->setTextBlock(nullptr);
    EXPECT_EQ(profile->getTextBlock(), nullptr);
    EXPECT_TRUE(profile->getTextBlockRef().isEmpty());
    profile->setTextBlock(block);
    EXPECT_EQ(profile->getTextBlock(), block);

    deleteSceneMember(block);
    EXPECT_EQ(profile->getTextBlock(), nullptr);
    EXPECT_EQ(profile->loadGlyphOutline(), -1);
}

// ------------------------------------------------------------------------------ missing parts

TEST_F(ProfileTTest, ProfileWhoseBlockIsMissingLoadsItsOutline) {
    const std::string text =
        "begin SceneX\n"
        "begin ProfileT\n"
        " name \"Orphan\"\n"
        " textBlock \"Nowhere Block\"\n"
        " charIndex 2\n"
        " ip 1\n"
        " cc 1 1\n"
        " c 0 4 3\n"
        " p 0 0 0\n"
        " p 1 10 0\n"
        " p 2 0 10\n"
        "end ProfileT\n"
        "end SceneX\n";
    SceneX loaded;
    std::string error;
    EXPECT_EQ(textblocks::loadSceneTolerantly(text, loaded, &error), 0) << error;
    auto* profile = ProfileT::fromMember(loaded.findMember(kMemberTypeProfile, "Orphan"));
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getTextBlock(), nullptr);
    EXPECT_TRUE(profile->getTextBlockRef().isEmpty());
    EXPECT_EQ(profile->getCharIndex(), 2);
    EXPECT_EQ(profile->loadGlyphOutline(), -1);
    const ProfileGeometry* flat = profile->getFlattenedProfile(kQualityPreview);
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(flat->getContourCount(), 1);
    std::vector<Vector2> corners;
    for (const Vector2& p : readContour(*flat, 0).points) {
        if (std::find(corners.begin(), corners.end(), p) == corners.end()) corners.push_back(p);
    }
    EXPECT_EQ(corners, (std::vector<Vector2>{{0.0, 0.0}, {10.0, 0.0}, {0.0, 10.0}}));
    EXPECT_NE(textblocks::blockText(*profile).find(" textBlock \"\"\n"), std::string::npos);
}

TEST_F(ProfileTTest, ProfileReloadedWithoutItsFontKeepsTheStoredGlyph) {
    TextBlock* block = makeBlock(scene, "O");
    auto* profile = new ProfileT(&scene, "Hello O", block, 0);
    ASSERT_EQ(profile->loadGlyphOutline(), 0);

    // A font comes back from a project by name only: it has no glyphs until the catalogue
    // rebuilds it, and the profile's stored outline stands in for it.
    SceneX reloaded;
    std::string error;
    EXPECT_EQ(textblocks::loadSceneTolerantly(textblocks::sceneText(scene), reloaded, &error), 0)
        << error;
    auto* back = ProfileT::fromMember(reloaded.findMember(kMemberTypeProfile, "Hello O"));
    ASSERT_NE(back, nullptr);
    TextBlock* backBlock = back->getTextBlock();
    ASSERT_NE(backBlock, nullptr);
    ASSERT_NE(backBlock->findFont(kFontName), nullptr);
    InputProfile2 glyph;
    EXPECT_EQ(characterGlyph(*backBlock, 0, glyph), -1);
    const uint64_t stamp = back->getStamp();
    EXPECT_EQ(back->loadGlyphOutline(), -1);
    EXPECT_EQ(back->getStamp(), stamp);
    EXPECT_TRUE(back->getOutline()->equals(*profile->getOutline(), 1e-6));

    // A run naming a font the block does not hold has no glyph either.
    block->getAttr(0)->Name = "Other Sans";
    EXPECT_EQ(characterGlyph(*block, 0, glyph), -1);
    EXPECT_EQ(profile->loadGlyphOutline(), -1);
    // Nor has a return, or a code the font has no slot for (no advance).
    block->getAttr(0)->Name = kFontName;
    block->getChar(0)->Char = TextChar::kReturn;
    EXPECT_EQ(characterGlyph(*block, 0, glyph), -1);
    block->getChar(0)->Char = 0x4E00;
    EXPECT_EQ(characterGlyph(*block, 0, glyph), -1);
    block->getChar(0)->Char = 'O';
    EXPECT_EQ(characterGlyph(*block, 0, glyph), 0);
    EXPECT_EQ(characterGlyph(*block, 5, glyph), -1);
}

}  // namespace
