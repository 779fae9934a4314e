#pragma once
// Change announcements: how the model tells the interface what changed, without knowing who
// looks. The model and the document announce a change kind and what it concerns (a member, or
// the scene as a whole); views, panels, menus and the shell subscribe and decide themselves what
// to redraw or refill. Announce, do not drive: no model code calls a panel's refresh.
//
// Announcements made during one command are coalesced: the same kind about the same member is
// kept once, in the order first announced. The owner of the announcer delivers them once per
// turn of the event loop (the application's idle pass), or at once where nothing loops (tests,
// tools, a render to file). Each listener gets one call per delivery with every notice of it.
//
// A scene announces through the announcer it is attached to (Scene::attachAnnouncer): the
// document's scene is attached to the document's announcer, and private scenes (undo snapshots,
// swatch previews, the clipboard) announce nothing. A member removed from the scene stays named
// in a notice after it is gone: listeners compare its address and never dereference it.
//
// Everything runs on the interface thread.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <unordered_set>
#include <vector>

class Scene;
class SceneMember;

enum class ChangeKind : uint8_t {
    memberAdded,     // a member came into the scene (the member)
    memberRemoved,   // a member left the scene (the member, not to be dereferenced)
    renamed,         // a member's name (the member)
    transform,       // a node's position, rotation, scale or pivot (the node)
    appearance,      // what a member looks like: its style, material, profile, geometry, text
                     // or light and camera settings (the member)
    visibility,      // a node shown, hidden, soloed or ghosted (the node; null: several)
    hierarchy,       // a node's parent or children changed (the node; null: several)
    selection,       // the scene's selection (the scene)
    currentFrame,    // the scene's current time (the scene)
    tracks,          // tracks, their segments, rows or element lists (the track; null: several)
    trackEmptied,    // a command took every segment of a track, which the timeline gives a
                     // first pose again (the track)
    timelineSelection,  // the timeline's selected rows and segments (the scene)
    animationSettings,  // frame range, frame rate, work area, motion blur (the scene)
    cameraView,      // which camera a view looks through, the saved user views (the scene)
    renderSettings,  // output size, method, anti-aliasing, range and file settings (the scene)
    sceneReplaced,   // the document's scene is another one: everything is new (the scene)
    documentOpened,  // a project was read, or a new document made, and stands complete: what
                     // the interface keeps of a document is brought up to it (the scene; how it
                     // was opened: OrvikSceneManager::lastOpening)
    documentState,   // the document's name, its modified flag, what undo and redo offer
    preferences,     // the program's preferences
    swatches,        // the swatch libraries (materials, styles, lights, lighting styles)
    animationPresets,  // the animation preset files on disk (saved or deleted)
    editingState,    // what the editors edit: the document's editing state (document/editing_state.h)
};

