#pragma once
// The 3D text window for the managers: run modally on a block by the object manager's text
// commands, the font services of text blocks, and the window's layout of a block.

#include "app/services/app_managers.h"
#include "managers/text_window_services.h"

class AppTextWindowServices : public TextWindowServices {
  public:
    explicit AppTextWindowServices(const AppManagers& managers) : managers_(managers) {}

    void layoutTextBlock(TextBlock& block) override;
    // Opens the window on the run's block, with the run's choices and the editor's kept
    // clipboard, runs it until OK or Cancel and hands back what it ended with.
    void runTextWindow(TextWindowRun& run) override;
    bool checkTextBlockFonts(TextBlock& block, bool alert) override;
    void loadTextBlockFonts(TextBlock& block) override;

  private:
    const AppManagers& managers_;
};
