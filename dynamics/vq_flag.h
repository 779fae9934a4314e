#pragma once
// vqFlag: the cloth of a waving flag. A rectangular grid of particles in the plane z = 0, joined
// by stretch, bend and shear springs, with some particles pinned to the flagpole, blown by wind
// and pulled by gravity; a vqSpringSystem built from one FlagUnit, whose settings and per-frame
// arrays (wind, gravity, pole placement) it reads on every frame it simulates. On top of the
// plain simulation it can replay a simulated stretch as a loop with a smooth cross-fade, and blend
// toward the flag's flat initial state (Flatten).
//
// Particle (u, v) is working particle v x columns + u; u = 0 is the left edge (x = -sizeX/2),
// v = 0 the top row (y = +sizeY/2).
//
// Driving a flag (what the flag's owner does, settings in and positions out):
//   auto flag = buildFlag(unit, abort);   // built, pinned by LockEdge/LockPoints, placed
//   (fill unit's per-frame arrays)  flag->setPlacementOnly(...); flag->clearCache();
//   flag->preRoll(unit.PreRollFrames);
//   flag->simulateToFrame(trunc(SloMo x t + PreRollFrames + 1), false, true, nullptr);
//   flag->positionAt(u, v, fraction), flag->normalRef(u, v), columns, rows, width, height.
//
// Settings a simulation cannot run with are clamped when the flag is built or reads them, each
// clamp noted (getNotes): a grid of at most kMaxGridSide particles a side (at least 2); sizes of
// at least 0.001 and at most 1e9; Mass, EdgeMassPercent, Stretch, Bend, Shear and AirFriction not
// below 0, the spring tolerances and AirFriction at most 100 % (beyond, a spring's slack band
// would reach below zero length, and the damping would feed motion instead of removing it); at
// most kMaxRelaxationPasses passes; wind speeds and gravity within 1e6 and finite (a value that is
// not a number takes the default); a time step that is negative or not finite takes 1/30 s, one
// above 1 s is cut to 1 s; pre-roll frames within 0 ... kMaxPreRollFrames, loop settings within
// +-kMaxLoopFrames, Flatten within 0 ... 100. The unit itself is never changed.
//
// The grid size the build uses (at least 2 x 2) is also what the normals, the collision
// eligibility and the lock pins use, so a unit with Nu or Nv below 2 gets a whole, consistent
// grid.

#include <memory>

#include "core/arrays.h"
#include "dynamics/vq_flag_relaxation.h"
#include "dynamics/vq_spring_system.h"
#include "objects/flags/flag_simulation.h"
#include "objects/flags/flag_unit.h"

class vqFlag : public vqSpringSystem {
  public:
    static constexpr int kMaxGridSide = FlagSimulation::kMaxGridSide;
    static constexpr int kMaxRelaxationPasses = 1000;
    static constexpr int kMaxPreRollFrames = 100000;
    static constexpr int kMaxLoopFrames = 100000;
    static constexpr double kMaxForce = 1e6;

