#pragma once
// BusyCursor: the animated wait cursor shown during long work.
//
// Core only counts frames; how a frame reaches the screen is up to the interface
// (CoreServices::showBusyCursor; without one, nothing is shown). The sampling renderers advance
// the cursor from worker threads, so the frame counter is atomic.

#include <atomic>

class BusyCursor {
public:
    static constexpr int kFrameCount = 8;
    static constexpr int kPlainFirstCursorId = 209;      // plain busy frames 209 to 216
    static constexpr int kProgressFirstCursorId = 600;   // progress frames 600 to 607

    // With showNow the first frame is shown at once; progressStyle picks the progress frames over
    // the plain busy ones.
    explicit BusyCursor(bool showNow = false, bool progressStyle = false);
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // Shows the next frame (the previous one for a negative step), wrapping at either end.
    void advance(int step = 1);

    int frame() const { return frame_; }
    int currentCursorId() const;

private:
    std::atomic<int> frame_{0};
    const int firstCursorId_;
};
