#include "app/services/app_swatch_library_services.h"

#include "document/swatch_library.h"

void AppSwatchLibraryServices::loadSwatchLibraries() {
    if (managers_.sceneManager) loadAllSwatchLibraries(*managers_.sceneManager, true);
}
