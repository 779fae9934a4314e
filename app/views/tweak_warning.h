#pragma once
// The tweak warning: moving an object by hand while the animation has poses records the new
// placement as a tweak of the pose under the time marker, which later edits and other objects'
// animations do not follow. The first such gesture after a project was opened or started is
// replaced by a message recommending the Pose controls (UI string 515); the gestures after it act.
// The Object Controls' Reset Object Transform and Move To 3D Center share the one warning with
// the scene views' object drags. UI thread only.

class OrvikSceneManager;
class OrvikTrackManager;

// The number of the warning's text in the program's string table.
inline constexpr int kTweakWarningString = 515;

// Whether a gesture that tweaks must give way to the warning: there are tracks to tweak, the
// preference DoIAlertAboutTweaks is on and the warning has not been shown for this project.
bool tweakWarningDue(const OrvikSceneManager& scenes, const OrvikTrackManager* tracks);
// Marks the warning shown for this project, then shows it over the main window.
void showTweakWarning(OrvikSceneManager& scenes);
// Shows the warning and answers true (the caller then does nothing else) when it is due; false
// otherwise, the warning left as it was.
bool showTweakWarningOnce(OrvikSceneManager& scenes, const OrvikTrackManager* tracks);
