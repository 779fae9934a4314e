// Conversions of an extruded object: vector to lathe and back, and a text character to an
// ordinary outline; the character's naming and emptiness.

#include <cstdio>

#include "core/scene.h"
#include "objects/extrusion/member_copy.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/composite_curve2.h"
#include "profiles/curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"
#include "text/profile_t.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace {

// The built-in outline a new lathe gets as its cross-section.
constexpr int kLatheFaceShape = 6;
constexpr int kLatheFaceSize = 50;

// A new stored profile in the scene under the name made unique when taken.
ProfileI* newProfileNamed(Scene& scene, const char* name) {
    char unique[256];
    uniqueNameIn(scene, name, unique);
    return new ProfileI(&scene, unique);
}

ProfileI* newFaceProfileFor(Scene& scene, const char* objectName) {
    char name[256];
    std::snprintf(name, sizeof name, "%s-faceProfile", objectName);
    return newProfileNamed(scene, name);
}

// The character the face shows, and its block; null unless the face is a character's.
const TextChar* shownCharacter(const ObjectX& object, TextBlock** outBlock = nullptr) {
    auto* face = dynamic_cast<ProfileT*>(object.getFace());
    TextBlock* block = face ? face->getTextBlock() : nullptr;
    if (outBlock) *outBlock = block;
    return block ? block->getChar(face->getCharIndex()) : nullptr;
}

}  // namespace

void ObjectX::toggleLatheExtrusion(const char* bevelProfile) {
    ObjectXStyle* style = getStyle();
    Scene* scene = getScene();
    if (!style || !scene) return;
    if (style->isVectorExtrusion()) {
        Profile* face = getFace();
        if (!face) return;
        setExtrusionKind(ObjectXStyle::kLathe);
        style->setBuildAxis(ObjectXStyle::kAxisY);
        // The old outline is the path the lathe revolves, mirrored about its axis.
        style->setPerimProfile(face->getName());
        style->setHoleProfile(face->getName());
        if (InputProfile2* outline = face->getOutline()) {
            outline->mirror = 1;
            outline->update();
            face->markOutlineChanged();
        }
        face->refresh();
        ProfileI* section = newFaceProfileFor(*scene, getName());
        setFace(section->getName());
        section->makeStandardShape(kLatheFaceShape, kLatheFaceSize, kLatheFaceSize);
    } else if (style->isLathe()) {
        ProfileI* face = newFaceProfileFor(*scene, getName());
        if (Profile* path = style->getPerimProfile()) {
            if (const InputProfile2* pathOutline = path->getOutline()) {
                InputProfile2 outline = *pathOutline;
                outline.mirror = 0;
                outline.update();
                face->getProfilePort()->setOutline(outline);
            }
        }
        setFace(face->getName());
        setExtrusionKind(ObjectXStyle::kVectorExtrusion);
        style->setBuildAxis(ObjectXStyle::kAxisZ);
        const char* bevel = bevelProfile ? bevelProfile : "";
        style->setPerimProfile(bevel);
        style->setHoleProfile(bevel);
    }
    connectPorts();
    updatePortSettings();
}

void ObjectX::convertToVectorProfile() {
    Scene* scene = getScene();
    Profile* face = getFace();
    if (!scene || !face || !isTextObject(this)) return;
    char name[256];
    std::snprintf(name, sizeof name, "Converted %s", face->getName());
    ProfileI* outlineProfile = newProfileNamed(*scene, name);
    if (const InputProfile2* outline = face->getOutline())
        outlineProfile->getProfilePort()->setOutline(*outline);
    // The character's profile stays in the scene.
    setFace(outlineProfile->getName());
    char objectName[256];
    std::snprintf(name, sizeof name, "Converted %s", getName());
    uniqueNameIn(*scene, name, objectName);
    setName(objectName);
}

void ObjectX::updateTextProfileName(const char* name) {
    if (!isTextObject(this)) return;
    TextBlock* block = nullptr;
    const TextChar* character = shownCharacter(*this, &block);
    if (!block) return;
    block->setOfficialName(name ? name : "");
    if (!character) return;
    char objectName[256];
    std::snprintf(objectName, sizeof objectName, "%s", getName());
    if (block->makeCharProfileName(character->Char, objectName, true)) setName(objectName);
}

bool ObjectX::isEmptyText() {
    if (const TextChar* character = shownCharacter(*this); character && character->isWhitespace())
        return false;
    Profile* profile = getOutlineProfile();
    InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    const CompositeCurve2* first = outline ? outline->getComposite(0) : nullptr;
    const Curve2* curve = first ? first->getCurve(0) : nullptr;
    return !curve || curve->getPointCount() == 0;
}
