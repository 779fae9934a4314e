#include "app/startup.h"

#include <functional>
#include <memory>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "app/app_services.h"
#include "app/services/app_document_dialogs.h"
#include "app/services/app_keyboard_state.h"
#include "app/services/app_managers.h"
#include "app/services/app_project_file_services.h"
#include "app/services/app_scene_manager_services.h"
#include "app/services/app_swatch_library_services.h"
#include "app/services/app_text_window_services.h"
#include "app/services/app_track_preset_questions.h"
#include "app/services/app_window_geometry.h"
#include "app/ui_strings.h"
#include "core/errors.h"
#include "core/services.h"
#include "dynamics/warp_evaluation.h"
#include "io/image_files.h"
#include "materials/material_classes.h"
#include "materials/material_layer_shading.h"
#include "materials/material_stack_services.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/groups/group.h"
#include "objects/cameras/light.h"
#include "objects/flags/flag_cluster.h"
#include "objects/groups/object_c.h"
#include "objects/primitives/object_p.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion_geometry/object_x_geometry_builders.h"
#include "platform/ui/resources.h"
#include "profiles/profile.h"
#include "resources/product_resources.h"
#include "text/text_block.h"
#include "toolkit/dialogs/vq_user_messages.h"

namespace {

// ------------------------------------------------------------------------ class registrations

// Every subsystem's member classes, lowest subsystem first.
constexpr void (*kClassRegistrations[])() = {
    registerProfileClasses,   // profiles: ProfileI, ProfileL, ProfileM
    registerTextBlockClass,   // text: TextBlock, ProfileT
    registerMaterialClasses,  // materials: shaders, shader blocks, channels, image files and maps
    registerAnimGlobalsClass,  // animation: AnimGlobals
    registerAnimTrackClass,    // animation: AnimTrack
    registerCameraClass,      // objects: CameraX
    registerLightClass,       // objects: LightX
    registerObjectXClasses,   // objects: ObjectX, ObjectXStyle
    registerObjectCClass,     // objects: ObjectC
    registerFlagClusterClass,  // objects: ObjectC-FlagCluster
    registerGroupClass,       // objects: Group
    registerObjectPClass,     // objects: ObjectP
};

// ------------------------------------------------------------------------------------ starts

struct Start {
    void (*start)();
    void (*stop)();
};

// The window layer holds no product data of its own: it reads the product's while the program runs.
void installProductResources() {
    platform::Resources::install(&productResources());
}
void removeProductResources() {
    platform::Resources::install(nullptr);
}

constexpr Start kStarts[] = {
    {installProductResources, removeProductResources},  // platform: menus, dialogs, bitmaps, strings
    {startImageFiles, stopImageFiles},                   // io: the image library and its codec
    {startUIStrings, stopUIStrings},                     // app: the interface texts by number
};

// ---------------------------------------------------------------------------------- services

// The application's implementations, owned for the time the program is started.
struct ProgramServices {
    // What the implementations below work with, filled by the application (TolbrentApp::init).
    AppManagers managers;
    AppCoreServices core;
    AppTextServices text{managers};
    AppTextWindowServices textWindow{managers};
    AppRenderServices render{managers};
    AppMaterialServices materials{managers};
    AppAnimationServices animation{managers};
    AppObjectSelectionServices objectSelection{managers};
    AppObjectServices objects{managers};
    AppShellServices shell{managers};
    AppSceneManagerServices sceneManager{managers};
    AppProjectFileServices projectFiles{managers};
    AppSwatchLibraryServices swatchLibraries{managers};
    AppDocumentDialogs documentDialogs{managers};
    AppWindowGeometry windowGeometry{managers};
    AppTrackPresetQuestions trackPresetQuestions{managers};
    AppKeyboardState keyboard;
    // the text objects after undo and redo
    AppUndoServices undo{managers};
    vqUserMessages userMessages;
    ObjectXGeometryBuilderSet geometryBuilders;
    WarpEvaluationDeformer warpDeformer;

    // Each installation puts back what it replaced when the program stops.
    std::vector<std::function<void()>> restores;
    template <typename Interface>
    void install(Interface& implementation) {
        Interface* previous = Service<Interface>::install(&implementation);
        restores.push_back([previous] { Service<Interface>::install(previous); });
    }
};

void installServices(ProgramServices& services) {
    services.install<UserMessages>(services.userMessages);
    services.install<CoreServices>(services.core);
    services.install<TextServices>(services.text);
    services.install<TextWindowServices>(services.textWindow);
    services.install<RenderServices>(services.render);
    services.install<MaterialServices>(services.materials);
    services.install<AnimationServices>(services.animation);
    services.install<ObjectSelectionServices>(services.objectSelection);
    services.install<ObjectServices>(services.objects);
    services.install<SceneManagerServices>(services.sceneManager);
    services.install<ProjectFileServices>(services.projectFiles);
    services.install<SwatchLibraryServices>(services.swatchLibraries);
    services.install<DocumentDialogs>(services.documentDialogs);
    services.install<WindowGeometry>(services.windowGeometry);
    services.install<TrackPresetQuestions>(services.trackPresetQuestions);
    services.install<KeyboardState>(services.keyboard);
    // the text objects after undo and redo
    services.install<UndoServices>(services.undo);
    services.install<vqShellServices>(services.shell);
    services.install<ObjectXGeometryBuilders>(services.geometryBuilders);
    services.install<MaterialStackServices>(materialXStackServices());
    services.install<LayerMaterialShading>(materialXLayerShading());
    services.install<WarpDeformer>(services.warpDeformer);
}

std::unique_ptr<ProgramServices> started;

}  // namespace

void startTolbrent() {
    if (started) return;
    installAllocationFailureHandler();
    for (auto registration : kClassRegistrations)
        registration();
    started = std::make_unique<ProgramServices>();
    installServices(*started);
    for (const Start& start : kStarts)
        start.start();
}

void stopTolbrent() {
    if (!started) return;
    for (auto it = std::rbegin(kStarts); it != std::rend(kStarts); ++it)
        it->stop();
    for (auto it = started->restores.rbegin(); it != started->restores.rend(); ++it)
        (*it)();
    started.reset();
}

bool isTolbrentStarted() {
    return started != nullptr;
}

AppTextServices* startedTextServices() {
    return started ? &started->text : nullptr;
}

AppManagers* startedAppManagers() {
    return started ? &started->managers : nullptr;
}

AppAnimationServices* startedAnimationServices() {
    return started ? &started->animation : nullptr;
}
