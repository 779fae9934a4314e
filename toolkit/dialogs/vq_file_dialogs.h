#pragma once
// vqFileSpec: a file (or folder) the user chose: its full path and its name, and the dialogs that
// fill them, run modally over the foreground window through the platform's choosers
// (platform/ui/file_chooser.h). Type lists come from the program's file kinds (core/file_kind.h):
// each code gives one entry, its description and its patterns, in the order given.
//
// Every choose operation empties both fields when the user cancels or the dialog fails. Texts in
// the fields are cut at 259 bytes (never inside a character); a chosen path that does not fit is
// refused as a failure, since a cut path would name another file.

#include <string>
#include <vector>

#include "platform/ui/file_chooser.h"

class vqFileSpec {
  public:
    static constexpr int kFieldSize = 260;

    vqFileSpec();
    // The path, and as name the text after its last '/' (the whole path when it has none).
    explicit vqFileSpec(const char* path);
    vqFileSpec(const vqFileSpec& other);
    vqFileSpec& operator=(const vqFileSpec& other);
    virtual ~vqFileSpec();

    // The open dialog for the file kinds; the prompt (null: none) is shown as a line of text with
    // the dialog, the title (null: the display's) is its caption. False without kinds (nothing is
    // shown) and when cancelled.
    virtual bool chooseFileOfTypes(int count, const int* typeCodes, const char* prompt,
                                   const char* title);
    // chooseFileOfTypes without a title.
    virtual bool chooseFileOfTypesSimple(int count, const int* typeCodes, const char* prompt);
    // The dialog that relinks a missing file: its cancel button reads "Skip", and its "Skip All"
    // check box starts from *skipAll (null: unchecked) and is written back to it whether a file
    // was chosen or not.
    virtual bool chooseFileOfTypes2(int count, const int* typeCodes, const char* title,
                                    bool* skipAll);
    // The save dialog for the file kinds. Its type list starts at *typeIndex (null: the first),
    // its name field at initialName (null: empty; a name with a folder, "/work/logo Folder",
    // starts the dialog in that folder). A name typed without an extension receives the
    // last kind's extension. Chosen: *chosenType is the selected entry's kind and *typeIndex its
    // index. Cancelled: both fields empty, *chosenType the first kind and *typeIndex 0. False
    // without kinds (nothing is shown, nothing written).
    virtual bool chooseFileToSave(int count, const int* typeCodes, const char* prompt,
                                  const char* initialName, int* chosenType, int* typeIndex);
    // The folder chooser, starting at the current path when startAtPath is set. Chosen: path is
    // the folder's path and name its name.
    virtual bool chooseFolder(const char* title, bool startAtPath);

    // The 3D model import dialog ("Import file"): every model format, the last entry of
    // *typeCode's format preselected (none: "All formats"), the scale shown in percent ("%.3f"
    // of *scale x 100) and "Move Objects to Center" from *moveToCenter. Chosen: *scale and
    // *moveToCenter as the dialog left them (a scale that is no number keeps the previous one);
    // *typeCode is left alone, the file's extension telling its format. The prompt is not shown.
    bool chooseObjectFileToImport(const char* prompt, int* typeCode, float* scale,
                                  bool* moveToCenter);
    // The 3D model export dialog: the formats without "All formats", the last entry of *typeCode's
    // format preselected, the name "Untitled", the prompt line, the scope (*scope: 0 all, 1
    // selected, 2 visible objects), the quality (*quality: 0 "Final", 1 "Preview", or "Best" and
    // "Draft" with draftWording), "Bake Transforms" and the scale in percent. The quality, bake
    // and scale items are disabled while the program's own format is selected. Chosen: the path
    // and name carry the selected format's extension whatever was typed, and the options are
    // written back; *typeCode is left alone.
    bool chooseObjectFileToExport(const char* prompt, int* typeCode, int* scope, int* quality,
                                  bool* bakeTransforms, float* scale, bool draftWording);

    // The artwork open dialog ("Open Illustrator file"): the artwork type list, the import
    // options below it and a preview of the selected file's thumbnail. "Open as Layers" and
    // "Open as Layer Cycle Object" start from *openAsLayers and *layerCycle (a cycle needs
    // layers: each box keeps the other consistent); the cycle box is left out unless
    // allowLayerCycle. Before the dialog *useIllustratorColors and *dismantleGroups are set to
    // false and *moveToCenter to true. Chosen: the five outputs as the boxes were left, unless
    // optionsLocked (every box is then disabled, the layer and cycle boxes unchecked, and nothing
    // is written back). owner null: the foreground window owns the dialog.
    bool chooseFileToOpen(bool optionsLocked, bool allowLayerCycle, bool* openAsLayers,
                          bool* layerCycle, bool* useIllustratorColors, bool* dismantleGroups,
                          bool* moveToCenter, platform::Win* owner);

    // The 3D model formats of the import and export dialogs.
    struct ModelType {
        const char* description;
        const char* pattern;
        int typeCode;  // the format's import type; 9 for all formats
    };
    static constexpr int kModelTypeCount = 9;
    static const ModelType kModelTypes[kModelTypeCount];

    // The items of the model dialogs.
    enum ModelItem {
        kPromptItem = 1004,
        kScopeAllItem = 1011,
        kScopeSelectedItem = 1012,
        kScopeVisibleItem = 1013,
        kQualityFinalItem = 1014,
        kQualityPreviewItem = 1015,
        kBakeItem = 1016,
        kScaleItem = 1017,
        kCenterItem = 1018,
    };
    // The items of the artwork open dialog (with kCenterItem).
    enum ArtworkItem {
        kOpenAsLayersItem = 1005,
        kIllustratorColorsItem = 1006,
        kDismantleGroupsItem = 1007,
        kLayerCycleItem = 1008,
    };

    // The path names an existing file or folder.
    virtual bool exists();
    virtual char* getPathBuffer() { return path; }
    virtual char* getNameBuffer() { return name; }
    // Empties both fields; answers false (a choose operation's cancel result).
    virtual bool clear();
    // The extension of the file kind with its dot: ".bmp" for 1, ".ai" for 14, ".*" for 34;
    // other kinds write nothing.
    virtual void getTypeExtension(int typeCode, char* out);

    // Copies the path into out (at least kFieldSize bytes) in the program's path form, every
    // backslash turned into '/'; answers out.
    char* getPath(char* out) const;

    // The type list of the kinds, one entry each, in order.
    static std::vector<platform::FileFilter> filtersFor(int count, const int* typeCodes);
    // The default extension of a save dialog for the kinds: the last kind's pattern after its last
    // "*." (empty without kinds; "*" for all files, which adds nothing).
    static std::string defaultExtensionFor(int count, const int* typeCodes);

    char path[kFieldSize];
    char name[kFieldSize];

  protected:
    // Takes a chooser's answer into the fields; false (fields emptied) when nothing was chosen or
    // the path does not fit.
    bool takeChoice(const platform::FileChoice& choice);
    // The window that owns the dialogs: the foreground window, else the default owner.
    static platform::Win* dialogOwner();
};
