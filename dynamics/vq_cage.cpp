#include "dynamics/vq_cage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/orvik_track_manager.h"
#include "core/bounds3d.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "geometry/vector_helpers.h"
#include "objects/base/object.h"

namespace {

Vector3 unitAxis(int axis) {
    return {axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0};
}

}  // namespace

vqCage::vqCage(Object* cageObject, OrvikTrackManager* trackManager)
    : object(cageObject), tracks(trackManager) {
    setDefaults();
}

vqCage::vqCage(const vqCage& other) : vqSpringSystem() {
    setDefaults();
    object = other.object;
    tracks = other.tracks;
    center = other.center;
    deformMode = other.deformMode;
    deformAxis = other.deformAxis;
    deformAmount = other.deformAmount;
    points = other.points;
    size = other.size;
    springsOn = other.springsOn;
    pinMode = other.pinMode;
    timeScale = other.timeScale;
    startFrame = other.startFrame;
    gravity = other.gravity;
    windDirection = other.windDirection;
    windSpeed = other.windSpeed;
    latticeSettings = other.latticeSettings;
    damping = other.damping;
    timeStep = other.timeStep;
    relaxationIterations = other.relaxationIterations;
    collisionMode = other.collisionMode;
    // The same lattice, then the other cage's particles where they stand now.
    buildLattice();
    for (int i = 0; i < workingParticles.count() && i < other.workingParticles.count(); ++i) {
        workingParticles[i].position = other.workingParticles[i].position;
        workingParticles[i].previous = other.workingParticles[i].previous;
    }
    updateDerivedData();
}

vqCage::~vqCage() = default;

CommandTable* vqCage::getCommandTable() {
    return classCommandTable<vqCage>();
}

void vqCage::setDefaults() {
    registerCommand(getCommandTable(), "end", &readBlockEnd);
    center = {0.0, 0.0, 0.0};
    deformMode = kDeformNone;
    deformAxis = 1;
    deformAmount = 0.5;
    points = {2, 2, 2};
    size = {0.0, 0.0, 0.0};
    springsOn = 1;
    pinMode = kPinNone;
    timeScale = 1.0;
    gravity = {0.0, -9.8, 0.0};
    windDirection = normalizeVector3({0.9, 0.1, 0.1});
    windSpeed = 11.0;
}

// ---------------------------------------------------------------------------- the lattice

bool vqCage::isPinnedByMode(int i, int j, int k) const {
    const int nx = points[0], ny = points[1], nz = points[2];
    switch (pinMode) {
        case kPinCentreLines: {
            // The lines through the middle along z, y and x.
            const bool midX = i == nx / 2, midY = j == ny / 2, midZ = k == nz / 2;
            return (midX && midY) || (midX && midZ) || (midY && midZ);
        }
        case kPinTop:
            return j == ny - 1;
        case kPinBottom:
            return j == 0;
        case kPinBack:
            return k == nz - 1;
        case kPinFront:
            return k == 0;
        case kPinLeft:
            return i == 0;
        case kPinRight:
            return i == nx - 1;
        case kPinAll:
            return true;
        default:
            return false;
    }
}

void vqCage::buildLattice() {
    for (int32_t& n : points)
        n = std::max(n, 2);
    std::array<double, 3> cell{};
    for (int a = 0; a < 3; ++a)
        cell[a] = size[a] / (points[a] - 1);
    thickness = std::max({cell[0], cell[1], cell[2]});
    squaredRadius = thickness * thickness;

    const double mass = latticeSettings[0];
    workingParticles.setCount(0);
    workingParticles.setCapacity(points[0] * points[1] * points[2]);
    for (int k = 0; k < points[2]; ++k)
        for (int j = 0; j < points[1]; ++j)
            for (int i = 0; i < points[0]; ++i) {
                const Vector3 at{-size[0] / 2 + i * cell[0] + center[0],
                                 -size[1] / 2 + j * cell[1] + center[1],
                                 -size[2] / 2 + k * cell[2] + center[2]};
                workingParticles.append(vqParticle(at, mass));
                workingParticles[workingParticles.count() - 1].pinned =
                    isPinnedByMode(i, j, k) ? 1 : 0;
            }
    workingSprings.setCount(0);
    if (springsOn) buildSprings(cell);
    storeInitialState();
    updateDerivedData();
}

