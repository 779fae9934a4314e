// The vector drawing view's gestures through its mouse handlers, on the fixture's square and
// arch (a unit is a pixel; the plane point (x, y) lies at the pixel (x + 20, 140 - y)): the hit
// record, dragging a point, the rubber band, scaling, moving and turning by the selection frame,
// panning while a drag leaves the view; every gesture that changes the outline is one undo step
// that gives it back exactly.

#include <cmath>
#include <string>

#include "core/bounds3d.h"
#include "geometry/packed_obj_db.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/extrusion_geometry/object_x_geometry_builders.h"
#include "platform/ui/test_modal.h"
#include "profiles/profile_i.h"
#include "tests/document/text_objects.h"
#include "toolkit/dialogs/vq_alert.h"

#include "tests/app/views/vector_view_test_fixture.h"

namespace orvik_scene_view_vector_gesture_test {

using namespace vector_view_test;

vqPoint pixelOf(double x, double y) { return vqPoint(int(std::lround(x + 20)), int(std::lround(140 - y))); }

class VectorGestureTest : public OrvikSceneViewVectorTest {
  protected:
    void mouse(int phase, vqPoint at, bool shift = false, bool alt = false) {
        vqEvent event;
        event.point = at;
        event.shiftDown = shift;
        event.altDown = alt;
        if (phase == 0) view->onMouseDown(event);
        if (phase == 1) view->onMouseMove(event);
        if (phase == 2) view->onMouseUp(event);
    }
    void click(vqPoint at, bool shift = false) {
        mouse(0, at, shift);
        mouse(2, at, shift);
    }
    // A press, moves in four steps to the end point, and the release there.
    void drag(vqPoint from, vqPoint to, bool shift = false, bool alt = false) {
        mouse(0, from, shift, alt);
        for (int step = 1; step <= 4; ++step)
            mouse(1, vqPoint(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4),
                  shift, alt);
        mouse(2, to, shift, alt);
    }
    // Every point of the outline, in order.
    static std::vector<Vector2> placesOf(const InputProfile2& o) {
        std::vector<Vector2> out;
        for (const CompositeCurve2& path : o.composites())
            for (const Curve2& curve : path.curves())
                for (const Curve2Point& p : curve.points()) out.push_back(p.position());
        return out;
    }
    // Takes the last undo step and expects the outline as it was.
    void expectUndoGivesBack(const InputProfile2& was, const char* what) {
        ASSERT_TRUE(applyUndoSnapshot(*scene)) << what;
        EXPECT_TRUE(outline() == was) << what;
        scenes->changes().deliver();
    }
};

TEST_F(VectorGestureTest, HitRecordNamesPointHandlePathAreaFramePartOrNothing) {
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    // The arch's first anchor selected: its handles are drawn, and so can be hit.
    ASSERT_TRUE(view->selectAt(220, 140, false));
    struct Case {
        const char* what;
        Vector2 at;
        Curve2Point* point;
        Curve2Point* anchor;
        int path;  // composite index, -1 none
        bool direct;
    };
    const Case cases[] = {
        {"an anchor of the square", {100, 100}, &squarePoint(2), &squarePoint(2), 0, true},
        {"a drawn handle", {220, 50}, &archPoint(1), &archPoint(0), 1, true},
        {"the handle of an unselected anchor is not drawn", {280, 50}, nullptr, nullptr, -1, false},
        {"a path away from its anchors", {50, 0}, nullptr, nullptr, 0, true},
        {"inside the square's area", {50, 50}, nullptr, nullptr, 0, false},
        {"empty space", {150, 110}, nullptr, nullptr, -1, false},
    };
    for (const Case& c : cases) {
        view->hitTestVector(pixelOf(c.at[0], c.at[1]));
        const VectorHit& hit = view->getHit();
        EXPECT_EQ(hit.point, c.point) << c.what;
        EXPECT_EQ(hit.anchor, c.anchor) << c.what;
        CompositeCurve2* path = c.path < 0 ? nullptr : outline().getComposite(c.path);
        EXPECT_EQ(hit.curve, path) << c.what;
        EXPECT_EQ(hit.curveDirect, c.direct ? path : nullptr) << c.what;
        EXPECT_EQ(hit.profile, path ? first->getOutlineProfile() : nullptr) << c.what;
        EXPECT_EQ(hit.part, frameparts::kNone) << c.what;
    }

    // Object level: a click on the outline frames all of it, (0, 0) to (300, 100).
    view->setTool(toolids::kArrow, toolids::kObjectSelect);
    click(pixelOf(50, 0));
    ASSERT_TRUE(view->getFrame().shown);
    const struct {
        const char* what;
        Vector2 at;
        int part;
    } parts[] = {
        {"top left", {0, 100}, frameparts::kTopLeft},
        {"top right", {300, 100}, frameparts::kTopRight},
        {"bottom left, also an anchor", {0, 0}, frameparts::kBottomLeft},
        {"bottom right", {300, 0}, frameparts::kBottomRight},
        {"top middle", {150, 100}, frameparts::kTopMiddle},
        {"right middle", {300, 50}, frameparts::kRightMiddle},
        {"the pivot", {150, 50}, frameparts::kPivot},
        {"the rotate handle", {150, 115}, frameparts::kRotate},
        {"inside", {50, 50}, frameparts::kInside},
    };
    for (const auto& c : parts) {
        view->hitTestVector(pixelOf(c.at[0], c.at[1]));
        EXPECT_EQ(view->getHit().part, c.part) << c.what;
    }
    // A press on empty space with the Arrow lets go of the frame.
    view->hitTestVector(pixelOf(315, -35));
    EXPECT_EQ(view->getHit().part, frameparts::kNone);
    EXPECT_FALSE(view->getFrame().shown);
}

TEST_F(VectorGestureTest, AJoinTargetIsAnUnselectedEndAnchorOfAPathNearThePoint) {
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    CompositeCurve2* curve = nullptr;
    bool atStart = false;
    // Nothing hit yet: no profile to search.
    view->hitTestVector(pixelOf(150, 110));
    EXPECT_FALSE(view->findJoinTarget(pixelOf(300, 0), curve, atStart));
    view->hitTestVector(pixelOf(100, 100));
    struct Case {
        const char* what;
        Vector2 at;
        bool found, start;
    };
    const Case cases[] = {
        {"the arch's last anchor, 3 px off", {297, 3}, true, false},
        {"the arch's first anchor", {200, 0}, true, true},
        {"an anchor inside the square's path", {100, 0}, false, false},
        {"a handle is no end", {220, 50}, false, false},
        {"open ground", {250, 80}, false, false},
    };
    for (const Case& c : cases) {
        curve = nullptr;
        EXPECT_EQ(view->findJoinTarget(pixelOf(c.at[0], c.at[1]), curve, atStart), c.found) << c.what;
        if (!c.found) continue;
        EXPECT_EQ(curve, outline().getComposite(1)) << c.what;
        EXPECT_EQ(atStart, c.start) << c.what;
    }
    // A selected end is the one being dragged, never its own target.
    archPoint(3).selected = 1;
    EXPECT_FALSE(view->findJoinTarget(pixelOf(300, 0), curve, atStart));
}

TEST_F(VectorGestureTest, DraggingAnAnchorMovesItAloneAsOneUndoStep) {
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    const std::vector<Vector2> before = placesOf(outline());
    // A click without a drag selects and records nothing.
    click(pixelOf(100, 100));
    EXPECT_TRUE(squarePoint(2).selected);
    EXPECT_EQ(undoCount(), 0);

    mouse(0, pixelOf(100, 100));
    const InputProfile2 pressed = outline();
    mouse(1, pixelOf(103, 100));
    mouse(1, pixelOf(130, 80));
    EXPECT_EQ(squarePoint(2).position(), (Vector2{130, 80}));
    // Back at the press point the outline is the press outline: steps do not pile up.
    mouse(1, pixelOf(100, 100));
    EXPECT_EQ(placesOf(outline()), before);
    mouse(1, pixelOf(130, 80));
    mouse(2, pixelOf(130, 80));
    EXPECT_TRUE(view->getSelectedPoints().count() > 0);
    EXPECT_EQ(view->getSelectedPoints()[0], &squarePoint(2));
    std::vector<Vector2> expected = before;
    expected[2] = {130, 80};
    EXPECT_EQ(placesOf(outline()), expected) << "only the dragged anchor moved";
    // The extrusion's outline follows the drag.
    bool followed = false;
    if (ProfileGeometry* flat = first->getFlattenedOutline(true, false))
        for (int i = 0; i < flat->getPointCount(); ++i)
            followed = followed || *flat->getPoint(i) == Vector2{130, 80};
    EXPECT_TRUE(followed);
    EXPECT_EQ(undoCount(), 1);
    expectUndoGivesBack(pressed, "the anchor drag");
    EXPECT_EQ(placesOf(outline()), before);
}

TEST_F(VectorGestureTest, AnAnchorDraggedTwiceTakesItsHandleAlongBothTimes) {
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    // The arch's end (300, 0) with its handle (280, 50): selecting it selects the handle too,
    // yet one anchor is no selection to frame, so the second press takes the anchor again.
    drag(pixelOf(300, 0), pixelOf(290, 10));
    EXPECT_EQ(archPoint(3).position(), (Vector2{290, 10}));
    EXPECT_EQ(archPoint(2).position(), (Vector2{270, 60}));
    EXPECT_FALSE(view->getFrame().shown);
    drag(pixelOf(290, 10), pixelOf(280, 20));
    EXPECT_EQ(archPoint(3).position(), (Vector2{280, 20}));
    EXPECT_EQ(archPoint(2).position(), (Vector2{260, 70}));
    EXPECT_EQ(archPoint(0).position(), (Vector2{200, 0})) << "the other end stays";
    EXPECT_EQ(undoCount(), 2);
}

TEST_F(VectorGestureTest, AHandleOfALoneSelectedAnchorIsDraggedNotTheFrame) {
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    // The arch's end (300, 0) selected alone shows its handle (280, 50); no frame lies over it.
    click(pixelOf(300, 0));
    ASSERT_FALSE(view->getFrame().shown);
    drag(pixelOf(280, 50), pixelOf(290, 70));
    EXPECT_EQ(archPoint(2).position(), (Vector2{290, 70}));
    EXPECT_EQ(archPoint(3).position(), (Vector2{300, 0})) << "the anchor stays";
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(VectorGestureTest, PressingTheFirstAnchorOfAnOpenPathTurnsThePathRound) {
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    const InputProfile2 was = outline();
    std::vector<Vector2> arch;
    for (int i = 0; i < 4; ++i) arch.push_back(archPoint(i).position());
    click(pixelOf(200, 0));
    // The same four points the other way round: the pressed anchor is now the last one.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(archPoint(i).position(), arch[3 - i]) << i;
    EXPECT_TRUE(archPoint(3).selected);
    EXPECT_EQ(view->getSelectedPoints()[0], &archPoint(3));
    EXPECT_EQ(undoCount(), 1);
    // Its last anchor, or a closed path's first, is taken as it is.
    click(pixelOf(200, 0));
    click(pixelOf(0, 0));
    EXPECT_EQ(archPoint(3).position(), arch[0]);
    EXPECT_EQ(undoCount(), 1);
    ASSERT_TRUE(applyUndoSnapshot(*scene));
    EXPECT_TRUE(outline().equals(was));
}

TEST_F(VectorGestureTest, AnEndDroppedOnAFreeEndOffersToCloseOrJoin) {
    namespace T = platform::test;
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    // A straight open path from (120, 0) to (180, 0) beside the arch.
    CompositeCurve2 bar;
    Curve2 straight(Curve2::Linear);
    straight.addPoint(120, 0);
    straight.addPoint(180, 0);
    bar.appendCurve(straight);
    bar.updateConnections();
    outline().appendComposite(bar);
    const InputProfile2 was = outline();
    struct Case {
        const char* what;
        Vector2 from, to;
        int answer;
        const char* question;
        int composites;
        bool archClosed;
    };
    const Case cases[] = {
        {"the arch's end on its start, Corner Point", {300, 0}, {201, 1}, 2,
         "\rWould you like to close this curve?", 3, true},
        {"the same, Don't Close", {300, 0}, {201, 1}, 3, "\rWould you like to close this curve?", 3,
         false},
        {"the bar's end on the arch's start, Smooth Point", {180, 0}, {199, 2}, 1,
         "\rWould you like to join these curves?", 2, false},
    };
    for (const Case& c : cases) {
        std::string asked;
        T::respond([&](const T::ModalRequest& r) {
            asked = r.dialogId == kAlertDialogId ? "alert" : "other";
            platform::endDialog(r.dialog, c.answer);
        });
        drag(pixelOf(c.from[0], c.from[1]), pixelOf(c.to[0], c.to[1]));
        EXPECT_EQ(asked, "alert") << c.what;
        EXPECT_EQ(outline().getCompositeCount(), c.composites) << c.what;
        EXPECT_EQ(outline().getComposite(1)->isClosed(), c.archClosed) << c.what;
        EXPECT_EQ(undoCount(), 1) << c.what << ": the drag and the join are one step";
        while (undoCount() > 0) ASSERT_TRUE(applyUndoSnapshot(*scene));
        EXPECT_TRUE(outline().equals(was)) << c.what;
        scenes->changes().deliver();
    }
    // A drop on a path's inner anchor asks nothing.
    drag(pixelOf(300, 0), pixelOf(100, 0));
    EXPECT_EQ(outline().getCompositeCount(), 3);
    EXPECT_EQ(archPoint(3).position(), (Vector2{100, 0}));
}

TEST_F(VectorGestureTest, ShiftClicksToggleAnchorsAPlainClickKeepsOneAndAltBreaksASmoothHandle) {
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    click(pixelOf(0, 0));
    click(pixelOf(100, 0), true);
    EXPECT_TRUE(squarePoint(0).selected && squarePoint(1).selected);
    click(pixelOf(100, 0), true);
    EXPECT_FALSE(squarePoint(1).selected) << "Shift-click lets a selected anchor go";
    EXPECT_TRUE(squarePoint(0).selected);
    click(pixelOf(100, 0), true);
    ASSERT_TRUE(squarePoint(1).selected);
    EXPECT_EQ(view->getSelectedPoints()[0], &squarePoint(1)) << "the re-added anchor comes first";
    // A plain click on one of several selected anchors leaves it alone selected (with the end
    // anchor lying on it where the square closes).
    click(pixelOf(0, 0));
    EXPECT_TRUE(squarePoint(0).selected && squarePoint(4).selected);
    EXPECT_FALSE(squarePoint(1).selected);
    EXPECT_EQ(undoCount(), 0) << "selecting is no edit";

    // The arch's end selected shows its smooth handle; Alt-clicking the handle breaks it, an
    // edit of one undo step.
    click(pixelOf(300, 0));
    ASSERT_EQ(archPoint(2).pType, Curve2Point::HANDLE_FIXED);
    mouse(0, pixelOf(280, 50), false, true);
    mouse(2, pixelOf(280, 50), false, true);
    EXPECT_EQ(archPoint(2).pType, Curve2Point::HANDLE_BROKEN);
    EXPECT_EQ(view->getSelectedPoints()[0], &archPoint(2));
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(VectorGestureTest, TheRubberBandSelectsTheAnchorsInsideAndShiftAddsMore) {
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    drag(pixelOf(-10, 130), pixelOf(110, -10));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(squarePoint(i).selected) << i;
    EXPECT_FALSE(archPoint(0).selected);
    EXPECT_TRUE(view->getFrame().shown) << "four anchors get a frame";
    EXPECT_EQ(undoCount(), 0) << "selecting is no edit";
    drag(pixelOf(190, 20), pixelOf(230, -20), true);
    EXPECT_TRUE(archPoint(0).selected);
    EXPECT_TRUE(squarePoint(2).selected) << "Shift keeps the rest";
    // Without Shift a band over nothing clears.
    drag(pixelOf(150, 120), pixelOf(180, 110));
    EXPECT_FALSE(squarePoint(2).selected);
}

TEST_F(VectorGestureTest, CornerHandleScalesTheWholeOutlineAboutTheOppositeCornerShiftProportional) {
    view->setTool(toolids::kArrow, toolids::kObjectSelect);
    struct Case {
        const char* what;
        vqPoint by;
        bool shift;
        double sx, sy;
    };
    const Case cases[] = {
        // Inwards, so that the drag stays in the view (a drag that leaves it pans).
        {"free", vqPoint(-30, 20), false, 0.9, 0.8},
        {"Shift: both the larger factor", vqPoint(-30, 5), true, 0.95, 0.95},
    };
    for (const Case& c : cases) {
        click(pixelOf(50, 0));
        const InputProfile2 was = outline();
        const std::vector<Vector2> before = placesOf(was);
        const vqPoint corner = pixelOf(300, 100);
        drag(corner, vqPoint(corner.x + c.by.x, corner.y + c.by.y), c.shift);
        const std::vector<Vector2> after = placesOf(outline());
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_NEAR(after[i][0], before[i][0] * c.sx, 1e-9) << c.what << " point " << i;
            EXPECT_NEAR(after[i][1], before[i][1] * c.sy, 1e-9) << c.what << " point " << i;
        }
        EXPECT_EQ(undoCount(), 1) << c.what;
        expectUndoGivesBack(was, c.what);
    }
}

// What the views rebuild from after a scale of the frame: the outline, the frame around it, the
// object's flattened face and the box of the mesh the 3D views draw.
struct ScaledState {
    InputProfile2 outline;
    double frameWidth = 0.0, frameHeight = 0.0;
    std::vector<Vector2> extruded;
    Bounds3D box;
};

TEST_F(VectorGestureTest, TheUndoAndRedoCommandsGiveBackTheFrameAndTheExtrusionOfAScale) {
    // A text character's face is a glyph profile, which keeps its outline apart from a drawn
    // one's: both must come back whole through the program's own commands.
    ObjectXGeometryBuilderSet meshing;
    ScopedService<ObjectXGeometryBuilders> installed(meshing);
    std::vector<ObjectX*> characters;
    texttest::addTextObjects(*scene, "Hi", "Hi", ObjectXStyle::kDefaultStyleName, true,
                             &characters);
    ObjectX* character = characters.front();
    fillTestOutline(*outlineOf(character));
    character->getFace()->refresh();
    first->setStyle(ObjectXStyle::kDefaultStyleName);
    struct Case {
        const char* what;
        ObjectX* object;
    };
    const Case cases[] = {{"a drawn outline", first}, {"a text character", character}};
    view->setTool(toolids::kArrow, toolids::kObjectSelect);
    for (const Case& c : cases) {
        select(c.object);
        click(pixelOf(50, 0));
        const auto state = [&] {
            ScaledState s{*outlineOf(c.object), view->getFrame().width, view->getFrame().height,
                          {}, {}};
            if (ProfileGeometry* flat = c.object->getFlattenedOutline(true, false))
                for (int i = 0; i < flat->getPointCount(); ++i) s.extruded.push_back(*flat->getPoint(i));
            if (PackedObjDB* mesh = c.object->getDynamicGeometry(kQualityPreview, nullptr))
                for (const PackedVertex& v : mesh->vertices) s.box.extend({v.x, v.y, v.z});
            return s;
        };
        const auto expectState = [&](const ScaledState& want, const char* step) {
            scenes->changes().deliver();
            EXPECT_TRUE(*outlineOf(c.object) == want.outline) << c.what << step;
            EXPECT_NEAR(view->getFrame().width, want.frameWidth, 1e-9) << c.what << step;
            EXPECT_NEAR(view->getFrame().height, want.frameHeight, 1e-9) << c.what << step;
            EXPECT_EQ(state().extruded, want.extruded) << c.what << step << ": the face";
            EXPECT_TRUE(state().box == want.box) << c.what << step << ": the 3D box";
        };
        const ScaledState before = state();
        const vqPoint corner = pixelOf(300, 100);
        drag(corner, vqPoint(corner.x - 30, corner.y + 20));
        const ScaledState scaled = state();
        ASSERT_NE(scaled.extruded, before.extruded) << c.what;
        ASSERT_FALSE(before.box.isEmpty()) << c.what;
        ASSERT_FALSE(scaled.box == before.box) << c.what;
        scenes->undo();
        expectState(before, " after Undo");
        scenes->redo();
        expectState(scaled, " after Redo");
    }
}

TEST_F(VectorGestureTest, AReleaseGivesTheLathesStyleARecordPerPathAndTheLatheFollowsTheDrag) {
    // A lathe shows the path it revolves, its style's perimeter: the fixture's outline.
    ObjectXGeometryBuilderSet meshing;
    ScopedService<ObjectXGeometryBuilders> installed(meshing);
    auto* path = new ProfileI(scene, "Turned Path");
    fillTestOutline(*path->getOutline());
    path->refresh();
    auto* style = new ObjectXStyle(scene, "Turned");
    style->setExtrusionStyle(ObjectXStyle::kLathe);
    style->setPerimProfile("Turned Path");
    auto* vase = new ObjectX(scene, "Vase");
    vase->setFace("First Face");
    vase->setStyle("Turned");
    select(vase);
    const int paths = path->getOutline()->getCompositeCount();
    ASSERT_LT(style->getPerimProperties().getPartCount(), paths);
    const auto meshPlaces = [&] {
        std::vector<Vector3> places;
        if (PackedObjDB* mesh = vase->getDynamicGeometry(kQualityPreview, nullptr))
            for (const PackedVertex& v : mesh->vertices) places.push_back({v.x, v.y, v.z});
        return places;
    };
    const std::vector<Vector3> before = meshPlaces();
    ASSERT_FALSE(before.empty());

    // A corner of the square taken in and down (inside the view: a drag that leaves it pans).
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    drag(pixelOf(100, 100), pixelOf(120, 80));
    ASSERT_EQ(path->getOutline()->getComposite(0)->getCurve(0)->getPointRecord(2)->position(),
              (Vector2{120, 80}));
    EXPECT_EQ(style->getPerimProperties().getPartCount(), paths);
    EXPECT_NE(meshPlaces(), before) << "the lathe does not show its new path";
}

TEST_F(VectorGestureTest, TheRotateHandleTurnsTheOutlineAboutThePivotAndTheInsideMovesIt) {
    view->setTool(toolids::kArrow, toolids::kObjectSelect);
    click(pixelOf(50, 0));
    const InputProfile2 was = outline();
    // From above the top edge's middle to the left of the pivot (150, 50): a quarter turn.
    drag(pixelOf(150, 115), pixelOf(85, 50));
    EXPECT_NEAR(outline().rotAngle, 90, 1e-5);
    EXPECT_NEAR(squarePoint(2).x, 100, 1e-4);
    EXPECT_NEAR(squarePoint(2).y, 0, 1e-4);
    // The frame turned with it: a rebuild takes the outline's turn.
    EXPECT_NEAR(view->getFrame().width, 300, 1e-3);
    EXPECT_EQ(undoCount(), 1);
    expectUndoGivesBack(was, "the rotation");

    // Inside the frame: the whole outline moves by the drag.
    const std::vector<Vector2> before = placesOf(outline());
    drag(pixelOf(50, 50), pixelOf(60, 30));
    const std::vector<Vector2> after = placesOf(outline());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i][0], before[i][0] + 10, 1e-9) << i;
        EXPECT_NEAR(after[i][1], before[i][1] - 20, 1e-9) << i;
    }
}

