#pragma once
// The two Parenting menus of the Animation Controls panel (the pose menu 10074 and the transition
// menu 10075): what they hold for the track being edited, and the parent name a chosen item
// stands for.
//
// Items: "No Parent" (1), "Camera" (2, the scene's first camera), the layer rows' items of every
// other object track (3 upward, the names indented by three blanks per level; a top-level object
// with children opens a sub-menu), and "External Tracker n" (32000 + n) for each tracker number
// the scene manager lists. An external tracker n is the parent name "|ExtTracker" followed by n,
// which no scene member bears.

#include <string>

#include "core/ptr_array.h"

class OrvikLayerList;
class AnimTrack;
class OrvikTrackManager;
class CameraX;
class vqMenu;

inline constexpr int kNoParentItem = 1, kCameraParentItem = 2, kFirstLayerParentItem = 3,
                     kExternalTrackerItemBase = 32000;
inline constexpr const char* kExternalTrackerParentPrefix = "|ExtTracker";

// The menu emptied and filled for the track of currentRow: the layers' rows (the timeline's
// names, layer i showing row i) of the object tracks other than currentRow's; the trackers are
// numbers held as the list's pointer values.
void fillAnimParentMenu(vqMenu& menu, OrvikLayerList* layers, const OrvikTrackManager& tracks,
                        const AnimTrack* currentRow, const PtrArray<void*>& trackers);

// The parent name a choice of the menu stands for: "" for No Parent, the first camera's name (""
// without one), the tracker's reserved name, else the item's text without its indentation (""
// when the menu has no such item). At most 255 characters.
std::string animParentNameForItem(vqMenu& menu, int value, const CameraX* firstCamera);