void vqCage::buildSprings(const std::array<double, 3>& cell) {
    const int nx = points[0], ny = points[1], nz = points[2];
    const double stretch = latticeSettings[1] * 0.01, bend = latticeSettings[2] * 0.01;
    const double shear = latticeSettings[3] * 0.01 *
                         std::sqrt(cell[0] * cell[0] + cell[1] * cell[1] + cell[2] * cell[2]);
    auto spring = [this](int a, int b, double tolerance) {
        workingSprings.append(vqSpring(workingParticles, a, b, tolerance, 0.0));
    };
    const int n[3] = {nx, ny, nz};
    // Along each axis: the next point (stretch) and the second-next (bend).
    for (int axis = 0; axis < 3; ++axis)
        for (int step = 1; step <= 2; ++step) {
            const double tolerance = (step == 1 ? stretch : 2 * bend) * cell[axis];
            for (int k = 0; k < nz; ++k)
                for (int j = 0; j < ny; ++j)
                    for (int i = 0; i < nx; ++i) {
                        int to[3] = {i, j, k};
                        to[axis] += step;
                        if (to[axis] >= n[axis]) continue;
                        spring(indexOf(i, j, k), indexOf(to[0], to[1], to[2]), tolerance);
                    }
        }
    // Across every cell and every block of two by two by two cells: the four body diagonals.
    for (int span = 1; span <= 2; ++span)
        for (int k = 0; k + span < nz; ++k)
            for (int j = 0; j + span < ny; ++j)
                for (int i = 0; i + span < nx; ++i) {
                    const int s = span;
                    spring(indexOf(i, j, k), indexOf(i + s, j + s, k + s), shear);
                    spring(indexOf(i + s, j, k), indexOf(i, j + s, k + s), shear);
                    spring(indexOf(i, j + s, k), indexOf(i + s, j, k + s), shear);
                    spring(indexOf(i, j, k + s), indexOf(i + s, j + s, k), shear);
                }
}

Vector3 vqCage::positionAt(int i, int j, int k, double t) const {
    const vqParticle& p = workingParticles[indexOf(i, j, k)];
    if (t >= 1.0) return p.position;
    return {t * p.position[0] + (1 - t) * p.previous[0],
            t * p.position[1] + (1 - t) * p.previous[1],
            t * p.position[2] + (1 - t) * p.previous[2]};
}

void vqCage::setMass(int i, int j, int k, double mass) {
    vqParticle& p = workingParticles[indexOf(i, j, k)];
    p.mass = mass;
    p.inverseMass = mass != 0.0 ? 1.0 / mass : 0.0;
}

void vqCage::pin(int i, int j, int k) {
    if (i < 0 || j < 0 || k < 0) return;
    workingParticles[indexOf(i, j, k)].pinned = 1;
}

namespace {

// The box of the mesh's vertex positions; empty for a mesh without vertices.
Bounds3D vertexBox(const PackedObjDB& mesh) {
    Bounds3D box;
    for (const PackedVertex& v : mesh.vertices) box.extend({v.x, v.y, v.z});
    return box;
}

}  // namespace

Vector3 vqCage::meshCenter(const PackedObjDB& mesh) {
    const Bounds3D box = vertexBox(mesh);
    return box.isEmpty() ? Vector3{0.0, 0.0, 0.0} : boxCenter(box);
}

// ---------------------------------------------------------------------------- the simulation