    // Built from the unit (not owned; it must outlive the flag). A null unit builds from a
    // default unit the flag keeps.
    explicit vqFlag(FlagUnit* unit);
    ~vqFlag() override;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "vqFlag"; }

    void applyFrameForces(int frame, int moveMode) override;
    // Wind along the particle's normal and gravity. Called for every particle of a frame,
    // possibly from several threads at once (it writes only its own particle).
    void applyParticleForce(vqParticle& particle, int frame) override;
    void updateDerivedData() override;
    // Not the same particle, and at least 4 apart in the grid along u or v.
    bool canCollide(int i, int j) override;
    int simulateToFrame(int frame, bool restart, bool simulate, int* restoredOut) override;
    void applyLockPins() override;
    // The flag's grid of springs on the thread team (vqFlagRelaxation), from
    // parallelParticles particles on, while the springs keep the layout the build gave them; the
    // frame's particle loops then take the number of threads the relaxation found fastest.
    bool relaxSpringsInParallel(int passes, bool force) override;
    vqFlagRelaxation& relaxation() { return relaxation_; }

    // ------------------------------------------------------------ grid access
    int indexOf(int u, int v) const { return v * columns + u; }
    // Pins particle (u, v); negative or out-of-grid coordinates are ignored.
    void pin(int u, int v);
    // The position for a fraction t of the last frame (t >= 1: the position; else between the
    // previous position and it). Coordinates are clamped to the grid.
    Vector3 positionAt(int u, int v, double t) const;
    Vector3& positionRef(int u, int v);
    Vector3& normalRef(int u, int v);
    void setNormal(int u, int v, double x, double y, double z);
    void setMass(int u, int v, double m);
    // c . d >= a . b.
    static bool isDotNotLess(const Vector3& a, const Vector3& b, const Vector3& c,
                             const Vector3& d);
    // The centre of the box of the working positions.
    Vector3 particleCenter() const;
    FlagUnit* getSettings() const { return settings; }

    int32_t width = 0;   // whole units, read by the owner to size the flag's mesh
    int32_t height = 0;
    int32_t columns = 0;  // particles per row: the row stride of particle indices
    int32_t rows = 0;
    int32_t meshType = 0;
    FlagUnit* settings = nullptr;
    double frameScale = 1.0;  // scales frames after the pre-roll when indexing per-frame arrays

  private:
    void setFlagDefaults();
    void build(FlagUnit* unit);
    // The steps of build, in order.
    struct SpringTolerances {
        double stretchU = 0.0, bendU = 0.0, stretchV = 0.0, bendV = 0.0, shear = 0.0;
    };
    // The value, or the fallback when it is not a number, held within low ... high; noted.
    double heldWithin(double value, double low, double high, double fallback, const char* name);
    int gridSide(int value, const char* name);
    double flagSize(double whole, double scale, const char* name);
    void readStepping(const FlagUnit& unit);
    SpringTolerances readSpringSettings(const FlagUnit& unit, double dx, double dy);
    void buildParticles(const FlagUnit& unit, double sizeX, double sizeY, double dx, double dy);
    uint8_t cellDiagonal(int u, int v) const;
    void chooseDiagonals();
    void buildSprings(const SpringTolerances& tolerances);
    void initTriangle(vqTriangle& triangle, const int (&uv)[3][2]);
    void buildTriangles();
    // The unit's values as the simulation may use them (clamped and noted).
    int preRollFrames();
    Vector3 saneGravity(const Vector3& value);
    double saneWindSpeed(double value);
    Vector3 saneDirection(const Vector3& value, bool normalise);
    // Blends position, start and previous: (1 - w) x from + w x working.
    void blendWith(const vqParticleArray& from, double w);
    // The base operation, for any frame number.
    int baseSimulate(int64_t frame, bool restart, bool simulate);

    std::unique_ptr<FlagUnit> ownUnit_;
    ByteArray cellChoice_;  // per cell: 1 split along (u-1, v-1)-(u, v), 0 the other way
    double windVariation_ = 0.0;
    vqFlagRelaxation relaxation_;
};

// Calls pin(u, v) for every particle a W x H grid's lock settings choose: the border lines
// LockEdge selects, the points LockPoints selects on each (or the one centre particle).
template <typename Pin>
void forEachLockedParticle(int W, int H, int lockEdge, int lockPoints, Pin&& pin);

// The flag of a unit as the flag-unit manager builds it: constructed, the abort callback
// installed, the lock pins set, the initial state stored and placed with the unit's Transform and
// FlagNudge.
std::unique_ptr<vqFlag> buildFlag(FlagUnit& unit, vqSpringSystem::AbortCallback abort = nullptr);

// ---------------------------------------------------------------------------- template bodies

template <typename Pin>
void forEachLockedParticle(int W, int H, int lockEdge, int lockPoints, Pin&& pin) {
    if (lockEdge == kLockEdgeCenter) {
        pin(W / 2, H / 2);
        return;
    }
    auto onColumn = [&](int c) {
        switch (lockPoints) {
            case kLockPointsEdge:
                for (int y = 0; y < H; ++y) pin(c, y);
                break;
            case kLockPointsCorners:
                pin(c, 0), pin(c, H - 1);
                break;
            case kLockPointsCornersOneCenter:
                pin(c, 0), pin(c, H / 2), pin(c, H - 1);
                break;
            case kLockPointsCornersTwoCenters:
                pin(c, 0), pin(c, H / 3), pin(c, 2 * H / 3), pin(c, H - 1);
                break;
            case kLockPointsTwoCenters:
                pin(c, int(0.25 * H)), pin(c, int(0.75 * H));
                break;
            default:
                break;
        }
    };
    auto onRow = [&](int r) {
        switch (lockPoints) {
            case kLockPointsEdge:
                for (int x = 0; x < W; ++x) pin(x, r);
                break;
            case kLockPointsCorners:
                pin(0, r), pin(W - 1, r);
                break;
            case kLockPointsCornersOneCenter:
                pin(0, r), pin(W / 2, r), pin(W - 1, r);
                break;
            case kLockPointsCornersTwoCenters:
                pin(0, r), pin(W / 3, r), pin(2 * W / 3, r), pin(W - 1, r);
                break;
            case kLockPointsTwoCenters:
                pin(int(0.25 * W), r), pin(int(0.75 * W), r);
                break;
            default:
                break;
        }
    };
    switch (lockEdge) {
        case kLockEdgeLeft: onColumn(0); break;
        case kLockEdgeRight: onColumn(W - 1); break;
        case kLockEdgeTop: onRow(0); break;
        case kLockEdgeBottom: onRow(H - 1); break;
        case kLockEdgeLeftRight: onColumn(0), onColumn(W - 1); break;
        case kLockEdgeTopBottom: onRow(0), onRow(H - 1); break;
        case kLockEdgeAll: onColumn(0), onColumn(W - 1), onRow(0), onRow(H - 1); break;
        default: break;
    }
}
