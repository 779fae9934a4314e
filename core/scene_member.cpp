#include "core/scene_member.h"

#include <cstring>

#include "core/change_notices.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/output_port.h"
#include "core/scene.h"

namespace {

// Copies text into a 256-byte name buffer, cleaned.
void copyName(char* out, const char* text) {
    std::strncpy(out, text ? text : "", SceneMember::kMaxNameLength);
    out[SceneMember::kMaxNameLength] = '\0';
    SceneMember::cleanName(out);
}

}  // namespace

void SceneMember::cleanName(char* name) {
    if (!name) return;
    int firstReplaced = -1;
    for (int i = 0; name[i] != '\0'; ++i) {
        if (i == kMaxNameLength) {
            name[i] = '\0';
            break;
        }
        auto c = static_cast<unsigned char>(name[i]);
        if (c < 32 || c == 127) {
            name[i] = '_';
            if (firstReplaced < 0) firstReplaced = i;
        }
    }
    // Names beginning "__" are the program's own, which a scene that writes all its members
    // passes over; a control byte must not make a name one of them, or the member it names would
    // be lost at the next save.
    if (firstReplaced >= 0 && firstReplaced < 2 && name[0] == '_' && name[1] == '_')
        name[firstReplaced] = '-';
}

SceneMember::SceneMember(Scene* scene, int memberType, const char* name)
    : scene_(scene), memberType_(memberType) {
    if (!scene_) return;
    char clean[kNameBufferSize];
    copyName(clean, name);
    bindName(clean);
    scene_->addMember(this);
}

SceneMember::SceneMember(Scene* scene, const char* name, const SceneMember& source)
    : SceneMember(scene, source.memberType_, name) {
    savable_ = source.savable_;
}

SceneMember::SceneMember(Scene* target, const SceneMember& source, int copyMode)
    : scene_(target), memberType_(source.memberType_), savable_(source.savable_) {
    NameHashTable* table = scene_ ? scene_->getNameTable() : nullptr;
    if (!table) return;
    char name[kNameBufferSize];
    copyName(name, source.getName());
    // Internal names are never made unique: they are copied as an update copy is.
    int mode = name[0] == '|' ? 0 : copyMode;
    bool held = name[0] != '\0' && scene_->isNameHeld(name);
    if (mode == 0 || mode == 4) {
        if (held) {
            name_.set(table, name);  // entered, but the live member keeps the name
            return;
        }
    } else if (mode >= 1 && mode <= 5) {
        if (held) scene_->makeUniqueName(name);
    } else {
        if (name[0] != '\0') name_.set(table, name);
        return;
    }
    bindName(name);
    scene_->addMember(this);
}

SceneMember::~SceneMember() {
    for (PortRecord& record : ports_) {
        if (record.port && record.port->owner_ == this) record.port->owner_ = nullptr;
    }
    if (scene_) {
        scene_->removeFromSelection(this, false);
        scene_->removeMember(this);
    }
    if (ownsName()) name_.getEntry()->setValue(nullptr);
    name_.clear();
}

void SceneMember::bindName(const char* name) {
    NameHashTable* table = scene_ ? scene_->getNameTable() : nullptr;
    if (ownsName()) name_.getEntry()->setValue(nullptr);
    if (!table || !name || name[0] == '\0') {
        name_.clear();
        return;
    }
    name_ = NameRef::adopt(table, table->findOrInsert(name, this));
}

void SceneMember::setMemberType(int type) {
    if (type == memberType_) return;
    bool moved = scene_ && isValidMemberType(type) && scene_->removeMember(this, memberType_);
    memberType_ = type;
    if (moved) scene_->addMember(this);
}

int SceneMember::getMemberType() const {
    return memberType_;
}

bool SceneMember::isEqual(const SceneMember& /*other*/) {
    return true;
}

void SceneMember::setName(const char* name) {
    if (!scene_ || !scene_->getNameTable()) return;
    char clean[kNameBufferSize];
    copyName(clean, name);
    if (!name_.isEmpty() && std::strcmp(name_.getName(), clean) == 0) return;
    if (clean[0] != '\0' && ownsName()) {
        scene_->getNameTable()->rename(name_.getEntry(), clean);
        name_.resolve();
    } else {
        bindName(clean);
    }
    announceChange(ChangeKind::renamed);
}

void SceneMember::setSavable(bool on) {
    savable_ = on;
}

void SceneMember::markInUse() {
    inUse_ = true;
}

