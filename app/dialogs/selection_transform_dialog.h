#pragma once
// The Object menu's numeric transform: the transform dialog opened on the primary selected
// object (its pivot's world position, its rotation and its scale), whose typed values go to the
// selection after OK as one undo step, through the object manager's transform edit.

class OrvikObjectManager;
class Transform;
class vqWindow;

enum class SelectionTransformOutcome {
    nothingSelected,
    cancelled,
    applied,
    refused,  // a value too large to place an object with: the document is left as it was
};

// The dialog's place and size on the screen.
inline constexpr int kSelectionTransformDialogWidth = 300;
inline constexpr int kSelectionTransformDialogHeight = 190;
// The largest position (in either direction) and scale factor the dialog applies: beyond them
// the object's points leave the range the views and renderers compute in.
inline constexpr double kLargestTransformValue = 1.0e6;
// What the user is told when a value is beyond them.
inline constexpr const char* kTransformTooLargeMessage =
    "\rThe transform was not applied: a value is too large.";

// Runs the dialog modally over the owner (may be null).
SelectionTransformOutcome editSelectionTransform(OrvikObjectManager& objects, vqWindow* owner);

// The transform the dialog opens with for the primary object: its rotation and scale, and the
// world position of its pivot as the translation. False when nothing is selected.
bool selectionTransformForDialog(OrvikObjectManager& objects, Transform& out);
// Whether every component is a finite number, and the translation and scale within
// kLargestTransformValue.
bool isApplicableTransform(const Transform& transform);
