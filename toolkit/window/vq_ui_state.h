#pragma once
// vqUIState: the base of the records in which each panel keeps its persistent interface state
// (open sections, chosen tabs) as keyword text. Each panel's state class derives from it, is
// named after its panel with "UIState" appended, and writes its own keyword lines and block.

#include "core/command_enabler.h"

class vqUIState : public CommandEnabler {
  public:
    vqUIState() = default;
    // The base writes nothing.
    int writeCommands(CommandIO&) override { return 0; }
    const char* getClassName() override { return "vqUIState"; }
    ~vqUIState() override = default;
};
