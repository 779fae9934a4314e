#pragma once
// vqCage: a soft-body lattice around a scene object. The cage's particles form an nx x ny x nz
// lattice of springs (stretch to the next point along each axis, bend to the second-next, shear
// across every cell and every block of two by two by two cells); the pinned ones follow the
// object's animated placement, the rest jiggle under gravity and wind and bounce on the ground
// plane y = 0. The lattice can be twisted or tapered along an axis, and it deforms the object's
// mesh by trilinear interpolation between its points.
//
// Lattice point (i, j, k) is particle (k ny + j) nx + i. A lattice needs at least two points
// along each axis; fewer are raised to two. The object's track (through the track manager) decides
// whether the pins hold: where the object has no segment, or past its segment's end, the cage
// falls freely.

#include <array>

#include "dynamics/vq_spring_system.h"

class Object;
class OrvikTrackManager;

class vqCage : public vqSpringSystem {
  public:
    enum DeformMode : int32_t { kDeformNone = 0, kDeformTwist = 1, kDeformTaper = 2 };
    // Which particles are pinned (kPinNone and any other value: none).
    enum PinMode : int32_t {
        kPinNone = 0,
        kPinCentreLines = 1,  // the three lines through the lattice's middle
        kPinTop = 2,          // the layer j = ny - 1
        kPinBottom = 3,       // j = 0
        kPinBack = 4,         // k = nz - 1
        kPinFront = 5,        // k = 0
        kPinLeft = 6,         // i = 0
        kPinRight = 7,        // i = nx - 1
        kPinAll = 8,
    };

    // The object is not owned; tracks may be null (the cage then never holds its pins to a
    // timeline and never moves the scene).
    vqCage(Object* object, OrvikTrackManager* tracks);
    vqCage(const vqCage& other);
    ~vqCage() override;

    CommandTable* getCommandTable() override;
    int writeCommands(CommandIO&) override { return 0; }
    const char* getClassName() override { return "vqCage"; }

    void resolveCollisions(Vector3& out, int i, const Vector3& start, const Vector3& current,
                           bool& changed) override;
    void applyFrameForces(int frame, int moveMode) override;
    void applyParticleForce(vqParticle& particle, int frame) override;
    void updateDerivedData() override;
    bool canCollide(int i, int j) override { return i != j; }
    void beginSimulation(int frame) override { startFrame = frame; }
    void beforeStep(int frame) override { moveSceneTo(frame); }
    void endSimulation(int frame) override { moveSceneTo(frame); }
    // Centres and sizes the lattice on the mesh's box and builds it again.
    void fitToMesh(PackedObjDB& mesh) override;
    // Every vertex moved to the trilinear blend of its lattice cell's working points.
    void deformVertices(PackedObjDB& mesh) override;

    // Places the cage at the object when the object asks for it (its deformation flag), runs the
    // simulation to the frame (from the start when hold is set or at frame 0), then twists or
    // tapers the lattice.
    void simulateAndDeform(int frame, bool hold, bool simulate);

    // Builds the particles (and with springsOn the springs) for the current settings, as the
    // initial configuration.
    void buildLattice();

    int indexOf(int i, int j, int k) const { return (k * points[1] + j) * points[0] + i; }
    Vector3& positionRef(int i, int j, int k) {
        return workingParticles[indexOf(i, j, k)].position;
    }
    Vector3& initialRef(int i, int j, int k) { return initialParticles[indexOf(i, j, k)].position; }
    // At a sub-frame fraction: t >= 1 the position, else t position + (1 - t) previous.
    Vector3 positionAt(int i, int j, int k, double t) const;
    Vector3& normalRef(int i, int j, int k) { return workingParticles[indexOf(i, j, k)].normal; }
    void setNormal(int i, int j, int k, const Vector3& n) { normalRef(i, j, k) = n; }
    void setMass(int i, int j, int k, double mass);
    // Pins the point; negative indices are ignored.
    void pin(int i, int j, int k);
    // The centre of the box of the mesh's vertex positions.
    static Vector3 meshCenter(const PackedObjDB& mesh);

    Object* object = nullptr;
    OrvikTrackManager* tracks = nullptr;
    Vector3 center{0.0, 0.0, 0.0};
    int32_t deformMode = kDeformNone;
    int32_t deformAxis = 1;     // 0 x, 1 y, 2 z
    double deformAmount = 0.5;  // twist in turns, taper as a fraction
    std::array<int32_t, 3> points{2, 2, 2};
    std::array<double, 3> size{0.0, 0.0, 0.0};
    int32_t springsOn = 1;
    int32_t pinMode = kPinNone;
    double timeScale = 1.0;
    int32_t startFrame = 0;

  private:
    void setDefaults();
    bool isPinnedByMode(int i, int j, int k) const;
    void buildSprings(const std::array<double, 3>& cell);
    // The object's track index, -1 when it has none (or there is no track manager).
    int trackIndex() const;
    void moveSceneTo(double frame);
    double currentSceneFrame() const;
    // Puts the lattice where the object stands and simulates frame 0 there.
    void placeAtObject();
    void runAndDeform(int frame, bool hold, bool simulate);
    void twistOrTaper();
};
