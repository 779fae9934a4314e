#pragma once
// The text objects after undo and redo: the object manager lays the text blocks out again and
// rebuilds what changed (transforms kept). Nothing without one.

#include "app/services/app_managers.h"
#include "document/undo_services.h"

class AppUndoServices : public UndoServices {
  public:
    explicit AppUndoServices(const AppManagers& managers) : managers_(managers) {}

    void layOutTextBlocks() override;

  private:
    const AppManagers& managers_;
};
