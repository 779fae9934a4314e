#pragma once
// The naming services the panels, the swatch records and the managers share: whether a scene uses
// a name, the name dialog, the check of a name the user typed for a swatch, and the recognition of
// the scene's internal group names. Names live in 256-byte buffers (255 characters at most).
// Making a name unique is the scene's own work (makeUniqueSceneName, core/scene.h).

class Scene;

// The swatch libraries a rename check consults, by kind: 1 materials, 2 object styles, 3 lights,
// 4 lighting styles; any other kind consults the document scene only.
inline constexpr int kRenameKindMaterial = 1;
inline constexpr int kRenameKindObjectStyle = 2;
inline constexpr int kRenameKindLight = 3;
inline constexpr int kRenameKindLightingStyle = 4;

// The dialog that asks for a new name: resource 1083, prompt in item 1004, edit field in 1003.
inline constexpr int kNameDialogId = 1083;
inline constexpr const char* kNewNamePrompt = "New Name:";

// True when a live member of the scene bears the name (an entry whose member still exists),
// compared ignoring ASCII case when asked. False without a scene or name.
bool sceneHasName(Scene* scene, const char* name, bool caseInsensitive);

// The modal name dialog over the main window, its field filled with the name. True when the user
// confirmed a text that is not empty, which then replaces the name (a 256-byte buffer); false with
// the name untouched otherwise.
bool askForNewName(const char* prompt, char* name);

// The check of a name typed for a swatch of the kind (or, for another kind, for a member of the
// document): its characters must make a legal file name (and not a reserved member name), and
// neither the kind's swatch library nor the document may hold it already (ignoring case). Each
// fault is told and a suggestion offered in the name dialog; cancelling takes the suggestion.
// True when the name (a 256-byte buffer) now holds an acceptable name other than the one given;
// false when the user ended up with the name first given.
bool validateNewName(char* name, int kind);

// "|ORVIK_GROUP" and a number: the names the scene gives the groups it makes for itself.
bool isInternalGroupName(const char* name);
// The number read after the first 12 characters; 0 for a shorter name or when no number stands
// there.
int getInternalGroupNumber(const char* name);
