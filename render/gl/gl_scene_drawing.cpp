#include "render/gl/gl_scene_drawing.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <memory>

#include "core/bounds3d.h"
#include "core/busy_cursor.h"
#include "core/matrix_ops.h"
#include "core/progress.h"
#include "core/scene.h"
#include "core/timeline_playback.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "objects/base/object_ports.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "platform/gl/gl_context.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "render/gl/gl_background.h"
#include "render/gl/gl_camera_setup.h"
#include "render/gl/gl_cancel_pacing.h"
#include "render/gl/gl_draw_bands.h"
#include "render/gl/gl_curve_drawing.h"
#include "render/gl/gl_draw_list.h"
#include "render/gl/gl_entry_points.h"
#include "render/gl/gl_frame_state.h"
#include "render/gl/gl_heads_up_texts.h"
#include "render/gl/gl_light_setup.h"
#include "render/gl/gl_motion_paths.h"
#include "render/gl/gl_object_drawing.h"
#include "render/gl/gl_programs.h"
#include "render/gl/gl_profile_edit_grid.h"
#include "render/gl/gl_scene_guides.h"
#include "render/gl/gl_selection_boxes.h"
#include "render/gl/gl_screen_overlays.h"
#include "render/gl/gl_setup.h"
#include "render/render_services.h"
#include "render/view_render_params.h"

