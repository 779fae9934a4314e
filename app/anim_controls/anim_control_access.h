#pragma once
// How the Animation Controls panel's model <-> controls code touches a control: the setters a
// segment is shown with and the reads it is taken back with. Every one skips a missing window
// (a page that was not built), and no setter sends a command, so that showing a segment edits
// nothing. Shared by the pose and the transition pages.

class vqCheckbox;
class vqControl;
class vqMenu;
class vqPictureButton;
class vqSlider;
class vqWindow;

namespace animaccess {

// ---------------------------------------------------------------- showing
void setShown(vqWindow* window, bool shown);
void setEnabled(vqControl* control, bool enabled);
void setChecked(vqCheckbox* box, bool checked);
void setPictureOn(vqPictureButton* button, bool on);
// A menu shows the item of a stored value; a value the menu does not offer shows the first item
// rather than whatever the previous segment left selected.
void selectValueOrFirst(vqMenu* menu, int value);
// Whether the window itself is hidden. The controls' own state tells what was on show before,
// also while the page that holds them is not shown (a segment is filled in before its page
// shows).
bool isOwnHidden(vqWindow* window);

// A slider's values (both handles) brought into its range: the toolkit passes a typed value on
// as typed, while a drag never leaves the range. True when a value moved.
bool holdToRange(vqSlider* slider);

// ---------------------------------------------------------------- reading back
bool checked(const vqCheckbox* box);
double valueOf(const vqSlider* slider, double fallback = 0.0);
double secondValueOf(const vqSlider* slider, double fallback = 0.0);
// The model keeps times and amounts in single precision: a value read from the controls is
// rounded to what the model would keep of it.
double throughFloat(double value);

}  // namespace animaccess