void SceneMember::setPermanent(bool on) {
    permanent_ = on;
}

void SceneMember::connectPorts() {}

void SceneMember::updatePortSettings() {}

const char* SceneMember::getName() const {
    return name_.getName();
}

bool SceneMember::ownsName() const {
    NameHashEntry* entry = name_.getEntry();
    return entry && entry->value() == this;
}

void SceneMember::announceChange(ChangeKind kind) const {
    if (scene_) scene_->announce(kind, this);
}

bool SceneMember::isSelected() const {
    return scene_ && scene_->isInSelection(this);
}

bool SceneMember::isFirstSelected() const {
    return scene_ && scene_->getSelectionCount() > 0 && scene_->getSelected(0) == this;
}

bool SceneMember::isNodeType() const {
    switch (getMemberType()) {
        case kMemberTypeNode:
        case kMemberTypeObject:
        case kMemberTypeLight:
        case kMemberTypeCamera:
        case kMemberTypeGroup:
            return true;
        default:
            return false;
    }
}

void SceneMember::registerPort(OutputPort* port, const char* name) {
    if (!port) return;
    portTableSerial_ = ObjectSerial::next();
    PortRecord record;
    std::strncpy(record.name, name ? name : "", sizeof record.name - 1);
    record.name[sizeof record.name - 1] = '\0';
    record.port = port;
    for (PortRecord& existing : ports_) {
        if (std::strcmp(existing.name, record.name) == 0) {
            existing.port = port;
            return;
        }
    }
    ports_.append(record);
}

void SceneMember::unregisterPort(OutputPort* port) {
    portTableSerial_ = ObjectSerial::next();
    for (int i = ports_.count() - 1; i >= 0; --i) {
        if (ports_[i].port == port) ports_.remove(i);
    }
}

OutputPort* SceneMember::findPort(const char* name) const {
    if (!name) return nullptr;
    // Names are compared as they were stored: cut to the record's field.
    char key[sizeof PortRecord::name];
    std::strncpy(key, name, sizeof key - 1);
    key[sizeof key - 1] = '\0';
    for (const PortRecord& record : ports_) {
        if (std::strcmp(record.name, key) == 0) return record.port;
    }
    return nullptr;
}

OutputPort* SceneMember::getPort(int i) const {
    return i >= 0 && i < ports_.count() ? ports_[i].port : nullptr;
}

void SceneMember::registerCommands() {
    registerCommand(
        this, "name", &SceneMember::readName,
        +[](CommandIO& io, SceneMember& m, const char* keyword) {
            return writeField(io, keyword, m.getName());
        });
}

int SceneMember::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int SceneMember::readName(CommandIO& io, SceneMember& member) {
    char name[kNameBufferSize];
    int n = io.readToken(name, sizeof name);
    if (n < 0) return n;
    cleanName(name);
    // An empty name (or one a NUL byte cut short) would leave the member unnamed, so that
    // nothing could link to it, while what linked to it by its name so far (a text block's
    // companion) would lose it: the member keeps the name it has.
    if (name[0] == '\0') return 0;
    Scene* scene = member.scene_;
    if (scene) {
        SceneMember* holder = scene->findMemberByName(name);
        // A permanent member (the root, the animation globals) never gives its name up.
        if (holder && holder != &member &&
            (scene->isBeingLoaded(holder) || holder->isPermanent())) {
            char unique[kNameBufferSize];
            std::memcpy(unique, name, sizeof unique);
            scene->makeUniqueName(unique);
            // Internal names ("|CamTop") are never numbered on their own; taken as they are, the
            // two members would share one name, and renaming one would rename both.
            if (std::strcmp(unique, name) == 0) scene->makeUnreferencedName(unique);
            recordCommandError(
                "Scene error: duplicate member name <<%s>> for class <<%s>> at byte %lld; read "
                "as <<%s>>.",
                name, member.getClassName(), static_cast<long long>(io.tokenPosition()), unique);
            member.setName(unique);
            return 0;
        }
        if (holder && holder != &member && scene->isLoadCompanion(holder)) {
            // A companion made during this load took the name before the member that bears it
            // in the file was read: the companion gives it up, and the links to the companion
            // follow it to its new name.
            char other[kNameBufferSize];
            std::memcpy(other, name, sizeof other);
            scene->makeUnreferencedName(other);
            holder->setName(other);
        }
    }
    member.setName(name);
    return 0;
}

void deleteSceneMember(SceneMember* member) {
    delete member;
}