namespace {

constexpr GLushort kSecondProfileStipple = 0x0F0F;

using DisplaySettings = Object::DisplayGeometrySettings;

Object* objectOf(const NameRef& ref) {
    return Object::fromMember(ref.getValueAs<SceneMember>());
}

bool hasSelectedComposite(Profile& profile) {
    const InputProfile2* outline = profile.getOutline();
    for (int i = 0; outline && i < outline->getCompositeCount(); ++i)
        if (outline->isCompositeSelected(i)) return true;
    return false;
}

// Blending of the see-through passes: colour by its alpha, alpha accumulated as coverage where
// the buffers take a separate function for it.
void setSeeThroughBlending() {
    const GLEntryPoints& e = glEntryPoints();
    if (openGLSetup().pbuffers && e.blendFuncSeparateEXT)
        e.blendFuncSeparateEXT(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                               GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// One frame's working data and its steps, in frame order.
class SceneFrame {
  public:
    SceneFrame(Scene& scene, ViewRenderParams& params, Camera& camera, bool progress,
               bool hearCancel)
        : scene_(scene), params_(params), camera_(camera),
          hearCancel_(progress || hearCancel) {
        quality_ = params.draw2D ? kQualityPreview2D
                                 : (params.finalQuality ? kQualityRender : kQualityPreview);
        if (progress) cursor_ = std::make_unique<BusyCursor>();
    }

    int draw() {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        const int result = drawSteps();
        // A cancelled frame stops with the surface program bound, which no attribute restores;
        // the next frame drawn through the context, maybe another window's, starts without it.
        releaseSurfaceProgram();
        glPopAttrib();
        return result;
    }

  private:
    int drawSteps() {
        writeOrthoRectangle();
        glDisable(GL_BLEND);
        if (params_.composeIntoOutput) {
            beginFrameGL(&scene_, params_);
            setupCameraGL(&scene_, params_, camera_);
        }
        drawBackdrop();
        setupLights();
        collectObjects();
        sortPasses();
        if (params_.drawObjects) {
            if (!prepareGeometry()) return kFrameCancelled;
            setPassState();
            if (params_.profileEditDisplay) {
                drawEditedProfiles();
            } else if (!drawPasses()) {
                return kFrameCancelled;
            }
        }
        if (isShaderShadingEnabled(params_)) releaseSurfaceProgram();
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_BLEND);
        if (!timelinePlayback().isPlaying() && params_.selectionFlag2) drawSelectionAxes();
        drawSelectionMarks();
        drawOverlays();
        return kFrameDrawn;
    }

    // One object's drawing; a frame that hears a cancel draws a large object in bands and
    // hears it between them too (gl_draw_bands.h). False when cancelled.
    template <typename Draw>
    bool drawObject(Object& object, Draw draw) {
        if (!hearCancel_) {
            draw();
            return true;
        }
        Bounds3D box;
        object.getWorldBounds(box, quality_);
        return drawInBands(box, draw, [this] { return cancelled(); });
    }

    // Between objects: the busy cursor turns and the program-wide cancel state is polled, while
    // the driver catches up with the objects drawn before (gl_cancel_pacing.h).
    bool cancelled() {
        if (cursor_) cursor_->advance();
        return hearCancel_ && drawingCancelled();
    }

    // The visible rectangle of an orthographic view in world units, for the grids and outlines.
    void writeOrthoRectangle() { ::writeOrthoRectangle(params_, camera_); }

    // The background, the grids and the default camera's icon.
    void drawBackdrop() {
        glEnable(GL_NORMALIZE);
        glDisable(GL_LIGHTING);
        drawBackgroundImageGL(&scene_, params_);
        // The profile editor draws its band grid in place of the orthographic grid.
        if (params_.showOrthoGrid && !params_.profileEditDisplay)
            drawOrthoGrid(&scene_, params_, &camera_);
        else if (params_.showOrthoGrid && params_.showSecondProfile)
            drawProfileEditGrid(&scene_, params_, &camera_);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_LIGHTING);
        disableTextureTargets();
        if (params_.selectionFlag2) {
            // The paths move the scene through their frames: before anything is collected.
            if (renderServices().hasTrackManager()) drawMotionPaths(&scene_, params_);
            drawGroundGrid(&scene_, params_);
        }
        if (params_.showDefaultCameraIcon) drawDefaultCameraIcon(&scene_, params_, &camera_);
    }

    // GL lights 0 to 7 from the scene's first eight lights; AMBIENT lights add to the ambient
    // colour the materials receive instead.
    void setupLights() {
        for (int i = 0; i < kGLLightCount; ++i)
            glDisable(GL_LIGHT0 + i);
        const int count = scene_.getMemberCount(kMemberTypeLight);
        for (int i = 0; i < count; ++i) {
            auto* light = dynamic_cast<Light*>(scene_.getMember(kMemberTypeLight, i));
            if (light && light->isVisibleInTree() &&
                light->getLightType() == ShadingLight::kAmbient) {
                const float* c = light->getColor();
                const float k = float(light->getIntensity());
                for (int j = 0; j < 4; ++j)
                    ambient_[j] += c[j] * k;
                hasAmbient_ = true;
            }
            setupLightGL(light, i, &scene_, params_);
        }
        for (int i = count; i < kGLLightCount; ++i)
            glDisable(GL_LIGHT0 + i);
    }

    const float* ambient() const { return hasAmbient_ ? ambient_ : nullptr; }

    // Clusters bring their members' geometry up to date before anything is collected.
    void prepareClusters() {
        auto pull = [this](Object* object) {
            if (object && object->getObjectKind() == Object::kKindCluster)
                object->getDynamicGeometry(quality_, nullptr);
        };
        if (params_.objectListMode) {
            for (const NameRef& ref : params_.objectList)
                pull(objectOf(ref));
        } else {
            for (int i = 0; i < scene_.getMemberCount(kMemberTypeObject); ++i)
                pull(Object::fromMember(scene_.getMember(kMemberTypeObject, i)));
        }
    }

    bool takesPart(Object& object) {
        if (!params_.draw2D && !object.isShownGivenFragments()) return false;
        if (params_.draw2D || params_.profileEditDisplay) return true;
        return !isOutsideView(camera_, object, params_, quality_, quality_);
    }

    void collectObjects() {
        GLFrameSoloState& solo = solo_;
        solo = GLFrameSoloState();
        prepareClusters();
        RenderServices& services = renderServices();
        if (params_.objectListMode) {
            for (const NameRefArray* names : {&params_.objectList, &params_.ghostList})
                for (const NameRef& ref : *names) {
                    Object* object = objectOf(ref);
                    if (object && takesPart(*object))
                        collectDrawObjects(object, &list_, nullptr, nullptr);
                }
            return;
        }
        const bool tracks = services.hasTrackManager();
        if (tracks) solo.anySolo = services.anyTrackSoloed(solo.anyGhost);
        for (int i = 0; i < scene_.getMemberCount(kMemberTypeObject); ++i) {
            Object* object = Object::fromMember(scene_.getMember(kMemberTypeObject, i));
            if (!object || (tracks && !services.isNodeShown(*object))) continue;
            if (takesPart(*object)) collectDrawObjects(object, &list_, nullptr, nullptr);
        }
    }

    void sortPasses() {
        if (params_.displayMode != 0) {
            sortDrawPasses(list_, depthPass_, opaquePass_, blendPass_, &scene_, params_);
            return;
        }
        // The outline display draws every object once, as loops.
        for (int i = 0; i < list_.count(); ++i)
            opaquePass_.append(i);
    }

    // The display settings an object's geometry is asked for with.
    DisplaySettings displaySettings(Object& object) {
        DisplaySettings settings;
        settings.lightDirection = {0, 0, 1};
        if (usesLineStyles(object)) settings.flags |= DisplaySettings::kElementOutlines;
        if (isSeeThrough(object, params_)) {
            settings.flags |= DisplaySettings::kSortBackToFront;
            Camera* own = findCameraByName(object.getScene(), params_.cameraName.c_str());
            if (own) settings.eyePoint = own->getTransform().getTranslate();
        }
        const MaterialStackArray* stacks = object.getStyleMaterialStacks(Object::kFront);
        for (int part = 0; stacks && part < stacks->count(); ++part) {
            const MaterialStack* stack = object.getWorkingMaterialStack(part, Object::kFront);
            if (!stack || !stack->usesMaterialStyle(MaterialX::kCartoon)) continue;
            settings.flags |= DisplaySettings::kViewShading;
            if (scene_.getMemberCount(kMemberTypeLight) >= 2) cartoonLightDirection(settings);
            break;
        }
        settings.viewMatrix = object.getWorldMatrix();
        return settings;
    }

    // Cartoon shading lights from the scene's second light.
    void cartoonLightDirection(DisplaySettings& settings) {
        auto* light = dynamic_cast<Light*>(scene_.getMember(kMemberTypeLight, 1));
        if (!light) return;
        Vector3 d = transformPoint(light->getWorldMatrix(), {0, 0, 1});
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (length != 0.0) d = {d[0] / length, d[1] / length, d[2] / length};
        settings.lightDirection = d;
    }

    bool prepareGeometry() {
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
        for (Object* object : list_) {
            if (cancelled()) return false;
            const DisplaySettings settings = displaySettings(*object);
            object->getDisplayGeometry(quality_, &settings);
            AttachedSimulation* simulation = object->getSpringSystem();
            if (simulation && object->hasUpdateFlag(Object::kUpdateDeformation))
                simulation->simulateToFrame(int(renderServices().sceneCurrentFrame()), 0, 1, 0);
        }
        return true;
    }

    void setPassState() {
        glAlphaFunc(GL_EQUAL, 1.0f);
        glEnable(GL_ALPHA_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        marks_.setCount(list_.count());
        for (uint8_t& mark : marks_)
            mark = 0;
    }

    bool drawPass(const IntArray& pass, int passNumber, bool marked) {
        for (int k : pass) {
            if (cancelled()) return false;
            if (marked) marks_[k] = 0;
            const bool drawn = drawObject(*list_[k], [&] {
                drawObjectGL(*list_[k], params_, k, ambient(), passNumber,
                             marked ? &marks_[k] : nullptr, solo_);
            });
            if (!drawn) return false;
        }
        return true;
    }

    bool drawPasses() {
        if (!depthPass_.isEmpty()) {
            glDisable(GL_ALPHA_TEST);
            glDepthMask(GL_TRUE);
            glEnable(GL_DEPTH_TEST);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDisable(GL_BLEND);
            const bool drawn = drawPass(depthPass_, kDepthPrepass, false);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            if (!drawn) return false;
        }
        if (!opaquePass_.isEmpty()) {
            glAlphaFunc(GL_GREATER, 0.99f);
            if (params_.draw2D)
                glDisable(GL_ALPHA_TEST);
            else
                glEnable(GL_ALPHA_TEST);
            glDepthMask(GL_TRUE);
            glEnable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            if (!drawPass(opaquePass_, kOpaquePass, true)) return false;
        }
        if (!blendPass_.isEmpty()) {
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_LESS, 1.0f);
            glEnable(GL_BLEND);
            glDepthMask(GL_TRUE);
            glEnable(GL_DEPTH_TEST);
            setSeeThroughBlending();
            if (!drawPass(blendPass_, kBlendedPass, true)) return false;
        }
        releaseSurfaceProgram();
        return drawReflections();
    }

    // Added over the surfaces the opaque pass left, with the same index so that the placement and
    // so the depth match exactly.
    bool drawReflections() {
        bool first = true;
        for (int i = 0; i < list_.count(); ++i) {
            if (!marks_[i]) continue;
            if (cancelled()) return false;
            if (first) {
                glDisable(GL_ALPHA_TEST);
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                glEnable(GL_DEPTH_TEST);
                first = false;
            }
            const bool drawn = drawObject(*list_[i], [&] {
                drawObjectReflectionGL(*list_[i], params_, i, ambient(), solo_);
            });
            if (!drawn) return false;
        }
        return true;
    }

    // A profile of the profile editor: its outline, points and handles.
    void drawEditedProfile(Profile& profile, Scene* scene, bool withPoints) {
        InputProfile2* outline = profile.getOutline();
        glLineWidth(hasSelectedComposite(profile) ? 2.0f : 1.0f);
        drawProfileOutline(outline, profile.getFlattenedProfile(kQualityPreview2D), params_, 1.0,
                           true, true, false);
        if (withPoints) {
            glDisable(GL_BLEND);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            drawCurvePoints(scene, params_, outline, params_.hideCurveHandles != 0);
            if (params_.showCurveHandles) {
                glDisable(GL_BLEND);
                glDisable(GL_ALPHA_TEST);
                glDisable(GL_LIGHTING);
                disableTextureTargets();
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                drawCurveHandles(scene, params_, outline, false);
            }
        }
        glLineWidth(1.0f);
    }

    // The profile-editing display: the profiles of the first selected extruded object.
    void drawEditedProfiles() {
        for (int k : opaquePass_) {
            Object& object = *list_[k];
            auto* extruded = dynamic_cast<ObjectX*>(&object);
            if (!object.isSelected() || !extruded || !extruded->getStyle()) continue;
            Scene* scene = object.getScene();
            if (params_.showEditedProfile && params_.editedProfile)
                drawEditedProfile(*params_.editedProfile, scene, true);
            if (params_.showSecondProfile && params_.secondProfile) {
                const bool solid = params_.secondProfileSolid != 0;
                if (!solid) {
                    glEnable(GL_LINE_STIPPLE);
                    glLineStipple(1, kSecondProfileStipple);
                }
                drawEditedProfile(*params_.secondProfile, scene, solid);
                if (!solid) glDisable(GL_LINE_STIPPLE);
            }
            return;
        }
    }

    // Text blocks' nulls and top-level primitives carry their own marks unless asked.
    bool hidesAxes(Object& object) const {
        if (params_.showTopNullAxes) return false;
        return object.isTextBlockNull() ||
               (object.getObjectKind() == Object::kKindPrimitive && object.isTopLevel());
    }

    void drawAxes(Object& object, bool large) {
        const Matrix4 matrix = params_.identityPlacement ? Matrix4() : object.getWorldMatrix();
        const DAGNode* parent = object.getParent();
        drawAxisCross(params_, matrix, object.getTransform().getOrigin(), large,
                      object.isSelected(), parent && parent->isSelected());
    }

    void drawSelectionAxes() {
        if (params_.showNullAxes && (!params_.profileEditDisplay || params_.showEditedProfile)) {
            for (Object* object : list_) {
                if (!isNullPrimitive(*object) || !object->isSelected()) continue;
                const DAGNode* parent = object->getParent();
                if (object->countChildren(false) == 0 && (!parent || parent->isRoot())) continue;
                if (!hidesAxes(*object)) drawAxes(*object, true);
            }
        }
        if (params_.showSelectionAxes) {
            for (Object* object : list_)
                if (object->isSelected() && !hidesAxes(*object)) drawAxes(*object, false);
        }
    }

    // The boxes of the selection in the world, and the flat drawing's transform box.
    void drawSelectionMarks() {
        if (params_.selectionFlag1 || params_.selectionFlag2)
            for (Object* object : list_) drawSelectionBox(*object, params_);
        if (params_.draw2D && params_.show2DOutlinePaths) drawPathTransformBox(&scene_, params_);
    }

    // The overlays this frame draws, the screen overlays over the world-space ones. The view
    // border comes last: it marks the view, the frame mask must not dim it.
    void drawOverlays() {
        if (params_.showDirectionArrow) drawDirectionArrow(params_, params_.arrowDirection);
        drawLightIcons(&scene_, params_);
        if (params_.showFrameGuides || params_.offlineBanner) drawOfflineBanner(params_);
        if (params_.showFrameGuides) drawFrameGuides(&scene_, params_);
        drawSketchPolyline(&scene_, params_);
        drawLineList(&scene_, params_);
        drawCursorAndMarquee(&scene_, params_);
        drawHeadsUpTexts(&scene_, params_);
        if (params_.showFrameGuides || params_.opaqueFrameMask) drawFrameMask(&scene_, params_);
        if (params_.showViewBorder) drawViewBorder(&scene_, params_);
    }

    Scene& scene_;
    ViewRenderParams& params_;
    Camera& camera_;
    bool hearCancel_;
    int quality_;
    float ambient_[4] = {0, 0, 0, 0};
    bool hasAmbient_ = false;
    DrawList list_;
    GLFrameSoloState solo_;  // taken while the objects are collected
    IntArray depthPass_, opaquePass_, blendPass_;
    ByteArray marks_;
    std::unique_ptr<BusyCursor> cursor_;
};

}  // namespace

namespace {

int drawFrame(Scene* scene, ViewRenderParams& params, bool progress, bool hearCancel) {
    Camera* camera = findCameraByName(scene, params.cameraName.c_str());
    if (!camera) return kNoSuchCamera;
    // Without a context every OpenGL call does nothing: a frame would pass for drawn.
    if (!platform::gl::currentContext()) return kNoGLContext;
    return SceneFrame(*scene, params, *camera, progress, hearCancel).draw();
}

}  // namespace

int drawSceneObjectsGL(Scene* scene, ViewRenderParams& params, bool progress) {
    return drawFrame(scene, params, progress, false);
}

int drawSceneGL(Scene* scene, ViewRenderParams& params, CancelPolls polls) {
    Camera* camera = findCameraByName(scene, params.cameraName.c_str());
    if (!camera) return kNoSuchCamera;
    if (!platform::gl::currentContext()) return kNoGLContext;
    params.eyePosition = camera->getTransform().getTranslate();
    return drawFrame(scene, params, false, polls == CancelPolls::betweenObjects);
}
