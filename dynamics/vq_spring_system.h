#pragma once
// vqSpringSystem: the base of the cloth and soft-body simulations. Particles joined by distance
// constraints (vqSpring), optional collision triangles made of the system's own particles
// (vqTriangle) and optional rigid collider meshes are advanced frame by frame: position (Verlet)
// integration, then relaxation of the springs in array order, then collision resolution. One
// frame is one step of the time step. Snapshots of the particles are cached every cache-interval
// frames so that an owner can jump back and forth in time without re-simulating from the start.
//
// The concrete simulations (the cloth flag, dynamics/vq_flag.h) supply the forces, the pin
// motion, the derived data (normals) and which particles may collide, through the pure virtual
// operations. Everything runs on the calling thread, apart from loops over independent particles
// (the forces with the integration, the pin placement, the collision resolution when neither self
// collision nor colliders are on, the divergence guard) that run in parallel without changing any
// result: each iteration writes only its own particle. The relaxation runs in parallel where a
// simulation knows an order of its springs that gives the plain loop's result
// (relaxSpringsInParallel).
//
// Results are reproducible: the same system asked for the same frames gives the same positions
// bit for bit, whatever the number of threads, and a frame reached through the cache equals the
// frame stepped to, as far as the cache holds the frames in between (see simulateToFrame).
//
// Guards beyond the plain rules, each noted (getNotes) so the owner can tell the user:
//  - a frame whose step leaves a particle's position not finite (or beyond 1e100) takes that
//    particle back to where the frame started and stops its motion, so positions stay finite;
//  - a spring whose two particles coincide has no direction to act along and moves nothing;
//  - the snapshots are held within a memory budget (cacheMemoryBudget): beyond it the cache
//    counts as full, which costs re-simulation when jumping back, never a different result;
//  - the cache interval is at least 1.

#include <cmath>
#include <cstdint>
#include <functional>

#include "core/arrays.h"
#include "core/bounds3d.h"
#include "core/command_enabler.h"
#include "core/matrix4.h"
#include "core/parallel_chunks.h"
#include "core/ptr_array.h"
#include "core/vectors.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/object_services.h"

class CommandIO;

// The unit normal of (a - b) x (c - d), the plain cross product when it has no length: what the
// cloth and the cage take for a particle's normal from its neighbours across and along.
[[nodiscard]] Vector3 unitCross(const Vector3& a, const Vector3& b, const Vector3& c,
                                const Vector3& d);

// One particle. Assignment copies the state but not the pinned byte nor the collision sum and
// count, so restoring positions from a snapshot never changes which particles are pinned.
class vqParticle {
  public:
    vqParticle() = default;
    // position and previous at the point, the mass and its inverse (0 for a mass of 0).
    vqParticle(const Vector3& point, double particleMass);
    vqParticle(const vqParticle& other);
    vqParticle& operator=(const vqParticle& other);

    // Adds the displacement unless the particle is pinned and force is false.
    void moveBy(double dx, double dy, double dz, bool force) {
        if (pinned && !force) return;
        position[0] += dx;
        position[1] += dy;
        position[2] += dz;
    }

    Vector3 position{0.0, 0.0, 0.0};
    Vector3 previous{0.0, 0.0, 0.0};  // one frame earlier: position - previous carries on
    Vector3 start{0.0, 0.0, 0.0};     // where the frame being simulated began
    uint8_t pinned = 0;               // driven by the owner, not by the simulation
    double mass = 1.0;
    Vector3 normal{0.0, 0.0, 1.0};
    double inverseMass = 1.0;
    Vector3 velocityTerm{0.0, 0.0, 0.0};      // displacement per unit time added each frame
    Vector3 accelerationTerm{0.0, 0.0, 0.0};  // acceleration added each frame
    Vector3 collisionSum{0.0, 0.0, 0.0};      // displacements proposed by the collision pass
    int32_t collisionCount = 0;
    uint8_t collided = 0;  // pushed by a collision this frame
    uint8_t touched = 0;   // the other party of a collision, or a border vertex of a triangle
};
using vqParticleArray = PtrArray<vqParticle>;

// All that a spring's relaxation reads besides its particles: the band's limits and squares.
struct vqSpringLimits {
    double upperSquared, upper, lowerSquared, lower, buckleSquared;
};

// A distance constraint with a slack band: its particles are left alone while their distance
// lies within [L - t, L + t], and brought to the nearer band limit when outside it.
class vqSpring {
  public:
    // t 0.1, L 0.
    vqSpring();
    // An L of exactly 0 takes the particles' current distance.
    vqSpring(const vqParticleArray& particles, int a, int b, double tolerance, double restLength);

