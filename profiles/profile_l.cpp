#include "profiles/profile_l.h"

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "profiles/profile_library.h"
#include "profiles/profile_ports.h"

namespace {

// Whatever the stream's integer reader yields is taken (a token it cannot read keeps the index);
// the line never fails.
int readLibIdx(CommandIO& io, ProfileL& p) {
    int index = p.getLibIdx();
    io.readOnOff(index);
    p.setLibIdx(index);
    return 0;
}

int readLoad(CommandIO& /*io*/, ProfileL& p) {
    return p.loadFromLibrary();
}

}  // namespace

ProfileL::ProfileL(Scene* scene, const char* name) : Profile(scene, name, kKindLibrary, true) {
    registerOncePerClass(this, &ProfileL::registerKeywords);
    finishConstruction();
}

ProfileL::ProfileL(Scene* scene, const char* name, const ProfileL& source)
    : Profile(scene, name, source, true), libIdx_(source.libIdx_) {
    registerOncePerClass(this, &ProfileL::registerKeywords);
    getProfilePort()->setOutline(source.getProfilePort()->outline());
    finishConstruction();
}

ProfileL::ProfileL(Scene* target, const ProfileL& source, int copyMode)
    : Profile(target, source, copyMode, true), libIdx_(source.libIdx_) {
    registerOncePerClass(this, &ProfileL::registerKeywords);
    getProfilePort()->setOutline(source.getProfilePort()->outline());
    finishConstruction();
}

ProfileL::~ProfileL() = default;

void ProfileL::registerKeywords() {
    registerCommands();
    registerField<&ProfileL::libIdx_>(this, "libIdx", &readLibIdx);
    // The outline is not stored: the line asks the reader to copy it from the library.
    registerCommand(
        this, "load", &readLoad, +[](CommandIO& io, ProfileL&, const char* keyword) {
            return io.writeFormatted("%s\n", keyword);
        });
    registerCommand(this, "end", &Profile::readEnd);
}

void ProfileL::finishConstruction() {
    setDefaultPortSettings();
    connectPorts();
}

ProfileL& ProfileL::operator=(const ProfileL& source) {
    if (this == &source) return *this;
    libIdx_ = source.libIdx_;
    getProfilePort()->setOutline(source.getProfilePort()->outline());
    return *this;
}

CommandTable* ProfileL::getCommandTable() {
    return classCommandTable<ProfileL>();
}

int ProfileL::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

bool ProfileL::refresh() {
    const bool applied = Profile::refresh();
    getProfilePort()->markComputed();
    return applied;
}

void ProfileL::setLibIdx(int index) {
    libIdx_ = index;
    getProfilePort()->markComputed();
}

int ProfileL::loadFromLibrary() {
    Profile* entry = getLibraryProfile(libIdx_);
    const InputProfile2* outline = entry ? entry->getOutline() : nullptr;
    if (!outline) return -1;
    if (entry != this) getProfilePort()->outline() = *outline;
    // Consumers that flattened between the index and this copy must not keep their result.
    markOutlineChanged();
    return 0;
}

bool ProfileL::hasNoUsablePaths(double /*hardShadingAngle*/) const {
    return false;
}
