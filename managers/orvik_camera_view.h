#pragma once
// OrvikCameraView: a named camera state the camera manager keeps (the reserved current view and
// the views the user saved), stored in the project as an "OrvikCameraView" block:
//
//     Name "Close up"            the view's name, quoted and escaped
//     Lens-type "#135"           the camera's lens-type text
//     Eye x y z / Target x y z
//     Distance, Tumble-left-right, Tumble-up-down, Roll, OrthoWidth
//
// The focal length is taken from the camera for the menus but neither written nor applied: the
// lens-type text carries the lens. A view the project reader fills is listed by its manager when
// its "Name" line is read (see OrvikCameraManager::newViewForReading).

#include "core/a_string.h"
#include "core/command_enabler.h"
#include "core/vectors.h"

class Camera;
class OrvikCameraManager;

class OrvikCameraView : public CommandEnabler {
  public:
    static constexpr const char* kClassName = "OrvikCameraView";
    // The name without a name given.
    static constexpr const char* kDefaultName = "tempname";
    // The longest name and lens-type text kept; longer texts are cut.
    static constexpr int kMaxNameLength = 255;
    static constexpr int kMaxLensTypeLength = 11;

    // The view of the camera (none: zeros and an empty lens type) under the name ("tempname"
    // for none).
    explicit OrvikCameraView(const Camera* camera = nullptr, const char* name = nullptr);

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }

    // Takes the camera's eye, lens type, target, distance, tumbles, roll, ortho width and lens.
    void takeFrom(const Camera& camera);
    // Puts eye, lens type, target, distance, tumbles, roll and ortho width on the camera, then
    // applies the lens type (a preset number or "#" and a focal length).
    void applyTo(Camera& camera) const;

    // The manager that lists this view when its "Name" line is read; none by default.
    void setListingManager(OrvikCameraManager* manager) { listingManager_ = manager; }
    OrvikCameraManager* getListingManager() const { return listingManager_; }

    AString name;
    AString lensType;
    Vector3 eye{};
    Vector3 target{};
    double distance = 0;
    double tumbleLeftRight = 0;
    double tumbleUpDown = 0;
    double roll = 0;
    double orthoWidth = 0;
    double lens = 0;  // never written or read

  private:
    void registerKeywords();

    OrvikCameraManager* listingManager_ = nullptr;
};
