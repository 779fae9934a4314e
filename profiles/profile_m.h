#pragma once
// ProfileM: an animated cycle of profiles. It plays a list of other profiles, named in playing
// order, one after the other over the program-wide frame of the cycles
// (profiles/animated_profile_frame.h): an object whose face is a cycle shows, at each frame, the
// outline of the profile the cycle selects for that frame. The object manager makes one from the
// layers of an artwork file, and the cycle's panel sets its options.
//
// A cycle computes nothing itself. Its seven ports are switching ports (SwitchPort) that forward
// every request to the port of the same name of the selected profile; connectPorts, which
// setAnimatedProfileFrame runs for every cycle of the scene, selects the profile for the current
// frame and switches the ports to it. A switching port takes a new stamp only when its target
// changes, so consumers of a cycle recompute when the selected profile switches (or when the
// selected profile's own port is stale when they ask), and not when a profile's outline changes
// after its port was brought up to date by someone else. The seven profile operations forward to
// the selected profile directly.
//
// The list holds profiles of the other kinds; a name that resolves to no live profile, or to
// another cycle (a cycle inside a cycle could reach itself), selects nothing for its frames.
//
// Block "ProfileM": name, startFrame, totalFrames (the program-wide frame count), changeCounter,
// cycleOption, randomSeed, showBeforeStart, then one profileName line per listed profile. The
// closing "end ProfileM" normalises the selected profile's Bezier points.

#include <cstdint>
#include <memory>

#include "core/arrays.h"
#include "core/name_ref.h"
#include "profiles/profile.h"

class SwitchPort;

class ProfileM : public Profile {
  public:
    // How the list is played from startFrame on (cycleOption).
    enum CycleOption : int32_t {
        PLAY_ONCE = 1,               // each profile once in order, then nothing
        PLAY_THEN_HOLD = 2,          // each profile once in order, then the last one held
        LOOP = 3,                    // the list in order, repeated
        PING_PONG = 4,               // forward then backward, the end profiles not repeated
        RANDOMIZE = 5,               // blocks in which every profile occurs once, in random order
        REVERSE_PLAY_ONCE = 6,       // each profile once in reverse order, then nothing
        REVERSE_PLAY_THEN_HOLD = 7,  // each profile once in reverse order, then the first held
        REVERSE_LOOP = 8,            // the list in reverse order, repeated
    };
    // The keyword text of an option ("LOOP" for a value outside the table), and the option of a
    // text (LOOP for any text outside the table; exact case).
    static const char* cycleOptionName(int option);
    static int cycleOptionFromName(const char* text);

    // The name the copies give a listed profile that no longer exists.
    static constexpr const char* kMissingProfileName = "defaultProfileI";
    static constexpr int kSwitchPortCount = 7;

    // An empty cycle: LOOP, one frame per profile from frame 0, shown before its start, seed 1.
    // The form the scene factory uses.
    ProfileM(Scene* scene, const char* name);
    // A copy of the source under the name: its list (the same name handles) and its settings.
    ProfileM(Scene* scene, const char* name, const ProfileM& source);
    // A copy made into the target scene under a copy mode (SceneMember's naming rules). Its
    // settings are the source's; its list is rebuilt from the source's: with mode 5 (snapshot)
    // the handles are copied unchanged. Otherwise a name that resolves to no live profile becomes
    // kMissingProfileName in the new scene; a listed profile whose name the new scene does not
    // hold, or any listed profile with mode 2 (duplicate), is copied into the new scene with the
    // same mode and the list names the copy; with mode 0 (update) and a profile of that name in
    // the new scene, the list names it (after overwriting it with the listed profile when the
    // scenes differ); other modes name the name in the new scene.
    ProfileM(Scene* target, const ProfileM& source, int copyMode);
    // Releases the list's handles; the listed profiles are not touched.
    ~ProfileM() override;

