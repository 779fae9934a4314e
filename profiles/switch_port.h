#pragma once
// SwitchPort: a port that computes nothing and forwards every request to a target port of
// another member. An animated profile cycle (ProfileM) serves its seven ports this way, each
// switched to the port of the same name of the profile its cycle selects, so consumers pull from
// a cycle exactly as from any profile.
//
// The port framework compares a consumer's stamp with the stamp of the port it is linked to,
// not with the target's, so the switch port's own stamp is what consumers see change: its owner
// gives it a new stamp (markComputed) each time it switches. Whether the target itself is up to
// date is forwarded, so a target made stale (its outline edited) still makes consumers stale.
//
// The target is held by its member's name and its port name, like a port input's source: a
// target whose member was deleted, renamed away from or replaced is no target any more, and is
// never touched.

#include "core/name_ref.h"
#include "core/output_port.h"

class SwitchPort : public OutputPort {
  public:
    // Registers the port with its owner under the name; no target.
    SwitchPort(const char* name, SceneMember* owner) : OutputPort(name, owner) {}

    // A switching port never computes.
    bool compute(const Settings* /*settings*/) override { return false; }
    void* getResult() override { return nullptr; }
    void clearResult() override {}
    // The target's answers; true without a target.
    bool isUpToDate() override;
    bool hasUnconnectedInput() override;
    // Keeps the settings as every port does, then hands them to the target.
    void setSettings(const Settings* settings) override;
    // Null without a target; else the target's setSettings with the settings, then its output.
    void* getOutputFor(const Settings* settings) override;
    // The target's output; null without a target.
    void* getOutput() override;

    // The target port while the member that bears the target member's name still holds it under
    // the target's port name; null otherwise.
    OutputPort* getTarget() const;
    // Switches to the port (null: no target). The owner's member must bear its name for the port
    // to count as a target afterwards. Takes no stamp: the caller decides when consumers see it.
    void setTarget(OutputPort* port);
    // True when a target was set, whether or not it is still there.
    bool hasTarget() const { return target_ != nullptr; }

  private:
    NameRef targetMember_;
    char targetPortName_[kNameSize] = {};
    OutputPort* target_ = nullptr;  // compared with what the member holds before any use
};