void vqCage::resolveCollisions(Vector3& out, int i, const Vector3& start, const Vector3& current,
                               bool& changed) {
    if (!ignorePins && (pinMode == kPinBottom || pinMode == kPinAll)) {
        out = current;
        return;
    }
    if (current[1] >= 0.0) {
        vqSpringSystem::resolveCollisions(out, i, start, current, changed);
        return;
    }
    // Below the ground: back onto it under where the frame began, unless the motion runs along
    // the ground (no point of the path to put it at).
    const Vector3 motion = normalizeVector3(subtractVectors3(current, start));
    if (std::fabs(motion[1]) <= 0.0001) {
        vqSpringSystem::resolveCollisions(out, i, start, current, changed);
        return;
    }
    out = {start[0], 0.0, start[2]};
    if (isPinnedAt(i)) {
        out = current;
        return;
    }
    // The collision pass moves particles by the displacements proposed to them.
    addCollisionDisplacement(workingParticles[i], subtractVectors3(out, current));
    workingParticles[i].collided = 1;
    changed = true;
}

void vqCage::applyFrameForces(int frame, int /*moveMode*/) {
    AnimTrack* track = tracks && object ? tracks->findTrackOfNode(object) : nullptr;
    const AnimTrackSegment* segment = track ? track->findSegmentAtFrame(frame, true) : nullptr;
    if (!segment || frame > segment->getFrameEnd()) {
        ignorePins = 1;  // the lattice falls freely
        return;
    }
    ignorePins = 0;
    placePinned(object->getWorldMatrix(), {0.0, 0.0, 0.0}, false);
}

void vqCage::applyParticleForce(vqParticle& p, int /*frame*/) {
    if (p.pinned && !ignorePins) return;
    const double s = dotVector3(windDirection, p.normal) * windSpeed * 10.0;
    for (int a = 0; a < 3; ++a) {
        p.velocityTerm[a] = p.normal[a] * s * p.inverseMass;
        p.accelerationTerm[a] = gravity[a] * 100.0;
    }
}

void vqCage::updateDerivedData() {
    const int nx = points[0], ny = points[1], nz = points[2];
    if (workingParticles.count() < nx * ny * nz) return;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const Vector3& left = workingParticles[indexOf(std::max(i - 1, 0), j, k)].position;
                const Vector3& right =
                    workingParticles[indexOf(std::min(i + 1, nx - 1), j, k)].position;
                const Vector3& down = workingParticles[indexOf(i, std::max(j - 1, 0), k)].position;
                const Vector3& up =
                    workingParticles[indexOf(i, std::min(j + 1, ny - 1), k)].position;
                workingParticles[indexOf(i, j, k)].normal = unitCross(left, right, down, up);
            }
}

int vqCage::trackIndex() const {
    return tracks && object ? tracks->findTrackIndexOfNode(object) : -1;
}

void vqCage::moveSceneTo(double frame) {
    const int track = trackIndex();
    if (track >= 0) tracks->evaluateForSimulation(frame, track);
}

double vqCage::currentSceneFrame() const {
    const AnimGlobals* globals = getAnimGlobals(OrvikTrackManager::getScene());
    return globals ? globals->getCurrFrame() : 0.0;
}

void vqCage::fitToMesh(PackedObjDB& mesh) {
    const Bounds3D box = vertexBox(mesh);
    center = box.isEmpty() ? Vector3{0.0, 0.0, 0.0} : boxCenter(box);
    // No extent where the box has none (a mesh without vertices).
    size = {std::max(0.0, box.maxX - box.minX), std::max(0.0, box.maxY - box.minY),
            std::max(0.0, box.maxZ - box.minZ)};
    buildLattice();
    if (object) object->setUpdateFlag(Object::kUpdateDeformation);
}

