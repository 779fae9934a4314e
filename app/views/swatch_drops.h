#pragma once
// What a scene view needs to take a swatch dragged from a swatch bin: the narrow side of the
// swatch thumbnail control it asks (the swatch it shows; the control's drag kind and rectangle
// come from its window), the managers that apply each kind of swatch, and the drag kinds it
// accepts with the size of the outline it shows at the pointer.

class OrvikMaterialManager;
class OrvikObjectManager;
class OrvikStyle;
class SwatchLibraryManager;

// Implemented by the swatch thumbnail control next to its window (a vqDragCtl).
class SwatchDragSource {
  public:
    virtual ~SwatchDragSource() = default;
    // The swatch the control shows, of the kind of its drag; null when it shows none.
    virtual OrvikStyle* getSwatch() = 0;
};

// The managers a drop goes to (not owned; a missing one takes no drop of its kind). An object
// style goes on the objects through the object manager: without it, none is taken.
struct SwatchDropManagers {
    OrvikMaterialManager* materials = nullptr;
    SwatchLibraryManager* objectStyles = nullptr;
    SwatchLibraryManager* lightingStyles = nullptr;
    OrvikObjectManager* objects = nullptr;
};

namespace swatchdrop {

// The view's drop kinds.
inline constexpr int kNone = 0, kMaterial = 1, kObjectStyle = 2, kLightingStyle = 3;

struct AcceptedDrag {
    int dragKind;
    int dropKind;
    int markerWidth, markerHeight;
};

// The view's drop kind and marker size for a source's drag kind; null for a drag it refuses.
const AcceptedDrag* acceptedDrag(int dragKind);

}  // namespace swatchdrop
