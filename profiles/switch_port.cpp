#include "profiles/switch_port.h"

#include <cstdio>

#include "core/scene_member.h"

bool SwitchPort::isUpToDate() {
    OutputPort* target = getTarget();
    return target ? target->isUpToDate() : true;
}

bool SwitchPort::hasUnconnectedInput() {
    OutputPort* target = getTarget();
    return target ? target->hasUnconnectedInput() : true;
}

void SwitchPort::setSettings(const Settings* settings) {
    OutputPort::setSettings(settings);
    if (OutputPort* target = getTarget()) target->setSettings(settings);
}

void* SwitchPort::getOutputFor(const Settings* settings) {
    OutputPort* target = getTarget();
    if (!target) return nullptr;
    target->setSettings(settings);
    return target->getOutput();
}

void* SwitchPort::getOutput() {
    OutputPort* target = getTarget();
    return target ? target->getOutput() : nullptr;
}

OutputPort* SwitchPort::getTarget() const {
    if (!target_) return nullptr;
    const auto* member = static_cast<const SceneMember*>(targetMember_.getValue());
    if (!member) return nullptr;
    return member->findPort(targetPortName_) == target_ ? target_ : nullptr;
}

void SwitchPort::setTarget(OutputPort* port) {
    SceneMember* member = port ? port->getOwner() : nullptr;
    if (!member) {
        targetMember_.clear();
        targetPortName_[0] = '\0';
        target_ = nullptr;
        return;
    }
    targetMember_ = member->getNameRef();
    std::snprintf(targetPortName_, kNameSize, "%s", port->getName());
    target_ = port;
}
