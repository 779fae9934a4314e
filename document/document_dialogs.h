#pragma once
// The questions the document and the managers put to the user beyond a message box
// (core/user_messages.h): what the application answers with its dialogs. The defaults are those
// of a program without windows: the first button is the answer, and no dialog runs.

#include <string>
#include <vector>

#include "core/services.h"

class FragmentationParams;

namespace platform {
struct Win;
}

class DocumentDialogs {
  public:
    virtual ~DocumentDialogs() = default;

    // The three-button question over the workspace window: 1, 2 or 3 for the button pressed
    // (title "" for the program's own). Without a window the first button is the answer.
    virtual int askThreeButtonQuestion(const char* /*text*/, const char* /*button1*/,
                                       const char* /*button2*/, const char* /*button3*/,
                                       const char* /*title*/) {
        return 1;
    }
    // The "User Preferences" dialog run modally over the disabled frame window; what it changed
    // is announced by the preferences ("preferences"). Nothing: there is no dialog.
    virtual void showPreferencesDialog() {}

    // The one-line text prompt (the name dialog), its field starting with text; the text
    // confirmed, in text. False when cancelled; without windows it is cancelled.
    virtual bool askForText(const char* /*prompt*/, std::string& /*text*/) { return false; }

    // The "Fragmentation Options" dialog run modally on the settings (edited in place), left at
    // the screen position (x, y), where the user leaves it afterwards: true when the user asked
    // for the settings to be applied. Without the dialog: false, settings and position as given.
    virtual bool runFragmentationDialog(FragmentationParams& /*params*/, int& /*x*/, int& /*y*/) {
        return false;
    }

    // ---- the file dialogs. Without windows no dialog runs: each answers as if cancelled, every
    // value as handed in.
    // The open dialog for one file kind (core/file_kind.h), the prompt shown above it: the chosen
    // file's path. False when cancelled.
    virtual bool chooseFileOfKind(int /*fileKind*/, const char* /*prompt*/,
                                  std::string& /*path*/) {
        return false;
    }
    // The open dialog for several file kinds, listed in the order given, under the title (""
    // the display's). With offerSkipAll it relinks a missing file: its cancel button reads
    // "Skip", and its "Skip All" box starts from skipAll and is written back to it whether a
    // file was chosen or not. The chosen file's path; false when cancelled.
    struct OpenChoice {
        std::vector<int> kinds;
        std::string title;
        bool offerSkipAll = false;
        bool skipAll = false;
        std::string path;
    };
    virtual bool chooseFileOfKinds(OpenChoice& /*choice*/) { return false; }
    // The artwork open dialog: its five import options in and out (unless optionsLocked, which
    // disables the boxes and keeps the options as they were), and the chosen path.
    struct ArtworkOpenChoice {
        bool optionsLocked = false;
        bool openAsLayers = false;
        bool layerCycle = false;
        bool useColors = false;
        bool dismantleGroups = false;
        bool moveToCenter = true;
        platform::Win* owner = nullptr;  // null: the foreground window
        std::string path;
    };
    virtual bool chooseArtworkFile(ArtworkOpenChoice& /*choice*/) { return false; }
    // The 3D model import dialog: the format preselected (typeCode, left alone: the file's
    // extension tells its format), the scale and "Move Objects to Center" in and out, the prompt,
    // and the chosen path.
    struct ModelImportChoice {
        const char* prompt = "";
        int typeCode = 0;
        float scale = 1.0f;
        bool moveToCenter = false;
        std::string path;
    };
    virtual bool chooseModelFileToImport(ModelImportChoice& /*choice*/) { return false; }
    // The 3D model export dialog: the format preselected by typeCode (left alone), the scope
    // (0 all, 1 selected, 2 visible objects), the quality (0 "Best"/"Final", 1 "Draft"/"Preview",
    // worded with draftWording), "Bake Transforms" and the scale in and out, the prompt, and the
    // chosen path, which carries the chosen format's extension.
    struct ModelExportChoice {
        const char* prompt = "";
        int typeCode = 0;
        int scope = 0;
        int quality = 0;
        bool bakeTransforms = true;
        float scale = 1.0f;
        bool draftWording = false;
        std::string path;
    };
    virtual bool chooseModelFileToExport(ModelExportChoice& /*choice*/) { return false; }
    // The save dialog for one of several file kinds (core/file_kind.h), listed in the order given
    // with the first selected, the name field starting at proposedName: the chosen path and the
    // kind of the entry selected when the user confirmed. False when cancelled.
    struct SaveChoice {
        std::vector<int> kinds;
        const char* prompt = "";
        std::string proposedName;
        std::string path;
        int chosenKind = 0;
    };
    virtual bool chooseFileToSave(SaveChoice& /*choice*/) { return false; }
};

inline DocumentDialogs& documentDialogs() {
    return Service<DocumentDialogs>::get();
}
