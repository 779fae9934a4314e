#pragma once
// A listener that keeps every notice delivered to it, for tests that check what a change
// announced (the kind, and the scene or member it concerns).

#include <algorithm>
#include <vector>

#include "core/change_notices.h"

class ChangeNoticeRecorder : public ChangeListener {
  public:
    explicit ChangeNoticeRecorder(ChangeAnnouncer& announcer) : subscription_(announcer, *this) {}

    void onChanges(const ChangeSet& changes) override {
        heard.insert(heard.end(), changes.begin(), changes.end());
    }
    bool heardKind(ChangeKind kind) const {
        return std::any_of(heard.begin(), heard.end(),
                           [kind](const ChangeNotice& n) { return n.kind == kind; });
    }
    std::vector<ChangeKind> kinds() const {
        std::vector<ChangeKind> out;
        for (const ChangeNotice& n : heard) out.push_back(n.kind);
        return out;
    }

    std::vector<ChangeNotice> heard;

  private:
    ScopedChangeSubscription subscription_;
};
