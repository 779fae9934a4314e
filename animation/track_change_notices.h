#pragma once
// How the track manager says what it changed: through the announcer of the scene it works on
// (core/change_notices.h). The manager never tells a panel what to redraw; the timeline, the
// object panels and the preview listen and decide. A scene attached to no announcer (a test's
// private scene, an undo snapshot) hears nothing.

#include "core/change_notices.h"

class SceneMember;

// A change of the current scene's animation (AnimationServices::currentScene); member is the
// track, node or null for the scene as a whole.
void announceAnimationChange(ChangeKind kind, const SceneMember* member = nullptr);

// The member leaves its scene for good: announced as removed (and, for a node whose children
// move up to its parent, the parent's hierarchy as changed) before it is deleted.
void deleteSceneMemberAnnounced(SceneMember* member);
