#include "managers/orvik_camera_view.h"

#include "core/class_registration.h"
#include "core/keyword_fields.h"
#include "document/standard_views.h"
#include "managers/orvik_camera_manager.h"
#include "objects/cameras/camera.h"

namespace {

using View = OrvikCameraView;

// A text cut to the longest length the field keeps.
AString cutText(const char* text, int maxLength) {
    int length = 0;
    while (length < maxLength && text[length] != '\0')
        ++length;
    return AString(text, length);
}

// The name, then the view listed by the manager that made it for the reader: a view is listed
// once however many "Name" lines its block holds (the manager keeps it either way).
int readName(CommandIO& io, View& view) {
    if (readField(io, view.name) < 0) return -1;
    if (OrvikCameraManager* manager = view.getListingManager()) manager->listReadView(view);
    return 0;
}

// The lens-type field keeps 11 characters; a longer token is cut to them.
int readLensType(CommandIO& io, View& view) {
    AString text;
    if (readField(io, text) < 0) return -1;
    view.lensType = cutText(text.c_str(), View::kMaxLensTypeLength);
    return 0;
}

}  // namespace

OrvikCameraView::OrvikCameraView(const Camera* camera, const char* name)
    : name(cutText(name ? name : kDefaultName, kMaxNameLength)) {
    registerOncePerClass(this, &OrvikCameraView::registerKeywords);
    if (camera) takeFrom(*camera);
}

void OrvikCameraView::registerKeywords() {
    registerField<&View::name>(this, "Name", &readName);
    registerField<&View::lensType>(this, "Lens-type", &readLensType);
    registerField<&View::eye>(this, "Eye");
    registerField<&View::target>(this, "Target");
    registerField<&View::distance>(this, "Distance");
    registerField<&View::tumbleLeftRight>(this, "Tumble-left-right");
    registerField<&View::tumbleUpDown>(this, "Tumble-up-down");
    registerField<&View::roll>(this, "Roll");
    registerField<&View::orthoWidth>(this, "OrthoWidth");
    registerCommand(this, "end", &readBlockEnd);
}

CommandTable* OrvikCameraView::getCommandTable() {
    return classCommandTable<OrvikCameraView>();
}

int OrvikCameraView::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

void OrvikCameraView::takeFrom(const Camera& camera) {
    eye = camera.getEye();
    lensType = cutText(camera.getLensType(), kMaxLensTypeLength);
    target = camera.getTarget();
    distance = camera.getDistance();
    tumbleLeftRight = camera.getTumbleLeftRight();
    tumbleUpDown = camera.getTumbleUpDown();
    roll = camera.getRoll();
    orthoWidth = camera.getOrthoWidth();
    lens = camera.getLens();
}

void OrvikCameraView::applyTo(Camera& camera) const {
    camera.setEye(eye);
    camera.setLensType(lensType.c_str());
    camera.setTarget(target);
    camera.setDistance(distance);
    camera.setTumbleLeftRight(tumbleLeftRight);
    camera.setTumbleUpDown(tumbleUpDown);
    camera.setRoll(roll);
    camera.setOrthoWidth(orthoWidth);
    applyCameraLensFromText(&camera, lensType.c_str());
}
