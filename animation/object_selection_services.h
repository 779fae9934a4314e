#pragma once
// What the track manager's removals ask of the object manager, which sits above the animation
// layer: emptying the selection (the manager forgets its primary object and style with it) and
// deleting the selected objects. The one declaration of these two operations, in the lowest
// layer that asks for them; the document's scene manager, above, may ask them here too. The
// defaults are those of a program without an object manager: false, and the caller does what it
// can itself. The start-up installs the application's implementation (core/services.h).

#include "core/services.h"

class ObjectSelectionServices {
  public:
    virtual ~ObjectSelectionServices() = default;
    // The object manager empties the selection and forgets its primary object; false without
    // it, and the caller empties the scene's selection itself.
    virtual bool clearObjectSelection() { return false; }
    // The object manager deletes the selected objects without asking (the caller asked its own
    // questions); false without it, and the objects stay in the scene.
    virtual bool deleteSelectedObjects() { return false; }
};

inline ObjectSelectionServices& objectSelectionServices() {
    return Service<ObjectSelectionServices>::get();
}
