#pragma once
// The display's file and folder choosers, run modally over a window of the layer.
//
// On an X display the chooser is GTK's own dialog, shown modal to the owner's top-level window and
// waited for through the layer's nested loop (EventLoop::runNested), so timers and other windows'
// paints go on while it is up. The owner's top-level window takes no input meanwhile. Without a
// display (the headless backend) nothing is shown: the next test responder (test_modal.h) answers
// with a path or a cancel, and a chooser nobody answers reports itself and is cancelled.
//
// Whatever answered, the layer finishes the answer the same way: a save chooser's name typed
// without an extension receives the default extension, and the file name is the path's last
// component.

#include <functional>
#include <string>
#include <vector>

#include "platform/rgb.h"

namespace platform {

struct Win;
class Bitmap;
class Canvas;
namespace test {
struct ModalRequest;
}

enum class ChooserKind { Open, Save, Folder };

// One entry of a chooser's type list: what the list shows and the patterns it lets through,
// separated by ';' ("*.jpg;*.jpeg", "*.*").
struct FileFilter {
    std::string description;
    std::string patterns;
};

// An item shown with the chooser below its own ones.
struct ChooserItem {
    enum class Kind { Text, Check, Radio, Edit };
    int id = 0;
    Kind kind = Kind::Text;
    std::string label;     // Edit: the label before the field
    int group = 0;         // Radio: the buttons of one group exclude each other
    bool checked = false;  // Check, Radio
    std::string text;      // Edit: the field's text
    bool enabled = true;
};

// Called at the start and whenever another type entry is selected, so that the items can follow
// the type (enabled or not).
using TypeChangedFn = std::function<void(int filterIndex, std::vector<ChooserItem>& items)>;
// Called when the user clicks a check item (id), its new state already in items, so that the
// other items can follow it; the chooser then shows the items as the call left them.
using ItemChangedFn = std::function<void(int id, std::vector<ChooserItem>& items)>;

// A picture of the selected file shown beside the chooser's list (GTK's preview area).
struct ChooserPreview {
    int width = 0;  // the area's size in pixels; 0: no preview
    int height = 0;
    Rgb background{240, 240, 240};  // what the area shows where paint draws nothing
    // Called with the selected item's path whenever the selection changes (empty: nothing
    // selected; a folder's path when a folder is); the area is painted again after it.
    std::function<void(const std::string& path)> onSelectionChanged;
    // Paints the area, its top-left at the canvas's (0, 0), over the background.
    std::function<void(Canvas& canvas)> paint;
};

struct FileRequest {
    ChooserKind kind = ChooserKind::Open;
    Win* owner = nullptr;  // its top-level window owns the chooser; null: none
    std::string title;     // empty: the display's own ("Open", "Save", "Select Folder")
    std::string prompt;    // a line of text shown with the chooser; empty: none
    std::vector<FileFilter> filters;
    int filterIndex = 0;           // the entry selected at the start
    std::string defaultExtension;  // without its dot; given to a saved name without one
    std::string initialName;       // the save chooser's name field
    std::string initialFolder;     // empty: the display's choice
    bool confirmOverwrite = true;  // the save chooser asks before choosing an existing file
    std::string cancelLabel;       // empty: the display's "Cancel"
    // A check box shown with the chooser (empty label: none), starting in checkState.
    std::string checkLabel;
    bool checkState = false;
    // Further items below the chooser's own, and what follows a change of type.
    std::vector<ChooserItem> items;
    TypeChangedFn onTypeChanged;
    ItemChangedFn onItemChanged;
    ChooserPreview preview;
    // The chosen file's extension becomes the selected entry's ("*.obj" gives ".obj"), whatever
    // was typed: the type entry decides the format written.
    bool typeSetsExtension = false;
};

struct FileChoice {
    bool chosen = false;             // false: cancelled (path and name empty)
    std::string path;                // the full path
    std::string name;                // its last component (a folder's name; "/" for the root)
    int filterIndex = 0;             // the type list's entry selected at the end
    bool checkState = false;         // the check box's final state, chosen or not
    std::vector<ChooserItem> items;  // the items' final states, chosen or not
};

// Runs the chooser the request describes (its kind Open or Save).
FileChoice chooseFile(const FileRequest& request);
// Runs the folder chooser: the request's owner, title, prompt and initialFolder count.
FileChoice chooseFolder(const FileRequest& request);

// The last component of a path, as FileChoice::name holds it.
std::string pathLastComponent(const std::string& path);

// A path as a save chooser answers it: with ".ext" appended when the last component has no
// extension and a default extension is given ("*" is none).
std::string withDefaultExtension(const std::string& path, const std::string& extension);

// A path with its extension replaced by the first pattern's of the entry ("*.obj;*.OBJ" gives
// ".obj"); unchanged when the pattern names no extension ("*.*", "*").
std::string withTypeExtension(const std::string& path, const FileFilter& filter);

namespace test {
// For responders (test_modal.h), what the user does in a file chooser without a display.
// Clicks the check item id (flips it; nothing when the request has no such item enabled) and
// lets the request's onItemChanged follow it.
void clickChooserItem(const ModalRequest& request, int id);
// Selects path in the chooser's list and answers its preview area as the display would show it:
// a 24-bit bitmap of the preview's size, the background painted over by the request's paint.
// Empty when the request has no preview.
Bitmap selectInChooser(const ModalRequest& request, const std::string& path);
}  // namespace test

}  // namespace platform
