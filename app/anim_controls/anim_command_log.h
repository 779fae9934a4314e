#pragma once
// AnimCommandLog: the last changes and commands the Animation Controls panel routed, each with
// the id, the value it carried (the chosen item's, a slider's rounded, 0 for a click or a box),
// whether it opened an edit (its undo step) and the handler that received it. The panel keeps one in every build so that tests (and
// a person debugging a control that seems to do nothing) can see where a control's change went
// without a handler of its own to watch. A fixed ring: recording never allocates, and the oldest
// entry makes room for the newest.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// Where the panel's routing sent a command.
enum class AnimCommandHandler : uint8_t {
    modeAndTime,       // the control set boxes and the segment time fields
    pose,              // the pose pages
    transition,        // the transition pages
    easyControl,       // the Easy strips' controls with an Advanced twin
    cameraTransition,  // the camera transition controls
    parent,            // no handler: passed on to the parent window
    dropped,           // no handler and no parent: nobody hears it
};

struct AnimRoutedCommand {
    int id = 0;
    int value = 0;
    // The change began an edit (a drag's press, a toggle, a typed value): its handler recorded
    // the edit's undo step.
    bool opensEdit = false;
    AnimCommandHandler handler = AnimCommandHandler::dropped;
    bool operator==(const AnimRoutedCommand&) const = default;
};

class AnimCommandLog {
  public:
    static constexpr std::size_t kCapacity = 64;

    void record(const AnimRoutedCommand& command) {
        entries_[next_ % kCapacity] = command;
        ++next_;
    }
    // How many entries are kept (at most kCapacity).
    std::size_t size() const { return next_ < kCapacity ? next_ : kCapacity; }
    // The entry `back` places before the newest (0: the newest); none past the kept ones.
    std::optional<AnimRoutedCommand> recent(std::size_t back = 0) const {
        if (back >= size()) return std::nullopt;
        return entries_[(next_ - 1 - back) % kCapacity];
    }
    // Every command ever recorded, also those the ring has dropped.
    uint64_t totalRecorded() const { return next_; }
    void clear() { next_ = 0; }

  private:
    std::array<AnimRoutedCommand, kCapacity> entries_{};
    uint64_t next_ = 0;
};
