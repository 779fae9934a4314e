#include "dynamics/vq_spring_system.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/busy_cursor.h"
#include "core/command_io.h"
#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "geometry/vector_helpers.h"

namespace {

// Positions beyond this are taken as a diverged simulation.
constexpr double kDivergedCoordinate = 1e100;

bool finitePoint(const Vector3& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]) &&
           std::fabs(p[0]) <= kDivergedCoordinate && std::fabs(p[1]) <= kDivergedCoordinate &&
           std::fabs(p[2]) <= kDivergedCoordinate;
}

bool finiteMatrix(const Matrix4& m) {
    for (double v : m.m) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// The working particles take the record's state element by element, so that their pinned bytes
// stay whatever the block's capacity.
void copyParticleStates(vqParticleArray& to, const vqParticleArray& from) {
    if (to.count() != from.count()) {
        to = from;
        return;
    }
    for (int i = 0; i < from.count(); ++i)
        to[i] = from[i];
}

}  // namespace

// ============================================================================ vqParticle

vqParticle::vqParticle(const Vector3& point, double particleMass) : vqParticle() {
    position = previous = point;
    mass = particleMass;
    inverseMass = particleMass == 0.0 ? 0.0 : 1.0 / particleMass;
}

vqParticle::vqParticle(const vqParticle& other) {
    *this = other;
}

vqParticle& vqParticle::operator=(const vqParticle& o) {
    position = o.position;
    previous = o.previous;
    start = o.start;
    mass = o.mass;
    normal = o.normal;
    inverseMass = o.inverseMass;
    velocityTerm = o.velocityTerm;
    accelerationTerm = o.accelerationTerm;
    collided = o.collided;
    touched = o.touched;
    return *this;
}

// ============================================================================ vqSpring

vqSpring::vqSpring() {
    derive();
}

vqSpring::vqSpring(const vqParticleArray& particles, int first, int second, double t, double L)
    : vqSpring() {
    a = first;
    b = second;
    tolerance = t;
    if (L == 0.0) {
        double length = 0.0;
        const Vector3& pa = particles[first].position;
        const Vector3& pb = particles[second].position;
        (void)normalizeVector3({pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]}, &length);
        L = length;
    }
    restLength = L;
    derive();
}

void vqSpring::derive() {
    const double L = restLength, t = tolerance;
    restLengthSquared = L * L;
    upper = L + t;
    upperSquared = upper * upper;
    lower = L - t;
    lowerSquared = lower * lower;
    buckleSquared = (L - 4.0 * t) * (L - 4.0 * t);
    inverseTolerance = t > 0.0 ? 1.0 / t : 0.0;
}

bool vqSpring::satisfy(vqParticleArray& particles, double dt, bool force) const {
    if (dt == 0.0) return false;
    return satisfyBetween(particles[a], particles[b], limits(), force);
}

