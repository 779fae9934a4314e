#pragma once
// The document's swatch library lists are the application's swatch managers'. A new or opened
// project loads the four libraries from their folders into them (the lists were emptied with the
// document that went). The scan of the folders and the merge of a project's own swatches stay
// the defaults' (nothing) until the managers take them.

#include "app/services/app_managers.h"
#include "managers/swatch_library_manager.h"

class AppSwatchLibraryServices : public SwatchManagerLibraries {
  public:
    explicit AppSwatchLibraryServices(const AppManagers& managers)
        : SwatchManagerLibraries([&managers](SwatchKind kind) { return managers.swatchManager(kind); }),
          managers_(managers) {}

    void loadSwatchLibraries() override;

  private:
    const AppManagers& managers_;
};
