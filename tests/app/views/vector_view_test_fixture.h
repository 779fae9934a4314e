#pragma once
// The vector drawing view on the headless window layer over a real scene manager, showing the
// outline of a selected extruded object: the fixture of the view's tests. The view sits in a
// window holding a context with the program's commands and keymap, as it does in its panel, so
// that its keys run the commands they are bound to.

#include "app/views/orvik_scene_view_vector.h"

#include <cmath>
#include <memory>
#include <optional>

#include "app/command_lists/command_lists.h"
#include "app/commands/command_context_holder.h"
#include "app/commands/command_registry.h"
#include "app/commands/keymap.h"
#include "app/commands/ui_context.h"
#include "app/services/app_shell_services.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "objects/extrusion/object_x.h"
#include "platform/bitmap.h"
#include "platform/draw/canvas.h"
#include "platform/ui/cursor.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_geometry.h"
#include "profiles/profile_i.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/user_messages_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace vector_view_test {


// A square path (a Linear curve round (0, 0), (100, 0), (100, 100), (0, 100)) and an open Bezier
// arch from (200, 0) to (300, 0) with its handles at (220, 50) and (280, 50). In the 340 x 180
// view, framed with its 20-pixel margin, a unit is a pixel and the plane point (x, y) lies at the
// pixel (x + 20, 140 - y).
constexpr int kViewWidth = 340, kViewHeight = 180;

inline void fillTestOutline(InputProfile2& outline) {
    CompositeCurve2 square;
    Curve2 edges(Curve2::Linear);
    for (const Vector2& p : {Vector2{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}})
        edges.addPoint(p[0], p[1]);
    square.appendCurve(edges);
    square.updateConnections();
    CompositeCurve2 arch;
    Curve2 bezier(Curve2::Bezier);
    bezier.addPoint(200, 0);
    for (const Vector2& h : {Vector2{220, 50}, {280, 50}}) {
        Curve2Point handle(h[0], h[1]);
        handle.pType = Curve2Point::HANDLE_FIXED;
        bezier.addPoint(handle);
    }
    bezier.addPoint(300, 0);
    arch.appendCurve(bezier);
    outline.appendComposite(square);
    outline.appendComposite(arch);
}

// A window handing its children a command context, as a panel does.
class ContextHolderWindow : public vqWindow, public CommandContextHolder {
  public:
    ContextHolderWindow(const vqRect& rect, vqWindow* parent, UiContext& context)
        : vqWindow(rect, parent, "context holder"), context_(context) {
        create();
    }
    UiContext* commandContext() const override { return &context_; }

  private:
    UiContext& context_;
};

// The modifier keys held with a mouse event.
struct MouseKeys {
    bool shift = false, ctrl = false, alt = false;
};

class OrvikSceneViewVectorTest : public tktest::ControlHostTest {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    void SetUp() override {
        ControlHostTest::SetUp();
        installed_.emplace(appShell_);
        scenes = std::make_unique<OrvikSceneManager>();
        scenes->setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                            nullptr);
        scene = scenes->getDocumentScene();
        setSceneUndoDepth(*scene, 10);
        first = addOutlinedObject("First", "First Face");
        second = addOutlinedObject("Second", "Second Face");
        fillTestOutline(*outlineOf(first));
        outlineOf(second)->appendComposite(*outlineOf(first)->getComposite(0));
        select(first);
        addProgramCommands(commands_);
        keys_.add(programKeyBindings());
        context_.commands = &commands_;
        context_.keys = &keys_;
        holder_ = std::make_unique<ContextHolderWindow>(vqRect(0, 0, kViewWidth, kViewHeight),
                                                        parent, context_);
        view = std::make_unique<OrvikSceneViewVector>(vqRect(0, 0, kViewWidth, kViewHeight),
                                                      holder_.get(), OrvikSceneViewVector::kViewId,
                                                      *scenes);
    }
    void TearDown() override {
        view.reset();
        holder_.reset();
        scenes.reset();
        installed_.reset();
        ControlHostTest::TearDown();
    }

    ObjectX* addOutlinedObject(const char* name, const char* face) {
        new ProfileI(scene, face);
        auto* object = new ObjectX(scene, name);
        object->setFace(face);
        return object;
    }
    static InputProfile2* outlineOf(ObjectX* object) {
        return object->getOutlineProfile()->getOutline();
    }
    // Makes the object the scene's selection and tells the document's listeners.
    void select(ObjectX* object) {
        scene->clearSelection(false);
        if (object) scene->addToSelection(object);
        scenes->changes().announce(ChangeKind::selection, nullptr, scene);
        scenes->changes().deliver();
    }
    InputProfile2& outline() { return *outlineOf(first); }
    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(*scene, undo, redo);
        return undo;
    }
    bool press(int key, bool alt = false) {
        vqEvent event;
        event.data = vqKeyData{key};
        event.altDown = alt;
        return view->onKeyDown(event);
    }
    int flattenedContours() {
        ProfileGeometry* flattened = first->getFlattenedOutline(true, false);
        return flattened ? flattened->getContourCount() : -1;
    }
    // A mouse event through the view's handlers: phase 0 the press, 1 a move, 2 the release.
    void sendMouse(int phase, vqPoint at, MouseKeys keys = {}) {
        vqEvent event;
        event.point = at;
        event.shiftDown = keys.shift;
        event.controlDown = keys.ctrl;
        event.altDown = keys.alt;
        if (phase == 0) view->onMouseDown(event);
        if (phase == 1) view->onMouseMove(event);
        if (phase == 2) view->onMouseUp(event);
    }
    // The plane point (x, y) of the framed fixture outline at its pixel (x + 20, 140 - y).
    static vqPoint pixelOfPlane(double x, double y) {
        return vqPoint(int(std::lround(x + 20)), int(std::lround(140 - y)));
    }
    Curve2Point& squarePoint(int i) { return *outline().getComposite(0)->getCurve(0)->getPointRecord(i); }
    Curve2Point& archPoint(int i) { return *outline().getComposite(1)->getCurve(0)->getPointRecord(i); }

    std::unique_ptr<OrvikSceneManager> scenes;
    SceneX* scene = nullptr;
    ObjectX* first = nullptr;
    ObjectX* second = nullptr;
    std::unique_ptr<OrvikSceneViewVector> view;

  private:
    AppShellServices appShell_;
    UserMessagesRecorder messages_;
    std::optional<ScopedService<vqShellServices>> installed_;
    CommandRegistry commands_;
    Keymap keys_;
    UiContext context_;
    std::unique_ptr<ContextHolderWindow> holder_;
};

}  // namespace vector_view_test