bool vqSpring::satisfyInto(const vqParticleArray& particles, double dt, bool force, Vector3& outA,
                           Vector3& outB) const {
    if (dt == 0.0) return false;
    const vqParticle& A = particles[a];
    const vqParticle& B = particles[b];
    const Vector3 d{B.position[0] - A.position[0], B.position[1] - A.position[1],
                    B.position[2] - A.position[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    double target = 0.0;
    bool buckles = false;
    if (length > upper) {
        target = upper;
    } else if (length < lower) {
        target = lower;
        buckles = length < restLength - 4.0 * tolerance;
    } else {
        return false;
    }
    if (!(length > 0.0)) return false;
    const double e = buckles ? (lower - length) * 0.005 : 0.0;
    const double f = 0.5 * (length - target) / length;
    const bool freeA = force || !A.pinned;
    const bool freeB = force || !B.pinned;
    if (!freeA && !freeB) return true;
    const double ka = freeB ? 1.0 : 2.0;  // a particle whose partner holds still moves twice as far
    const double kb = freeA ? 1.0 : 2.0;
    if (freeA) {
        for (int k = 0; k < 3; ++k)
            outA[k] = A.position[k] + ka * (f * d[k] + e * A.normal[k]);
    }
    if (freeB) {
        for (int k = 0; k < 3; ++k)
            outB[k] = B.position[k] + kb * (-f * d[k] + e * B.normal[k]);
    }
    return true;
}

// ============================================================================ vqTriangle

vqTriangle::vqTriangle(const vqTriangle& other) : i0(other.i0), i1(other.i1), i2(other.i2) {}

vqTriangle& vqTriangle::operator=(const vqTriangle& other) {
    i0 = other.i0;
    i1 = other.i1;
    i2 = other.i2;
    box = Bounds3D();
    edgeMask = 0;
    vertexMask = 0;
    return *this;
}

void vqTriangle::init(vqParticleArray& particles, int a, int b, int c, int edges, int vertices) {
    i0 = a;
    i1 = b;
    i2 = c;
    edgeMask = edges;
    vertexMask = vertices;
    if (edges & (1 | 4)) particles[a].touched = 1;
    if (edges & (1 | 2)) particles[b].touched = 1;
    if (edges & (2 | 4)) particles[c].touched = 1;
    if (vertices & 1) particles[a].collided = 1;
    if (vertices & 2) particles[b].collided = 1;
    if (vertices & 4) particles[c].collided = 1;
}

// ============================================================================ vqSpringSystem

Vector3 unitCross(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    return normalizeVector3(crossVector3(subtractVectors3(a, b), subtractVectors3(c, d)));
}

vqSpringSystem::vqSpringSystem() {
    setDefaults();
}

vqSpringSystem::~vqSpringSystem() = default;

void vqSpringSystem::setDefaults() {
    registerCommand(getCommandTable(), "end", &readBlockEnd);
    cacheInterval = 30;
    cacheLimit = 200;
    gravity = {0.0, -9.8, 0.0};
    windDirection = normalizeVector3({0.5, 0.1, 0.5});
    windSpeed = 0.0;
    latticeSettings = {1.0, 1.0, 1.0, 1.0};
    damping = 0.0;
    placementMatrix = Matrix4();
    placementOffset = {0.0, 0.0, 0.0};
    simulatedFrame = -1;
    timeStep = 1.0 / 30.0;
    relaxationIterations = 1;
    collisionMode = 0;
    preRolling = 0;
    ignorePins = 0;
    abortCallback = nullptr;
}

int vqSpringSystem::writeCommands(CommandIO&) {
    return 0;
}

CommandTable* vqSpringSystem::getCommandTable() {
    return classCommandTable<vqSpringSystem>();
}

void vqSpringSystem::addNote(const char* text) {
    for (const AString& note : notes_) {
        if (note == text) return;
    }
    notes_.append(AString(text));
}

void vqSpringSystem::storeInitialState() {
    for (vqParticle& p : workingParticles)
        p.previous = p.position;
    initialParticles = workingParticles;
    initialSprings = workingSprings;
}

void vqSpringSystem::resetToInitialState() {
    const int n = std::min(workingParticles.count(), initialParticles.count());
    for (int i = 0; i < n; ++i) {
        vqParticle& p = workingParticles[i];
        p.position = transformPoint(placementMatrix,
                                    addVectors3(initialParticles[i].position, placementOffset));
        p.previous = p.position;
    }
    const int springs = std::min(workingSprings.count(), initialSprings.count());
    for (int j = 0; j < springs; ++j)
        workingSprings[j] = initialSprings[j];
    updateDerivedData();
    simulatedFrame = -1;
    noteChange();
}

void vqSpringSystem::setPlacementOnly(const Matrix4& matrix, const Vector3& offset) {
    if (!finiteMatrix(matrix) || !finitePoint(offset)) {
        addNote("A placement that is not a finite number was ignored.");
        return;
    }
    placementMatrix = matrix;
    placementOffset = offset;
}

void vqSpringSystem::setPlacement(const Matrix4& matrix, const Vector3& offset) {
    setPlacementOnly(matrix, offset);
    const int n = std::min(workingParticles.count(), initialParticles.count());
    for (int i = 0; i < n; ++i) {
        vqParticle& p = workingParticles[i];
        p.position = transformPoint(placementMatrix,
                                    addVectors3(initialParticles[i].position, placementOffset));
        p.previous = p.position;
    }
    noteChange();
}

void vqSpringSystem::placePinned(const Matrix4& matrix, const Vector3& offset, bool force) {
    if (!finiteMatrix(matrix) || !finitePoint(offset)) {
        addNote("A placement that is not a finite number was ignored.");
        return;
    }
    const int n = std::min(workingParticles.count(), initialParticles.count());
    vqParticle* particles = workingParticles.data();
    const vqParticle* initial = initialParticles.data();
    const bool honourPins = !ignorePins;
    forEachChunk(n, particlePlan(), [&](int64_t first, int64_t last) {
        for (int i = int(first); i < last; ++i) {
            vqParticle& p = particles[i];
            if (force || (p.pinned && honourPins))
                p.position = transformPoint(matrix, addVectors3(initial[i].position, offset));
        }
    });
    noteChange();
}

// ---------------------------------------------------------------------------- frame step

void vqSpringSystem::forceAndIntegrate(int frame) {
    const int n = workingParticles.count();
    vqParticle* particles = workingParticles.data();
    const double dt = timeStep, dt2 = timeStep * timeStep, carry = 1.0 - damping;
    const bool honourPins = !ignorePins;
    // One pass: a particle's forces feed only its own step, and the particles are too many to
    // walk twice while they are still in the cache.
    forEachChunk(n, particlePlan(), [&](int64_t first, int64_t last) {
        for (int i = int(first); i < last; ++i) {
            vqParticle& p = particles[i];
            applyParticleForce(p, frame);
            if (honourPins && p.pinned) continue;
            for (int k = 0; k < 3; ++k) {
                p.position[k] = p.position[k] + (p.position[k] - p.previous[k]) * carry +
                                p.velocityTerm[k] * dt + p.accelerationTerm[k] * dt2;
            }
        }
    });
}

void vqSpringSystem::relax() {
    const int springs = workingSprings.count();
    const vqSpring* list = workingSprings.data();
    const bool force = ignorePins != 0;
    if (relaxSpringsInParallel(std::max(relaxationIterations, 1), force)) return;
    for (int k = 0; k == 0 || k < relaxationIterations; ++k) {
        for (int j = 0; j < springs; ++j)
            list[j].satisfy(workingParticles, timeStep, force);
    }
}

void vqSpringSystem::resolveAllCollisions() {
    const int n = workingParticles.count();
    const bool selfCollision =
        !preRolling && (collisionMode == kCollideParticles || collisionMode == kCollideTriangles);
    gridValid_ = false;
    triangleGridValid_ = false;
    if (!selfCollision && colliderMeshes.isEmpty()) {
        // Without self collision and colliders a particle's resolution reads and moves only that
        // particle, so the particles go to the thread team in one pass.
        vqParticle* particles = workingParticles.data();
        std::atomic<bool> changed{false};
        forEachChunk(n, particlePlan(), [&](int64_t first, int64_t last) {
            bool changedHere = false;
            for (int i = int(first); i < last; ++i) {
                vqParticle& p = particles[i];
                p.collisionSum = {0.0, 0.0, 0.0};
                p.collisionCount = 0;
                Vector3 resolved;
                const Vector3 start = p.start, current = p.position;
                resolveCollisions(resolved, i, start, current, changedHere);
                if (p.collisionCount > 0) {
                    for (int k = 0; k < 3; ++k)
                        p.position[k] += p.collisionSum[k] / p.collisionCount;
                }
            }
            if (changedHere) changed.store(true, std::memory_order_relaxed);
        });
        if (changed.load()) updateDerivedData();
        return;
    }
    for (vqParticle& p : workingParticles) {
        p.collisionSum = {0.0, 0.0, 0.0};
        p.collisionCount = 0;
    }
    gridValid_ = false;
    if (collisionMode == kCollideParticles && !preRolling) buildParticleGrid();
    if (collisionMode == kCollideTriangles && !preRolling) {
        // The boxes are refreshed per particle below; the list of each particle's triangles is
        // made once for the triangle array.
        if (triangleIndexCount_ != triangles.count()) {
            triangleStarts_.setCount(n + 1);
            for (int i = 0; i <= n; ++i)
                triangleStarts_[i] = 0;
            auto valid = [n](int v) { return v >= 0 && v < n; };
            for (const vqTriangle& t : triangles) {
                for (int v : {t.i0, t.i1, t.i2})
                    if (valid(v)) ++triangleStarts_[v + 1];
            }
            for (int i = 0; i < n; ++i)
                triangleStarts_[i + 1] += triangleStarts_[i];
            triangleList_.setCount(triangleStarts_[n]);
            IntArray fill;
            fill.setCount(n);
            for (int i = 0; i < n; ++i)
                fill[i] = triangleStarts_[i];
            for (int t = 0; t < triangles.count(); ++t) {
                for (int v : {triangles[t].i0, triangles[t].i1, triangles[t].i2})
                    if (valid(v)) triangleList_[fill[v]++] = t;
            }
            triangleIndexCount_ = triangles.count();
        }
    }
    triangleGridValid_ = false;
    if (collisionMode == kCollideTriangles && !preRolling) buildTriangleGrid();
    bool changed = false;
    Vector3 scratch;
    for (int i = 0; i < n; ++i) {
        const Vector3 start = workingParticles[i].start;
        const Vector3 current = workingParticles[i].position;
        resolveCollisions(scratch, i, start, current, changed);
    }
    gridValid_ = false;
    triangleGridValid_ = false;
    for (vqParticle& p : workingParticles) {
        if (p.collisionCount > 0) {
            for (int k = 0; k < 3; ++k)
                p.position[k] += p.collisionSum[k] / p.collisionCount;
        }
    }
    if (changed) updateDerivedData();
}

void vqSpringSystem::guardDivergenceAndAdvance(int frame) {
    const int n = workingParticles.count();
    vqParticle* particles = workingParticles.data();
    std::atomic<bool> repaired{false};
    // The frame's start becomes the previous position in the same pass: the repair is the only
    // other thing that touches it.
    forEachChunk(n, particlePlan(), [&](int64_t first, int64_t last) {
        for (int i = int(first); i < last; ++i) {
            vqParticle& p = particles[i];
            if (!finitePoint(p.position)) {
                p.position = finitePoint(p.start) ? p.start : p.previous;
                if (!finitePoint(p.position)) p.position = {0.0, 0.0, 0.0};
                p.start = p.position;
                p.velocityTerm = p.accelerationTerm = {0.0, 0.0, 0.0};
                repaired.store(true, std::memory_order_relaxed);
            }
            p.previous = p.start;
        }
    });
    if (!repaired.load()) return;
    updateDerivedData();
    // One note for the first frame that diverged: a run that keeps diverging would repeat it.
    static constexpr const char* kDiverged = "The simulation diverged at frame";
    for (const AString& note : notes_) {
        if (std::strncmp(note.c_str(), kDiverged, std::strlen(kDiverged)) == 0) return;
    }
    char text[160];
    std::snprintf(text, sizeof text,
                  "%s %d: particles that left every bound were held where the frame began.",
                  kDiverged, frame);
    addNote(text);
}

void vqSpringSystem::stepFrame(int frame) {
    beforeStep(frame);
    const int n = workingParticles.count();
    vqParticle* particles = workingParticles.data();
    forEachChunk(n, particlePlan(), [&](int64_t first, int64_t last) {
        for (int i = int(first); i < last; ++i) {
            vqParticle& p = particles[i];
            p.collided = 0;
            p.touched = 0;
            p.start = p.position;
        }
    });
    applyFrameForces(frame, 1);
    // The boxes read the starts and normals, which the forces and the integration leave alone.
    if (!preRolling && collisionMode == kCollideTriangles) {
        for (vqTriangle& t : triangles)
            updateBounds(t, thickness);
    }
    forceAndIntegrate(frame);
    relax();
    updateDerivedData();
    resolveAllCollisions();
    guardDivergenceAndAdvance(frame);
    if (!preRolling && frame % cacheInterval == 0 &&
        (cache.isEmpty() || frame > lastCachedFrame()))
        storeCachedFrame(frame);
    noteChange();
}

int vqSpringSystem::simulateToFrame(int frame, bool restart, bool simulate, int* restoredOut) {
    if (frame < 1) frame = 0;
    if (restoredOut) *restoredOut = 0;
    if (!simulate) {
        simulateToFrame(0, false, true, nullptr);
        applyFrameForces(frame, 0);
        noteChange();
        return 0;
    }
    const bool restored = restoreFromCache(frame);
    if (restoredOut) *restoredOut = restored ? 1 : 0;
    const int last = simulatedFrame;
    int64_t n = int64_t(frame) - last;
    if (preRolling) {
        if (n < 0) n = 0;
    } else {
        if (restart || (frame == 0 && last != 0) || n < 0) {
            preRoll(frame);
            return 0;
        }
        if (n == 0) return 0;
    }
    std::unique_ptr<BusyCursor> cursor;
    if (n > kBusyCursorFrames) cursor = std::make_unique<BusyCursor>(false, true);
    beginSimulation(last);
    for (int64_t s = 0; s < n; ++s) {
        const int current = int(last + 1 + s);
        if (abortCallback && abortCallback(0, int(std::min<int64_t>(n, INT32_MAX)), 0)) {
            endSimulation(current);
            // The particles hold the last frame completed, and the frame number says so.
            simulatedFrame = current - 1;
            return -1;
        }
        if (cursor && s % 10 == 0) cursor->advance();
        stepFrame(current);
    }
    simulatedFrame = frame;
    endSimulation(frame);
    return 0;
}

// ---------------------------------------------------------------------------- cache

int vqSpringSystem::lastCachedFrame() const {
    return cache.isEmpty() ? -1 : cache[cache.count() - 1].frame;
}

int vqSpringSystem::effectiveCacheLimit() const {
    const int64_t perRecord =
        std::max<int64_t>(1, int64_t(workingParticles.count()) * int64_t(sizeof(vqParticle)));
    const int64_t byBudget = std::max<int64_t>(1, cacheMemoryBudget / perRecord);
    if (cacheLimit < 0) return int(std::min<int64_t>(byBudget, INT32_MAX));
    return int(std::min<int64_t>(cacheLimit, byBudget));
}

void vqSpringSystem::storeCachedFrame(int frame) {
    if (!cache.isEmpty() && lastCachedFrame() >= frame) return;
    const int limit = effectiveCacheLimit();
    if (cache.count() >= limit) {
        if (cacheLimit < 0 || limit < cacheLimit)
            addNote("The frame cache is full within its memory budget: earlier frames are "
                    "simulated again from the last snapshot.");
        return;
    }
    vqCachedFrame record;
    record.frame = frame;
    record.particles = workingParticles;
    cache.append(std::move(record));
}

bool vqSpringSystem::describeForDisplay(SimulationDisplay& out) const {
    if (workingParticles.count() == 0) return false;
    out = SimulationDisplay{};
    for (int i = 0; i < workingParticles.count(); ++i) {
        out.particles.push_back(workingParticles[i].position);
        out.pinned.push_back(isPinnedAt(i) ? 1 : 0);
    }
    for (const vqSpring& spring : workingSprings) out.springs.push_back({spring.a, spring.b});
    return true;
}

bool vqSpringSystem::restoreFromCache(int frame) {
    const int count = cache.count();
    if (count == 0) return false;
    const int first = cache[0].frame;
    const int last = cache[count - 1].frame;
    const int cur = simulatedFrame;
    if (frame < first) return false;
    if (frame >= cur && cur > last) return false;
    int k = count;
    for (int i = 0; i < count; ++i) {
        if (cache[i].frame > frame) {
            k = i;
            break;
        }
    }
    k = std::max(0, k - 1);
    const vqCachedFrame& record = cache[k];
    if (record.frame > frame) return false;
    if (record.frame <= cur && cur <= frame) return true;
    copyParticleStates(workingParticles, record.particles);
    simulatedFrame = record.frame;
    noteChange();
    return true;
}

void vqSpringSystem::clearCache() {
    cache.setCount(0);
}

int vqSpringSystem::preRoll(int frames) {
    simulatedFrame = 0;
    resetToInitialState();
    clearCache();
    preRolling = 1;
    int reached = frames;
    if (frames >= 0) {
        std::unique_ptr<BusyCursor> cursor;
        if (frames > kBusyCursorFrames) cursor = std::make_unique<BusyCursor>(false, true);
        for (int k = 0; k <= frames; ++k) {
            if (cursor && k % 10 == 0) cursor->advance();
            if (simulateToFrame(k, false, true, nullptr) < 0) {
                // Stopped by the owner: the state is the last frame completed.
                reached = simulatedFrame;
                break;
            }
            if (k == frames) storeCachedFrame(simulatedFrame);
        }
    }
    simulatedFrame = reached;
    preRolling = 0;
    return reached;
}

double vqSpringSystem::meanDistanceTo(const vqCachedFrame& record) const {
    const int n = workingParticles.count();
    if (n == 0 || record.particles.count() != n) return -1.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const Vector3& a = workingParticles[i].previous;
        const Vector3& b = record.particles[i].previous;
        const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
        sum += std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return sum / n;
}

void vqSpringSystem::addCollider(const PackedObjDB& mesh, const Matrix4& matrix) {
    int singular = 0;
    const Matrix4 inverse = invertMatrix(matrix, &singular);
    if (singular != 0 || !finiteMatrix(matrix)) {
        addNote("A collider whose placement cannot be inverted was left out.");
        return;
    }
    colliderMeshes.append(mesh);
    PackedObjDB& stored = colliderMeshes[colliderMeshes.count() - 1];
    colliderBoxes.append(stored.computeBounds());
    colliderMatrices.append(matrix);
    colliderInverseMatrices.append(inverse);
}
