#pragma once
// The track presets' questions asked with the toolkit's alert over the workspace window (over the
// window of the running loop before there is one).

#include "animation/track_presets.h"
#include "app/services/app_managers.h"

class AppTrackPresetQuestions : public TrackPresetQuestions {
  public:
    explicit AppTrackPresetQuestions(const AppManagers& managers) : managers_(managers) {}

    // "Track", "Selected", "Cancel"; an alert that cannot be shown cancels.
    int askTrackPresetExtent(const char* text) override;
    // "Clear", "Scale", "Cancel"; an alert that cannot be shown answers kNoOverlapAnswer.
    int askPresetOverlap(const char* text) override;

  private:
    // The alert's answer as the button's place (1 to 3), 0 when none was pressed.
    int askThreeButtons(const char* text, const char* button1, const char* button2,
                        const char* button3) const;
    const AppManagers& managers_;
};
