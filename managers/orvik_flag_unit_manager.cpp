#include "managers/orvik_flag_unit_manager.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "core/class_registration.h"
#include "core/keyword_fields.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "dynamics/vq_flag_simulation.h"
#include "managers/manager_services.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/flags/flag_cluster.h"
#include "objects/flags/flag_unit.h"

namespace {

using Manager = OrvikFlagUnitManager;

// ---------------------------------------------------------------------------- Quick Size

struct QuickSize {
    double poleFraction;  // of the pole length: the side of the flag that fits the pole
    double offsetFraction;  // of the pole length: how far up the pole a vertical flag hangs
};

// Sizes 1 "Small" ... 4 "Huge".
constexpr QuickSize kQuickSizes[] = {{0.2, 0.35}, {0.35, 0.3}, {0.5, 0.2}, {0.9, 0.0}};

// ---------------------------------------------------------------------------- Find Loop

// The cloth of the named flag object of the scene; null when there is none.
FlagCluster* findFlagObject(SceneX& scene, const char* name) {
    FlagCluster* flag = FlagCluster::fromMember(scene.findMember(kMemberTypeObject, name));
    return flag && flag->getSimulation() ? flag : nullptr;
}

// The cloth's particle positions, row by row.
std::vector<Vector3> clothPositions(const FlagSimulation& cloth) {
    std::vector<Vector3> positions;
    positions.reserve(size_t(cloth.columns()) * size_t(cloth.rows()));
    for (int v = 0; v < cloth.rows(); ++v)
        for (int u = 0; u < cloth.columns(); ++u)
            positions.push_back(cloth.positionAt(u, v, 1.0));
    return positions;
}

// The mean distance of the cloth's particles from the shape's; -1 when the counts differ or are 0.
double meanDistance(const std::vector<Vector3>& positions, const std::vector<Vector3>& shape) {
    if (positions.empty() || positions.size() != shape.size()) return -1.0;
    double sum = 0.0;
    for (size_t i = 0; i < positions.size(); ++i) {
        const double dx = positions[i][0] - shape[i][0];
        const double dy = positions[i][1] - shape[i][1];
        const double dz = positions[i][2] - shape[i][2];
        sum += std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return sum / double(positions.size());
}

// The search's course: the scene evaluated frame by frame and the closest cloth kept.
class LoopSearch {
  public:
    LoopSearch(OrvikTrackManager& tracks, SceneX& scene, const char* name)
        : tracks_(tracks), scene_(scene), name_(name) {}

    // The reference shape at the frame; false when the object or its cloth is missing.
    bool takeReference(double frame) {
        tracks_.goToTime(frame, true, false, true);
        FlagCluster* flag = findFlagObject(scene_, name_);
        if (!flag) return false;
        reference_ = clothPositions(*flag->getSimulation());
        referenceFrame_ = frame;
        return true;
    }

    // Frames from start while within the bound, one apart; false when the object or its cloth
    // went missing.
    bool pass(double start, double bound) {
        const double lastVisible = double(getSceneVisibleFrameEnd());
        for (double t = start; t <= bound; t += 1.0) {
            // Frames only grow: past the visible end nothing more is looked at (and a frame too
            // large to grow by one would never end the pass).
            if (t > lastVisible || t + 1.0 == t) break;
            if (t == referenceFrame_) continue;
            tracks_.goToTime(t, true, false, true);
            FlagCluster* flag = findFlagObject(scene_, name_);
            if (!flag) return false;
            const double score = meanDistance(clothPositions(*flag->getSimulation()), reference_) /
                                 flag->getFlagUnit().ScaleX;
            if (score < bestScore) {
                bestScore = score;
                bestFrame = std::trunc(t);
            }
        }
        return true;
    }

    double bestScore = Manager::kNoLoopScore;
    double bestFrame = -1.0;

  private:
    OrvikTrackManager& tracks_;
    SceneX& scene_;
    const char* name_;
    std::vector<Vector3> reference_;
    double referenceFrame_ = 0.0;
};

// ---------------------------------------------------------------------------- scene

// Deletes the members of the type from the last to the first; permanent ones (the scene's root)
// stay. A deletion may take others with it, so the count is read again after each.
void deleteMembers(SceneX& scene, int type) {
    for (int i = scene.getMemberCount(type) - 1; i >= 0; --i) {
        if (i >= scene.getMemberCount(type)) {
            i = scene.getMemberCount(type);
            continue;
        }
        SceneMember* member = scene.getMember(type, i);
        if (member && !member->isPermanent()) deleteSceneMember(member);
    }
}

void ensureMaterial(SceneX& scene, const char* name) {
    if (!scene.findMember(kMemberTypeMaterial, name)) new MaterialX(&scene, name);
}

}  // namespace

OrvikFlagUnitManager::OrvikFlagUnitManager(AbortCallback abortCallback)
    : abortCallback_(std::move(abortCallback)) {
    registerOncePerClass(this, &OrvikFlagUnitManager::registerKeywords);
}

void OrvikFlagUnitManager::registerKeywords() {
    registerCommand(this, "Version", &readVersion, &writeVersion);
    registerCommand(this, "begin", &readBegin);
    // The block as writeBlock writes it ends with its own "end" line.
    registerCommand(this, "end", &readBlockEnd);
}

CommandTable* OrvikFlagUnitManager::getCommandTable() {
    return classCommandTable<OrvikFlagUnitManager>();
}

// ---------------------------------------------------------------------------- building

std::unique_ptr<FlagSimulation> OrvikFlagUnitManager::buildFlag(FlagUnit* unit) {
    // The previous current cloth belongs to whoever asked for it: forgotten, not freed.
    currentFlag_ = nullptr;
    FlagUnit* settings = unit ? unit : currentUnit_;
    if (!settings) return nullptr;
    std::unique_ptr<FlagSimulation> cloth = makeFlagSimulation(*settings, abortCallback_);
    currentFlag_ = cloth.get();
    return cloth;
}

// ---------------------------------------------------------------------------- Quick Size

void OrvikFlagUnitManager::quickSizeFlag(int size, int lockEdge, double& width, double& height,
                                         double poleLength, double& poleRadius, Vector3& offset) {
    if (lockEdge == kLockEdgeNone) return;
    double fraction = 1.0, along = 0.0;
    if (size >= 1 && size <= 4) {
        fraction = kQuickSizes[size - 1].poleFraction;
        along = kQuickSizes[size - 1].offsetFraction * poleLength;
        poleRadius = 0.01 * poleLength;
    }
    const double ratio = width / height;
    // A flag without proportions has no size to keep: it stays as it is.
    if (!std::isfinite(ratio) || ratio <= 0.0) return;
    const double side = fraction * poleLength;
    switch (lockEdge) {
        case kLockEdgeLeft:
        case kLockEdgeRight:
        case kLockEdgeLeftRight:
            height = side;
            width = ratio * side;
            offset = {0.0, along, 0.0};
            break;
        case kLockEdgeTop:
        case kLockEdgeBottom:
        case kLockEdgeTopBottom:
            width = side;
            height = side / ratio;
            offset = {0.0, 0.0, 0.0};
            break;
        case kLockEdgeAll:
            height = side;
            width = ratio * side;
            offset = {0.0, 0.0, 0.0};
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------- Find Loop

double OrvikFlagUnitManager::findLoopFrame(const char* objectName, double referenceFrame,
                                           double startFrame, double window, bool twoPasses,
                                           double* bestScore) {
    if (!(startFrame >= referenceFrame)) return -1.0;
    OrvikTrackManager* tracks = appTrackManager();
    SceneX* scene = documentScene();
    if (!tracks || !scene || !objectName) return -1.0;
    const double currentFrame = getSceneCurrentFrame();
    LoopSearch search(*tracks, *scene, objectName);
    if (!search.takeReference(referenceFrame)) return -1.0;
    const double start = startFrame == referenceFrame ? referenceFrame + 1.0 : startFrame;
    if (!search.pass(start, start + window)) return -1.0;
    // The second pass grows like the first, so with a positive window it looks at nothing.
    if (twoPasses && !search.pass(start, start - window)) return -1.0;
    tracks->goToTime(currentFrame, true, false, true);
    if (bestScore) *bestScore = search.bestScore;
    return search.bestFrame;
}

// ---------------------------------------------------------------------------- scene

void OrvikFlagUnitManager::prepareFlagScene() {
    SceneX* scene = documentScene();
    if (!scene) return;
    if (scene->getMemberCount(kMemberTypeCamera) == 0) new CameraX(scene, kDefaultCameraName);
    deleteMembers(*scene, kMemberTypeObject);
    ensureMaterial(*scene, kFlagMaterialName);
    ensureMaterial(*scene, kFlagPoleMaterialName);
    deleteMembers(*scene, kMemberTypeLight);
}

// ---------------------------------------------------------------------------- keyword block

int OrvikFlagUnitManager::writeCommands(CommandIO& io) {
    if (writeFields(io, *this) != 0) return -1;
    if (!currentUnit_) return 0;
    // The record is written through a copy of its settings, as a record of its own size.
    FlagUnit saver("Saver", std::trunc(currentUnit_->Width), std::trunc(currentUnit_->Height), 1.0);
    saver.copySettings(*currentUnit_);
    return writeBlock(&saver, io) < 0 ? -1 : 0;
}

int OrvikFlagUnitManager::writeVersion(CommandIO& io, OrvikFlagUnitManager&, const char* keyword) {
    return writeField(io, keyword, kVersionBanner);
}

int OrvikFlagUnitManager::readVersion(CommandIO& io, OrvikFlagUnitManager&) {
    char banner[257];
    if (io.readToken(banner, sizeof banner) < 0) return -1;
    if (std::strcmp(banner, kVersionBanner) == 0 || std::strcmp(banner, kOlderVersionBanner) == 0)
        return 0;
    showMessage(kVersionMessage);
    return -2;
}

int OrvikFlagUnitManager::readBegin(CommandIO& io, OrvikFlagUnitManager& manager) {
    char className[65];
    if (io.readToken(className, sizeof className) < 0) return -1;
    if (std::strcmp(className, "FlagUnit") != 0 || !manager.currentUnit_) return -1;
    return io.pushTarget(manager.currentUnit_);
}
