#include "managers/manager_set.h"

#include "document/swatch_library_services.h"
#include "managers/orvik_light_manager.h"
#include "managers/orvik_lighting_style_manager.h"
#include "managers/orvik_material_manager.h"
#include "managers/orvik_object_style_manager.h"

SwatchLibraryManager* ManagerSet::swatchManager(SwatchKind kind) const {
    switch (kind) {
        case SwatchKind::objectStyle:
            return objectStyleManager;
        case SwatchKind::material:
            return materialManager;
        case SwatchKind::light:
            return lightManager;
        case SwatchKind::lightingStyle:
            return lightingStyleManager;
    }
    return nullptr;
}

const ManagerSet& ManagerSet::none() {
    static const ManagerSet empty;
    return empty;
}
