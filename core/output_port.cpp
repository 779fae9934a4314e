#include "core/output_port.h"

#include <cstdio>
#include <cstring>

#include "core/diagnostics.h"
#include "core/scene_member.h"
#include "core/scene_x.h"

namespace {

std::atomic<uint64_t> portStamp{0};
std::atomic<bool> portsFrozen{false};
std::atomic<uint64_t> stalenessChanges{1};

void copyPortName(char* out, const char* name) {
    std::strncpy(out, name ? name : "", OutputPort::kNameSize - 1);
    out[OutputPort::kNameSize - 1] = '\0';
}

}  // namespace

uint64_t nextPortStamp() {
    return portStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint64_t currentPortStamp() {
    return portStamp.load(std::memory_order_relaxed);
}

uint64_t stalenessEpoch() {
    return stalenessChanges.load(std::memory_order_acquire);
}

void noteStalenessChange() {
    stalenessChanges.fetch_add(1, std::memory_order_acq_rel);
}

void setPortsFrozen(bool on) {
    portsFrozen.store(on, std::memory_order_release);
}

bool arePortsFrozen() {
    return portsFrozen.load(std::memory_order_acquire);
}

// ------------------------------------------------------------------------------------ OutputPort

OutputPort::OutputPort(const char* name, SceneMember* owner) : owner_(owner) {
    noteStalenessChange();
    copyPortName(name_, name);
    if (owner_) owner_->registerPort(this, name_);
}

OutputPort::~OutputPort() {
    noteStalenessChange();
    if (owner_) owner_->unregisterPort(this);
    for (PortInput* input : inputs_)
        input->owner_ = nullptr;
    delete settings_;
}

void OutputPort::markDirty() {
    noteStalenessChange();
    dirty_ = true;
    clearResult();
}

bool OutputPort::isUpToDate() {
    if (arePortsFrozen()) return true;
    if (dirty_) return false;
    // A cycle of links reaches a port that is being checked: it counts as stale rather than
    // being checked again without end.
    if (checking_) return false;
    checking_ = true;
    bool upToDate = true;
    for (PortInput* input : inputs_) {
        OutputPort* source = input->getSourcePort();
        bool stale = false;
        if (!source) {
            // An input left without a source on purpose (no port name) that had none at the last
            // computation changed nothing. One that names a port whose member or port is missing
            // stays due: its owner may link again when it computes (the member may be made
            // later).
            stale = input->sourcePort_[0] != '\0' || input->lastSource_ != nullptr;
            input->lastSource_ = nullptr;
        } else if (source != input->lastSource_) {
            // The member behind the name was replaced: its port is another one.
            input->lastSource_ = source;
            stale = true;
        } else if (input->settings_ &&
                   (!source->settings_ || input->settings_->differs(*source->settings_))) {
            stale = true;
        } else if (stamp_ <= source->stamp_) {
            stale = true;
        } else if (!source->isUpToDate()) {
            stale = true;
        }
        if (stale) {
            dirty_ = true;
            upToDate = false;
            break;
        }
    }
    checking_ = false;
    return upToDate;
}

void OutputPort::markComputed() {
    // A port brought up to date was stale, and so was every port computed from it: nothing found
    // up to date goes stale. One given a new result while it stood up to date (a mesh set from
    // outside) makes the ports computed from it stale by its newer stamp.
    if (!dirty_) noteStalenessChange();
    dirty_ = false;
    stamp_ = nextPortStamp();
}

bool OutputPort::hasUnconnectedInput() {
    for (PortInput* input : inputs_) {
        if (!input->getSourcePort()) return true;
    }
    return false;
}

void OutputPort::setSettings(const Settings* settings) {
    if (!settings || arePortsFrozen()) return;
    if (settings_ && !settings->differs(*settings_)) return;
    Settings* copy = settings->clone();
    delete settings_;
    settings_ = copy;
    markDirty();
}

void* OutputPort::getOutputFor(const Settings* settings) {
    setSettings(settings);
    return getOutput();
}

void* OutputPort::getOutput() {
    if (!isUpToDate()) {
        if (computing_) return nullptr;
        computing_ = true;
        bool ok = compute(settings_);
        computing_ = false;
        if (!ok) return nullptr;
        markComputed();
    }
    return getResult();
}

// ------------------------------------------------------------------------------------- PortInput

PortInput::PortInput(const char* name, OutputPort* owner) : owner_(owner) {
    noteStalenessChange();
    copyPortName(name_, name);
    if (owner_) owner_->inputs_.append(this);
}

PortInput::~PortInput() {
    noteStalenessChange();
    if (owner_) owner_->inputs_.removeElement(this);
    delete settings_;
}

OutputPort* PortInput::getSourcePort() const {
    auto* member = static_cast<SceneMember*>(source_.getValue());
    if (!member) return nullptr;
    // A member the name gives is alive, so its serial may be read: an equal serial is the same
    // member with the same ports, even when a new member took the old one's place in memory.
    if (member == foundIn_ && member->getPortTableSerial() == foundInSerial_) return found_;
    OutputPort* port = member->findPort(sourcePort_);
    // Frozen ports are read on several threads at once: nothing is written then.
    if (!arePortsFrozen()) {
        foundIn_ = member;
        foundInSerial_ = member->getPortTableSerial();
        found_ = port;
    }
    return port;
}

int PortInput::connect(const NameRef& member, const char* portName) {
    auto* holder = static_cast<SceneMember*>(member.getValue());
    OutputPort* port = holder ? holder->findPort(portName) : nullptr;
    if (!port) {
        // While a file is read, a member may name one that a later block of the file brings:
        // such a link awaits its member, as any link does, and is no bad one.
        const SceneMember* owner = owner_ ? owner_->getOwner() : nullptr;
        const auto* scene = owner ? dynamic_cast<const SceneX*>(owner->getScene()) : nullptr;
        if (holder || !scene || !scene->hasMembersBeingLoaded()) diagnostic("bad link\n");
        disconnect();
        // The name asked for is kept: the input awaits that link (see isUpToDate).
        copyPortName(sourcePort_, portName);
        foundIn_ = nullptr;
        return -1;
    }
    char key[OutputPort::kNameSize];
    copyPortName(key, portName);
    if (source_ == member && std::strcmp(sourcePort_, key) == 0 && lastSource_ == port) return 0;
    noteStalenessChange();
    source_ = member;
    std::memcpy(sourcePort_, key, sizeof sourcePort_);
    foundIn_ = nullptr;
    lastSource_ = port;
    if (owner_) owner_->markDirty();
    return 0;
}

void PortInput::disconnect() {
    noteStalenessChange();
    bool had = !source_.isEmpty() || sourcePort_[0] != '\0';
    source_.clear();
    sourcePort_[0] = '\0';
    foundIn_ = nullptr;
    lastSource_ = nullptr;
    if (had && owner_) owner_->markDirty();
}

void PortInput::setSettings(const Settings* settings) {
    noteStalenessChange();
    Settings* copy = settings ? settings->clone() : nullptr;
    delete settings_;
    settings_ = copy;
}

void* PortInput::fetch() {
    OutputPort* source = getSourcePort();
    if (!source) return nullptr;
    lastSource_ = source;  // the consumer computes from this one now
    if (settings_) source->setSettings(settings_);
    return source->getOutput();
}
