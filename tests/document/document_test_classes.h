#pragma once
// The member classes the document's scenes hold, registered as the start-up registers them, so the
// tests read and make scenes of every kind the document does.

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "materials/material_classes.h"
#include "objects/camera.h"
#include "objects/group.h"
#include "objects/light.h"
#include "objects/object_p.h"
#include "objects/object_x.h"
#include "profiles/profile.h"
#include "text/text_block.h"

inline void registerDocumentTestClasses() {
    for (void (*registration)() :
         {registerProfileClasses, registerTextBlockClass, registerMaterialClasses,
          registerAnimGlobalsClass, registerAnimTrackClass, registerCameraClass,
          registerLightClass, registerObjectXClasses, registerGroupClass, registerObjectPClass})
        registration();
}
