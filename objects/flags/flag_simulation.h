#pragma once
// FlagSimulation: a cloth flag as the objects that show one drive it (the flag cluster): settings
// in, particle positions out. The dynamics build it from a flag unit
// (objects/flags/flag_unit.h) and keep it behind this interface, since objects sit below them.
//
// The owner fills the unit's per-frame arrays, stores the pole placement (setPlacementOnly),
// clears the cache, pre-rolls PreRollFrames (0 without pre-roll) and then asks for the frame of
// each scene time, trunc(SloMo x time + PreRollFrames + 1); it reads the grid's positions (with
// the fraction of the frame for motion blur) and normals to make the flag's mesh. The unit must
// outlive the flag and keep its layout while the flag exists; the flag writes only the unit's
// current per-frame index.

#include <algorithm>
#include <cstdint>

#include "core/a_string.h"
#include "core/arrays.h"
#include "core/matrix4.h"
#include "core/vectors.h"

class AttachedSimulation;

class FlagSimulation {
  public:
    // The particles a side of the cloth's grid has for the count a unit asks (Nu, Nv): at least
    // 2, at most kMaxGridSide. The flag's plane takes the same grid, a vertex per particle.
    static constexpr int kMaxGridSide = 256;
    static int gridSide(int32_t count) { return count < 2 ? 2 : std::min(count, kMaxGridSide); }

    virtual ~FlagSimulation() = default;

    // Brings the cloth to the simulation frame (below 1 counts as 0); with simulate false it
    // shows frame 0 placed for that frame. 0, or -1 when the abort callback stopped it.
    virtual int simulateToFrame(int frame, bool restart, bool simulate) = 0;
    virtual int getSimulatedFrame() = 0;
    // Starts again from the flat cloth and simulates frames 0 ... frames; frames.
    virtual int preRoll(int frames) = 0;
    virtual void setPlacementOnly(const Matrix4& matrix, const Vector3& offset) = 0;
    virtual void clearCache() = 0;

    // The particle grid: columns x rows particles, (0, 0) the top left; the flag's size in whole
    // units.
    virtual int columns() const = 0;
    virtual int rows() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The position of particle (u, v) at the fraction t of the last frame (t >= 1: its position),
    // and its normal; coordinates are clamped to the grid.
    virtual Vector3 positionAt(int u, int v, double t) const = 0;
    virtual Vector3 normalAt(int u, int v) const = 0;

    // The cloth as an object's attached simulation.
    virtual AttachedSimulation* attachment() = 0;
    // What the cloth clamped or repaired (settings it could not run with), one text a line.
    virtual const AStringArray& notes() const = 0;
};
