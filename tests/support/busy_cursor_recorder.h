#pragma once
// A fake of the interface's busy-cursor display: records the frames shown and the arrows put back,
// installed as the Core services for the recorder's life.

#include <vector>

#include "core/core_services.h"

class BusyCursorRecorder : public CoreServices {
  public:
    void showBusyCursor(int cursorId) override { shown.push_back(cursorId); }
    void restoreArrowCursor() override { ++arrows; }

    std::vector<int> shown;
    int arrows = 0;

  private:
    ScopedService<CoreServices> installed_{*this};
};
