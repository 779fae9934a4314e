#include "profiles/profile_i.h"

#include <algorithm>
#include <cstring>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "profiles/block_end.h"
#include "profiles/profile_ports.h"

namespace {

int readFilename(CommandIO& io, ProfileI& p) {
    char text[APath::kBufferSize + 1];
    if (io.readToken(text, sizeof text) < 0) return -1;
    p.setFilenameFromText(text);
    return 0;
}

int readLayer(CommandIO& io, ProfileI& p) {
    char text[ProfileI::kMaxLayerLength + 2];
    if (io.readToken(text, sizeof text) < 0) return -1;
    p.setLayer(text);
    return 0;
}

int readBegin(CommandIO& io, ProfileI& p) {
    char className[CommandIO::kKeywordSize];
    if (io.readToken(className, sizeof className) < 0) return -1;
    if (std::strcmp(className, "InputProfile2") != 0)
        return refuseNestedBlock(io, className, "ProfileI");
    return io.pushTarget(&p.getProfilePort()->outline());
}

// The outline is never read from the artwork file again.
int readLoad(CommandIO& /*io*/, ProfileI& /*p*/) {
    return -1;
}

}  // namespace

ProfileI::ProfileI(Scene* scene, const char* name) : Profile(scene, name, kKindFile, true) {
    registerOncePerClass(this, &ProfileI::registerKeywords);
    finishConstruction();
}

ProfileI::ProfileI(Scene* scene, const char* name, const ProfileI& source)
    : Profile(scene, name, source, true), filename_(source.filename_), layer_(source.layer_) {
    registerOncePerClass(this, &ProfileI::registerKeywords);
    getProfilePort()->setOutline(source.getProfilePort()->outline());
    finishConstruction();
}

ProfileI::ProfileI(Scene* target, const ProfileI& source, int copyMode)
    : Profile(target, source, copyMode, true), filename_(source.filename_), layer_(source.layer_) {
    registerOncePerClass(this, &ProfileI::registerKeywords);
    getProfilePort()->setOutline(source.getProfilePort()->outline());
    finishConstruction();
}

ProfileI::~ProfileI() = default;

void ProfileI::registerKeywords() {
    registerCommands();
    registerField<&ProfileI::filename_>(this, "filename", &readFilename);
    registerField<&ProfileI::layer_>(this, "layer", &readLayer);
    registerCommand(this, "begin", &readBegin);
    registerCommand(this, "end", &Profile::readEnd);
    registerCommand(this, "load", &readLoad);
}

void ProfileI::finishConstruction() {
    setDefaultPortSettings();
    connectPorts();
}

ProfileI& ProfileI::operator=(const ProfileI& source) {
    if (this == &source) return *this;
    filename_ = source.filename_;
    layer_ = source.layer_;
    getProfilePort()->setOutline(source.getProfilePort()->outline());
    markOutlineChanged();
    return *this;
}

CommandTable* ProfileI::getCommandTable() {
    return classCommandTable<ProfileI>();
}

int ProfileI::writeCommands(CommandIO& io) {
    int result = writeFields(io, *this);
    int outline = writeBlock(&getProfilePort()->outline(), io);
    return result != 0 ? result : outline;
}

bool ProfileI::refresh() {
    const bool applied = Profile::refresh();
    getProfilePort()->outline().snapBevelEnds();
    markOutlineChanged();
    return applied;
}

void ProfileI::setLayer(const char* text) {
    if (!text) text = "";
    const size_t n = std::min(std::strlen(text), size_t(kMaxLayerLength));
    layer_ = AString(text, int(n));
}

void ProfileI::snapBevelEnds() {
    getProfilePort()->outline().snapBevelEnds();
}

void ProfileI::orientAsBevel() {
    getProfilePort()->outline().orientBevelProfile();
    markOutlineChanged();
}

bool ProfileI::hasNoUsablePaths(double /*hardShadingAngle*/) const {
    return false;
}
