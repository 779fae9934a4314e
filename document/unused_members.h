#pragma once
// Deleting members that nothing uses, among those a caller picks, without the side effect of a
// purge on the rest: a purge marks what the objects and tracks use, and what a scene writes
// follows those marks, so every member that stays keeps the mark it had.

#include <functional>

class SceneMember;
class SceneX;

// Deletes the members that no object or track uses (SceneX::purgeUnusedMembers) and that mayGo
// lets go; every member left keeps its in-use mark as it was.
void deleteUnusedMembersAmong(SceneX& scene,
                              const std::function<bool(const SceneMember&)>& mayGo);