    // Copies the settings and the last selected index and rebuilds the list in this member's
    // scene: a name that resolves to no live profile becomes kMissingProfileName; a listed
    // profile whose name this scene holds as a profile overwrites that profile, which the list
    // names; otherwise the profile is copied into this scene (copy mode 0) and the list names
    // the copy.
    ProfileM& operator=(const ProfileM& other);

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "ProfileM"; }
    // Its own mark, then the mark of every listed profile that exists.
    void markInUse() override;
    // Selects the profile of the current frame and switches the seven ports to its ports of the
    // same names; each switching port whose target changes takes a new stamp. With nothing
    // selected every port that had a target loses it and takes a new stamp.
    void connectPorts() override;

    // ---------------------------------------------------------------- profile operations
    // Each selects the current profile first and forwards to it: 0 or null when none is.
    uint64_t getStamp() override;
    // Profile::refresh, then the selected profile's refresh (whose answer it gives).
    bool refresh() override;
    InputProfile2* getOutline() override;
    // outStamp receives 0 when no profile is selected.
    ProfileGeometry* getFlattenedWith(bool applyPointModification, bool applyMirror,
                                      bool orientUpward, double chordTolerance, double angleLimit,
                                      uint64_t* outStamp = nullptr) override;
    ProfileGeometry* getFlattenedForRender(bool applyPointModification, bool applyMirror,
                                           int segmentCount, double angleLimit, bool smoothJoin,
                                           uint64_t* outStamp = nullptr) override;
    // With no profile selected the box is 0, 0, 0, 0 (not the empty box).
    double* get2DBounds(double out[4]) override;
    // Fetches the cycle's own switching port of the quality: Preview2D, Render, and any other
    // value Preview.
    ProfileGeometry* getFlattenedProfile(int quality) override;
    // Marks the selected profile's outline changed.
    void markOutlineChanged() override;
    // The block's end: the selected profile's outline has its Bezier points normalised.
    void finishReading() override;

    // ---------------------------------------------------------------- the list
    // Appends the profile's name (entered in this member's scene with the profile as its value).
    void addProfile(Profile* profile);
    // Appends a name of this member's scene, entered without a value when absent.
    void addProfileName(const char* name);
    // Releases every handle and empties the list.
    void clearProfiles();
    int getProfileNameCount() const { return names_.count(); }
    // The handle at the index; the empty handle outside the list.
    const NameRef& getProfileName(int index) const;
    // The live profile the name at the index resolves to; null outside the list, for a name no
    // live profile bears, and for another cycle.
    Profile* getListedProfile(int index) const;

    // ---------------------------------------------------------------- settings
    int getStartFrame() const { return startFrame_; }
    // 0 when 0 <= frame < the frame count; otherwise -1 and the start is kept.
    int setStartFrame(int frame);
    int getChangeCounter() const { return changeCounter_; }
    // Empties the order table; under RANDOMIZE it is rebuilt at once (the chunk of frame 0),
    // unless rebuild is false (reading a file, which builds nothing until a frame is asked for).
    void setChangeCounter(int count, bool rebuild = true);
    int getRandomSeed() const { return randomSeed_; }
    // Empties the order table (rebuilt at the next selection).
    void setRandomSeed(int seed);
    int getCycleOption() const { return cycleOption_; }
    void setCycleOption(int option) { cycleOption_ = option; }
    bool getShowBeforeStart() const { return showBeforeStart_ != 0; }
    void setShowBeforeStart(int on) { showBeforeStart_ = on; }
    // The index selected last (-1 for none).
    int getLastIndex() const { return lastIndex_; }

    // ---------------------------------------------------------------- selection
    // The list index for the current frame, or -1 for none.
    int computeCurrentIndex();
    // The profile of the current frame, refreshed when it was not the one selected last; null
    // when none is.
    Profile* selectCurrentProfile();
    // The selected profile's artwork file; null (and setting does nothing) when none is selected
    // or the selected profile has no artwork file (not a stored-outline profile).
    const char* getCurrentFilename();
    void setCurrentFilename(const char* text);
    // The order table (RANDOMIZE): the index of the profile of a frame, drawing the table's chunk
    // that holds the frame when it is not at hand; -1 for a frame the table does not cover.
    //
    // The table is built in chunks of whole blocks (kOrderChunkFrames frames or more, at least
    // one block) and holds one chunk at a time, so that a cycle starting near the end of a huge
    // frame count costs one chunk, not every frame before it. The first chunk is drawn from the
    // cycle's seed exactly as one sequence over the frames; each later chunk restarts the
    // generator from a seed made of the cycle's seed and the chunk's number.
    int getRandomOrderEntry(int frame) { return randomOrderAt(frame); }
    // The profile picks the table holds now: the profile count for each block of the chunk at
    // hand (0 when the table is empty).
    int getRandomOrderSize() const { return orderPicks_.count(); }
    static constexpr int64_t kOrderChunkFrames = 65536;

    // The switching port of a name ("Profile", "Preview2DFlattenedProfile", ...), or null.
    SwitchPort* getSwitchPort(const char* name) const;

  private:
    void registerKeywords();
    void buildSwitchPorts();
    // The order table's entry for a frame, drawing its chunk first when it is not at hand; -1 for
    // a frame beyond what the table covers.
    int randomOrderAt(int frame);
    // Draws the blocks of the chunk that lie within the reach.
    void buildOrderChunk(int64_t chunk, int64_t reach);
    void emptyOrderTable();
    // The list rebuilt from the source's under a copy mode (the copy constructor's rule).
    void copyListFrom(const ProfileM& source, int copyMode);

    NameRefArray names_;
    // The order table's chunk at hand: its number, how many of its blocks were drawn, and their
    // picks (the profile count per block); the frames the table reaches (whole blocks from
    // frame 0, as the frame count stood when chunks were drawn). Chunk -1: the table is empty.
    int64_t orderChunk_ = -1;
    int64_t orderBlocks_ = 0;
    int64_t orderReach_ = 0;
    IntArray orderPicks_;
    int32_t showBeforeStart_ = 1;
    int32_t startFrame_ = 0;
    int32_t changeCounter_ = 1;
    int32_t cycleOption_ = LOOP;
    int32_t randomSeed_ = 1;
    int32_t lastIndex_ = -1;
    std::unique_ptr<SwitchPort> switches_[kSwitchPortCount];
    bool marking_ = false;  // inside markInUse
};
