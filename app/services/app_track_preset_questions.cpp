#include "app/services/app_track_preset_questions.h"

#include "toolkit/dialogs/vq_alert.h"

int AppTrackPresetQuestions::askThreeButtons(const char* text, const char* button1,
                                             const char* button2, const char* button3) const {
    // The alert answers the pressed button's place; -1 or 0 when it could not be shown.
    const int answer = vqAlert(managers_.workspace(), text, button1, button2, button3, 0, "");
    return answer >= 1 && answer <= 3 ? answer : 0;
}

int AppTrackPresetQuestions::askTrackPresetExtent(const char* text) {
    const int answer = askThreeButtons(text, "Track", "Selected", "Cancel");
    if (answer == 1) return kWholeTrack;
    if (answer == 2) return kSelectedSegments;
    return kCancel;
}

int AppTrackPresetQuestions::askPresetOverlap(const char* text) {
    switch (askThreeButtons(text, "Clear", "Scale", "Cancel")) {
        case 1: return kClear;
        case 2: return kScale;
        case 3: return kCancelOverlap;
        default: return kNoOverlapAnswer;
    }
}