TEST_F(VectorGestureTest, PathLevelDragMovesTheClickedPathOnly) {
    view->setTool(toolids::kArrow, toolids::kCurveSelect);
    const InputProfile2 was = outline();
    const std::vector<Vector2> before = placesOf(was);
    // The press on the arch's line selects it and goes on as a move.
    drag(pixelOf(250, 37.5), pixelOf(260, 47.5));
    const std::vector<Vector2> after = placesOf(outline());
    for (size_t i = 0; i < after.size(); ++i) {
        const bool arch = i >= 5;  // the square's five points come first
        EXPECT_NEAR(after[i][0], before[i][0] + (arch ? 10 : 0), 1e-9) << i;
        EXPECT_NEAR(after[i][1], before[i][1] + (arch ? 10 : 0), 1e-9) << i;
    }
    EXPECT_EQ(undoCount(), 1);

    // Turned by a quarter about its pivot, the path keeps its turn: the frame the release
    // rebuilds is turned with it, as long as the path is wide (100) across its own axis.
    const Vector2 pivot = {view->getFrame().pivot[0], view->getFrame().pivot[1]};
    const Vector2 knob = view->getFrame().rotateHandleInOutline(view->getPixelSize());
    drag(pixelOf(knob[0], knob[1]), pixelOf(pivot[0] - (knob[1] - pivot[1]), pivot[1]));
    EXPECT_NEAR(outline().getComposite(1)->rotAngle, 90, 1e-5);
    EXPECT_NEAR(view->getFrame().width, 100, 1e-3);
    EXPECT_NEAR(outline().getComposite(0)->rotAngle, 0, 1e-12) << "the square is not turned";
}

