#pragma once
// OrvikObjectManager: the application's one object manager. It keeps the selection cache that the
// panels show (the primary object, the first selected one, and its extrusion style) and announces
// when it changed (the panels read it again then); its creators, importers and editors, spread over the manager's
// source files, change the document scene (the scene manager's) through it. UI thread only.
//
// Files: orvik_object_manager.cpp (the selection cache, its walks and the common refreshes),
// object_selection_lists.cpp (node lists built from a selection, text objects), object_creation.cpp
// (the creators), selection_edits.cpp (edits applied to the selected objects).

#include <memory>
#include <string>
#include <vector>

#include "core/name_ref.h"
#include "core/ptr_array.h"
#include "core/undo_history.h"
#include "managers/manager_set.h"

class DAGNode;
class FlagUnit;
class FragmentationParams;
class Object;
class ObjectP;
class ObjectScrap;
class ObjectX;
class ObjectXStyle;
class OrvikObjectStyle;
class OrvikTextDialog;
class PackedObjDB;
class Profile;
class ProfileI;
class ProfileM;
class SceneMember;
class SceneX;
class TextBlock;
class Camera;
class ViewRenderParams;
namespace platform {
struct Win;
}

// The statistics of the object's preview mesh as lines ended by "\r": "Object: <name>", its
// vertex and element counts, its local and world bounds and, for each of its first 20
// elements, the corner count, the first index in the corner list, and each corner's position,
// normal and texture coordinate. "" when the object has no geometry.
std::string objectStatisticsReport(Object& object);

// The size of the plane that shows a picture of width x height pixels: 200 along its longer side,
// the other in proportion, truncated to a whole number; zero for no picture.
struct ImagePlaneSize {
    double width = 0.0;
    double height = 0.0;
};
ImagePlaneSize imagePlaneSize(int width, int height);

class OrvikObjectManager {
  public:
    OrvikObjectManager();
    virtual ~OrvikObjectManager();
    OrvikObjectManager(const OrvikObjectManager&) = delete;
    OrvikObjectManager& operator=(const OrvikObjectManager&) = delete;

    // ------------------------------------------------------------ the selection cache
    // (orvik_object_manager.cpp)
    Object* primary() const { return primary_; }
    ObjectXStyle* primaryStyle() const { return primaryStyle_; }

    void clearSelection();
    void selectAll(bool visibleOnly, bool includeAll);
    int selectMemberIfUnlocked(const char* name, bool toggle);
    void selectNodeTree(DAGNode* node, bool replace);
    Object* nextSelectedObject(int& cursor);
    ObjectXStyle* nextSelectedObjectStyle(int& cursor);
    Object* getFirstSelectedObject();
    bool getFirstSelectedObjectName(char* buffer);
    void updateSelection(bool force);

    // The selection lists: selectable nodes (with descendants when asked), and nodes with their
    // groups.
    NameRefArray& expandToSelectableNodes(NameRefArray& out, const NameRefArray& members,
                                          bool withDescendants);
    NameRefArray& collectNodeRefsWithGroups(NameRefArray& out, const NameRefArray& members);
    int countSelectedObjects();
    Object* getPrimaryObject();
    void resetSelectionState();
    void deleteOwnedObject();

    // The common steps after an edit and after objects were added (syncTimeline is no longer
    // needed: the timeline's rows are the scene's tracks): the scene's structure announced, the
    // selection cache brought up to date and the scene evaluated at the current frame; after
    // objects were added, the view reset (resetView; drawingMode: the view a new drawing starts in)
    // and the timeline's segment selection matched.
    int refreshAfterEdit(bool syncTimeline, bool updateFragmentTracks);
    void refreshAfterObjectsAdded(bool resetView, bool drawingMode);

