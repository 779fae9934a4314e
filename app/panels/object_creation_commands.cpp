#include "app/panels/object_creation_commands.h"

#include "managers/orvik_object_manager.h"
#include "objects/primitives/primitive_meshes.h"
#include "toolkit/dialogs/vq_message.h"

namespace newobjects {

namespace {

int createPrimitiveOfKind(OrvikObjectManager& objects, SceneX* scene, int kind,
                          const Options& options) {
    // Ctrl+P's sphere is the menu's first primitive.
    const int type = kind == kSphereKey ? kPrimitiveSphere : kind - kFirstPrimitive + 1;
    return objects.createPrimitiveObject(scene, true, type, options.newTrack, true);
}

int createExtrudedOfKind(OrvikObjectManager& objects, SceneX* scene, bool lathe,
                         const Options& options) {
    // Made with its starting outline, so that there is something to see and reshape at once.
    return objects.createExtrudedObject(lathe, scene, true, true, options.newTrack, true, false,
                                        0.0, 0.0) != nullptr
               ? 0
               : -1;
}

int exportObjectsTellingFailure(OrvikObjectManager& objects) {
    const int result = objects.exportObjects();
    if (result != 0) vqMessage(kExportFailedText, nullptr);
    return result;
}

}  // namespace

int createObjectOfKind(OrvikObjectManager& objects, SceneX* scene, int kind,
                       const Options& options) {
    if (kind == kSphereKey || (kind >= kFirstPrimitive && kind <= kLastPrimitive))
        return createPrimitiveOfKind(objects, scene, kind, options);
    switch (kind) {
        case kArtwork:
        case kArtworkCentred:
            return objects.importIllustratorObject(false, kind == kArtworkCentred, options.owner,
                                                   options.newTrack);
        case kText:
            objects.createTextObject(nullptr, nullptr, false, 0, options.newTrack);
            return 0;
        case kModelImport:
            return objects.importObjectFile(nullptr, nullptr, nullptr, options.newTrack);
        case kModelExport:
            return exportObjectsTellingFailure(objects);
        case kFlag:
            return objects.createFlagObject(scene, true, options.newTrack, kNewFlagSize);
        case kVectorObject:
        case kLatheObject:
            return createExtrudedOfKind(objects, scene, kind == kLatheObject, options);
        case kNull:
            return objects.createNullObject(scene, true, options.newTrack, true);
        default:
            return kNoSuchKind;
    }
}

}  // namespace newobjects
