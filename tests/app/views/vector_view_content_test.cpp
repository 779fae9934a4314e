// The vector view's whole-content operations over the fixture's square and arch: framing the view
// on the drawing, on the selection or on given points; the copies of the selected points; and a
// text's block carried along when the frame moves or turns its first character.

#include <cmath>
#include <vector>

#include "tests/app/views/vector_view_test_fixture.h"
#include "text/profile_t.h"
#include "text/text_block.h"

namespace vector_view_content_test {

using namespace vector_view_test;

class VectorViewContentTest : public OrvikSceneViewVectorTest {
  protected:
    vqPoint pixel(const Vector2& at) const {
        const Vector2 p = view->getMapping().toPixel(at[0], at[1]);
        return vqPoint(int(std::lround(p[0])), int(std::lround(p[1])));
    }
    void click(const Vector2& at, MouseKeys keys = {}) {
        sendMouse(0, pixel(at), keys);
        sendMouse(2, pixel(at), keys);
    }
    void drag(vqPoint from, vqPoint to) {
        sendMouse(0, from);
        for (int step = 1; step <= 4; ++step)
            sendMouse(1, vqPoint(from.x + (to.x - from.x) * step / 4,
                                 from.y + (to.y - from.y) * step / 4));
        sendMouse(2, to);
    }
    // The plane point at the view's centre pixel.
    Vector2 centre() const {
        return view->getMapping().toPlane(kViewWidth / 2.0, kViewHeight / 2.0);
    }
};

TEST_F(VectorViewContentTest, TheViewFramesTheDrawingTheSelectionOrGivenPointsWithAMargin) {
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    const Vector2 before = centre();
    const double zoom = view->getPixelSize();
    view->fitViewToContent(true, nullptr);
    EXPECT_EQ(centre(), before) << "no selected point: the view stays";
    EXPECT_EQ(view->getPixelSize(), zoom);

    Vector3Array extra;
    extra.append(Vector3{-100, -50, 0});
    extra.append(Vector3{100, 50, 0});
    const struct {
        const char* what;
        bool selectArch, selectedOnly, withExtra;
        Vector2 centre;
        double unitsPerPixel;  // the larger of width / 340 and height / 180, and 30 % more
    } cases[] = {
        {"the whole drawing as drawn, (0, 0) to (300, 100)",
         false,
         false,
         false,
         {150, 50},
         300.0 / 340 * 1.3},
        {"the arch's points with its handles, (200, 0) to (300, 50)",
         true,
         true,
         false,
         {250, 25},
         100.0 / 340 * 1.3},
        {"the given points alone", false, true, true, {0, 0}, 200.0 / 340 * 1.3},
        {"the given points and the selection", true, true, true, {100, 0}, 400.0 / 340 * 1.3},
    };
    for (const auto& c : cases) {
        view->fitView();
        click({150, 120});
        // An Alt-click on the arch takes every point of it.
        if (c.selectArch) click({250, 37.5}, {.alt = true});
        view->fitViewToContent(c.selectedOnly, c.withExtra ? &extra : nullptr);
        EXPECT_NEAR(centre()[0], c.centre[0], 1e-9) << c.what;
        EXPECT_NEAR(centre()[1], c.centre[1], 1e-9) << c.what;
        EXPECT_NEAR(view->getPixelSize(), c.unitsPerPixel, 1e-9) << c.what;
    }
}

TEST_F(VectorViewContentTest, TheSelectedPointCopiesAreWholeRecordsInOutlineOrder) {
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    std::vector<Curve2Point> copies;
    view->collectSelectedPointCopies(copies);
    EXPECT_TRUE(copies.empty());
    click({250, 37.5}, {.alt = true});
    click({100, 0}, {.shift = true});
    copies.clear();
    view->collectSelectedPointCopies(copies);
    // The square's anchor first (outline order), then the arch's four points.
    ASSERT_EQ(copies.size(), 5u);
    EXPECT_EQ(copies[0].position(), squarePoint(1).position());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(copies[1 + i].position(), archPoint(i).position()) << i;
        EXPECT_EQ(copies[1 + i].pType, archPoint(i).pType) << i;
        EXPECT_EQ(copies[1 + i].selected, 1) << i;
    }
}

TEST_F(VectorViewContentTest, ATextsBlockFollowsTheFrameThatMovesOrTurnsItsFirstCharacter) {
    auto* block = new TextBlock(scene, "Title");
    ProfileT* glyphs[2] = {new ProfileT(scene, "Title_A", block, 0),
                           new ProfileT(scene, "Title_B", block, 1)};
    ObjectX* characters[2] = {};
    for (int i = 0; i < 2; ++i) {
        InputProfile2 square;
        square.appendComposite(*outline().getComposite(0));
        glyphs[i]->setOutline(square);
        characters[i] = new ObjectX(scene, i == 0 ? "A" : "B");
        characters[i]->setFace(i == 0 ? "Title_A" : "Title_B");
    }
    const struct {
        const char* what;
        int character;
        bool turn;
        bool follows;
    } cases[] = {
        {"the first character moved", 0, false, true},
        {"the first character turned a quarter", 0, true, true},
        {"another character moved", 1, false, false},
    };
    for (const auto& c : cases) {
        select(characters[c.character]);
        ASSERT_EQ(view->getShownObject(), characters[c.character]) << c.what;
        InputProfile2& glyph = *glyphs[c.character]->getOutline();
        // The block starts at the glyph's first corner, so it should stay on that corner.
        const Vector2 corner = glyph.getComposite(0)->getCurve(0)->getPoint(0);
        block->Origin = {corner[0], corner[1], 7};
        view->setTool(toolids::kArrow, toolids::kObjectSelect);
        click({50, 0});
        ASSERT_TRUE(view->getFrame().shown) << c.what;
        if (c.turn) {
            const Vector3 pivot = view->getFrame().pivot;
            const Vector2 knob = view->getFrame().rotateHandleInOutline(view->getPixelSize());
            drag(pixel(knob), pixel({pivot[0] - (knob[1] - pivot[1]), pivot[1]}));
            EXPECT_NEAR(std::remainder(glyph.rotAngle - 90, 360), 0, 1e-4) << c.what;
        } else {
            drag(pixel({30, 70}), pixel({60, 50}));
        }
        const Vector2 now = glyph.getComposite(0)->getCurve(0)->getPoint(0);
        ASSERT_NE(now, corner) << c.what << ": the glyph moved";
        const Vector2 expected = c.follows ? now : corner;
        EXPECT_NEAR(block->Origin[0], expected[0], 1e-4) << c.what;
        EXPECT_NEAR(block->Origin[1], expected[1], 1e-4) << c.what;
        EXPECT_EQ(block->Origin[2], 7) << c.what;
        while (undoCount() > 0)
            ASSERT_TRUE(applyUndoSnapshot(*scene));
        scenes->changes().deliver();
    }
}

}  // namespace vector_view_content_test
