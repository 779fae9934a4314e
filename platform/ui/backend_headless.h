#pragma once
// The display backend without a display: top-level windows exist only in the layer's tree, input
// comes from injectInput (tests), and waiting either runs the test's idle handler or lets the
// clock move on to the next timer. It records what a display would have been asked to do.

#include <functional>
#include <vector>

#include "platform/ui/backend.h"

namespace platform {

class HeadlessBackend : public Backend {
  public:
    struct Damage {
        Win* topLevel = nullptr;
        Rect area;
    };

    explicit HeadlessBackend(Size screen) : screen_(screen) {}

    const char* name() const override { return "headless"; }
    Size screenSize() const override { return screen_; }

    void topLevelCreated(Win*) override { ++topLevels_; }
    void topLevelChanged(Win*, TopLevelChange change) override { ++changes_[int(change)]; }
    void topLevelDestroyed(Win*) override { --topLevels_; }
    void damage(Win* topLevel, const Rect& area) override { damages_.push_back({topLevel, area}); }
    void setCursor(const Cursor& cursor) override { cursor_ = cursor; }

    // With nothing due, asks the idle handler for work (a test answering a dialog, typing into a
    // loop that runs); without one, or when it has nothing, nothing can arrive. With a timer due
    // later, sleeps until then (a test clock just moves on).
    bool wait(uint32_t timeoutMs) override;

    // Called when a loop has nothing to do; answers whether it produced something (input, posted
    // messages, a timer). Replaces the previous handler.
    void setIdleHandler(std::function<bool()> handler) { idle_ = std::move(handler); }

    const std::vector<Damage>& damages() const { return damages_; }
    void clearDamages() { damages_.clear(); }
    Cursor cursor() const { return cursor_; }
    int topLevelCount() const { return topLevels_; }
    int changeCount(TopLevelChange change) const { return changes_[int(change)]; }

  private:
    Size screen_;
    std::function<bool()> idle_;
    std::vector<Damage> damages_;
    Cursor cursor_;
    int topLevels_ = 0;
    int changes_[int(TopLevelChange::Activation) + 1] = {};
};

}  // namespace platform
