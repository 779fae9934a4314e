#pragma once
// The objects the Object menu, the Object Controls panel's create command and the Object List's
// command bar make, each by the number the Object Controls' create command carries as its value
// (the menus send those numbers to panel 4). One table serves all three, so that an object made
// from the menu, the Object Controls panel or the layer list is made alike: named, placed on its
// track, selected alone, with the panels refreshed and one undo step recorded by the object
// manager's creator. UI thread only.

class OrvikObjectManager;
class SceneX;
namespace platform {
struct Win;
}

namespace newobjects {

// The kinds, as the create command's value: Illustrator artwork (as the dialog leaves it, or
// always centred), a 3D text (the text window opens), a sphere (Ctrl+P), the ten primitives from
// Sphere to Pyramid (4) in menu order, a 3D model imported from a file, the scene's objects
// exported to a file, a flag, a vector object, a lathe object, a null.
inline constexpr int kArtwork = 1, kArtworkCentred = 2, kText = 3, kSphereKey = 4,
                     kFirstPrimitive = 5, kLastPrimitive = 14, kModelImport = 15,
                     kModelExport = 16, kFlag = 17, kVectorObject = 18, kLatheObject = 19,
                     kNull = 20;
// The result for a number that names no kind: nothing was done.
inline constexpr int kNoSuchKind = -2;
// The size of a new flag, each way.
inline constexpr double kNewFlagSize = 10.0;

// The kind that makes the primitive type (kPrimitiveSphere to kPrimitivePyramid4).
constexpr int primitiveKind(int primitiveType) { return kFirstPrimitive + primitiveType - 1; }

struct Options {
    // The new object goes on a new track (Ctrl held in the layer list), not the selected one.
    bool newTrack = false;
    // The window the artwork dialog stands over (null: the main window).
    platform::Win* owner = nullptr;
};

// Makes (or imports, or exports) the kind in the scene (null: the document scene). The
// creator's result: 0 when made, written or when a dialog was cancelled (209 for the artwork
// and model dialogs), another code when it failed (an export that failed has been told to the
// user); kNoSuchKind for a number outside 1 to 20.
int createObjectOfKind(OrvikObjectManager& objects, SceneX* scene, int kind,
                       const Options& options = {});

// What the user is told when the export could not be written.
inline constexpr const char* kExportFailedText =
    "\rUnable to export this scene. Please check file/folder permissions and try again.";

}  // namespace newobjects