TEST_F(VectorGestureTest, ScalingToZeroOrThroughItselfGivesNoNaNAndUndoRestores) {
    view->setTool(toolids::kArrow, toolids::kObjectSelect);
    click(pixelOf(50, 0));
    const InputProfile2 was = outline();
    // The right side onto the left: every x becomes 0.
    drag(pixelOf(300, 50), pixelOf(0, 50));
    for (const Vector2& p : placesOf(outline())) {
        EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
        EXPECT_NEAR(p[0], 0, 1e-9);
    }
    // The frame left has no width: a corner drag then changes nothing across and gives no NaN.
    click(pixelOf(0, 50));
    drag(pixelOf(0, 100), pixelOf(30, 110));
    for (const Vector2& p : placesOf(outline())) EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
    while (undoCount() > 0) ASSERT_TRUE(applyUndoSnapshot(*scene));
    EXPECT_TRUE(outline().equals(was));
    scenes->changes().deliver();

    // The top edge dragged down through the bottom one: the outline flips (y scaled by -0.2).
    click(pixelOf(50, 0));
    drag(pixelOf(150, 100), pixelOf(150, -20));
    EXPECT_NEAR(squarePoint(2).y, -20, 1e-9);
    EXPECT_NEAR(squarePoint(0).y, 0, 1e-9);
    ASSERT_TRUE(applyUndoSnapshot(*scene));
    EXPECT_TRUE(outline().equals(was));
}

