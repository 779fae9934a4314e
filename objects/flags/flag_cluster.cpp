#include "objects/flags/flag_cluster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/change_notices.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/member_types.h"
#include "core/ptr_array.h"
#include "core/scene_x.h"
#include "materials/material_stack.h"
#include "objects/base/object_services.h"
#include "objects/flags/flag_simulation.h"
#include "objects/primitives/object_p.h"

namespace {

constexpr int kBeginTokenSize = 64;
constexpr const char* kSlotSuffixes[FlagCluster::kSlotCount] = {
    "Flag", "Pole1", "Pole2", "Pole3", "Pole4", "Cap1", "Cap2", "Cap3", "Cap4"};

// The flag unit a new cluster starts with.
constexpr double kNewFlagWidth = 64.0;
constexpr double kNewFlagHeight = 48.0;
constexpr double kNewFlagScale = 10.0;

}  // namespace

// ------------------------------------------------------------------------------ construction

FlagCluster::FlagCluster(Scene* scene, const char* name) : ObjectC(scene, name) {
    setUp();
}

FlagCluster::FlagCluster(Scene* scene, const char* name, const FlagUnit* unit)
    : ObjectC(scene, name) {
    setUp();
    if (unit) flagUnit_->copySettings(*unit);
}

FlagCluster::FlagCluster(Scene* scene, const char* name, const FlagCluster& source)
    : ObjectC(scene, name, source) {
    setUp();
    flagUnit_->copySettings(*source.flagUnit_);
}

FlagCluster::FlagCluster(Scene* target, const FlagCluster& source, int copyMode)
    : ObjectC(target, source, copyMode) {
    setUp();
    flagUnit_->copySettings(*source.flagUnit_);
}

void FlagCluster::setUp() {
    registerOncePerClass(this, &FlagCluster::registerFlagCommands);
    setClusterType(kClusterFlag);
    flagUnit_ = std::make_unique<FlagUnit>("FlagCluster", kNewFlagWidth, kNewFlagHeight,
                                           kNewFlagScale);
    frameFraction_ = 0.0;
    simulation_.reset();
    setUpdateFlag(kUpdateCapture);
}

FlagCluster::~FlagCluster() {
    // The flag-unit manager must not keep pointing at what goes now.
    if (simulation_) objectServices().setCurrentFlag(nullptr, nullptr);
    simulation_.reset();
    flagUnit_.reset();
}

FlagCluster* FlagCluster::fromMember(SceneMember* member) {
    return dynamic_cast<FlagCluster*>(member);
}

// ------------------------------------------------------------------------------ keywords

CommandTable* FlagCluster::getCommandTable() {
    return classCommandTable<FlagCluster>();
}

int FlagCluster::writeCommands(CommandIO& io) {
    if (const int result = ObjectC::writeCommands(io); result != 0) return result;
    return writeBlock(flagUnit_.get(), io);
}

void FlagCluster::registerFlagCommands() {
    // The ObjectC constructor registered into its own table: the same keywords go into this
    // class's table (now that the object answers with it), then "begin" and "end" take the
    // cluster's own forms.
    ObjectC::registerCommands();
    using C = FlagCluster;
    registerCommand(this, "begin", &readBegin, +[](CommandIO& io, C& c, const char*) {
        return writeIndexedStacks(io, *c.getMaterialStacks(kFront));
    });
    registerCommand(this, "end", &readEnd);
}

int FlagCluster::readBegin(CommandIO& io, FlagCluster& cluster) {
    char name[kBeginTokenSize];
    if (io.readToken(name, sizeof name) < 0) return -1;
    if (std::strcmp(name, "FlagUnit") == 0) return pushTarget(io, cluster.flagUnit_.get());
    // Any other block is reported and passed over whole, so that the rest of the file reads.
    return readIndexedStackBegin(io, name, *cluster.getMaterialStacks(kFront), kPartCount,
                                 cluster.getClassName());
}

int FlagCluster::readEnd(CommandIO& io, FlagCluster& cluster) {
    if (const int result = readBlockEnd(io, cluster); result != 0) return result;
    cluster.holdToTheLoadsBudget(io);
    cluster.setUpdateFlag(kUpdateMembers | kUpdateBounds | kUpdateFlagMesh | kUpdateRead);
    resolvePendingNames(*cluster.getMaterialStacks(kFront), cluster.getScene());
    *cluster.getStyleMaterialStacks(kFront) = *cluster.getMaterialStacks(kFront);
    *cluster.getStyleMaterialStacks(kBack) = *cluster.getMaterialStacks(kBack);
    return 0;
}

void FlagCluster::holdToTheLoadsBudget(CommandIO& io) {
    FlagUnit& unit = *flagUnit_;
    const int columns = FlagSimulation::gridSide(unit.Nu);
    const int rows = FlagSimulation::gridSide(unit.Nv);
    if (unit.Nu > columns || unit.Nv > rows) {
        io.recordError("FlagCluster \"%s\": a flag of %d x %d particles is built with %d x %d",
                       getName(), unit.Nu, unit.Nv, columns, rows);
    }
    // The particles (and the plane's vertices, one each) come out of what the load may build.
    if (io.chargeReadItems(int64_t(columns) * rows)) return;
    const int64_t left = CommandIO::kMaxReadItems - io.readItemsCharged();
    const int side = std::max(2, int(std::min<double>(std::sqrt(double(std::max<int64_t>(left, 0))),
                                                      FlagSimulation::kMaxGridSide)));
    unit.Nu = std::min(columns, side);
    unit.Nv = std::min(rows, side);
    (void)io.chargeReadItems(int64_t(unit.Nu) * unit.Nv);
    io.recordError("FlagCluster \"%s\": the scene asks for more geometry than one load may "
                   "build; the flag is lowered to %d x %d particles",
                   getName(), unit.Nu, unit.Nv);
}

