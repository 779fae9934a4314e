#pragma once
// FlagCluster: the cluster that makes a waving flag: a cloth plane (the flag) hung from up to four
// poles, each pole end optionally carrying a cap. The flag, poles and caps are primitives of the
// scene (ObjectP) that the cluster creates, places, resizes and removes itself by name
// (<cluster>|Flag, <cluster>|Pole1..4, <cluster>|Cap1..4); the cloth motion comes from a
// FlagSimulation that the object services build from the cluster's FlagUnit.
//
// The rebuild is in two halves: the layout of the members (flag_cluster_layout.cpp) and the cloth
// (flag_cluster_cloth.cpp): the simulation kept in step with the settings, the cluster's motion
// recorded frame by frame for it, and the particle positions copied into the flag mesh.
//
// Cluster parts: 0 the flag, 1 every pole, 2 every cap.
//
// Update bits added to ObjectC's: 0x20 record the motion again and prepare the simulation (setting
// exactly 0x20 also sets 0x400); 0x400 refresh the flag mesh from the simulation; 0x800 the flag
// settings changed (the simulation is built anew); 0x1000 read from a file (stale until rebuilt).
//
// Block "ObjectC-FlagCluster": the ObjectC lines, then the flag unit as a nested "FlagUnit" block.

#include <cstdint>
#include <memory>

#include "objects/flags/flag_unit.h"
#include "objects/groups/object_c.h"

class FlagSimulation;
class Scene;
class ObjectP;

class FlagCluster : public ObjectC {
  public:
    static constexpr const char* kClassName = "ObjectC-FlagCluster";
    static constexpr uint32_t kUpdateCapture = 0x20;
    static constexpr uint32_t kUpdateFlagMesh = 0x400;
    static constexpr uint32_t kUpdateSettings = 0x800;
    static constexpr uint32_t kUpdateRead = 0x1000;

    // The member slots, in member-list order.
    enum Slot : int { kSlotFlag = 0, kSlotPole1 = 1, kSlotCap1 = 5, kSlotCount = 9 };
    static constexpr int kPoleCount = 4;
    static constexpr int kCapCount = 4;
    // The cluster parts of the flag, the poles and the caps.
    static constexpr int kPartFlag = 0;
    static constexpr int kPartPoles = 1;
    static constexpr int kPartCaps = 2;

    // A new cluster: a flag unit "FlagCluster" of 64 by 48 at scale 10, no simulation, bits 0x20
    // and 0x400 set.
    FlagCluster(Scene* scene, const char* name);
    // The same, then the settings of the unit when one is given.
    FlagCluster(Scene* scene, const char* name, const FlagUnit* unit);
    // A copy within the scene under the name: the ObjectC copy and the unit's settings; no
    // simulation, no members (the first rebuild makes the copy's own).
    FlagCluster(Scene* scene, const char* name, const FlagCluster& source);
    // A copy into another scene.
    FlagCluster(Scene* target, const FlagCluster& source, int copyMode);
    ~FlagCluster() override;

    static FlagCluster* fromMember(SceneMember* member);

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }

    // The cluster part of a member: 0 for the flag, 1 for a pole, 2 for a cap; the part itself
    // for no member or any other object.
    int getMemberPartIndex(SceneMember* member, int part) override;
    // The material given to a part of the cluster, spread over the members of that kind (part 1
    // the poles, 2 the caps, any other the flag); nothing, not even the cluster's own stack, when
    // no member of the kind exists.
    void setPartMaterialAt(SceneMember* member, int part, const char* materialName, int side);
    // Stale also for the flag mesh, settings and read bits.
    bool ownGeometryStale(int quality) override;
    // The layout of the members, then the cloth. Always 0.
    int rebuildGeometry(int quality) override;
    void setUpdateFlag(uint32_t bits) override;
    // The flag unit's settings were edited (the unit is a plain record its editors write): the
    // parts the bits name are rebuilt when next asked, and the cluster announces its change.
    void flagSettingsChanged(uint32_t updateBits);
    // Takes the cloth to the simulation frame of the scene time (resimulate on), or back to its
    // start (off); nothing without a simulation.
    void simulateToTime(double time, bool resimulate) override;

    // The flag member, or null.
    ObjectP* getFlagObject() const;
    // The member of a slot by its name, or null.
    ObjectP* findSlotObject(int slot) const;
    // The name of a slot's member: the cluster's name, '|' and the slot's suffix.
    AString slotName(int slot) const;

    FlagUnit& getFlagUnit() { return *flagUnit_; }
    const FlagUnit& getFlagUnit() const { return *flagUnit_; }
    FlagSimulation* getSimulation() const { return simulation_.get(); }
    double getFrameFraction() const { return frameFraction_; }

    // The object settings, the unit's settings and the stacks of the other; the simulation is
    // dropped (the next rebuild makes one); the change stamp advances.
    void assign(const FlagCluster& other);

  private:
    // At the end of the block: a grid beyond what a cloth takes is reported, and the particles
    // are charged to the load's budget (the stream's read items), the grid lowered (and
    // reported) where the rest of it does not allow them.
    void holdToTheLoadsBudget(CommandIO& io);
    void setUp();
    void registerFlagCommands();
    static int readBegin(CommandIO& io, FlagCluster& cluster);
    static int readEnd(CommandIO& io, FlagCluster& cluster);

    // flag_cluster_layout.cpp: steps before and after the simulation check.
    struct Layout;
    void layOutMembers(int quality, bool newSimulation, Layout& layout);
    void placeMembers(int quality, Layout& layout);
    // flag_cluster_cloth.cpp.
    void ensureSimulation(bool rebuildAsked, ObjectP* flag);
    void replaceSimulation();
    void recordMotion();
    void copyClothToFlag(int quality, const Matrix4& inverseClusterMatrix);

    std::unique_ptr<FlagUnit> flagUnit_;
    std::unique_ptr<FlagSimulation> simulation_;
    double frameFraction_ = 0.0;
};

// Every flag cluster among the scene's objects records its motion and forces again and builds its
// cloth anew at its next rebuild (the forces it was simulated under changed); each announces it.
void invalidateClusterSimulations(Scene& scene);

// Registers "ObjectC-FlagCluster" with the scene's member factory (and any class name that
// carries "-FlagCluster" after "ObjectC").
void registerFlagClusterClass();
