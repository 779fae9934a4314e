#include "dynamics/vq_flag.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/command_io.h"
#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "geometry/vector_helpers.h"

namespace {

const Vector3 kDefaultGravity{0.0, -9.8, 0.0};

bool finiteVector(const Vector3& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

}  // namespace

vqFlag::vqFlag(FlagUnit* unit) {
    setFlagDefaults();
    if (!unit) {
        ownUnit_ = std::make_unique<FlagUnit>();
        unit = ownUnit_.get();
    }
    build(unit);
}

vqFlag::~vqFlag() = default;

void vqFlag::setFlagDefaults() {
    registerCommand(getCommandTable(), "end", &readBlockEnd);
    width = height = 0;
    gravity = kDefaultGravity;
    windDirection = normalizeVector3({0.5, 0.1, 0.5});
    windSpeed = 11.0;
    frameScale = 1.0;
}

int vqFlag::writeCommands(CommandIO&) {
    return 0;
}

CommandTable* vqFlag::getCommandTable() {
    return classCommandTable<vqFlag>();
}

// ---------------------------------------------------------------------------- sane values

int vqFlag::preRollFrames() {
    const int P = settings->PreRollFrames;
    if (P < 0 || P > kMaxPreRollFrames) {
        addNote("PreRollFrames was held within 0 ... 100000.");
        return std::clamp(P, 0, kMaxPreRollFrames);
    }
    return P;
}

Vector3 vqFlag::saneGravity(const Vector3& value) {
    if (!finiteVector(value)) {
        addNote("A gravity that is not a number was replaced by the default (0, -9.8, 0).");
        return kDefaultGravity;
    }
    Vector3 out = value;
    for (double& g : out) {
        if (std::fabs(g) > kMaxForce) {
            addNote("A gravity beyond 1e6 was cut to 1e6.");
            g = std::copysign(kMaxForce, g);
        }
    }
    return out;
}

double vqFlag::saneWindSpeed(double value) {
    if (std::isnan(value)) {
        addNote("A wind speed that is not a number was taken as 0.");
        return 0.0;
    }
    if (std::fabs(value) > kMaxForce) {
        addNote("A wind speed beyond 1e6 was cut to 1e6.");
        return std::copysign(kMaxForce, value);
    }
    return value;
}

Vector3 vqFlag::saneDirection(const Vector3& value, bool normalise) {
    if (!finiteVector(value)) {
        addNote("A wind direction that is not a number was replaced by the default.");
        return windDirectionFromAngles(85.0, 5.0);
    }
    if (!normalise) {
        // Stored per-frame directions are unit vectors; a longer one would scale the wind.
        double length = 0.0;
        const Vector3 unit = normalizeVector3(value, &length);
        if (length > 1.0 + 1e-6) {
            addNote("A per-frame wind direction longer than 1 was shortened to unit length.");
            return unit;
        }
        return value;
    }
    return normalizeVector3(value);
}

// ---------------------------------------------------------------------------- build

// The build in its steps: the unit's numbers held within what a simulation can run with (each
// clamp noted, in this order), then the particles, the diagonal of each cell, the springs and
// the collision triangles.
void vqFlag::build(FlagUnit* unit) {
    settings = unit;
    const FlagUnit& U = *unit;
    readStepping(U);
    columns = gridSide(U.Nu, "Nu");
    rows = gridSide(U.Nv, "Nv");
    const double sizeX = flagSize(U.Width, U.ScaleX, "The flag's width");
    const double sizeY = flagSize(U.Height, U.ScaleY, "The flag's height");
    width = int32_t(std::trunc(sizeX));
    height = int32_t(std::trunc(sizeY));

    gravity = saneGravity(U.gravity);
    windDirection = saneDirection(U.windDirection, true);
    windSpeed = saneWindSpeed(U.windSpeed);

    const double dx = sizeX / (columns - 1), dy = sizeY / (rows - 1);
    const SpringTolerances tolerances = readSpringSettings(U, dx, dy);
    collisionMode = U.SelfCollision;
    thickness = dx > dy ? dx : dy;
    squaredRadius = thickness * thickness;

    buildParticles(U, sizeX, sizeY, dx, dy);
    chooseDiagonals();
    buildSprings(tolerances);
    // Collision triangles: always sized, filled only when self collision is on.
    triangles.setCount(0);
    triangles.setCount(2 * (columns - 1) * (rows - 1));
    if (U.SelfCollision != kSelfCollisionNone) buildTriangles();
    updateDerivedData();
}

double vqFlag::heldWithin(double value, double low, double high, double fallback,
                          const char* name) {
    char text[200];
    if (std::isnan(value)) {
        std::snprintf(text, sizeof text, "%s is not a number: %g was used.", name, fallback);
        addNote(text);
        return fallback;
    }
    if (value < low || value > high) {
        const double held = std::clamp(value, low, high);
        std::snprintf(text, sizeof text, "%s was held within %g ... %g (at %g).", name, low, high,
                      held);
        addNote(text);
        return held;
    }
    return value;
}

int vqFlag::gridSide(int value, const char* name) {
    const int side = std::max(2, value);
    if (side > kMaxGridSide) {
        char text[200];
        std::snprintf(text, sizeof text, "%s was cut to %d particles.", name, kMaxGridSide);
        addNote(text);
        return kMaxGridSide;
    }
    return side;
}

double vqFlag::flagSize(double whole, double scale, const char* name) {
    double s = std::trunc(whole) * scale;
    if (!(s >= 0.001)) s = 0.001;  // also a size that is not a number
    return heldWithin(s, 0.001, 1e9, 0.001, name);
}

void vqFlag::readStepping(const FlagUnit& U) {
    double dt = U.timeStep;
    if (!std::isfinite(dt) || dt < 0.0) {
        addNote("The time step must be a number not below 0: 1/30 s was used.");
        dt = 1.0 / 30.0;
    } else if (dt > 1.0) {
        addNote("The time step was cut to 1 s.");
        dt = 1.0;
    }
    timeStep = dt;
    const int iterations = std::max(1, U.AccuracySteps);
    if (iterations > kMaxRelaxationPasses) addNote("AccuracySteps was cut to 1000.");
    relaxationIterations = std::min(iterations, kMaxRelaxationPasses);
    meshType = U.MeshType;
}

// The springs' tolerances are percentages of the spacing they span; the air friction, a
// percentage too, becomes the damping.
vqFlag::SpringTolerances vqFlag::readSpringSettings(const FlagUnit& U, double dx, double dy) {
    const double stretch = heldWithin(U.Stretch, 0.0, 100.0, 1.0, "Stretch");
    const double bend = heldWithin(U.Bend, 0.0, 100.0, 1.0, "Bend");
    const double shear = heldWithin(U.Shear, 0.0, 100.0, 1.0, "Shear");
    SpringTolerances t;
    t.stretchU = stretch * 0.01 * dx;
    t.bendU = bend * 0.01 * 2.0 * dx;
    t.stretchV = stretch * 0.01 * dy;
    t.bendV = bend * 0.01 * 2.0 * dy;
    t.shear = shear * 0.01 * std::sqrt(dx * dx + dy * dy);
    damping = heldWithin(U.AirFriction, 0.0, 100.0, 5.0, "AirFriction") * 0.01;
    return t;
}

// Particles row by row from the top; the border ones take the edge mass.
void vqFlag::buildParticles(const FlagUnit& U, double sizeX, double sizeY, double dx, double dy) {
    const double mass = heldWithin(U.Mass, 0.0, 1e30, 1.0, "Mass");
    const double edgeMass =
        heldWithin(U.EdgeMassPercent, 0.0, 1e30, 90.0, "EdgeMassPercent") * 0.01 * mass;
    workingParticles.setCount(0);
    workingParticles.setCapacity(columns * rows);
    for (int v = 0; v < rows; ++v) {
        for (int u = 0; u < columns; ++u) {
            const bool border = u == 0 || u == columns - 1 || v == 0 || v == rows - 1;
            workingParticles.append(vqParticle({-sizeX / 2 + u * dx, sizeY / 2 - v * dy, 0.0},
                                               border ? edgeMass : mass));
        }
    }
}

// 1: the cell whose lower right corner is (u, v) is split along (u-1, v-1)-(u, v), 0 the other
// way. The flattest split is the one whose two triangles' normals agree best.
uint8_t vqFlag::cellDiagonal(int u, int v) const {
    switch (meshType) {
        case kMeshOneDiagonal:
        case kMeshOneDiagonalToo:
            return 1;
        case kMeshAlternating:
            return (u + v) % 2 == 0 ? 1 : 0;
        case kMeshFlattest: {
            const Vector3& A = workingParticles[indexOf(u - 1, v - 1)].position;
            const Vector3& B = workingParticles[indexOf(u, v - 1)].position;
            const Vector3& C = workingParticles[indexOf(u - 1, v)].position;
            const Vector3& D = workingParticles[indexOf(u, v)].position;
            const Vector3 n1 = unitCross(A, B, D, B), n2 = unitCross(D, C, A, C);
            const Vector3 n3 = unitCross(C, A, B, A), n4 = unitCross(B, D, C, D);
            return dotVector3(n1, n2) <= dotVector3(n3, n4) ? 1 : 0;
        }
        default:
            return 0;
    }
}

void vqFlag::chooseDiagonals() {
    const int cellColumns = columns - 1;
    cellChoice_.setCount(cellColumns * (rows - 1));
    for (int v = 1; v < rows; ++v)
        for (int u = 1; u < columns; ++u)
            cellChoice_[(v - 1) * cellColumns + (u - 1)] = cellDiagonal(u, v);
}

// Stretch and bend along u, stretch and bend along v, then two shear springs a cell, the one
// along the cell's diagonal first.
void vqFlag::buildSprings(const SpringTolerances& t) {
    const int springCount = (columns - 1) * rows + (columns - 2) * rows + (rows - 1) * columns +
                            (rows - 2) * columns + 2 * (columns - 1) * (rows - 1);
    workingSprings.setCount(0);
    workingSprings.setCapacity(springCount);
    auto spring = [this](int a, int b, double tolerance) {
        workingSprings.append(vqSpring(workingParticles, a, b, tolerance, 0.0));
    };
    for (int v = rows - 1; v >= 0; --v)
        for (int u = 1; u < columns; ++u)
            spring(indexOf(u - 1, v), indexOf(u, v), t.stretchU);
    for (int v = 0; v < rows; ++v)
        for (int u = 2; u < columns; ++u)
            spring(indexOf(u - 2, v), indexOf(u, v), t.bendU);
    for (int v = 1; v < rows; ++v)
        for (int u = 0; u < columns; ++u)
            spring(indexOf(u, v - 1), indexOf(u, v), t.stretchV);
    for (int v = 2; v < rows; ++v)
        for (int u = 0; u < columns; ++u)
            spring(indexOf(u, v - 2), indexOf(u, v), t.bendV);
    const int cellColumns = columns - 1;
    for (int v = 1; v < rows; ++v) {
        for (int u = 1; u < columns; ++u) {
            const int ad1 = indexOf(u - 1, v - 1), ad2 = indexOf(u, v);
            const int bc1 = indexOf(u, v - 1), bc2 = indexOf(u - 1, v);
            if (cellChoice_[(v - 1) * cellColumns + (u - 1)]) {
                spring(ad1, ad2, t.shear);
                spring(bc1, bc2, t.shear);
            } else {
                spring(bc1, bc2, t.shear);
                spring(ad1, ad2, t.shear);
            }
        }
    }
}

// A triangle over three grid points, marked with the edges that lie on the cloth's border and
// the vertices that are its corners.
void vqFlag::initTriangle(vqTriangle& t, const int (&uv)[3][2]) {
    auto corner = [this](int u, int v) {
        return (u == 0 || u == columns - 1) && (v == 0 || v == rows - 1);
    };
    auto borderEdge = [this](int u0, int v0, int u1, int v1) {
        return (v0 == 0 && v1 == 0) || (v0 == rows - 1 && v1 == rows - 1) || (u0 == 0 && u1 == 0) ||
               (u0 == columns - 1 && u1 == columns - 1);
    };
    int edges = 0, vertices = 0;
    for (int k = 0; k < 3; ++k) {
        const int n = (k + 1) % 3;
        if (borderEdge(uv[k][0], uv[k][1], uv[n][0], uv[n][1])) edges |= 1 << k;
        if (corner(uv[k][0], uv[k][1])) vertices |= 1 << k;
    }
    t.init(workingParticles, indexOf(uv[0][0], uv[0][1]), indexOf(uv[1][0], uv[1][1]),
           indexOf(uv[2][0], uv[2][1]), edges, vertices);
}

// Two triangles a cell, split along the cell's diagonal.
void vqFlag::buildTriangles() {
    const int cellColumns = columns - 1;
    int next = 0;
    for (int v = 0; v < rows - 1; ++v) {
        for (int u = 0; u < columns - 1; ++u) {
            if (cellChoice_[v * cellColumns + u]) {
                initTriangle(triangles[next++], {{u, v}, {u + 1, v}, {u + 1, v + 1}});
                initTriangle(triangles[next++], {{u + 1, v + 1}, {u, v + 1}, {u, v}});
            } else {
                initTriangle(triangles[next++], {{u + 1, v}, {u, v}, {u, v + 1}});
                initTriangle(triangles[next++], {{u, v + 1}, {u + 1, v + 1}, {u + 1, v}});
            }
        }
    }
}

// ---------------------------------------------------------------------------- forces

void vqFlag::applyParticleForce(vqParticle& p, int /*frame*/) {
    if (p.mass == 0.0) return;
    const double s = dotVector3(windDirection, p.normal) * (windVariation_ + windSpeed) * 10.0;
    for (int k = 0; k < 3; ++k) {
        p.velocityTerm[k] = p.normal[k] * s * p.inverseMass;
        p.accelerationTerm[k] = gravity[k] * 100.0;
    }
}

void vqFlag::applyFrameForces(int frame, int moveMode) {
    FlagUnit& U = *settings;
    windVariation_ = saneWindSpeed(U.WindVariation);
    const int P = preRollFrames();
    const int n = U.frameWindSpeed.count();
    const Matrix4& unitMatrix = U.placement.getMatrix();
    if (!U.perFrameOn || n < 1) {
        windSpeed = saneWindSpeed(U.windSpeed);
        windDirection = saneDirection(U.windDirection, true);
        gravity = saneGravity(U.gravity);
        placePinned(unitMatrix, U.FlagNudge, false);
        return;
    }
    // Entry i of an array that may hold fewer entries than the wind speeds: its last entry.
    auto entry = [](const auto& array, int i) { return array[std::min(i, array.count() - 1)]; };
    auto takeEntry = [&](int i) {
        windSpeed = saneWindSpeed(U.frameWindSpeed[i]);
        windDirection = U.frameWindDirection.isEmpty()
                            ? saneDirection(U.windDirection, true)
                            : saneDirection(entry(U.frameWindDirection, i), false);
        gravity = saneGravity(U.frameGravity.isEmpty() ? U.gravity : entry(U.frameGravity, i));
    };
    const bool polePerFrame = U.perFramePoleOn && !U.framePoleTransform.isEmpty();
    auto poleOffset = [&](int i) {
        return U.framePoleOffset.isEmpty() ? Vector3{0.0, 0.0, 0.0} : entry(U.framePoleOffset, i);
    };
    if (!U.holdIndex && frame <= P) {
        U.currentIndex = 0;
        takeEntry(0);
        if (frame == 0) {
            if (polePerFrame)
                setPlacement(U.framePoleTransform[0].getMatrix(), poleOffset(0));
            else
                setPlacement(unitMatrix, U.FlagNudge);
        }
        return;
    }
    int i = 0;
    if (U.holdIndex) {
        i = std::clamp(U.currentIndex, 0, n - 1);
    } else {
        const double at = std::trunc((double(frame) - P) * frameScale + 0.5);
        i = at >= double(n - 1) || std::isnan(at) ? n - 1 : std::max(0, int(at));
        U.currentIndex = i;
    }
    takeEntry(i);
    Matrix4 poleMatrix;
    Vector3 offset;
    if (polePerFrame) {
        poleMatrix = entry(U.framePoleTransform, i).getMatrix();
        offset = poleOffset(i);
    } else {
        poleMatrix = unitMatrix;
        offset = {U.FlagNudge[0] * U.ScaleX, U.FlagNudge[1] * U.ScaleX, U.FlagNudge[2] * U.ScaleX};
    }
    if (moveMode == 0)
        setPlacement(poleMatrix, offset);
    else
        placePinned(poleMatrix, offset, false);
}

void vqFlag::updateDerivedData() {
    const int C = columns, R = rows;
    if (workingParticles.count() < C * R) return;
    vqParticle* particles = workingParticles.data();
    // Whole rows at a time, about as many particles as the particle loops' chunks hold.
    const ChunkPlan rowPlan{std::max<int64_t>(1, kParticlesPerChunk / std::max(C, 1)),
                            C * R >= parallelParticles ? 0 : R, particleThreads_};
    forEachChunk(R, rowPlan, [&](int64_t first, int64_t last) {
        for (int v = int(first); v < last; ++v) {
            for (int u = 0; u < C; ++u) {
                const Vector3& left = particles[v * C + std::max(u - 1, 0)].position;
                const Vector3& right = particles[v * C + std::min(u + 1, C - 1)].position;
                const Vector3& up = particles[std::max(v - 1, 0) * C + u].position;
                const Vector3& down = particles[std::min(v + 1, R - 1) * C + u].position;
                particles[v * C + u].normal = unitCross(left, right, up, down);
            }
        }
    });
}

bool vqFlag::canCollide(int i, int j) {
    if (i == j || columns <= 0) return false;
    const int du = std::abs(i % columns - j % columns);
    const int dv = std::abs(i / columns - j / columns);
    return du >= 4 || dv >= 4;
}

bool vqFlag::relaxSpringsInParallel(int passes, bool force) {
    const int n = workingParticles.count();
    particleThreads_ = 0;
    if (n < parallelParticles || n < columns * rows || omp_get_max_threads() < 2 ||
        passes > vqFlagRelaxation::kMaxPasses)
        return false;
    if (!relaxation_.relax(workingParticles, workingSprings, columns, rows, passes, timeStep,
                           force))
        return false;
    // The relaxation is most of a frame's work: the frame's other loops take the threads it
    // found fastest.
    particleThreads_ = relaxation_.lastTeam();
    return true;
}

void vqFlag::applyLockPins() {
    forEachLockedParticle(columns, rows, settings->LockEdge, settings->LockPoints,
                          [this](int u, int v) { pin(u, v); });
}

// ---------------------------------------------------------------------------- frames

int vqFlag::baseSimulate(int64_t frame, bool restart, bool simulate) {
    const int f = int(std::clamp<int64_t>(frame, 0, INT32_MAX));
    return vqSpringSystem::simulateToFrame(f, restart, simulate, nullptr);
}

void vqFlag::blendWith(const vqParticleArray& from, double w) {
    const int n = std::min(from.count(), workingParticles.count());
    vqParticle* particles = workingParticles.data();
    const vqParticle* copy = from.data();
    forEachChunk(n, particlePlan(), [&](int64_t first, int64_t last) {
        for (int i = int(first); i < last; ++i) {
            vqParticle& p = particles[i];
            for (int k = 0; k < 3; ++k) {
                p.position[k] = (1.0 - w) * copy[i].position[k] + w * p.position[k];
                p.start[k] = (1.0 - w) * copy[i].start[k] + w * p.start[k];
                p.previous[k] = (1.0 - w) * copy[i].previous[k] + w * p.previous[k];
            }
        }
    });
    noteChange();
}

int vqFlag::simulateToFrame(int frame, bool restart, bool simulate, int* /*restoredOut*/) {
    const FlagUnit& U = *settings;
    const int64_t P = preRollFrames();
    auto loopValue = [this](int value, const char* name) {
        if (value < -kMaxLoopFrames || value > kMaxLoopFrames) {
            char text[120];
            std::snprintf(text, sizeof text, "%s was held within -%d ... %d.", name,
                          kMaxLoopFrames, kMaxLoopFrames);
            addNote(text);
            return int64_t(std::clamp(value, -kMaxLoopFrames, kMaxLoopFrames));
        }
        return int64_t(value);
    };
    const int64_t anchor = loopValue(U.LoopAnchor, "LoopAnchor");
    const int64_t A = anchor + 1;
    const int64_t R = loopValue(U.LoopRepeat, "LoopRepeat") + 2;
    const int64_t B = loopValue(U.LoopBlend, "LoopBlend");
    const int64_t rel = int64_t(frame) - P;

    // Loop preparation: the frames up to the loop's anchor are cached first. Each round moves on
    // by one interval from where the last one ended, so a full cache cannot stall it.
    if (U.LoopOn && simulate && frame > P && lastCachedFrame() < P + A) {
        int64_t f = lastCachedFrame();
        do {
            f = std::min<int64_t>(std::max<int64_t>(f, lastCachedFrame()) + cacheInterval, P + A);
            baseSimulate(f, restart, simulate);
            storeCachedFrame(int(std::clamp<int64_t>(f, 0, INT32_MAX)));
        } while (f < P + A);
    }

    const int64_t Lp = anchor >= 0 ? R - A : 0;
    int result = 0;
    if (simulate && U.LoopOn && Lp >= 1 && rel > R - B) {
        const int64_t m = (rel - A) % Lp;
        if (m <= Lp - B || m >= Lp) {
            result = baseSimulate(P + A + m, restart, simulate);
        } else {
            baseSimulate(P + A + m, restart, simulate);
            const vqParticleArray copy = workingParticles;
            result = baseSimulate(P + A + m - Lp, restart, simulate);
            const double tau = double(m - (Lp - B)) / double(B);
            blendWith(copy, 3.0 * tau * tau - 2.0 * tau * tau * tau);
        }
    } else {
        result = baseSimulate(frame, restart, simulate);
    }
    if (frame == P + A - B) storeCachedFrame(frame);

    double flatten = U.Flatten;
    if (std::isnan(flatten) || flatten > 100.0) {
        addNote("Flatten was held within 0 ... 100.");
        flatten = std::isnan(flatten) ? 0.0 : 100.0;
    }
    if (frame <= P || flatten <= 0.0) return result;
    const vqParticleArray animated = workingParticles;
    result = baseSimulate(0, restart, simulate);
    // Flatten 100 keeps the flat state, 0 the animated one.
    blendWith(animated, flatten * 0.01);
    return result;
}

// ---------------------------------------------------------------------------- grid access

void vqFlag::pin(int u, int v) {
    if (u < 0 || v < 0 || u >= columns || v >= rows) return;
    workingParticles[indexOf(u, v)].pinned = 1;
}

Vector3 vqFlag::positionAt(int u, int v, double t) const {
    u = std::clamp(u, 0, columns - 1);
    v = std::clamp(v, 0, rows - 1);
    const vqParticle& p = workingParticles[indexOf(u, v)];
    if (t >= 1.0) return p.position;
    return {t * p.position[0] + (1.0 - t) * p.previous[0],
            t * p.position[1] + (1.0 - t) * p.previous[1],
            t * p.position[2] + (1.0 - t) * p.previous[2]};
}

Vector3& vqFlag::positionRef(int u, int v) {
    return workingParticles[indexOf(std::clamp(u, 0, columns - 1), std::clamp(v, 0, rows - 1))]
        .position;
}

Vector3& vqFlag::normalRef(int u, int v) {
    return workingParticles[indexOf(std::clamp(u, 0, columns - 1), std::clamp(v, 0, rows - 1))]
        .normal;
}

void vqFlag::setNormal(int u, int v, double x, double y, double z) {
    normalRef(u, v) = {x, y, z};
}

void vqFlag::setMass(int u, int v, double m) {
    vqParticle& p =
        workingParticles[indexOf(std::clamp(u, 0, columns - 1), std::clamp(v, 0, rows - 1))];
    p.mass = m;
    p.inverseMass = m == 0.0 ? 0.0 : 1.0 / m;
}

bool vqFlag::isDotNotLess(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    return dotVector3(c, d) >= dotVector3(a, b);
}

Vector3 vqFlag::particleCenter() const {
    Bounds3D box;
    for (const vqParticle& p : workingParticles)
        box.extend(p.position);
    return boxCenter(box);
}

std::unique_ptr<vqFlag> buildFlag(FlagUnit& unit, vqSpringSystem::AbortCallback abort) {
    auto flag = std::make_unique<vqFlag>(&unit);
    flag->setAbortCallback(std::move(abort));
    flag->applyLockPins();
    flag->storeInitialState();
    flag->setPlacement(unit.placement.getMatrix(), unit.FlagNudge);
    return flag;
}
