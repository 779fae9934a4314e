// Extruded objects carried into another scene or made equal to an object of another scene: member
// by member, the face profile and the style are shared, reused by name, updated or duplicated.

#include <cstdio>

#include "core/change_notices.h"
#include "core/name_hash_table.h"
#include "core/scene.h"
#include "core/scene_member.h"
#include "objects/extrusion/member_copy.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/profile.h"
#include "text/profile_t.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace {

NameRef refTo(SceneMember* member) {
    return member ? member->getNameRef() : NameRef();
}

NameRef nameIn(Scene& scene, const char* name) {
    return NameRef(scene.getNameTable(), name);
}

// The name made unique in the scene when its name table has an entry of it.
void uniqueWhereEntered(Scene& scene, char (&name)[256]) {
    if (scene.getNameTable()->find(name)) scene.makeUniqueName(name);
}

// The member of the style's name in the target, when it is a style.
ObjectXStyle* sameNamedStyle(Scene& target, const ObjectXStyle& style) {
    return ObjectXStyle::fromMember(target.findMemberByName(style.getName()));
}

ProfileT* textFace(const ObjectX& object) {
    return dynamic_cast<ProfileT*>(object.getFace());
}

}  // namespace

void ObjectX::copyMeshingFields(const ObjectX& source) {
    meshingOn_ = source.meshingOn_;
    draftTileResolution_ = source.draftTileResolution_;
    bestTileResolution_ = source.bestTileResolution_;
    draftEdgeMeshing_ = source.draftEdgeMeshing_;
    bestEdgeMeshing_ = source.bestEdgeMeshing_;
}

void ObjectX::copyIntoScene(const ObjectX& S, int m) {
    Scene* target = getScene();
    reverseSections_ = S.reverseSections_;
    const bool sameScene = target && S.getScene() == target;

    if (m == kCopySnapshot) {
        if (sameScene) {
            face_ = S.face_;
            style_ = S.style_;
        }
    } else if (target) {
        Scene& T = *target;
        if (Profile* P = S.getFace()) {
            SceneMember* Q = T.findMemberByName(P->getName());
            if (m == kCopyDuplicate || !Q) {
                face_ = refTo(duplicateProfileInScene(T, *P, m));
            } else if (m == kCopyCopy) {
                face_ = refTo(duplicateProfileInScene(T, *P, kCopyCopy));
            } else if (m == kCopyUpdate) {
                auto* same = dynamic_cast<Profile*>(Q);
                if (sameScene && P->getProfileKind() == Profile::kKindText)
                    // A character's profile is never shared: the copy shows a character of its
                    // own (below) through a profile of its own, under a name free in the scene.
                    face_ = refTo(duplicateProfileInScene(T, *P, kCopyDuplicate));
                else if (sameScene)
                    face_ = S.face_;
                else if (same && assignProfileOfSameClass(*same, *P))
                    face_ = same->getNameRef();
                else
                    face_ = refTo(duplicateProfileInScene(T, *P, kCopyUpdate));
            } else if (P->getProfileKind() == Profile::kKindText) {
                // A character's profile is never shared: the copy takes a name free in both
                // scenes, which the source's profile takes too.
                char name[256];
                std::snprintf(name, sizeof name, "%s", P->getName());
                uniqueWhereEntered(T, name);
                if (Scene* sourceScene = S.getScene()) uniqueWhereEntered(*sourceScene, name);
                P->setName(name);
                face_ = refTo(duplicateProfileInScene(T, *P, m));
            } else {
                face_ = nameIn(T, P->getName());
            }
        }

        if (ObjectXStyle* Y = S.getStyle()) {
            ObjectXStyle* Z = sameNamedStyle(T, *Y);
            if (!Y->isLathe() && !Y->isNoodle() && m != kCopyDuplicate && Z) {
                if (m != kCopyUpdate) {
                    style_ = nameIn(T, Y->getName());
                } else if (sameScene) {
                    style_ = S.style_;
                } else {
                    Z->assignFromUpdating(*Y);
                    style_ = Z->getNameRef();
                }
            } else {
                // Lathe and noodle styles are never shared by copying. The duplicate's name is
                // made unique by the duplicating mode. A profile that is both the face and one of
                // the style's (a lathe's path) is carried once, as the face.
                auto* copy = new ObjectXStyle(&T, *Y, kCopyDuplicate,
                                              ObjectXStyle::CarriedProfile{S.getFace(), face_});
                adoptUnboundCopy(*copy);
                style_ = copy->getNameRef();
            }
        }
    }

    copyMeshingFields(S);
    foldRepairMode_ = S.foldRepairMode_;
    elementInterpResult_ = nullptr;

    // A character copied within its scene gets a character of its own in the block.
    TextBlock* sourceBlock = nullptr;
    ProfileT* sourceFace = textFace(S);
    if (sourceFace && isTextObject(const_cast<ObjectX*>(&S), &sourceBlock) && sourceBlock) {
        ProfileT* face = textFace(*this);
        if (sameScene) {
            if (const TextChar* shown = sourceBlock->getChar(sourceFace->getCharIndex())) {
                auto* character = new TextChar();
                character->copyFrom(*shown);
                sourceBlock->addChar(character);
                if (face) face->setCharIndex(sourceBlock->getCharCount() - 1);
            }
        } else if (face && face->getTextBlock()) {
            face->setCharIndex(sourceFace->getCharIndex());
        }
    }
    connectPorts();
    updatePortSettings();
}

void ObjectX::assignFrom(const ObjectX& source) {
    assignFromScene(source, false);
}

void ObjectX::assignFromReusingNames(const ObjectX& source) {
    assignFromScene(source, true);
}

void ObjectX::assignFromScene(const ObjectX& S, bool reuseNames) {
    Scene* target = getScene();
    if (&S == this || !target) return;
    Scene& T = *target;
    const bool sameScene = S.getScene() == target;
    const int mode = reuseNames ? kCopyShare : kCopyUpdate;
    copyObjectSettings(S);
    reverseSections_ = S.reverseSections_;

    if (Profile* P = S.getFace()) {
        SceneMember* Q = T.findMemberByName(P->getName());
        auto* same = dynamic_cast<Profile*>(Q);
        if (!Q) {
            // The name is free, so the duplicate takes it exactly (also where links left by a
            // deleted member still name it).
            face_ = refTo(duplicateProfileInScene(T, *P, mode));
        } else if (!reuseNames) {
            if (sameScene)
                face_ = S.face_;
            else if (same && assignProfileOfSameClass(*same, *P))
                face_ = same->getNameRef();
            else
                face_ = refTo(duplicateProfileInScene(T, *P, kCopyUpdate));
        } else {
            if (getFace() != Q) face_ = nameIn(T, P->getName());
            if (same) assignProfileOfSameClass(*same, *P);
        }
    }

    if (ObjectXStyle* Y = S.getStyle()) {
        ObjectXStyle* Z = sameNamedStyle(T, *Y);
        if (!Z) {
            auto* copy = new ObjectXStyle(&T, *Y, mode);
            adoptUnboundCopy(*copy);
            style_ = copy->getNameRef();
        } else if (reuseNames) {
            style_ = Z->getNameRef();
        } else if (sameScene) {
            style_ = S.style_;
        } else {
            Z->assignFromUpdating(*Y);
            style_ = Z->getNameRef();
        }
    }

    copyMeshingFields(S);
    if (!reuseNames) foldRepairMode_ = S.foldRepairMode_;
    invalidateFaces();
    connectPorts();
    updatePortSettings();
    // Given another's settings (an undo writing a character back), the object looks as that one.
    announceChange(ChangeKind::appearance);
}