    // Text objects of the document by their block's name; the character objects of a block.
    PtrArray<Object*>* collectTextObjectsByBlockName(const TextBlock& block);
    int collectTextBlockObjects(TextBlock& block, const TextBlock& counter, PtrArray<Object*>& out);
    void collectPlacedTextBlockObjects(TextBlock& block, PtrArray<Object*>& out);

    // ---- creators (object_creation.cpp)
    // Each makes its object in the scene (null: the document scene) under a unique name from its
    // base name ("Primitive.1", "Null.1", "Group.1", "Fragment.1", "Flag.1", "Vector Object.1",
    // "Lathe Object.1") and hangs it under the root. With place it also goes on the target track
    // (a new "Object Track.1" when none is offered, or with newTrack), is selected alone and the
    // panels are refreshed. recordUndo records a whole-scene undo state first.
    // The primitive of the type (a mesh object built from mesh when given; a fragment of
    // sourceObject when given; the name used unchanged when given). 0.
    int createPrimitiveObject(SceneX* scene, bool place, int primitiveType, bool newTrack,
                              bool recordUndo, const PackedObjDB* mesh = nullptr,
                              Object* sourceObject = nullptr, ObjectP** outObject = nullptr,
                              const char* name = nullptr);
    int createNullObject(SceneX* scene, bool place, bool newTrack, bool recordUndo);
    int createGroupNullObject(SceneX* scene, bool place, bool newTrack, bool recordUndo);
    // A flag of size by size (copying flagUnit's settings when given); always records undo. 0.
    int createFlagObject(SceneX* scene, bool place, bool newTrack, double size,
                         const FlagUnit* flagUnit = nullptr);
    // A vector or lathe object with its face profile and its copy of "defaultObjXStyle" (an
    // image plane: a flat width by height rectangle). Raises the allocation exception when the
    // document has no "defaultObjXStyle".
    ObjectX* createExtrudedObject(bool lathe, SceneX* scene, bool place, bool defaultShape,
                                  bool newTrack, bool recordUndo, bool imagePlane, double width,
                                  double height, ObjectX** outObject = nullptr);
    // The object the vector editor draws into, on the selected track; null when the track's node
    // is hidden.
    ObjectX* createExtrudedObjectOnSelectedTrack(bool defaultShape, bool lathe);
    // The primary extruded object's face replaced by the artwork file's outline; nothing changes
    // when the file gives none.
    void replaceFaceArtwork(const char* path);
    // ---- edits applied to the selection (selection_edits.cpp)
    // Which components of an edited transform take effect, axis by axis (x, y, z).
    struct ChangedAxes {
        bool position[3] = {false, false, false};
        bool rotation[3] = {false, false, false};
        bool scale[3] = {false, false, false};
        bool any() const;
    };
    // The size of the buffer getPrimarySourceFileName writes: 260 characters and the end.
    static constexpr int kSourceFileNameSize = 261;

