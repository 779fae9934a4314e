#pragma once
// The program's undoable actions: the name each state carries for the Edit menu ("Undo Move") and
// what the action changes in the members its state records, which an undo or redo of it
// announces about each member it writes back (document/undo_snapshots.h). What a restore finds
// by itself is not listed: members that come back or go, parents, renames, tracks and the
// selection are announced as they change.
//
// One place for the names, so that the menu, a later translation and the tests read one list.

#include "core/undo_history.h"

namespace undoactions {

// ---- transforms and visibility of the selected objects
inline constexpr UndoAction kMove{"Move", {ChangeKind::transform}};
inline constexpr UndoAction kMoveToCenter{"Move To 3D Center", {ChangeKind::transform}};
inline constexpr UndoAction kResetTransform{"Reset Object Transform", {ChangeKind::transform}};
inline constexpr UndoAction kTransform{"Transform", {ChangeKind::transform}};
inline constexpr UndoAction kShowObjects{"Show Objects", {ChangeKind::visibility}};
inline constexpr UndoAction kHideObjects{"Hide Objects", {ChangeKind::visibility}};

// ---- whole scene: what the command adds, deletes or re-parents is found by the restore
inline constexpr UndoAction kDelete{"Delete", {}};
inline constexpr UndoAction kDuplicate{"Duplicate", {}};
inline constexpr UndoAction kPaste{"Paste", {}};
inline constexpr UndoAction kCreateObject{"Create 3D Object", {}};
inline constexpr UndoAction kCreateFlag{"Create 3D Flag", {}};
inline constexpr UndoAction kCreateVectorObject{"Create Vector Object", {}};
inline constexpr UndoAction kCreateLatheObject{"Create 3D Lathe Object", {}};
inline constexpr UndoAction kImportArtwork{"Import Illustrator File", {}};
inline constexpr UndoAction kImportModel{"Import 3D Model", {}};
inline constexpr UndoAction kImportImageObject{"Import Image Object", {}};
inline constexpr UndoAction kDuplicateTrack{"Duplicate Track", {}};
// The timeline's segment commands: the tracks a restore gives back announce themselves.
inline constexpr UndoAction kMoveSegments{"Move Segments", {}};
inline constexpr UndoAction kResizeSegment{"Resize Segment", {}};
inline constexpr UndoAction kAddPose{"Add Pose", {}};
inline constexpr UndoAction kDeleteSegments{"Delete Segments", {}};
// The text window rebuilds the characters of a block in place.
inline constexpr UndoAction kEditText{"3D Text", {ChangeKind::appearance, ChangeKind::transform}};
inline constexpr UndoAction kFragment{"Fragment Objects",
                                      {ChangeKind::appearance, ChangeKind::visibility}};
inline constexpr UndoAction kFragmentation{"Fragmentation Settings",
                                           {ChangeKind::appearance, ChangeKind::visibility}};

// ---- names
inline constexpr UndoAction kRename{"Rename", {}};

// ---- styles, materials, outlines and meshes
inline constexpr UndoAction kApplyObjectStyle{"Apply Object Style", {ChangeKind::appearance}};
inline constexpr UndoAction kCopyStyles{"Copy Styles", {ChangeKind::appearance}};
inline constexpr UndoAction kResetStyles{"Reset Styles", {ChangeKind::appearance}};
inline constexpr UndoAction kApplyMaterial{"Apply Material", {ChangeKind::appearance}};
inline constexpr UndoAction kResetMaterials{"Reset Materials", {ChangeKind::appearance}};
inline constexpr UndoAction kMaterialStyle{"Material Style", {ChangeKind::appearance}};
// A channel or an option of the material the Material Editor edits.
inline constexpr UndoAction kEditMaterial{"Edit Material", {ChangeKind::appearance}};
inline constexpr UndoAction kMaterialSplits{"Material Splits", {ChangeKind::appearance}};
inline constexpr UndoAction kResetMaterialSplits{"Reset Material Splits", {ChangeKind::appearance}};
inline constexpr UndoAction kReloadArtwork{"Reload Artwork", {ChangeKind::appearance}};
inline constexpr UndoAction kReplaceFace{"Replace Face", {ChangeKind::appearance}};
inline constexpr UndoAction kConvertExtrusion{"Convert Extrusion", {ChangeKind::appearance}};
inline constexpr UndoAction kConvertTextToOutlines{"Convert Text To Outlines", {}};
inline constexpr UndoAction kReplaceModel{"Replace 3D Model", {ChangeKind::appearance}};
inline constexpr UndoAction kReloadModel{"Reload 3D Model", {ChangeKind::appearance}};

// ---- outline edits in the drawing view (a profile's points)
inline constexpr UndoAction kDeletePoints{"Delete Points", {ChangeKind::appearance}};
inline constexpr UndoAction kSplitCurve{"Split Curve", {ChangeKind::appearance}};
inline constexpr UndoAction kJoinPoints{"Join Points", {ChangeKind::appearance}};

// ---- the Object Controls panel's settings of the selected objects, their styles and faces
inline constexpr UndoAction kShading{"Shading", {ChangeKind::appearance}};
inline constexpr UndoAction kMeshing{"Meshing", {ChangeKind::appearance}};
inline constexpr UndoAction kExtrudeBevel{"Extrude and Bevel", {ChangeKind::appearance}};
inline constexpr UndoAction kLatheSettings{"Lathe Settings", {ChangeKind::appearance}};
inline constexpr UndoAction kPrimitiveSettings{"Primitive Settings", {ChangeKind::appearance}};
inline constexpr UndoAction kLayerCycling{"Layer Cycling", {ChangeKind::appearance}};
inline constexpr UndoAction kFlagSettings{"Flag Settings", {ChangeKind::appearance}};

// ---- lights and cameras (their settings are what they look like; a view also places them)
inline constexpr UndoAction kApplyLight{"Apply Light", {ChangeKind::appearance}};
inline constexpr UndoAction kApplyLightingStyle{"Apply Lighting Style",
                                                {ChangeKind::appearance, ChangeKind::transform}};
inline constexpr UndoAction kCameraView{"Camera View",
                                        {ChangeKind::appearance, ChangeKind::transform}};
inline constexpr UndoAction kLens{"Lens", {ChangeKind::appearance}};
// The Light Editor's edits of one light: its colour, intensity and shadows, and on or off.
inline constexpr UndoAction kLightSettings{"Light Settings", {ChangeKind::appearance}};
inline constexpr UndoAction kLightOnOff{"Light On/Off",
                                        {ChangeKind::visibility, ChangeKind::appearance}};
inline constexpr UndoAction kResetCamera{"Reset Camera", {ChangeKind::appearance}};

// ---- the scene's animation settings (the Output panel's motion blur)
inline constexpr UndoAction kMotionBlur{"Motion Blur", {ChangeKind::animationSettings}};

}  // namespace undoactions
