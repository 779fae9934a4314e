#pragma once
// The dataflow ports through which scene members compute their geometry lazily.
//
// An OutputPort is one cached product of a member (a flattened profile, a triangulated face, a
// display mesh...). It holds a clone of the Settings it was asked for, a dirty flag, the stamp of
// its last computation and its input links (PortInput), each of which names a source member and
// one of that member's ports. Nothing is computed until somebody asks for the output: getOutput
// computes only when the port is not up to date, that is when it is dirty, or one of its inputs
// lost its source, asks its source for other settings than the source holds, has a source
// computed after this port, or has a source that is itself not up to date. Changing settings only
// marks a port dirty; consumers notice at their next request.
//
// Stamps come from one program-wide counter, so "computed after" is a comparison of stamps.
//
// Threads: ports are computed on one thread. Parallel loops that read ports (the renderers'
// OpenMP loops) set the program-wide freeze flag first: while it is set every port counts as up
// to date, getOutput only returns the cached result, and setSettings changes nothing, so
// a frozen port is read without any write.

#include <atomic>
#include <cstdint>

#include "core/name_ref.h"
#include "core/ptr_array.h"

class OutputPort;
class PortInput;
class SceneMember;

// The settings record of a port: what its computation depends on besides its inputs.
class Settings {
  public:
    virtual ~Settings() = default;
    // True when the other settings would make the port compute something different.
    virtual bool differs(const Settings& other) const = 0;
    // A new copy, owned by the caller.
    virtual Settings* clone() const = 0;
};

// The next value of the program-wide stamp counter (the counter is raised before each use, so
// the first stamp is 1 and 0 means "never computed").
uint64_t nextPortStamp();
// The last stamp handed out.
uint64_t currentPortStamp();

// The program-wide count of the changes that can make a port, or the geometry of a member built
// from ports, out of date: a port made, gone, marked dirty (new settings among the reasons) or
// computed (its new stamp is newer than those of the ports computed from it), a link made,
// broken or asked for other settings, a name that gives another member or none, and what the
// members count besides (a cluster's own staleness bits raised). While it stands still nothing
// found up to date has gone stale. An answer that is costly to find again (whether a whole tree
// of nested clusters is up to date) is kept with the count it was found at and holds while the
// count is the same.
uint64_t stalenessEpoch();
void noteStalenessChange();

// The program-wide freeze flag.
void setPortsFrozen(bool on);
bool arePortsFrozen();

// Sets the freeze flag for its lifetime and restores the previous value afterwards.
class PortFreeze {
  public:
    PortFreeze() : saved_(arePortsFrozen()) { setPortsFrozen(true); }
    ~PortFreeze() { setPortsFrozen(saved_); }
    PortFreeze(const PortFreeze&) = delete;
    PortFreeze& operator=(const PortFreeze&) = delete;

  private:
    bool saved_;
};

class OutputPort {
  public:
    // Port and input names are kept in 64-byte fields (at most 63 bytes).
    static constexpr int kNameSize = 64;

    // Registers the port with its owner under the name (none for a null owner). A new port is
    // dirty, so its first request computes.
    OutputPort(const char* name, SceneMember* owner);
    OutputPort(const OutputPort&) = delete;
    OutputPort& operator=(const OutputPort&) = delete;

    // Computes the result from the settings (null when the port has none) and the inputs;
    // true on success.
    virtual bool compute(const Settings* settings) = 0;
    // The address of the cached result, or null when there is none.
    virtual void* getResult() = 0;
    // Drops the cached result.
    virtual void clearResult() = 0;
    // True when the freeze flag is set. False when dirty. Otherwise each input is checked in
    // turn; an input without a source port, whose source port was replaced, whose settings the
    // source lacks or differs from, whose source carries a stamp not older than this port's, or
    // whose source is not up to date makes the port dirty and answers false. True when every
    // input passes.
    virtual bool isUpToDate();
    // Clears the dirty flag and takes the next stamp.
    virtual void markComputed();
    // True when some input has no source port.
    virtual bool hasUnconnectedInput();
    // The first settings, or settings that differ from the held clone, replace the clone and
    // mark the port dirty (clearing its result); equal settings change nothing, and so does
    // anything while the ports are frozen.
    virtual void setSettings(const Settings* settings);
    // setSettings, then getOutput.
    virtual void* getOutputFor(const Settings* settings);
    // When the port is not up to date: compute with the held settings; null when that fails;
    // otherwise markComputed. Returns getResult. Sources are not marked. A port that is asked
    // for its output while it computes (a cycle of links) answers null.
    virtual void* getOutput();
    // Leaves the owner's port table and detaches the remaining inputs.
    virtual ~OutputPort();

