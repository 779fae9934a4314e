#pragma once
// The edits of the document and its selection that the Edit and Object menus, their keys and the
// panels' buttons run, as functions of the document and the managers: none needs a panel to be
// made or shown. The managers' operations record their own undo steps; each edit then brings the
// selection's panels up to date (the object manager's updateSelection) or announces what it
// changed, and the panels and views redraw from that.
//
// UI thread only.

class OrvikObjectManager;
class OrvikSceneManager;
class OrvikTrackManager;
class UiNotices;
class SceneX;

namespace sceneedits {

// Select All, Select Invisible (the hidden objects too), Deselect All.
enum class Selection { all, withInvisible, none };
void changeSelection(OrvikObjectManager& objects, Selection selection);

// Deletes the selected objects, asking first when that would empty tracks; one undo step.
void deleteSelection(OrvikObjectManager& objects);
// Clear Objects: every object of the document deleted, after the question; false when the user
// declined.
bool clearObjects(OrvikSceneManager& document, OrvikObjectManager* objects);
// The question Clear Scene asks before it starts a new project; true for Yes.
bool userConfirmsClearingScene();

// Makes (or imports, or exports) an object of the kind (app/panels/object_creation_commands.h)
// in the document scene, selected alone, and places it on its track; ctrl-held puts it on a new
// track. False for a number that names no kind.
bool createObject(OrvikObjectManager& objects, SceneX* scene, OrvikTrackManager* tracks, int kind,
                  bool newTrack = false);

// Reset Object Transform and Move To 3D Center: the selected objects' placement, which becomes a
// tweak of the pose under the time marker. Right after a project opened the first of them only
// warns that tweaks are kept. Nothing without a selection.
enum class Placement { reset, toCenter };
void placeSelection(OrvikSceneManager& document, OrvikObjectManager& objects,
                    OrvikTrackManager* tracks, Placement placement);

// The 3D text window on the selected text object's text, or on a new text when no text object is
// selected.
void openTextWindow(OrvikObjectManager& objects, SceneX& scene);

// Reset Tweaks: the tweaks of the selected poses taken away (one undo step holding every track),
// the tracks evaluated again at the current frame and announced.
void resetTweaksOfSelectedPoses(OrvikTrackManager& tracks, UiNotices* notices);

// Clear Background: the views' background image is dropped (the map loses its permanent mark and
// the render settings their reference to it); whether there is one to drop.
bool hasBackgroundImage(OrvikSceneManager& document);
void clearBackgroundImage(OrvikSceneManager& document);

}  // namespace sceneedits