    // One relaxation: true when it moved its particles. A dt of exactly 0 switches the spring
    // off. With force the pinned particles move like free ones. Strongly compressed springs (below
    // L - 4t) also push their particles along their normals, so compressed cloth wrinkles instead
    // of folding flat.
    bool satisfy(vqParticleArray& particles, double dt, bool force) const;
    // The relaxation itself, between two particles, for loops that keep the limits apart from the
    // springs (satisfy is this with the spring's own limits and a dt other than 0).
    static inline bool satisfyBetween(vqParticle& A, vqParticle& B, const vqSpringLimits& limits,
                                      bool force);
    vqSpringLimits limits() const {
        return {upperSquared, upper, lowerSquared, lower, buckleSquared};
    }
    // The same rule on plain lengths, writing the would-be positions of the particles that would
    // move to outA and outB instead of moving them (the others are left as they are).
    bool satisfyInto(const vqParticleArray& particles, double dt, bool force, Vector3& outA,
                     Vector3& outB) const;

    int32_t a = 0;
    int32_t b = 0;
    double restLength = 0.0;
    double restLengthSquared = 0.0;
    double tolerance = 0.1;
    double upper = 0.1;  // L + t
    double upperSquared = 0.01;
    double lower = -0.1;  // L - t
    double lowerSquared = 0.01;
    double buckleSquared = 0.16;  // (L - 4t)^2
    double inverseTolerance = 10.0;

  private:
    void derive();
};
using vqSpringArray = PtrArray<vqSpring>;

inline bool vqSpring::satisfyBetween(vqParticle& A, vqParticle& B, const vqSpringLimits& limits,
                                     bool force) {
    const Vector3 d{B.position[0] - A.position[0], B.position[1] - A.position[1],
                    B.position[2] - A.position[2]};
    const double s = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double target = 0.0;
    bool buckles = false;
    if (s > limits.upperSquared) {
        target = limits.upper;
    } else if (s < limits.lowerSquared) {
        target = limits.lower;
        buckles = s < limits.buckleSquared;
    } else {
        return false;
    }
    const double length = std::sqrt(s);
    // Coinciding particles give no direction to act along.
    if (!(length > 0.0)) return false;
    const double e = buckles ? (limits.lower - length) * 0.005 : 0.0;
    const double f = 0.5 * (length - target) / length;
    const bool freeA = force || !A.pinned;
    const bool freeB = force || !B.pinned;
    if (!freeA && !freeB) return true;
    if (!freeA) {
        B.moveBy(-2.0 * f * d[0], -2.0 * f * d[1], -2.0 * f * d[2], force);
        if (buckles)
            B.moveBy(2.0 * e * B.normal[0], 2.0 * e * B.normal[1], 2.0 * e * B.normal[2], force);
    } else if (!freeB) {
        A.moveBy(2.0 * f * d[0], 2.0 * f * d[1], 2.0 * f * d[2], force);
        if (buckles)
            A.moveBy(2.0 * e * A.normal[0], 2.0 * e * A.normal[1], 2.0 * e * A.normal[2], force);
    } else {
        A.moveBy(f * d[0], f * d[1], f * d[2], force);
        B.moveBy(-f * d[0], -f * d[1], -f * d[2], force);
        if (buckles) {
            A.moveBy(e * A.normal[0], e * A.normal[1], e * A.normal[2], force);
            B.moveBy(e * B.normal[0], e * B.normal[1], e * B.normal[2], force);
        }
    }
    return true;
}

// A collision triangle over three particles. Copies keep only the three indices (box and masks
// come back empty), so triangle arrays are sized once before they are filled.
struct vqTriangle {
    vqTriangle() = default;
    vqTriangle(const vqTriangle& other);
    vqTriangle& operator=(const vqTriangle& other);

    // Stores the indices and masks and marks the particles: a vertex on a border edge is touched,
    // a corner vertex collided.
    void init(vqParticleArray& particles, int a, int b, int c, int edges, int vertices);

    int32_t i0 = 0, i1 = 0, i2 = 0;
    Bounds3D box;
    int32_t edgeMask = 0;    // bit 0 edge i0-i1, bit 1 i1-i2, bit 2 i2-i0 on the cloth's border
    int32_t vertexMask = 0;  // bit k: vertex k is a corner of the cloth
};
using vqTriangleArray = PtrArray<vqTriangle>;

