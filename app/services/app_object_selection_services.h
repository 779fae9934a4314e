#pragma once
// The object manager's selection as the track manager's removals and the document's close ask
// for it: emptied (the primary object and style forgotten with it), and the selected objects
// deleted without questions, the selection's text blocks kept whole. False without the manager.

#include "animation/object_selection_services.h"
#include "app/services/app_managers.h"

class AppObjectSelectionServices : public ObjectSelectionServices {
  public:
    explicit AppObjectSelectionServices(const AppManagers& managers) : managers_(managers) {}

    bool clearObjectSelection() override;
    bool deleteSelectedObjects() override;

  private:
    const AppManagers& managers_;
};