// ------------------------------------------------------------------------------ members

AString FlagCluster::slotName(int slot) const {
    if (slot < 0 || slot >= kSlotCount) return AString();
    const char* name = getName();
    AString out(name ? name : "");
    out += kNameSeparator;
    out += kSlotSuffixes[slot];
    return out;
}

ObjectP* FlagCluster::findSlotObject(int slot) const {
    Scene* scene = getScene();
    if (!scene || slot < 0 || slot >= kSlotCount) return nullptr;
    return ObjectP::fromMember(scene->findMemberByName(slotName(slot).c_str()));
}

ObjectP* FlagCluster::getFlagObject() const {
    return findSlotObject(kSlotFlag);
}

int FlagCluster::getMemberPartIndex(SceneMember* member, int part) {
    if (!member) return part;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (findSlotObject(slot) != member) continue;
        if (slot == kSlotFlag) return kPartFlag;
        return slot < kSlotCap1 ? kPartPoles : kPartCaps;
    }
    return part;
}

void FlagCluster::setPartMaterialAt(SceneMember* /*member*/, int part, const char* materialName,
                                    int side) {
    if (part == kPartPoles || part == kPartCaps) {
        const int first = part == kPartPoles ? kSlotPole1 : kSlotCap1;
        for (int slot = first; slot < first + kPoleCount; ++slot) {
            ObjectP* member = findSlotObject(slot);
            if (!member) continue;
            setPartMaterial(part, materialName, kFront);
            for (int i = 0; i < kPartCount; ++i) member->setPartMaterial(i, materialName, side);
        }
        return;
    }
    if (ObjectP* flag = getFlagObject()) {
        setPartMaterial(kPartFlag, materialName, kFront);
        flag->setPartMaterial(0, materialName, side);
    }
}

// ------------------------------------------------------------------------------ updates

bool FlagCluster::ownGeometryStale(int quality) {
    if (hasUpdateFlag(kUpdateFlagMesh | kUpdateSettings | kUpdateRead)) return true;
    return ObjectC::ownGeometryStale(quality);
}

void FlagCluster::setUpdateFlag(uint32_t bits) {
    ObjectC::setUpdateFlag(bits);
    if (bits == kUpdateCapture) ObjectC::setUpdateFlag(kUpdateFlagMesh);
}

void FlagCluster::flagSettingsChanged(uint32_t updateBits) {
    setUpdateFlag(updateBits);
    announceChange(ChangeKind::appearance);
}

void FlagCluster::simulateToTime(double time, bool resimulate) {
    if (!simulation_) return;
    double frame = flagUnit_->SloMo * time + flagUnit_->PreRollFrames + 1.0;
    // A time that gives no finite frame (a NaN slow motion) keeps the cloth where it is.
    if (!std::isfinite(frame)) return;
    const double whole = std::trunc(frame);
    frameFraction_ = frame - whole;
    const int cached = simulation_->getSimulatedFrame();
    if (resimulate) {
        if (double(cached) == frame) return;
        simulation_->simulateToFrame(int(std::fmax(std::fmin(whole, 2e9), -2e9)), false, true);
    } else {
        if (cached == 0) return;
        simulation_->simulateToFrame(0, false, false);
    }
    setUpdateFlag(kUpdateFlagMesh);
}

// ------------------------------------------------------------------------------ assignment

void FlagCluster::assign(const FlagCluster& other) {
    copyObjectSettings(other);
    flagUnit_->copySettings(*other.flagUnit_);
    simulation_.reset();
    auto& self = const_cast<FlagCluster&>(other);
    copyStacksToScene(*getMaterialStacks(kFront), *self.getMaterialStacks(kFront), getScene(), 1);
    copyStacksToScene(*getMaterialStacks(kBack), *self.getMaterialStacks(kBack), getScene(), 1);
    setSmoothnessPreview(other.getSmoothnessPreview());
    setSmoothnessRender(other.getSmoothnessRender());
    setHardShadingAngle(other.getHardShadingAngle(), false);
    advanceChangeStamp();
}

// ------------------------------------------------------------------------------ factory

void invalidateClusterSimulations(Scene& scene) {
    const PtrArray<SceneMember*>* objects = scene.getMemberArray(kMemberTypeObject);
    if (!objects) return;
    for (SceneMember* member : *objects)
        if (FlagCluster* cluster = FlagCluster::fromMember(member))
            cluster->flagSettingsChanged(FlagCluster::kUpdateCapture);
}

void registerFlagClusterClass() {
    registerMemberClass(FlagCluster::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        return new FlagCluster(&scene, nullptr);
    });
    registerMemberClassMatcher(
        [](const char* className) {
            return className && std::strlen(className) > 7 &&
                   std::strcmp(className + 7, "-FlagCluster") == 0;
        },
        [](SceneX& scene, const char*) -> SceneMember* { return new FlagCluster(&scene, nullptr); });
}