// A set of change kinds: what an undo step changes, what a panel listens to.
class ChangeKinds {
  public:
    constexpr ChangeKinds() = default;
    constexpr ChangeKinds(std::initializer_list<ChangeKind> kinds) {
        for (ChangeKind kind : kinds)
            bits_ |= bit(kind);
    }
    constexpr bool has(ChangeKind kind) const { return (bits_ & bit(kind)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    // Both sets' kinds.
    constexpr ChangeKinds operator|(ChangeKinds other) const {
        ChangeKinds both;
        both.bits_ = bits_ | other.bits_;
        return both;
    }
    bool operator==(const ChangeKinds&) const = default;

  private:
    static constexpr uint64_t bit(ChangeKind kind) { return uint64_t(1) << unsigned(kind); }
    static_assert(unsigned(ChangeKind::animationPresets) < 64, "one bit per change kind");
    uint64_t bits_ = 0;
};

// One change: its kind and what it concerns. member is null where the kind concerns the scene
// as a whole or several members; scene is the announcing scene (null for the document's own
// state and the preferences).
struct ChangeNotice {
    ChangeKind kind = ChangeKind::appearance;
    const SceneMember* member = nullptr;
    const Scene* scene = nullptr;

    bool operator==(const ChangeNotice&) const = default;
};

struct ChangeNoticeHash {
    size_t operator()(const ChangeNotice& n) const;
};

// What listeners receive: the notices of one delivery, coalesced, in the order announced.
class ChangeSet {
  public:
    explicit ChangeSet(std::span<const ChangeNotice> notices) : notices_(notices) {}
    std::span<const ChangeNotice> notices() const { return notices_; }
    auto begin() const { return notices_.begin(); }
    auto end() const { return notices_.end(); }
    bool empty() const { return notices_.empty(); }
    // Whether some notice is of the kind (about any member).
    bool has(ChangeKind kind) const;
    // Whether some notice of the kind concerns the member, or concerns no member in particular
    // (a change of several members that may include it).
    bool concerns(ChangeKind kind, const SceneMember* member) const;
    // Whether some notice is of any of the kinds.
    bool hasAny(std::initializer_list<ChangeKind> kinds) const;

  private:
    std::span<const ChangeNotice> notices_;
};

class ChangeListener {
  public:
    virtual ~ChangeListener() = default;
    // The changes since the last delivery. A listener may announce further changes (delivered in
    // a further round of the same delivery), subscribe or unsubscribe listeners; one it
    // unsubscribes is not called afterwards, in this round or any other.
    virtual void onChanges(const ChangeSet& changes) = 0;
};

class ChangeAnnouncer {
  public:
    // Asked when the first notice of a delivery arrives, so that the owner can schedule the
    // delivery (the application's idle pass); nothing is asked while notices are already waiting.
    class DeliveryRequest {
      public:
        virtual ~DeliveryRequest() = default;
        virtual void requestDelivery(ChangeAnnouncer& announcer) = 0;
    };

    ChangeAnnouncer() = default;
    ChangeAnnouncer(const ChangeAnnouncer&) = delete;
    ChangeAnnouncer& operator=(const ChangeAnnouncer&) = delete;

    // Queues a notice; one equal to a waiting notice is dropped.
    void announce(const ChangeNotice& notice);
    void announce(ChangeKind kind, const SceneMember* member = nullptr,
                  const Scene* scene = nullptr) {
        announce(ChangeNotice{kind, member, scene});
    }

    // A listener is called at each delivery until it unsubscribes (not owned; subscribing twice
    // has no further effect). Listeners are called in the order they subscribed.
    void subscribe(ChangeListener& listener);
    void unsubscribe(ChangeListener& listener);
    bool isSubscribed(const ChangeListener& listener) const;

    // Delivers the waiting notices to every listener, then those the listeners announced
    // meanwhile, until none wait (at most kMaxRounds rounds: a listener that announces at every
    // round is a fault, and what it keeps announcing waits for the next delivery). Nothing
    // happens when nothing waits or while a delivery runs (a listener's nested loop).
    void deliver();
    static constexpr int kMaxRounds = 8;

    // Takes a waiting notice back (nothing when none is equal): a member that came and went
    // before the delivery was never there for the listeners.
    void withdraw(const ChangeNotice& notice);

    bool hasPending() const { return !pending_.empty(); }
    std::span<const ChangeNotice> pending() const { return pending_; }
    // Drops what waits undelivered (the document closes, a test starts over).
    void discardPending() {
        pending_.clear();
        pendingSet_.clear();
    }

    // The owner's scheduler (not owned; null: the owner delivers by itself).
    void setDeliveryRequest(DeliveryRequest* request) { request_ = request; }

  private:
    // In announcement order, and as a set: a long command (a load, a whole-text rebuild)
    // announces thousands of members, and each must be checked against those waiting.
    std::vector<ChangeNotice> pending_;
    std::unordered_set<ChangeNotice, ChangeNoticeHash> pendingSet_;
    // Null entries are listeners that unsubscribed during a delivery, removed once it ends.
    std::vector<ChangeListener*> listeners_;
    DeliveryRequest* request_ = nullptr;
    bool delivering_ = false;
};

// Subscribes a listener for the life of the object: the usual way for a window or panel, so
// that a listener never outlives its subscription.
class ScopedChangeSubscription {
  public:
    ScopedChangeSubscription() = default;
    ScopedChangeSubscription(ChangeAnnouncer& announcer, ChangeListener& listener)
        : announcer_(&announcer), listener_(&listener) {
        announcer.subscribe(listener);
    }
    ~ScopedChangeSubscription() { reset(); }
    ScopedChangeSubscription(const ScopedChangeSubscription&) = delete;
    ScopedChangeSubscription& operator=(const ScopedChangeSubscription&) = delete;

    void reset() {
        if (announcer_) announcer_->unsubscribe(*listener_);
        announcer_ = nullptr;
        listener_ = nullptr;
    }

  private:
    ChangeAnnouncer* announcer_ = nullptr;
    ChangeListener* listener_ = nullptr;
};
