#pragma once
// The document's swatch library lists are the application's swatch managers'. The scan, load and
// merge steps around a project's read stay the defaults' (nothing) until the managers take them.

#include "app/services/app_managers.h"
#include "managers/swatch_library_manager.h"

class AppSwatchLibraryServices : public SwatchManagerLibraries {
  public:
    explicit AppSwatchLibraryServices(const AppManagers& managers)
        : SwatchManagerLibraries([&managers](SwatchKind kind) { return managers.swatchManager(kind); }) {}
};
