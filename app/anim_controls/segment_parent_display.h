#pragma once
// How a Parenting menu of the Animation Controls panel shows the parent of the segment on show:
// "No Parent", "Camera" for the scene's first camera, the member's own (indented) item, or an
// external tracker named "|ExtTracker<n>". Shared by the pose and the transition pages, whose
// menus hold the same items.

class AnimTrackSegment;
class SceneMember;
class vqMenu;

namespace segmentparent {

inline constexpr int kNoParentItem = 1;
inline constexpr int kCameraItem = 2;
inline constexpr int kFirstTrackerItem = 32000;
inline constexpr const char* kTrackerPrefix = "|ExtTracker";
// Parents are searched for at this many nesting levels of the menu (three blanks a level).
inline constexpr int kNestingLevels = 10;
// Longer member names are shown as "..." and their last this many characters.
inline constexpr int kTitleTail = 11;

// Selects the item of the segment's parent in the menu and sets the title the closed menu shows.
// firstCamera is the scene's first camera (null when it has none). A member whose item the menu
// does not hold (a light, a second camera) still has its name as the title, over the first item,
// so the menu never shows the previous segment's parent.
void showSegmentParent(vqMenu& menu, const AnimTrackSegment& segment,
                       const SceneMember* firstCamera);

}  // namespace segmentparent