    // Moves the selected objects together so that their combined box is centred on the world
    // origin (only x and y with keepDepth); text-block nulls and objects below another moving one
    // stay where their parents take them.
    void moveSelectionToCenter(bool keepDepth);
    void setSelectedObjectsVisible(bool visible);
    // Translate and rotation back to zero and scale to one; the pivot stays.
    void resetTransformOfSelection();
    // The numeric transform window's edit: the components that differ from the reference node
    // (the node, else the primary object) by more than 0.001 go to the node, else to every
    // selected object. Position is the world position of the pivot.
    void applyTransformEdit(const class Transform& edited, DAGNode* node);
    void applyTransformComponents(DAGNode& node, const class Transform& edited,
                                  const ChangedAxes& changed);
    // The undo sets panels record before their own edits, named after the action: the tracks and
    // the selected objects; the extrusion styles of the selection. The steps of a drag pass its
    // key, so that the drag records once (document/undo_snapshots.h).
    void recordUndoForSelection(const UndoAction& action, const UndoMergeKey& merge = {});
    void recordUndoForSelectedStyles(const UndoAction& action, const UndoMergeKey& merge = {});
    // Adds the other characters of every selected text (and its text-block null with
    // includeNulls); true when anything was added.
    bool extendSelectionToWholeTexts(bool includeNulls);
    // Selects the node's fragment children; the node's child count.
    int selectFragmentChildren(DAGNode* node);
    // What a deletion may leave orphaned, noted before it: the objects some track holds and the
    // text blocks that show objects. Only these can become orphans of the deletion; an object
    // on no track before it (older projects, a program without a timeline) is nobody's orphan.
    struct OrphanCandidates {
        std::vector<std::string> trackedObjects;
        std::vector<std::string> shownBlocks;
    };
    OrphanCandidates noteOrphanCandidates();
    // Deletes the noted objects that no track holds any more, then the noted text blocks (with a
    // live editor block) that show no object any more. Without a track manager no object counts
    // as an orphan.
    void deleteOrphanedMembers(const OrphanCandidates& noted);
    // Lays every text block with a live editor block out again (the text window's layout).
    void relayoutEditorTextBlocks();
    int afterSceneLoadHook();
    // Builds every object's geometry at the quality before a render starts.
    void prepareObjectsForRender(int quality);
    // A progress callback (core/progress.h) that raises the cancel state while Escape is down.
    static void escapeCancelCallback(void* argument, int done, int total);
    // The name and extension of the file the primary object was made from (kSourceFileNameSize
    // bytes); false when it has none.
    bool getPrimarySourceFileName(char* buffer);

    // ---- text objects built from text blocks (text_object_build.cpp)
    // Makes the block's character objects agree with the block after an edit: keeps the objects
    // of unchanged characters, replaces those of changed ones, places every outline and keeps
    // the objects in text order in the scene and on the block's track. previous is the block's
    // state before the edit (the block itself when nothing was edited). -1 when the block was
    // deleted for having no characters, else 0.
    int buildTextObjects(TextBlock* block, TextBlock* previous, bool resetTransforms,
                         bool createWhitespaces, int trackIndex, DAGNode* referenceNode,
                         bool ownTrack, bool rebuildAll, bool select, bool spreadPoseTransforms);

    // ---- creating text objects and applying text variables (text_object_commands.cpp,
    // text_block_linking.cpp)
    // Every text block of the document with its characters under its text-block null, on its
    // track. Blocks of older projects are converted: IsLinked 0 becomes 1 (the characters' common
    // transform moved to the null) or 2 (their transforms differ and stay, told to the user once).
    // A block without character objects is deleted.
    void linkTextBlocks();
    // The block laid out again and its characters rebuilt.
    void rebuildTextBlock(TextBlock* block, bool resetTransforms);
    // The selected character objects taken out of their blocks: the characters removed, the
    // remaining objects renumbered, the objects of removed characters deleted, each touched block
    // rebuilt (or deleted when it is left empty, or blank without whitespace objects).
    void deleteSelectedTextCharacters(SceneX* scene);
    // Opens the 3D text window on the block (null: a new block "TextBlock.1") and tidies up after
    // it: the undo snapshot first, the window's last rectangle and choices, linking and the
    // refreshes afterwards. origin is three doubles or null; with temporary the block the window
    // ended with is deleted when it closes; option and ownTrack go to the window unchanged.
    void createTextObject(TextBlock* block, const double* origin, bool temporary, int option,
                          bool ownTrack);
    // The window opened on the object's text block and the block's tracks brought up to date;
    // false (nothing happens) for an object without a text block.
    bool editTextOfObject(Object* object);
    // The fields of the current text-variable batch substituted into every block that has
    // variables; only the changed characters are rebuilt.
    void applyTextVariables();
    // What the text window keeps between its openings while the manager lives (never saved): the
    // last centring and whitespace choices, the lock flag of older blocks and the two values that
    // go with keptEditorText_ (the last font's name is the scene manager's
    // textDialogLastFontUsed).
    struct TextWindowChoices {
        bool centre = false;
        bool whitespace = false;
        bool lockTopBaseline = false;
        int keptEditorValues[2] = {-1, 0};
        // True while the window runs (a second opening from inside it asks about fonts first).
        bool windowOpen = false;
    };
    TextWindowChoices& textWindowChoices() { return textWindowChoices_; }

