#include "app/services/app_managers.h"

#include "managers/orvik_light_manager.h"
#include "managers/orvik_lighting_style_manager.h"
#include "managers/orvik_material_manager.h"
#include "managers/orvik_object_style_manager.h"

SwatchLibraryManager* AppManagers::swatchManager(SwatchKind kind) const {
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
