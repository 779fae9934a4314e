#pragma once
// The member classes the document's scenes hold, registered as the start-up registers them, so the
// tests read and make scenes of every kind the document does.

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "materials/material_classes.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/groups/group.h"
#include "objects/primitives/object_p.h"
#include "profiles/profile.h"
#include "text/text_block.h"

inline void registerDocumentTestClasses() {
    for (void (*registration)() :
         {registerProfileClasses, registerTextBlockClass, registerMaterialClasses,
          registerAnimGlobalsClass, registerAnimTrackClass, registerCameraClass,
          registerLightClass, registerObjectXClasses, registerGroupClass, registerObjectPClass})
        registration();
}