    // ---- artwork import (artwork_import.cpp)
    // Vector artwork becomes extruded objects, one per path (or per layer), each with its own
    // copy of "defaultObjXStyle"; or one object whose face cycles through the layers' outlines.
    // Results: 0, 209 the dialog was cancelled, 203 nothing selected, 202 more than one object
    // selected, 204 a primary object of the wrong kind or nothing reloaded, 205 the layer or
    // paths a reload needs are gone, 207 the file gave no usable outline, -1 no object made.
    //
    // The size of the path buffer askIllustratorFileToOpen fills (the file dialog's field).
    static constexpr int kArtworkPathSize = 260;
    // The whole import from the Object menu, the layer list and the other import commands:
    // presetLayers starts both layer boxes checked, forceCentre centres whatever the box says,
    // forceNewTrack puts the objects on a new track. 0, 209 or -1.
    int importIllustratorObject(bool presetLayers, bool forceCentre, platform::Win* owner,
                                bool forceNewTrack);
    // The artwork open dialog: the chosen path into path (kArtworkPathSize bytes) and the five
    // options as the user left them (unless noOptions, which disables the boxes and keeps the
    // options as they were). 0 or 209.
    int askIllustratorFileToOpen(char* path, bool* openAsLayers, bool* layerCycle,
                                 bool* useColors, bool* dismantleGroups, bool* moveToCenter,
                                 bool noOptions, platform::Win* owner);
    // Reads the artwork into the document and makes its objects (appended to newObjects when
    // given), the first selected alone and the others added. 0, or -1 after telling the user
    // that the file had no usable path (the document then keeps nothing of the file).
    int buildObjectsFromArtwork(const char* path, bool openAsLayers, bool layerCycle,
                                bool useColors, bool dismantleGroups, bool centre,
                                PtrArray<DAGNode*>* newObjects);
    // Every selected imported mesh, artwork outline and layer cycle read again from its file
    // (a missing file is asked for). The last reload's result; 203 or 204 as above.
    int reloadFromSourceFiles();
    // The object's face outline replaced by the layer's outline in the file, moved by the same
    // offset as the outline it replaces. 0 or 205.
    int reloadIllustratorOutline(const char* path, ObjectX* object, const char* layerName);
    // The cycle's list replaced by the file's layers. 0 or 205.
    int reloadLayerCycle(const char* path, ProfileM* cycle);
    // The selected artwork object's file replaced by one the user chooses.
    int replaceIllustratorFile();
    // The object's face replaced by the whole file read as one outline (the new face keeps the
    // old face's layer name). 0 or 207.
    int replaceFaceFromIllustratorFile(const char* path, ObjectX* object);