    template <typename T>
    T* getOutputAs() {
        return static_cast<T*>(getOutput());
    }

    const char* getName() const { return name_; }
    SceneMember* getOwner() const { return owner_; }
    const Settings* getSettings() const { return settings_; }
    bool isDirty() const { return dirty_; }
    // Marks the port dirty and drops its result.
    void markDirty();
    uint64_t getStamp() const { return stamp_; }
    int getInputCount() const { return inputs_.count(); }
    PortInput* getInput(int i) const {
        return i >= 0 && i < inputs_.count() ? inputs_[i] : nullptr;
    }

  private:
    friend class PortInput;
    friend class SceneMember;

    char name_[kNameSize];
    SceneMember* owner_;
    Settings* settings_ = nullptr;
    bool dirty_ = true;
    uint64_t stamp_ = 0;
    PtrArray<PortInput*> inputs_;  // not owned: each input belongs to whoever made it
    bool checking_ = false;        // inside isUpToDate (a cycle of links is stale, not endless)
    bool computing_ = false;       // inside compute
};

// One input link of a port: the source member (by name, so renames follow and a deleted member
// leaves the link without a source), the source port's name, and optionally the settings the
// input asks its source to compute with. The source port is looked up by name at each use, unless
// the name still gives the member whose port was found last and that member's port table has not
// changed since (SceneMember::getPortTableSerial): checking whether a long text is up to date
// asks every link of every character.
class PortInput {
  public:
    // Appends the input to the owner port's inputs (none for a null owner).
    PortInput(const char* name, OutputPort* owner);
    PortInput(const PortInput&) = delete;
    PortInput& operator=(const PortInput&) = delete;
    // Leaves the owner's inputs; drops the settings clone and the member handle.
    ~PortInput();

    // Links the input to the port of that name in the member the handle names. When there is no
    // such member or port, "bad link" goes to the console, the input is left without a source
    // and, when it had one, the owner is marked dirty; -1. When the source differs from the
    // current one it is stored and the owner marked dirty; the same source changes nothing. 0.
    int connect(const NameRef& member, const char* portName);
    // Leaves the input without a source (marking the owner dirty when it had one).
    void disconnect();

    // The source port as the member of that name holds it now, or null.
    OutputPort* getSourcePort() const;
    const NameRef& getSourceMember() const { return source_; }
    const char* getSourcePortName() const { return sourcePort_; }

    // Keeps a clone of the settings that the input asks of its source (null drops it).
    void setSettings(const Settings* settings);
    const Settings* getSettings() const { return settings_; }

    // The source's output, asked for with the input's settings when it has some; null without
    // a source.
    void* fetch();
    template <typename T>
    T* fetchAs() {
        return static_cast<T*>(fetch());
    }

    const char* getName() const { return name_; }
    OutputPort* getOwner() const { return owner_; }

  private:
    friend class OutputPort;

    char name_[OutputPort::kNameSize];
    OutputPort* owner_;
    NameRef source_;
    char sourcePort_[OutputPort::kNameSize] = {};
    OutputPort* lastSource_ = nullptr;  // the source met last: compared, never dereferenced
    Settings* settings_ = nullptr;
    // The last look-up of the source port: the member it was made in (compared, dereferenced only
    // once the name gives it again), that member's port table serial then, and the port found.
    mutable const SceneMember* foundIn_ = nullptr;
    mutable uint64_t foundInSerial_ = 0;
    mutable OutputPort* found_ = nullptr;
};
