#pragma once
// UiNotices: what one panel tells the others of the interface itself, not of the document: a
// control of the Animation Controls pressed and released, an edit of the current segment about
// to start, the light chosen in the Light Editor, the timeline's rows wanted for a parent menu,
// the frames of a final render under way.
// The panel that acts on a notice listens for it; the one that announces it knows nothing of who
// listens, or whether anyone does.
//
// Unlike the document's change notices, which wait for the next paint pass, a notice reaches
// every listener inside announce: the gesture that announces it goes on from what the listeners
// did (the edit applies at the frame the marker was brought to; the menu opens with the rows).
// A notice that asks for something carries where the answer goes; unanswered, it stays as the
// asker set it.
//
// UI thread only.

#include <cstdint>
#include <vector>

class OrvikLayerList;

struct UiNotice {
    enum class Kind : uint8_t {
        segmentEditStarts,  // a command edits the current segment: its start is the time to edit at
        controlDragBegins,  // a control of the Animation Controls was pressed
        controlDragEnds,    // ... and released
        lightChosen,        // the Light Editor's current light changed (value: its index)
        trackRowsWanted,    // a parent menu lists the timeline's rows (rows: where they go)
        warpRefitted,       // a warp pose was fitted again to the object track above its own
        outputFramesBegin,  // an output render's frames begin: the main view stops drawing
        outputFramesEnd,    // ... and have ended: it draws again
        sceneViewPressed,   // a 3D view was pressed: the editors' own selections give way to
                            // the scene's, which the Edit commands then act on
    };
    Kind kind = Kind::segmentEditStarts;
    int value = 0;
    OrvikLayerList** rows = nullptr;
};

class UiNoticeListener {
  public:
    virtual ~UiNoticeListener() = default;
    virtual void onUiNotice(const UiNotice& notice) = 0;
};

class UiNotices {
  public:
    UiNotices() = default;
    UiNotices(const UiNotices&) = delete;
    UiNotices& operator=(const UiNotices&) = delete;

    // A listener subscribed twice hears each notice once; unsubscribing one that is not
    // subscribed does nothing.
    void subscribe(UiNoticeListener& listener);
    void unsubscribe(UiNoticeListener& listener);
    // Every listener subscribed when the announcement starts hears it, in the order they
    // subscribed, except one unsubscribed by an earlier listener's handling.
    void announce(const UiNotice& notice);
    int listenerCount() const { return int(listeners_.size()); }

  private:
    std::vector<UiNoticeListener*> listeners_;
};