    // ---- 3D object import (model_import.cpp)
    // Re-reads an imported mesh object's file (through *cache, kept between calls) and copies
    // its mesh into the object. 0 or -1.
    int reloadImportedMesh(SceneX** cache, class APath* path, ObjectP* object);
    // The import types, in the order of the file type index an imported mesh keeps (ObjectP's
    // FileType), and the code that preselects "All formats" in the import dialog.
    static constexpr int kImportAllFormats = 9;
    // The size of the buffer readObjectFile writes the type's tag into ("OBJ", "Unknown").
    static constexpr int kImportTagSize = 64;
    // What the import dialog shows and keeps for the next import, for as long as the manager
    // lives (never saved).
    struct ImportOptions {
        float scale = 1.0f;         // the dialog shows it in percent
        bool moveToCenter = true;   // "Move Objects to Center"
        int lastImportType = kImportAllFormats;  // preselects the dialog's filter
    };
    ImportOptions& importOptions() { return importOptions_; }
    // The whole import: asks for a file, reads it into the target scene (null: the document,
    // where the new objects are also selected, centred when asked, put on a track (a new one
    // with forceNewTrack) and the panels refreshed), and scales them. The path and type chosen
    // go to pathOut and typeOut when given. 0; 209 cancelled; 204 an extension no type has; -1
    // a file that gave no object; else the reader's failure.
    int importObjectFile(SceneX* target, APath* pathOut, int* typeOut, bool forceNewTrack);
    // The import dialog and the extension test: 0 with the path and type; 209 cancelled; 204
    // (after telling the user) when the extension names no import type.
    int askObjectFileToImport(APath* pathOut, int* typeOut);
    // Reads the file through the reader of the type into new members under root, appended to
    // created; writes the type's tag (kImportTagSize bytes). Meshes read without texture
    // coordinates get spherical ones. The reader's result, -1 for a type without a reader.
    int readObjectFile(int type, char* tag, const APath& path, DAGNode* root,
                       PtrArray<Object*>& created);
    // The selected imported mesh object's model replaced from a file the user chooses (its name,
    // transform, materials and track kept). 203 nothing selected, 202 more than one object, 204
    // not an imported mesh, 207 the file's first object is no mesh, else the import's result.
    int replaceImportedModel();
    // The source scene's first object's mesh copied into the object: 0, or 207 when that is no
    // imported mesh object.
    int adoptImportedMesh(SceneX* source, ObjectP* object);

    // ---- 3D object export (model_export.cpp)
    // What the export dialog shows and keeps for the next export, for as long as the manager
    // lives (never saved).
    struct ExportOptions {
        int typeCode = 0;            // preselects the dialog's filter; the last type written
        int scope = 0;               // 0 all, 1 selected, 2 visible objects
        int quality = 0;             // 0 "Best" ("Final"), 1 "Draft" ("Preview")
        bool bakeTransforms = true;  // world-space positions
        float scale = 1.0f;          // the dialog shows it in percent
    };
    ExportOptions& exportOptions() { return exportOptions_; }
    // The result when no object was gathered.
    static constexpr int kNothingToExport = 203;
    // The Export 3D Model command: asks for the file and options, then exportObjectsTo. 0 when
    // cancelled or written; -1 when the extension names no type with a writer; 203 when no
    // object was gathered; else the writer's result.
    int exportObjects();
    // Writes the document's objects of the options' scope (the top-level nodes, on which the
    // tracks hang, left out) to the path, in the type its extension names exactly, with the
    // export scale applied (about the world origin) for the time of the write.
    int exportObjectsTo(SceneX& document, const char* path);

    // ---- duplicating and deleting (object_duplication.cpp)
    // What becomes of the object tracks a deletion leaves with nothing but their node.
    enum class EmptiedTracks {
        keep,      // the caller refills or clears them itself (ungrouping, fragmenting)
        askFirst,  // the user is asked about each; a refusal deletes nothing, else they go
        remove,    // they go without a question: the caller asked its own
    };
    // Deletes the selected objects with their tracks' references and what they leave orphaned
    // (textAware with askFirst: resolve the affected blocks' fonts first; recordUndo first).
    void deleteSelection(EmptiedTracks emptiedTracks, bool textAware, bool recordUndo);
    // Copies the selected objects, each text with its whole block: an object at the top of the
    // scene with its track (the first one only), a nested object through the clipboard onto the
    // target row, a text as a new block moved by offset (x, y, z; null: the "DuplicationOffset"
    // preference) and built into new character objects. One undo state first.
    void duplicateSelection(const double* offset);
    // The objects' half of a track's duplication: copies the selection onto a new track named
    // after trackName (made unique); copies is emptied; nothing happens when nodes is empty.
    // refresh brings the tracks and panels up to date afterwards.
    void duplicateTrackObjects(const char* trackName, const PtrArray<DAGNode*>& nodes,
                               PtrArray<Object*>& copies, bool refresh);