TEST_F(VectorGestureTest, AnOutlineOfOnePointIsDraggedAndFramedWithoutHarm) {
    ObjectX* lone = addOutlinedObject("Lone", "Lone Face");
    CompositeCurve2 dot;
    Curve2 single(Curve2::Linear);
    single.addPoint(40, 40);
    dot.appendCurve(single);
    outlineOf(lone)->appendComposite(dot);
    select(lone);
    ASSERT_EQ(view->getShownObject(), lone);
    InputProfile2& one = *outlineOf(lone);
    for (int tool : {toolids::kPointSelect, toolids::kCurveSelect, toolids::kObjectSelect}) {
        view->setTool(toolids::kArrow, tool);
        const Vector2 at = one.getComposite(0)->getCurve(0)->getPointRecord(0)->position();
        const Vector2 px = view->getMapping().toPixel(at[0], at[1]);
        const vqPoint pixel(int(std::lround(px[0])), int(std::lround(px[1])));
        drag(pixel, vqPoint(pixel.x + 12, pixel.y + 7));
        const Vector2 now = one.getComposite(0)->getCurve(0)->getPointRecord(0)->position();
        EXPECT_TRUE(std::isfinite(now[0]) && std::isfinite(now[1])) << tool;
    }
    while (undoCount() > 0) ASSERT_TRUE(applyUndoSnapshot(*scene));
    EXPECT_EQ(outlineOf(lone)->getComposite(0)->getCurve(0)->getPointRecord(0)->position(),
              (Vector2{40, 40}));
}

TEST_F(VectorGestureTest, ADragPastTheLeftEdgePansTheViewOnEachMove) {
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    mouse(0, pixelOf(150, 100));
    const Vector2 left = view->getMapping().toPlane(0, 0);
    mouse(1, vqPoint(-10, 40));
    EXPECT_NEAR(view->getMapping().toPlane(0, 0)[0], left[0] - 10, 1e-9);
    mouse(1, vqPoint(-10, 40));
    EXPECT_NEAR(view->getMapping().toPlane(0, 0)[0], left[0] - 20, 1e-9);
    EXPECT_NEAR(view->getMapping().toPlane(0, 0)[1], left[1], 1e-9) << "no pan across y";
    mouse(2, vqPoint(-10, 40));
}

}  // namespace orvik_scene_view_vector_gesture_test
