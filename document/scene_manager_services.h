#pragma once
// The small services around the open document that the rest of the program shares: the image-file
// check under the scene manager's flags, the preferences dialog and the panels' redraw, finding a
// document member equal to a library member, the document's empty text objects, two predicates of
// the material and object managers, and the words of the version banner. They work on the
// application's scene manager (SceneManagerServices::sceneManager) and its document; without one
// they find nothing and change nothing. The manager's own services are its members
// (document/scene_manager.h, scene_manager_services.cpp).

#include "core/a_string.h"
#include "materials/image_file_check.h"

class MaterialX;
class ObjectXStyle;
class SceneMember;
class SceneX;

// The scene's image files checked (checkImageFiles, materials/image_file_check.h) under the
// scene manager's flags: nothing while its image-check off flag is set (0); the user not asked
// while its quiet flag is set, which a check that did not ask, or that failed, sets and one that
// asked and succeeded clears. With refresh, first the quiet flag is cleared and the document's
// materials and extrusion styles drop their cached shader textures. 0, or -3 when the locator
// cancelled the check.
int checkSceneImageFiles(SceneX* scene, ImageLocator locate, bool* missing, bool ask, int unused,
                         bool refresh);

// The "User Preferences" dialog (the application's; see SceneManagerServices).
void showPreferencesDialog();

// The first document material whose name, cut at its last '.', is the material's cut the same way
// and whose settings equal the material's; null when none. Library swatches arrive with numbered
// names ("Gold.2"), and a swatch equal to a document material is that material.
MaterialX* findMatchingMaterial(MaterialX& material);
// The same over the document's extrusion styles.
ObjectXStyle* findMatchingObjectXStyle(ObjectXStyle& style);

// Whether one of the document's objects is a text object without characters.
bool hasEmptyTextObjects();
// The object manager's selection cleared, then every empty text object of the document selected,
// in index order.
void selectEmptyTextObjects();

// A member that is an object (member type 1).
bool isObjectMember(SceneMember* member);
// A text object, or an extruded object that is neither a lathe nor a sweep.
bool isPlainExtrudedOrTextObject(SceneMember* member);

// The platform and bitness words of the program's version banner.
AString currentPlatform();
AString currentBitness();