    // ---- the clipboard (object_clipboard.cpp)
    enum class CopyOutcome { nothingSelected, trackNode, copied };
    // The selected objects into the clipboard, in selection order; nothing is copied when the
    // selection holds a track's node (an object at the top of the scene) or no object.
    CopyOutcome copySelection(ObjectScrap& clipboard);
    // The clipboard's objects pasted into the document after one undo state: the copies at the
    // top of what was pasted go onto the target row's track (none offered: one new track for all),
    // take the hard-shading preference and become the selection; asDuplicate moves each by the
    // "DuplicationOffset" preference. The pasted objects (none: the clipboard held none, and
    // nothing but the undo state was recorded).
    std::vector<Object*> pasteObjects(ObjectScrap& clipboard, bool asDuplicate);
    static constexpr const char* kCannotCopyTracksText =
        "\rYou cannot copy Tracks. To duplicate a Track, select the track and then choose the "
        "Edit> Duplicate menu item.";

    // ---- text into outlines (text_conversion.cpp)
    // The text block of the first selected object (a text-block null, or a character under one)
    // becomes outline objects once the user agreed: each character object keeps its glyph as a
    // face of its own, the block is deleted and its null becomes a plain null. One undo step.
    // True when converted; a primary object that is no text is told.
    bool convertTextToOutlines();
    static constexpr const char* kOnlyTextConvertsToOutlinesText =
        "Only text objects can be converted.\r\rPlease select a text object or a text block and "
        "try again.";
    static constexpr const char* kTextToOutlinesQuestion =
        "The text in this block will no longer be editable as text and the Text Block Object will "
        "be removed.\r\rWould you like to proceed?";
    static constexpr const char* kTextConversionErrorText =
        "An error occurred. This operation has been cancelled. Please contact Tolbrent Support.";

    // ---- pictures as objects (image_objects.cpp)
    // Asks for an image file (or, with folder, a folder of them) and, unless useTemplate, whether
    // the Material Editor's material is the template of the new materials (Cancel: nothing
    // happens), then imports what was chosen (importImageFiles).
    void importImageObject(bool folder, bool useTemplate);
    // Each readable image among the paths (names beginning with '.' passed over) becomes a
    // selected image plane "Image.1" on the target track, of imagePlaneSize, its part 0 given a
    // new material "ImageMaterial.1" (a copy of the Material Editor's with useTemplate, when it
    // holds one) whose colour shows a new image map "ImageMap.1" of the file; every name made
    // unique. One undo step; the planes in the order of the paths.
    std::vector<ObjectX*> importImageFiles(const std::vector<std::string>& paths, bool useTemplate);
    static constexpr const char* kImageFilePrompt = "Select an Image to Import";
    static constexpr const char* kImageFileTitle = "Import Image Object";
    static constexpr const char* kImageFolderTitle = "Select a Folder of Images to Import";
    static constexpr const char* kImageTemplateQuestion =
        "Would you like to use the material in the Material Editor as a template when creating "
        "the material for the imported image(s)? This will add the material editor's "
        "transparency, specular, reflectivity, and bump channels (but not the color) to the new "
        "imported picture.";

    // ---- converting (object_conversion.cpp)
    // Every selected vector object becomes a lathe object and every selected lathe object a
    // vector object (bevelled by the library's "Bevel, Medium"), in one undo step, once the user
    // agreed to the loss of settings. Text characters are passed over; a selection with nothing
    // to convert is told why.
    void convertSelection();
    static constexpr const char* kNothingToConvertText =
        "\rNothing to convert.\r\rSelect a Vector or Lathe object and try again.";
    static constexpr const char* kTextCannotBeConvertedText =
        "\rText objects cannot be converted.\r\rSelect a Vector or Lathe object and try again.";
    static constexpr const char* kOnlyExtrusionsConvertText =
        "\rOnly Vector and Lathe objects can be converted.\r\rSelect a Vector or Lathe object and "
        "try again.";
    static constexpr const char* kConversionLossQuestion =
        "\rConverting to a different object type may cause the loss of some of your settings for "
        "the selected objects.\r\rContinue?";
    static constexpr const char* kOnlyNonTextConvertedText =
        "\rText objects cannot be converted. The other non-text selected objects were converted.";