// A cached snapshot: the working particles at the end of a frame.
struct vqCachedFrame {
    int32_t frame = 0;
    vqParticleArray particles;
};
using vqCachedFrameArray = PtrArray<vqCachedFrame>;

// The collision modes.
enum SpringCollisionMode : int32_t {
    kCollideParticles = 2,  // particle against particle
    kCollideTriangles = 3,  // particle against the system's triangles
};

class vqSpringSystem : public CommandEnabler {
  public:
    // Asked before every frame with (0, frames of the run, 0); true stops the run.
    using AbortCallback = std::function<bool(int, int, int)>;

    // Snapshots beyond this many bytes count as a full cache (the default of cacheMemoryBudget).
    static constexpr int64_t kCacheMemoryBudget = int64_t(512) << 20;
    static constexpr int32_t kParallelParticles = 16384;
    // Runs of more frames than this show the wait cursor.
    static constexpr int kBusyCursorFrames = 200;

    vqSpringSystem();
    vqSpringSystem(const vqSpringSystem&) = delete;
    vqSpringSystem& operator=(const vqSpringSystem&) = delete;
    ~vqSpringSystem() override;

    // ------------------------------------------------------------ virtual operations
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "vqSpringSystem"; }

    // The collision of particle i between its frame start and its current position; out receives
    // the resolved position. changed is set when a triangle push moved it. Without self collision
    // and colliders it is called for different particles from several threads at once, and then
    // reads and writes only particle i.
    virtual void resolveCollisions(Vector3& out, int i, const Vector3& start,
                                   const Vector3& current, bool& changed);
    // The forces and pin motion of a frame: moveMode 1 moves the pinned particles, 0 places the
    // whole system rigidly.
    virtual void applyFrameForces(int frame, int moveMode) = 0;
    virtual void applyParticleForce(vqParticle& particle, int frame) = 0;
    // Recomputes what follows from the positions (normals).
    virtual void updateDerivedData() = 0;
    virtual bool canCollide(int i, int j) = 0;
    // The working particles (previous = position) and springs become the initial configuration.
    virtual void storeInitialState();
    virtual int getSimulatedFrame() { return simulatedFrame; }
    virtual void setSimulatedFrame(int frame) { simulatedFrame = frame; }
    virtual void beginSimulation(int /*frame*/) {}
    virtual void beforeStep(int /*frame*/) {}
    virtual void endSimulation(int /*frame*/) {}
    // Brings the working state to the frame (below 1 counts as 0): forward by stepping, backward
    // through the cache or by starting again (preRoll). restart always starts again; simulate
    // false takes the state back to frame 0 and then only places it for the frame. restoredOut
    // (when given) tells whether the cache was used. 0, or -1 when the abort callback stopped the
    // run (the particles then hold the last frame completed, and so does the simulated frame).
    virtual int simulateToFrame(int frame, bool restart, bool simulate, int* restoredOut);
    virtual void applyLockPins() {}
    // Relaxes every spring passes times on the thread team, with the result of the plain loop
    // over the spring array, bit for bit; false leaves the work to that loop (the default).
    virtual bool relaxSpringsInParallel(int /*passes*/, bool /*force*/) { return false; }
    virtual void fitToMesh(PackedObjDB& /*mesh*/) {}
    virtual void deformVertices(PackedObjDB& /*mesh*/) {}

    // ------------------------------------------------------------ placement and state
    // Working positions (and previous) = placement x (initial + offset); working springs from the
    // initial ones; derived data; simulated frame -1.
    void resetToInitialState();
    // Stores the placement and places every working particle as resetToInitialState does.
    void setPlacement(const Matrix4& matrix, const Vector3& offset);
    // Stores the placement, moves nothing.
    void setPlacementOnly(const Matrix4& matrix, const Vector3& offset);
    // Places the pinned particles (all with force) at matrix x (initial + offset); previous stays.
    void placePinned(const Matrix4& matrix, const Vector3& offset, bool force);
    bool isPinnedAt(int i) const { return !ignorePins && workingParticles[i].pinned; }
    // The working particles (pinned as isPinnedAt counts them) and springs; false without
    // particles.
    bool describeForDisplay(SimulationDisplay& out) const;

    // ------------------------------------------------------------ cache
    int lastCachedFrame() const;
    void storeCachedFrame(int frame);
    bool restoreFromCache(int frame);
    void clearCache();
    // Sets the interval (at least 1).
    void setCacheInterval(int frames) { cacheInterval = frames < 1 ? 1 : frames; }
    // The most records the cache holds now: the limit, within the memory budget.
    int effectiveCacheLimit() const;

    // Starts again from the initial configuration and steps frames + 1 frames (0 ... frames)
    // without self collision, colliders or caching; one record at its last frame. frames.
    int preRoll(int frames);
    // The mean distance of the previous positions from a record's; -1 when the counts differ or
    // are 0.
    double meanDistanceTo(const vqCachedFrame& record) const;

    // Adds a rigid obstacle, a copy of the mesh placed by the matrix (collider space to world).
    void addCollider(const PackedObjDB& mesh, const Matrix4& matrix);

    void setAbortCallback(AbortCallback callback) { abortCallback = std::move(callback); }

    // What the system clamped or repaired, one text a line, each at most once.
    const AStringArray& getNotes() const { return notes_; }
    void clearNotes() { notes_.setCount(0); }

    // The system as an object's attached simulation (objects/base/object_services.h).
    AttachedSimulation* attachment() { return &attachment_; }
    // Changes whenever the working particles move.
    uint32_t getChangeCounter() const { return changeCounter_; }

    // ------------------------------------------------------------ geometry of collisions
    static bool pointInBox(const Bounds3D& box, const Vector3& p);
    // Where the segment p0 -> p1 enters the sphere of squared radius r2 about q: the motion must
    // end inside and approach. hit, the unit direction, the entry point, the entry distance h and
    // the length of the motion.
    struct SphereHit {
        bool hit = false;
        Vector3 direction{0.0, 0.0, 0.0};
        Vector3 entry{0.0, 0.0, 0.0};
        double entryDistance = 0.0;
        double length = 0.0;
    };
    static SphereHit sweptSphereHit(const Vector3& p0, const Vector3& p1, const Vector3& q,
                                    double r2);
    struct SegmentPoint {
        bool on = false;
        Vector3 point{0.0, 0.0, 0.0};
        double distanceSquared = 0.0;
    };
    static SegmentPoint closestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b);
    struct TriangleHit {
        bool hit = false;
        Vector3 point{0.0, 0.0, 0.0};
        Vector3 nearEnd{0.0, 0.0, 0.0};
    };
    static TriangleHit segmentHitsTriangle(const Vector3& p0, const Vector3& p1, const Vector3& a,
                                           const Vector3& b, const Vector3& c);
    static bool segmentEndsNear(const Vector3& a, const Vector3& b, const Vector3& p, double r2);
    // Pushes the candidate position of particle i out of the triangle's skin; true when it did.
    bool pushParticle(const vqTriangle& triangle, int i, Vector3& candidate, double skin,
                      double r2);
    // The triangle's box: its vertices' starts, each moved by +-skin along its normal.
    void updateBounds(vqTriangle& triangle, double skin);
    // Pushes the triangle's free vertices away from the pinned particle i.
    void pushAwayFromPinned(vqTriangle& triangle, int i, double skin);
    void addCollisionDisplacement(vqParticle& particle, const Vector3& d);

    // ------------------------------------------------------------ fields
    vqParticleArray initialParticles;
    vqSpringArray initialSprings;
    vqParticleArray workingParticles;
    vqSpringArray workingSprings;
    vqCachedFrameArray cache;
    int32_t cacheInterval = 30;
    int32_t cacheLimit = 200;  // negative: no limit
    int64_t cacheMemoryBudget = kCacheMemoryBudget;
    vqTriangleArray triangles;
    Matrix4Array colliderInverseMatrices;
    Matrix4Array colliderMatrices;
    PackedObjDBArray colliderMeshes;
    BoxArray colliderBoxes;
    Vector3 gravity{0.0, -9.8, 0.0};
    Vector3 windDirection{0.0, 0.0, 0.0};  // the unit vector of (0.5, 0.1, 0.5)
    double windSpeed = 0.0;
    std::array<double, 4> latticeSettings{1.0, 1.0, 1.0, 1.0};
    double damping = 0.0;
    Matrix4 placementMatrix;
    Vector3 placementOffset{0.0, 0.0, 0.0};
    int32_t simulatedFrame = -1;
    double timeStep = 1.0 / 30.0;
    int32_t relaxationIterations = 1;
    int32_t collisionMode = 0;
    double thickness = 0.0;
    double squaredRadius = 0.0;
    uint8_t preRolling = 0;
    uint8_t ignorePins = 0;
    AbortCallback abortCallback;
    // Whether the collision passes find their candidates through grids of the frame's start
    // positions (the same collisions, found faster) or by visiting every particle and triangle.
    bool collisionGrid = true;
    // Loops over at least this many particles run on all cores; below it a thread team costs
    // more than the loop saves. The results are the same either way.
    int32_t parallelParticles = kParallelParticles;

  protected:
    // The chunks of a loop over n particles: none below parallelParticles (the loop stays on the
    // calling thread), and chunks of a size that makes taking one cost little beside its work.
    ChunkPlan particlePlan() const {
        return ChunkPlan{kParticlesPerChunk, int64_t(parallelParticles) - 1, particleThreads_};
    }
    static constexpr int64_t kParticlesPerChunk = 1024;
    // The threads the particle loops run on (0: omp_get_max_threads()). A simulation that times
    // how many threads its relaxation is fastest on sets it, so that the frame's other loops
    // leave the cores the relaxation found taken by other programs alone as well.
    int particleThreads_ = 0;

    // Every field to its default.
    void setDefaults();
    // Records a note once.
    void addNote(const char* text);
    void noteChange() { ++changeCounter_; }

  private:
    class Attachment final : public AttachedSimulation {
      public:
        explicit Attachment(vqSpringSystem& system) : system_(system) {}
        uint32_t getChangeCounter() const override { return system_.getChangeCounter(); }
        void simulateToFrame(int frame, int mode, int flag, int /*extra*/) override {
            system_.simulateToFrame(frame, mode != 0, flag != 0, nullptr);
        }
        void computeBounds(PackedObjDB& mesh) override { system_.fitToMesh(mesh); }
        void deformVertices(PackedObjDB& mesh) override { system_.deformVertices(mesh); }
        bool describeForDisplay(SimulationDisplay& out) const override {
            return system_.describeForDisplay(out);
        }

      private:
        vqSpringSystem& system_;
    };

    void stepFrame(int frame);
    // The particles' forces of the frame, then their position (Verlet) steps.
    void forceAndIntegrate(int frame);
    void relax();
    void resolveAllCollisions();
    // Takes diverged particles back to where the frame began (see the guards above), and makes
    // every particle's frame start its previous position.
    void guardDivergenceAndAdvance(int frame);
    void collideWithColliders(Vector3& out, int i, const Vector3& start);
    // The particle-particle search: the particles whose frame start lies within the collision
    // radius of a point can hit it, so a grid of the start positions (rebuilt each frame in
    // which the pass runs) gives every candidate; they are visited in ascending order, as the
    // plain loop over all particles would visit them, so the sums come out the same.
    void buildParticleGrid();
    void particleCandidates(const Vector3& point, IntArray& out) const;
    void refreshTrianglesOf(int i);
    // The particle-triangle search. A triangle can push a candidate position only when the
    // position lies within twice the skin of the box of the triangle's frame starts (its skin
    // faces and border edges lie within one skin of them, and a face push moves along at most
    // one skin), or when it has a corner vertex (whose test reads the corner's current position).
    // A grid of the triangles' start boxes, made once per pass (the starts do not change during
    // it), gives every triangle that can push; they are tried in ascending order as the plain
    // loop tries them, and after a push the search starts again from the new position for the
    // triangles after the one that pushed, so the pushes are exactly those of the plain loop.
    void buildTriangleGrid();
    // The triangles after `after` that can push the point, ascending.
    void triangleCandidates(const Vector3& point, int after, IntArray& out) const;
    // The pushes of one pass over the triangles for particle i; true when one pushed.
    bool pushPass(int i, Vector3& candidate);

    AStringArray notes_;
    uint32_t changeCounter_ = 0;
    Attachment attachment_{*this};
    // The particle grid: particles sorted by cell key, with their keys.
    PtrArray<uint64_t> gridKeys_;
    IntArray gridOrder_;
    double gridCell_ = 0.0;
    bool gridValid_ = false;
    // For each particle, the triangles that have it as a vertex (built when triangles are used).
    IntArray triangleStarts_;
    IntArray triangleList_;
    int triangleIndexCount_ = -1;
    // The triangle grid: (cell key, triangle) pairs sorted, the triangles always tried, the cell
    // size and the reach (twice the skin, with a margin for rounding).
    PtrArray<uint64_t> triangleKeys_;
    IntArray triangleCells_;
    IntArray alwaysTriangles_;
    double triangleCell_ = 0.0;
    double triangleReach_ = 0.0;
    bool triangleGridValid_ = false;
};
