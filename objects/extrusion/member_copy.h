#pragma once
// Carrying the profiles that extruded objects and extrusion styles name into another scene:
// duplicates by profile kind, assignment between profiles of one class, and the rule that a
// duplicate made for a reference always becomes a member of its own in the target.

class Profile;
class Scene;
class SceneMember;

// A duplicate of the profile in the target scene under the copy mode, made by the copy-into-scene
// constructor of the class of its kind: 1 ProfileI, 2 ProfileL, 3 ProfileM, any other kind
// ProfileT. A duplicate that the copy mode left without a name of its own (its name was held)
// takes that name made unique and joins the scene, so that a reference to it names it and not
// the holder. Null when the source is not of its kind's class.
Profile* duplicateProfileInScene(Scene& target, Profile& source, int copyMode);

// The source assigned into the target with the assignment of their class when both are of the
// same class (by class name) and the class has one; the target is then refreshed. False when
// nothing was assigned.
bool assignProfileOfSameClass(Profile& target, const Profile& source);

// Gives a member made by a copy constructor that could not bind its name (the name was held) the
// name made unique in its scene, and enters it in the scene's arrays.
void adoptUnboundCopy(SceneMember& copy);

// The name in a 256-byte buffer, made unique in the scene when a live member holds it.
void uniqueNameIn(Scene& scene, const char* name, char (&out)[256]);