    // ---- fragmenting (object_fragmenting.cpp)
    // Runs the "Fragmentation Options" dialog on params (edited in place) for the objects: true
    // when the settings are to be applied (the caller applies them), else the objects are
    // selected again and false.
    bool editFragmentation(const PtrArray<Object*>& objects, FragmentationParams& params);
    // Cuts the objects again, one group per track with the track's first segment's settings
    // (objects empty: it is filled with every object that has fragments). alwaysAtTrackFrame
    // only removes the first group's fragments at its track frame, leaves the scene there and
    // answers true. True when fragments were made.
    bool rebuildFragments(PtrArray<Object*>& objects, bool alwaysAtTrackFrame);
    // The same cut of the listed objects (none listed: nothing is cut) for an edit of their
    // shape, after which the document's selection is the one before it (the cut leaves none).
    void recutEditedObjects(const PtrArray<Object*>& objects);
    // Deletes the objects' old fragments and, with enabled and settings that cut, cuts every
    // nested object into fragment objects under it. Escape cancels (false): the pieces made so
    // far stay.
    bool fragmentObjects(const PtrArray<Object*>& objects, bool enabled,
                         FragmentationParams& params, bool recordUndo);


    // ---- object styles and part assignments (object_style_application.cpp, part_assignments.cpp)
    // Lathe objects take no object style (only materials); every change of a part material or
    // split tells the object-style manager that the style's swatch may need updating.
    //
    // The objects nextSelectedObject walks, in its order (the walk is finished before the edits
    // that follow start walks of their own).
    std::vector<Object*> collectSelectedObjects();
    //
    // Where a swatch was dropped in a scene view: the view's size in pixels and the drop point in
    // view coordinates (x from the left column, y from the bottom row), as the view turns its
    // window's drop event into them.
    struct ViewDropPoint {
        int width = 0;
        int height = 0;
        double x = 0.0;
        double y = 0.0;
    };
    // The style (brought into the document under its own name) on every selected vector object:
    // one fresh copy shared by all of them, or with useDirectly the document's style itself.
    // Lathe objects in the selection are told about once. False without a primary object, style
    // or document copy; true when no vector object was selected or any got the style.
    bool applyObjectStyle(ObjectXStyle* style, bool useDirectly);
    // A swatch dropped in a scene view applied to the selection (camera null: "dflt_cam"); false
    // when the drop hit an unselected object (the view then styles that object alone) or nothing
    // changed. params null: no picking.
    bool applyObjectStyleToSelection(const ViewRenderParams* params, OrvikObjectStyle* swatch,
                                     const ViewDropPoint& drop, bool useDirectly, Camera* camera);
    // The swatch's style on the one object under the drop point.
    void applyObjectStyleToObject(const ViewRenderParams& params, OrvikObjectStyle* swatch,
                                  const ViewDropPoint& drop, bool useDirectly, Camera* camera);
    // Each selected vector object gets its own copy of its current style (copy) or of the
    // document's "defaultObjXStyle" (reset), named "<object>-style.1" made unique.
    void copySelectionStyles();
    void resetSelectionStyles();