void vqCage::deformVertices(PackedObjDB& mesh) {
    if (size[0] == 0.0) return;
    const int n[3] = {points[0], points[1], points[2]};
    for (PackedVertex& v : mesh.vertices) {
        const double p[3] = {v.x, v.y, v.z};
        int cell[3];
        double f[3];
        for (int a = 0; a < 3; ++a) {
            const double step = size[a] / (n[a] - 1);
            const double from = p[a] - center[a] + size[a] / 2;
            // A flat lattice along an axis has one layer of cells there; a vertex outside the
            // lattice takes its nearest cell and is carried along beyond it.
            cell[a] = step > 0.0 ? std::clamp(int(std::trunc(from / step)), 0, n[a] - 2) : 0;
            f[a] = step > 0.0 ? (from - cell[a] * step) / step : 0.0;
        }
        Vector3 q{0.0, 0.0, 0.0};
        for (int corner = 0; corner < 8; ++corner) {
            const int di = corner & 1, dj = (corner >> 1) & 1, dk = (corner >> 2) & 1;
            const double w =
                (di ? f[0] : 1 - f[0]) * (dj ? f[1] : 1 - f[1]) * (dk ? f[2] : 1 - f[2]);
            const Vector3& at =
                workingParticles[indexOf(cell[0] + di, cell[1] + dj, cell[2] + dk)].position;
            for (int a = 0; a < 3; ++a)
                q[a] += w * at[a];
        }
        v.x = float(q[0]);
        v.y = float(q[1]);
        v.z = float(q[2]);
    }
}

void vqCage::simulateAndDeform(int frame, bool hold, bool simulate) {
    if (object && object->hasUpdateFlag(Object::kUpdateDeformation)) {
        // The request is taken: placing the cage asks for no placement of its own.
        object->clearUpdateFlag(Object::kUpdateDeformation);
        const double now = currentSceneFrame();
        moveSceneTo(0);
        placeAtObject();
        moveSceneTo(now);
    }
    runAndDeform(frame, hold, simulate);
}

void vqCage::placeAtObject() {
    if (!object) return;
    const Matrix4& m = object->getWorldMatrix();
    if (pinMode >= kPinCentreLines && pinMode <= kPinAll) {
        setPlacementOnly(m, {0.0, 0.0, 0.0});
        placePinned(m, {0.0, 0.0, 0.0}, true);
    } else {
        setPlacement(m, {0.0, 0.0, 0.0});
        storeInitialState();
    }
    runAndDeform(0, false, true);
    clearCache();
    object->setUpdateFlag(Object::kUpdateDeformation);
}

void vqCage::runAndDeform(int frame, bool hold, bool simulate) {
    simulateToFrame(frame, hold || frame == 0, simulate, nullptr);
    if (deformMode == kDeformTwist || deformMode == kDeformTaper) twistOrTaper();
    noteChange();
}

void vqCage::twistOrTaper() {
    const int axis = std::clamp(int(deformAxis), 0, 2);
    const int n = points[axis];
    const Matrix4 placement = object ? object->getWorldMatrix() : Matrix4();
    for (int k = 0; k < points[2]; ++k)
        for (int j = 0; j < points[1]; ++j)
            for (int i = 0; i < points[0]; ++i) {
                const int along[3] = {i, j, k};
                const double f = double(along[axis]) / (n - 1);
                const Vector3 from = subtractVectors3(initialRef(i, j, k), center);
                Vector3 to = from;
                if (deformMode == kDeformTwist) {
                    const double degrees = (f * deformAmount - deformAmount * 0.5) * 360.0;
                    to = transformPoint(
                        makeAxisAngleMatrix(unitAxis(axis), degrees * std::numbers::pi / 180.0),
                        from);
                } else {
                    const double s = 1 - f * deformAmount;
                    for (int a = 0; a < 3; ++a)
                        if (a != axis) to[a] *= s;
                }
                for (int a = 0; a < 3; ++a)
                    to[a] += center[a];
                positionRef(i, j, k) = transformPoint(placement, to);
            }
}
