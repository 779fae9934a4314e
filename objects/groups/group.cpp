#include "objects/groups/group.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/scene_x.h"

namespace {

std::atomic<int> internalGroupCounter{0};

}  // namespace

Group::Group(Scene* scene, const char* name) : DAGNode(scene, kMemberTypeGroup, name) {
    registerOncePerClass(this, &Group::registerCommands);
    getTransform().setTransformOrder("trs");
}

Group::Group(Scene* scene, const char* name, const DAGNode& source)
    : DAGNode(scene, name, source) {
    registerOncePerClass(this, &Group::registerCommands);
}

Group::Group(Scene* target, const DAGNode& source, int copyMode)
    : DAGNode(target, source, copyMode) {
    registerOncePerClass(this, &Group::registerCommands);
}

Group::~Group() = default;

Group* Group::fromMember(SceneMember* member) {
    return dynamic_cast<Group*>(member);
}

CommandTable* Group::getCommandTable() {
    return classCommandTable<Group>();
}

void Group::markInUse() {
    setInUse(true);
}

void Group::registerCommands() {
    DAGNode::registerCommands();
    registerCommand(this, "end", &readBlockEnd);
}

bool Group::isInternalGroupName(const char* name) {
    return name && std::strncmp(name, kInternalPrefix, kInternalPrefixLength) == 0;
}

int Group::internalGroupNumber(const char* name) {
    if (!isInternalGroupName(name)) return 0;
    int number = 0;
    if (std::sscanf(name + kInternalPrefixLength, "%d", &number) != 1) return 0;
    return number;
}

void Group::makeInternalGroupName(char* buffer, int size) {
    if (!buffer || size <= 0) return;
    std::snprintf(buffer, size_t(size), "%s%d", kInternalPrefix, ++internalGroupCounter);
}

void registerGroupClass() {
    registerMemberClass(Group::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        char name[32];
        Group::makeInternalGroupName(name, sizeof name);
        return new Group(&scene, name);
    });
}