    // Part indexes run 0 to 5; 6 or more are refused. A node that is not selectable on its own
    // (a flag cluster's flag, poles and caps) is edited through its nearest selectable ancestor,
    // which converts the part index of its child into its own.
    static constexpr int kPartIndexLimit = 6;
    static int mapPartIndexToOwner(DAGNode* node, int part);
    // The material (a name handle of the document) on one part of one object (a material drop).
    bool applyMaterialToObjectPart(Object* object, int part, const NameRef& material);
    // The material on the part of every selected object (the material docks). With ask, a
    // selection whose objects differ in their materials asks once first; "No" changes nothing
    // (false). recordUndo records the selection first. True when an object was selected.
    bool applyMaterialToSelectedParts(int part, const NameRef& material, bool recordUndo,
                                      bool ask);
    // One undo step of what a change of the selected objects' part materials changes: the
    // objects, the owners that keep their materials and the styles that keep the extruded
    // objects' (the docks' commands and drops record it before they apply with recordUndo off).
    void recordSelectionMaterialUndo();
    // The Material Splits panel's edit spread over the selected styles: mode 1 the primary
    // style's front material index, 2 its back index, 4 (perimeter) and 8 (hole) the edited
    // intervals of the key with value in the property's first field.
    void applyMaterialSplitEdit(int key, int mode, bool recordUndo, int value);
    // Every selected style's splits back to one default interval per property.
    void resetMaterialSplitsOfSelection();
    // Every selected object's parts back to "defaultMtl".
    void resetMaterialsOfSelection();
    // The handle of the first front material of the part of the primary object, or null.
    const NameRef* getPrimaryPartMaterialName(int part);
    // The bevel menus' profile of the index, found in or copied into the scene: custom edges,
    // then user-drawn bevels, then the built-in library. Null for an index none of them has.
    Profile* getBevelProfile(SceneX* scene, int index);
    // The user-drawn bevel of a menu index, or null.
    ProfileI* getUserBevelEntry(int index);

    // The other managers this one works with (the camera and object-style managers); none until
    // connected. The record must outlive the connection.
    void connectManagers(const ManagerSet& managers) { managers_ = &managers; }
    const ManagerSet& managers() const { return *managers_; }

  private:
    // Replaces the cursor list by the expanded selection of the document scene.
    void rebuildCursorList(bool withDescendants);
    // The next object of the cursor list from the cursor on (which moves past it); null at the
    // end or at a member deleted since the list was built.
    SceneMember* nextCursorMember(int& cursor);
    // Lets go of the cursor list's handles: they must not outlive the document they name.
    void releaseCursorList();
    // The selection announced as changed (the panels that show it read the cache again).
    void refreshSelectionPanels();
    // After objects were made or cut: the common refresh, the timeline's segment selection and
    // the selection cache.
    void refreshAfterObjectsMade();
    // The objects whose fragments must be rebuilt, on tracks that fragment, handed to the track
    // manager (refreshAfterEdit's last step).
    void rebuildFragmentTracks();
    // The clipboard the duplication copies nested objects through: the application's, else the
    // manager's own.
    ObjectScrap& duplicationClipboard();

    bool initialised_ = false;
    PtrArray<SceneMember*> lastSelection_{0, 10};
    Object* lastPrimary_ = nullptr;
    ObjectXStyle* lastPrimaryStyle_ = nullptr;
    const ManagerSet* managers_ = &ManagerSet::none();
    Object* primary_ = nullptr;
    ObjectXStyle* primaryStyle_ = nullptr;
    PtrArray<Object*> selectedObjects_{0, 10};
    OrvikTextDialog* textWindow_ = nullptr;
    std::unique_ptr<TextBlock> keptEditorText_;
    NameRefArray cursorList_{0, 10};
    TextWindowChoices textWindowChoices_;
    ImportOptions importOptions_;
    ExportOptions exportOptions_;
    // Where the "Fragmentation Options" dialog was last left on the screen.
    int fragmentationDialogX_ = 0;
    int fragmentationDialogY_ = 0;
    // The clipboard the duplication copies through when the application has none.
    std::unique_ptr<ObjectScrap> ownDuplicationClipboard_;
};
