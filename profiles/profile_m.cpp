#include "profiles/profile_m.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/scene.h"
#include "core/seeded_random.h"
#include "profiles/animated_profile_frame.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"
#include "profiles/profile_l.h"
#include "profiles/switch_port.h"

namespace {

// The switching ports, registered in this order.
constexpr const char* kSwitchPortNames[ProfileM::kSwitchPortCount] = {"Profile",
                                                                      "Preview2DFlattenedProfile",
                                                                      "PreviewFlattenedProfile",
                                                                      "RenderFlattenedProfile",
                                                                      "Preview2DBounds",
                                                                      "PreviewBounds",
                                                                      "RenderBounds"};

// The order in which connectPorts switches them.
constexpr const char* kSwitchOrder[ProfileM::kSwitchPortCount] = {"Profile",
                                                                  "RenderFlattenedProfile",
                                                                  "PreviewFlattenedProfile",
                                                                  "Preview2DFlattenedProfile",
                                                                  "RenderBounds",
                                                                  "PreviewBounds",
                                                                  "Preview2DBounds"};

constexpr const char* kCycleOptionNames[] = {
    "PLAY_ONCE",         "PLAY_THEN_HOLD",         "LOOP",        "PING_PONG", "RANDOMIZE",
    "REVERSE_PLAY_ONCE", "REVERSE_PLAY_THEN_HOLD", "REVERSE_LOOP"};

// Seed 0 would continue the generator's running stream rather than restart it, so a stored seed of
// -1 would give a different order at every build. The generator starts from |161803398 - |seed||,
// so twice that constant restarts it exactly as seed 0 does on its very first use.
constexpr int32_t kSeedStandingForZero = 2 * 161803398;

NameHashTable* nameTableOf(const SceneMember& member) {
    Scene* scene = member.getScene();
    return scene ? scene->getNameTable() : nullptr;
}

// The live profile a handle resolves to (a profile of any kind), or null.
Profile* liveProfileOf(const NameRef& ref) {
    return dynamic_cast<Profile*>(static_cast<SceneMember*>(ref.getValue()));
}

// Overwrites the profile with the other when both are of a kind with an assignment.
void overwriteProfile(Profile& target, const Profile& source) {
    if (&target == &source) return;
    if (auto* i = dynamic_cast<ProfileI*>(&target)) {
        if (const auto* from = dynamic_cast<const ProfileI*>(&source)) *i = *from;
    } else if (auto* l = dynamic_cast<ProfileL*>(&target)) {
        if (const auto* from = dynamic_cast<const ProfileL*>(&source)) *l = *from;
    }
}

// A copy of the profile made into the scene under the copy mode, as a handle to the copy's name.
// Stored-outline and library profiles are copied as their own kind; a kind that cannot be copied
// alone (a text character, another cycle), or a copy that could not take a name of its own (it
// would belong to no scene), leaves the handle naming the profile's name in the scene.
NameRef copyProfileInto(Scene* scene, const Profile& profile, int copyMode) {
    Profile* copy = nullptr;
    if (const auto* i = dynamic_cast<const ProfileI*>(&profile)) {
        copy = new ProfileI(scene, *i, copyMode);
    } else if (const auto* l = dynamic_cast<const ProfileL*>(&profile)) {
        copy = new ProfileL(scene, *l, copyMode);
    }
    if (copy && copy->ownsName()) return copy->getNameRef();
    delete copy;
    return NameRef(scene ? scene->getNameTable() : nullptr, profile.getName());
}

// Keyword lines. The numeric readers never fail: a line whose value cannot be read is passed
// over and the field kept.
int readStartFrame(CommandIO& io, ProfileM& p) {
    int frame = 0;
    if (io.readOnOff(frame) != 0) return 0;
    // Until "totalFrames" follows, the count must admit the start.
    setAnimatedProfileFrameCount(frame == INT_MAX ? INT_MAX : frame + 1);
    if (frame >= 0) p.setStartFrame(frame);
    return 0;
}

int readTotalFrames(CommandIO& io, ProfileM& /*p*/) {
    int count = 0;
    if (io.readOnOff(count) == 0) setAnimatedProfileFrameCount(count);
    return 0;
}

int readCycleOption(CommandIO& io, ProfileM& p) {
    char text[257];
    if (io.readToken(text, sizeof text) < 0) return -1;
    p.setCycleOption(ProfileM::cycleOptionFromName(text));
    return 0;
}

// A setting whose value goes through its setter (which empties the order table where it must).
template <void (ProfileM::*Set)(int)>
int readSetting(CommandIO& io, ProfileM& p) {
    int value = 0;
    if (io.readOnOff(value) == 0) (p.*Set)(value);
    return 0;
}

// Reading builds no order table: it is drawn when a frame is asked for.
int readChangeCounter(CommandIO& io, ProfileM& p) {
    int value = 0;
    if (io.readOnOff(value) == 0) p.setChangeCounter(value, false);
    return 0;
}

int readProfileName(CommandIO& io, ProfileM& p) {
    char name[257];
    if (io.readToken(name, sizeof name) >= 0) p.addProfileName(name);
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------- options

const char* ProfileM::cycleOptionName(int option) {
    if (option < PLAY_ONCE || option > REVERSE_LOOP) return kCycleOptionNames[LOOP - 1];
    return kCycleOptionNames[option - 1];
}

int ProfileM::cycleOptionFromName(const char* text) {
    if (!text) return LOOP;
    for (int i = 0; i < REVERSE_LOOP; ++i) {
        if (std::strcmp(text, kCycleOptionNames[i]) == 0) return i + 1;
    }
    return LOOP;
}

// ---------------------------------------------------------------------------- construction

ProfileM::ProfileM(Scene* scene, const char* name) : Profile(scene, name, kKindCycle, false) {
    buildSwitchPorts();
    registerOncePerClass(this, &ProfileM::registerKeywords);
}

ProfileM::ProfileM(Scene* scene, const char* name, const ProfileM& source)
    : Profile(scene, name, source, false),
      names_(source.names_),
      showBeforeStart_(source.showBeforeStart_),
      startFrame_(source.startFrame_),
      changeCounter_(source.changeCounter_),
      cycleOption_(source.cycleOption_),
      randomSeed_(source.randomSeed_) {
    buildSwitchPorts();
    registerOncePerClass(this, &ProfileM::registerKeywords);
}

ProfileM::ProfileM(Scene* target, const ProfileM& source, int copyMode)
    : Profile(target, source, copyMode, false),
      showBeforeStart_(source.showBeforeStart_),
      startFrame_(source.startFrame_),
      changeCounter_(source.changeCounter_),
      cycleOption_(source.cycleOption_),
      randomSeed_(source.randomSeed_) {
    buildSwitchPorts();
    registerOncePerClass(this, &ProfileM::registerKeywords);
    copyListFrom(source, copyMode);
}

ProfileM::~ProfileM() = default;

void ProfileM::buildSwitchPorts() {
    for (int i = 0; i < kSwitchPortCount; ++i)
        switches_[i] = std::make_unique<SwitchPort>(kSwitchPortNames[i], this);
}

void ProfileM::registerKeywords() {
    registerCommands();
    registerField<&ProfileM::startFrame_>(this, "startFrame", &readStartFrame);
    // The frame count of the animation the cycle was saved with.
    registerCommand(
        this, "totalFrames", &readTotalFrames, +[](CommandIO& io, ProfileM&, const char* keyword) {
            return writeField(io, keyword, getAnimatedProfileFrameCount());
        });
    registerField<&ProfileM::changeCounter_>(this, "changeCounter", &readChangeCounter);
    registerCommand(
        this, "cycleOption", &readCycleOption,
        +[](CommandIO& io, ProfileM& p, const char* keyword) {
            return writeField(io, keyword, cycleOptionName(p.cycleOption_));
        });
    registerField<&ProfileM::randomSeed_>(this, "randomSeed",
                                          &readSetting<&ProfileM::setRandomSeed>);
    registerField<&ProfileM::showBeforeStart_>(this, "showBeforeStart",
                                               &readSetting<&ProfileM::setShowBeforeStart>);
    // One line per listed profile, in list order.
    registerCommand(
        this, "profileName", &readProfileName,
        +[](CommandIO& io, ProfileM& p, const char* keyword) {
            int first = 0;
            for (const NameRef& ref : p.names_) {
                const int result = writeField(io, keyword, ref.getName());
                if (result != 0 && first == 0) first = result;
            }
            return first;
        });
    registerCommand(this, "end", &Profile::readEnd);
}

void ProfileM::copyListFrom(const ProfileM& source, int copyMode) {
    Scene* scene = getScene();
    NameHashTable* table = scene ? scene->getNameTable() : nullptr;
    for (const NameRef& ref : source.names_) {
        if (copyMode == kCopySnapshot) {
            names_.append(ref);
            continue;
        }
        const Profile* profile = liveProfileOf(ref);
        if (!profile) {
            names_.append(NameRef(table, kMissingProfileName));
            continue;
        }
        const char* name = profile->getName();
        if (copyMode == kCopyDuplicate || !scene || !scene->isNameHeld(name)) {
            names_.append(copyProfileInto(scene, *profile, copyMode));
            continue;
        }
        Profile* held = findProfile(*scene, name);
        if (copyMode == kCopyUpdate && held) {
            if (scene != source.getScene()) overwriteProfile(*held, *profile);
            names_.append(held->getNameRef());
        } else {
            names_.append(NameRef(table, name));
        }
    }
}

ProfileM& ProfileM::operator=(const ProfileM& other) {
    if (this == &other) return *this;
    startFrame_ = other.startFrame_;
    showBeforeStart_ = other.showBeforeStart_;
    changeCounter_ = other.changeCounter_;
    cycleOption_ = other.cycleOption_;
    randomSeed_ = other.randomSeed_;
    lastIndex_ = other.lastIndex_;
    // The table was drawn for the old seed and counter.
    emptyOrderTable();

    Scene* scene = getScene();
    NameHashTable* table = nameTableOf(*this);
    clearProfiles();
    for (const NameRef& ref : other.names_) {
        const Profile* profile = liveProfileOf(ref);
        if (!profile) {
            names_.append(NameRef(table, kMissingProfileName));
            continue;
        }
        Profile* held = scene ? findProfile(*scene, profile->getName()) : nullptr;
        if (held) {
            overwriteProfile(*held, *profile);
            names_.append(held->getNameRef());
        } else {
            names_.append(copyProfileInto(scene, *profile, 0));
        }
    }
    return *this;
}

// ---------------------------------------------------------------------------- keywords

CommandTable* ProfileM::getCommandTable() {
    return classCommandTable<ProfileM>();
}

int ProfileM::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

void ProfileM::finishReading() {
    InputProfile2* outline = getOutline();
    if (!outline) return;
    outline->normalizeBezierPoints();
    markOutlineChanged();
}

// ---------------------------------------------------------------------------- use and ports

void ProfileM::markInUse() {
    setInUse(true);
    // A cycle listed by a cycle it lists would otherwise mark without end.
    if (marking_) return;
    marking_ = true;
    for (const NameRef& ref : names_) {
        if (Profile* profile = liveProfileOf(ref)) profile->markInUse();
    }
    marking_ = false;
}

SwitchPort* ProfileM::getSwitchPort(const char* name) const {
    if (!name) return nullptr;
    for (const auto& port : switches_) {
        if (std::strcmp(port->getName(), name) == 0) return port.get();
    }
    return nullptr;
}

void ProfileM::connectPorts() {
    Profile* selected = selectCurrentProfile();
    for (const char* name : kSwitchOrder) {
        SwitchPort* port = getSwitchPort(name);
        OutputPort* target = selected ? selected->findPort(name) : nullptr;
        // A target whose member went away counts as a change too: consumers must let go of it.
        const bool stale = !port->getTarget() && port->hasTarget();
        if (target == port->getTarget() && !stale) continue;
        port->setTarget(target);
        if (target && port->getSettings()) target->setSettings(port->getSettings());
        port->markComputed();
    }
}

// ---------------------------------------------------------------------------- the list

void ProfileM::addProfile(Profile* profile) {
    NameHashTable* table = nameTableOf(*this);
    if (!table || !profile) return;
    names_.append(NameRef::adopt(table, table->findOrInsert(profile->getName(), profile)));
}

void ProfileM::addProfileName(const char* name) {
    names_.append(NameRef(nameTableOf(*this), name ? name : ""));
}

void ProfileM::clearProfiles() {
    names_.clear();
}

const NameRef& ProfileM::getProfileName(int index) const {
    static const NameRef none;
    return index >= 0 && index < names_.count() ? names_[index] : none;
}

Profile* ProfileM::getListedProfile(int index) const {
    if (index < 0 || index >= names_.count()) return nullptr;
    Profile* profile = liveProfileOf(names_[index]);
    // A cycle inside a cycle could select itself and forward its requests without end.
    if (!profile || profile->getProfileKind() == kKindCycle) return nullptr;
    return profile;
}

// ---------------------------------------------------------------------------- settings

int ProfileM::setStartFrame(int frame) {
    if (frame < 0 || frame >= getAnimatedProfileFrameCount()) return -1;
    startFrame_ = frame;
    return 0;
}

void ProfileM::setChangeCounter(int count, bool rebuild) {
    changeCounter_ = count;
    emptyOrderTable();
    if (rebuild && cycleOption_ == RANDOMIZE) randomOrderAt(0);
}

void ProfileM::setRandomSeed(int seed) {
    randomSeed_ = seed;
    emptyOrderTable();
}

// ---------------------------------------------------------------------------- selection

int ProfileM::computeCurrentIndex() {
    const int64_t n = names_.count();
    if (n < 1) return -1;
    const int frame = getAnimatedProfileFrame();
    // A counter below 1 would divide by zero; it plays as 1.
    const int64_t counter = changeCounter_ > 0 ? changeCounter_ : 1;
    int64_t index = -1;
    if (frame < startFrame_) {
        if (showBeforeStart_ == 0) return -1;
        switch (cycleOption_) {
            case RANDOMIZE:
                index = randomOrderAt(startFrame_);
                break;
            case REVERSE_PLAY_ONCE:
            case REVERSE_PLAY_THEN_HOLD:
            case REVERSE_LOOP:
                index = n - 1;
                break;
            default:
                index = 0;
                break;
        }
    } else {
        const int64_t step = (int64_t{frame} - startFrame_) / counter;
        // Ping-pong over one profile has no way back: that profile throughout.
        const int64_t span = cycleOption_ == PING_PONG ? n - 1 : n;
        const int64_t round = span > 0 ? step / span : 0;
        const int64_t within = span > 0 ? step % span : 0;
        switch (cycleOption_) {
            case PLAY_ONCE:
                index = round == 0 ? within : -1;
                break;
            case PLAY_THEN_HOLD:
                index = round == 0 ? within : n - 1;
                break;
            case LOOP:
                index = within;
                break;
            case PING_PONG:
                index = round % 2 == 0 ? within : n - 1 - within;
                break;
            case RANDOMIZE:
                index = randomOrderAt(frame);
                break;
            case REVERSE_PLAY_ONCE:
                index = round == 0 ? n - 1 - within : -1;
                break;
            case REVERSE_PLAY_THEN_HOLD:
                index = round == 0 ? n - 1 - within : 0;
                break;
            case REVERSE_LOOP:
                index = n - 1 - within;
                break;
            default:
                index = -1;
                break;
        }
    }
    return index >= 0 && index < n ? int(index) : -1;
}

Profile* ProfileM::selectCurrentProfile() {
    const int index = computeCurrentIndex();
    if (index < 0) {
        lastIndex_ = index;
        return nullptr;
    }
    Profile* profile = getListedProfile(index);
    // A newly selected profile is brought up to date once.
    if (profile && index != lastIndex_) profile->refresh();
    lastIndex_ = index;
    return profile;
}

const char* ProfileM::getCurrentFilename() {
    auto* profile = dynamic_cast<ProfileI*>(selectCurrentProfile());
    return profile ? profile->getFilename().c_str() : nullptr;
}

void ProfileM::setCurrentFilename(const char* text) {
    if (auto* profile = dynamic_cast<ProfileI*>(selectCurrentProfile()))
        profile->setFilename(text ? text : "");
}

// ---------------------------------------------------------------------------- order table

namespace {

// How far the order table reaches for the frame count: whole blocks of every profile once, enough
// of them to cover the frame count, and at least the frame equal to the count (the last frame the
// cycles can be at). 0 when the count is below 1 or there is nothing to order.
int64_t orderTableReach(int64_t profiles, int64_t counter) {
    const int64_t frames = getAnimatedProfileFrameCount();
    if (frames < 1 || profiles < 1) return 0;
    const int64_t block = profiles * counter;
    const int64_t whole = (frames + block - 1) / block * block;
    return std::min<int64_t>(std::max(whole, frames + 1), INT_MAX);
}

// The generator's seed for a chunk of the table. Chunk 0 starts from the cycle's seed + 1 (seed 0
// would continue the running stream, so the value restarting it as seed 0 does stands in); later
// chunks from a mix of the cycle's seed and the chunk's number.
int32_t chunkSeed(int32_t randomSeed, int64_t chunk) {
    int32_t seed;
    if (chunk == 0) {
        seed = static_cast<int32_t>(static_cast<uint32_t>(int64_t{randomSeed} + 1));
    } else {
        uint64_t z = (uint64_t(uint32_t(randomSeed)) << 32) ^ uint64_t(chunk);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        seed = static_cast<int32_t>(z & 0x3fffffff);
    }
    return seed == 0 ? kSeedStandingForZero : seed;
}

}  // namespace

void ProfileM::emptyOrderTable() {
    orderPicks_.removeAll();
    orderChunk_ = -1;
    orderBlocks_ = 0;
    orderReach_ = 0;
}

int ProfileM::randomOrderAt(int frame) {
    const int64_t n = names_.count();
    const int64_t counter = changeCounter_ > 0 ? changeCounter_ : 1;
    // The table covers whole blocks up to the frame count as it stood when it was drawn, or as it
    // stands now; a frame beyond both is not drawn for.
    const int64_t reach = std::max(orderReach_, orderTableReach(n, counter));
    if (frame < 0 || frame >= reach) return -1;
    const int64_t block = n * counter;
    const int64_t blocksPerChunk = std::max<int64_t>(1, (kOrderChunkFrames + block - 1) / block);
    const int64_t blockIndex = frame / block;
    const int64_t chunk = blockIndex / blocksPerChunk;
    const int64_t local = blockIndex - chunk * blocksPerChunk;
    if (chunk != orderChunk_ || local >= orderBlocks_) buildOrderChunk(chunk, reach);
    if (chunk != orderChunk_ || local >= orderBlocks_) return -1;
    return orderPicks_[int(local * n + (frame % block) / counter)];
}

void ProfileM::buildOrderChunk(int64_t chunk, int64_t reach) {
    const int64_t n = names_.count();
    const int64_t counter = changeCounter_ > 0 ? changeCounter_ : 1;
    orderPicks_.removeAll();
    orderChunk_ = -1;
    orderBlocks_ = 0;
    if (n < 1 || reach < 1) return;
    const int64_t block = n * counter;
    const int64_t blocksPerChunk = std::max<int64_t>(1, (kOrderChunkFrames + block - 1) / block);
    const int64_t firstBlock = chunk * blocksPerChunk;
    // The blocks of the chunk that start below the reach.
    const int64_t blocks =
        std::min(blocksPerChunk, std::max<int64_t>(0, (reach - 1) / block + 1 - firstBlock));
    if (blocks < 1) return;

    // The value the seeding call returns is not used.
    seededRandom(chunkSeed(randomSeed_, chunk));
    orderPicks_.setCapacity(int(blocks * n));
    std::vector<char> picked(size_t(n), 0);
    // A generator of single-precision values cannot reach every index of a very long list, so
    // after this many misses in a row the lowest index not yet picked is taken.
    const int64_t patience = 64 * n + 1024;
    for (int64_t b = 0; b < blocks; ++b) {
        std::fill(picked.begin(), picked.end(), 0);
        int64_t lowest = 0;
        for (int64_t pick = 0; pick < n; ++pick) {
            int64_t i = -1;
            for (int64_t misses = 0; misses < patience; ++misses) {
                const int64_t drawn = static_cast<int64_t>(double(seededRandom(0)) * double(n));
                if (drawn < n && !picked[size_t(drawn)]) {
                    i = drawn;
                    break;
                }
            }
            if (i < 0) {
                while (picked[size_t(lowest)])
                    ++lowest;
                i = lowest;
            }
            picked[size_t(i)] = 1;
            orderPicks_.append(int(i));
        }
    }
    orderChunk_ = chunk;
    orderBlocks_ = blocks;
    orderReach_ = std::max(orderReach_, reach);
}

// ---------------------------------------------------------------------------- profile operations

uint64_t ProfileM::getStamp() {
    Profile* selected = selectCurrentProfile();
    return selected ? selected->getStamp() : 0;
}

bool ProfileM::refresh() {
    Profile* selected = selectCurrentProfile();
    if (!selected) return false;
    Profile::refresh();
    return selected->refresh();
}

InputProfile2* ProfileM::getOutline() {
    Profile* selected = selectCurrentProfile();
    return selected ? selected->getOutline() : nullptr;
}

ProfileGeometry* ProfileM::getFlattenedWith(bool applyPointModification, bool applyMirror,
                                            bool orientUpward, double chordTolerance,
                                            double angleLimit, uint64_t* outStamp) {
    Profile* selected = selectCurrentProfile();
    if (!selected) {
        if (outStamp) *outStamp = 0;
        return nullptr;
    }
    return selected->getFlattenedWith(applyPointModification, applyMirror, orientUpward,
                                      chordTolerance, angleLimit, outStamp);
}

ProfileGeometry* ProfileM::getFlattenedForRender(bool applyPointModification, bool applyMirror,
                                                 int segmentCount, double angleLimit,
                                                 bool smoothJoin, uint64_t* outStamp) {
    Profile* selected = selectCurrentProfile();
    if (!selected) {
        if (outStamp) *outStamp = 0;
        return nullptr;
    }
    return selected->getFlattenedForRender(applyPointModification, applyMirror, segmentCount,
                                           angleLimit, smoothJoin, outStamp);
}

double* ProfileM::get2DBounds(double out[4]) {
    Profile* selected = selectCurrentProfile();
    if (selected) return selected->get2DBounds(out);
    out[0] = out[1] = out[2] = out[3] = 0.0;
    return out;
}

ProfileGeometry* ProfileM::getFlattenedProfile(int quality) {
    selectCurrentProfile();
    const char* name = quality == kQualityPreview2D ? "Preview2DFlattenedProfile"
                       : quality == kQualityRender  ? "RenderFlattenedProfile"
                                                    : "PreviewFlattenedProfile";
    return static_cast<ProfileGeometry*>(getSwitchPort(name)->getOutput());
}

void ProfileM::markOutlineChanged() {
    if (Profile* selected = selectCurrentProfile()) selected->markOutlineChanged();
}
