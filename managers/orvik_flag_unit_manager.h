#pragma once
// OrvikFlagUnitManager: the one service that turns a flag's settings (FlagUnit) into a ready cloth
// simulation: the particle grid made, the particles the settings lock pinned, the state reset and
// placed in the world (buildFlag of dynamics/vq_flag.h). Every flag rebuild goes through it: the
// application binds ObjectServices::makeFlagSimulation and setCurrentFlag here. It also carries the
// flag utilities of the interface: sizing a flag against its pole ("Quick Size"), searching a
// simulated flag for the frame whose cloth comes closest to a reference frame's ("Find Loop"), and
// preparing the document scene for flags.
//
// currentUnit and currentFlag name the record and the cloth the last flag rebuild left (the flag
// cluster sets them through setCurrentFlag); neither is owned. The cloth buildFlag makes belongs
// to its caller, so a new build only forgets the previous current cloth, never frees it.
//
// Keyword block "OrvikFlagUnitManager" (a target of its own; no file of the program embeds it):
//     Version "Banderine Version 1.0"      "Pennarole Version 1.0" is read too
//     begin FlagUnit ... end FlagUnit      the current record's settings
// Any other banner shows the version message and fails with -2; a "begin" of another class
// fails with -1. Written as a block of its own (writeBlock), it reads back through its "end" line.

#include <memory>

#include "core/command_enabler.h"
#include "core/vectors.h"
#include "dynamics/vq_spring_system.h"

class FlagSimulation;
class FlagUnit;
class SceneX;

class OrvikFlagUnitManager : public CommandEnabler {
  public:
    static constexpr const char* kClassName = "OrvikFlagUnitManager";
    static constexpr const char* kVersionBanner = "Banderine Version 1.0";
    static constexpr const char* kOlderVersionBanner = "Pennarole Version 1.0";
    static constexpr const char* kVersionMessage =
        "\rFile version error. This file may have been created with a newer version of the "
        "software.";
    // The "Find Loop" search's starting best score: frames that score no lower are not found.
    static constexpr double kNoLoopScore = 1e7;
    // The names prepareFlagScene makes sure of.
    static constexpr const char* kDefaultCameraName = "dflt_cam";
    static constexpr const char* kFlagMaterialName = "FlagMaterial";
    static constexpr const char* kFlagPoleMaterialName = "FlagPoleMaterial";

    using AbortCallback = vqSpringSystem::AbortCallback;

    // The callback (none by default) goes to every cloth the manager builds, which asks it once
    // per simulated frame and stops when it answers true. Nothing else happens: the scene is
    // prepared only when prepareFlagScene is called.
    explicit OrvikFlagUnitManager(AbortCallback abortCallback = nullptr);

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }

    void setCurrentFlag(FlagUnit* unit, FlagSimulation* flag) {
        currentUnit_ = unit;
        currentFlag_ = flag;
    }
    FlagUnit* currentUnit() const { return currentUnit_; }
    FlagSimulation* currentFlag() const { return currentFlag_; }

    // A new cloth for the unit (the current unit when null; none when neither is set): built,
    // pinned by LockEdge and LockPoints, reset and placed by the unit's Transform and FlagNudge.
    // It becomes the current cloth; the caller owns it, and the unit must outlive it.
    std::unique_ptr<FlagSimulation> buildFlag(FlagUnit* unit);

    // "Quick Size": fits a flag to its pole. size 1 "Small" ... 4 "Huge" takes a fraction of the
    // pole length and sets the pole radius to 1 % of it; lockEdge chooses a vertical pole (Left,
    // Right, Left_Right: the height fits, offset up the pole), a horizontal one (Top, Bottom,
    // Top_Bottom: the width fits) or All (the height fits, no offset). The flag keeps its
    // proportions. "None" changes nothing; Center, other edges or a flag without proportions
    // (a height of 0, or sizes that are not numbers) keep the sizes and the offset.
    static void quickSizeFlag(int size, int lockEdge, double& width, double& height,
                              double poleLength, double& poleRadius, Vector3& offset);

    // "Find Loop": the frame after startFrame (within window frames) whose cloth of the named
    // flag object comes closest to its cloth at referenceFrame, by the mean particle distance
    // over the flag's ScaleX. The scene goes back to its current frame afterwards. -1.0 when
    // startFrame is below referenceFrame, without a track manager or document, when the object
    // or its cloth is missing, or when no frame scored below kNoLoopScore.
    double findLoopFrame(const char* objectName, double referenceFrame, double startFrame,
                         double window, bool twoPasses, double* bestScore);

    // The document scene made ready for flags: a camera "dflt_cam" when it has none, every object
    // and light deleted, the materials "FlagMaterial" and "FlagPoleMaterial" made when missing.
    // Nothing without a document.
    void prepareFlagScene();

  private:
    void registerKeywords();
    static int readVersion(CommandIO& io, OrvikFlagUnitManager& manager);
    static int writeVersion(CommandIO& io, OrvikFlagUnitManager& manager, const char* keyword);
    static int readBegin(CommandIO& io, OrvikFlagUnitManager& manager);

    AbortCallback abortCallback_;
    FlagSimulation* currentFlag_ = nullptr;
    FlagUnit* currentUnit_ = nullptr;
};
