#pragma once
// OrvikObjectPanel: the Object Controls panel (panel id 4), where the user changes the shape of
// the selected objects. A fixed header (the kind of the primary selection, its name, the file
// buttons and the source file's name) stands above a stack of collapsible section panes. Each
// kind of object has its own settings, so the panel builds, once and at construction, one page of
// panes for each kind (primitive, group, imported, text, vector, lathe, layer cycling, flag);
// following the selection shows exactly one page and hides the others, and never makes or
// deletes a window.
//
// Every section pane has the pane id 1: opening or closing one lays the current page out again,
// so the panes below it move up or down. The same control id may stand on several pages (the
// Depth slider, 54, is on the text, vector and layer-cycling pages): a control is found by its id
// on the current page only.
//
// The panel keeps no UI-state record. Showing a page fills its panes from the primary selection;
// the panel is refreshed from the document's announcements of selection, structure and
// appearance changes, and follows transform and time changes itself (only the Info pane's
// transform fields then change).
//
// Every change of a control reaches takeChange as the control reports it: its begin (a drag's
// press, or a change complete in itself) records the one undo state of the gesture, then its
// value is applied to every selected object the id concerns and the changed objects announced.
// A command sent by id from elsewhere (onCommand) takes the same path without the undo state. Files: orvik_object_panel.cpp (construction, header, stacking), _pages.cpp (the page
// of the selection's kind), _fill.cpp (the panes' values), _bevels.cpp (the bevel menus),
// _commands.cpp (the dispatch), _scene_commands.cpp (those sent by id from the menus and
// views), _header_commands.cpp (the header's), _info_edits.cpp,
// _style_edits.cpp, _shape_edits.cpp and _flag_edits.cpp (the edits of the panes), and
// _controls.h (the controls found by id, for the fill and the edits).
// UI thread only.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/panels/vq_panel_child.h"
#include "core/change_notices.h"
#include "core/ptr_array.h"
#include "core/vectors.h"
#include "managers/manager_services.h"

class FlagCluster;
class FlagUnit;
class Object;
class ObjectP;
class ObjectX;
class ObjectXStyle;
class ProfileM;
class OrvikObjectManager;
class OrvikObjectStyleManager;
class OrvikSceneManager;
class OrvikTrackManager;
class SceneX;
class Transform;
class vqButton;
class vqCaption;
class vqControl;
class vqEditField;
class vqFill;
class vqMenu;
class vqPictureButton;
class vqTwirlyPane;

class OrvikObjectPanel : public vqPanelChild, public ChangeListener {
  public:
    static constexpr int kPanelId = int(PanelId::objectControls);
    // The panel's size as the frame manager's factory makes it.
    static constexpr int kDefaultWidth = 336;
    static constexpr int kDefaultHeight = 520;
    // Every section pane's id: what the panel hears when one is opened or closed.
    static constexpr int kPaneId = 1;
    // The gap between stacked panes.
    static constexpr int kPaneGap = 5;
    // The header controls' ids.
    // The bevel-edge menus of the "Extrude and Bevel Settings" pane, and the value of the first
    // built-in bevel (the others follow in menu order).
    static constexpr int kPerimEdgeMenuId = 46, kHoleEdgeMenuId = 50;
    static constexpr int kFirstBuiltInBevelValue = 1000;
    static constexpr int kNameFieldId = 13, kSelectChildrenId = 14, kReloadId = 15, kReplaceId = 16,
                         kEditTextId = 17, kConvertToOutlinesId = 18;
    // The Info pane: the hard shading angle, the first field of the pivot, position, rotation and
    // scale rows (x, y, z, then the row's Reset button; the scale row's lock before its fields).
    static constexpr int kHardShadingAngleId = 19, kLockScaleId = 32;
    static constexpr int kTransformRowIds[4] = {20, 24, 28, 33};
    static constexpr int kTransformResetIds[4] = {23, 27, 31, 36};
    // The bevel menus' action items, and the first of the user-drawn bevels' delete items.
    static constexpr int kReloadCustomEdgesValue = 10000, kFirstDeleteBevelValue = 20001;

    // Where the first pane of every page starts.
    static constexpr int kContentLeft = 15, kContentTop = 78;
    static constexpr const char* kTitle =
        "This is where you find the settings to\rchange the shape of your object";
    static const char* const kDescription;

    // The scale lock of every page's Info pane, one for the whole program: each lock button takes
    // its state from it when built.
    static inline bool lockScaleState = true;

    // A page: its section panes in stacking order, owned by the panel.
    using Page = PtrArray<vqTwirlyPane*>;
    enum class PageKind { primitive, group, imported, text, vector, lathe, layerCycling, flag };
    static constexpr int kPageCount = 8;
    // What a kind of object shows: its page, title and header controls.
    struct PageLook;

    // A hidden child of parent at rect, with every header control and all eight pages built; no
    // page is shown until the first refresh. Without a scene manager the refresh shows none.
    OrvikObjectPanel(const vqRect& rect, vqWindow* parent, OrvikSceneManager* scenes = nullptr);
    ~OrvikObjectPanel() override;

    // The managers the commands work through, none until given (the panel then only shows the
    // selection). They must outlive the panel.
    struct Managers {
        OrvikObjectManager* objects = nullptr;
        OrvikTrackManager* tracks = nullptr;
        OrvikObjectStyleManager* styles = nullptr;
    };
    void setManagers(const Managers& managers) { managers_ = managers; }

    // ---------------------------------------------------------------- life cycle
    // After a project was loaded: a plain refresh.
    void updatePanel() override { resetForNewScene(); }
    void refreshPanel() override { refresh(0); }
    void resetForNewScene() {
        bevelCopiesCurrent_ = false;
        refresh(0);
    }
    // Shows the page of the primary selection's kind with its title, or no page without an
    // object; the kind argument is not used.
    void refresh(int kind);

    // ---------------------------------------------------------------- events
    // The panes keep their places whatever the panel's size.
    bool onResize(vqEvent&) override { return true; }
    // A pane opened or closed is command 1; Tab goes to the tabbed window's handling; any other
    // change goes to takeChange.
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // A control's change under its id: at its begin (every change but an action item of a bevel
    // menu or an object-wide command) the gesture's undo state is recorded, then the command of
    // the id runs with the chosen item's value (0 for any other change); the gesture's undo state
    // closes when the change is complete. False for a change that is no command (a hover, a
    // double click, Tab).
    bool takeChange(const vqControlChange& change);
    // A command sent by id: the command of the id with the event's value, no undo state of its
    // own. False.
    bool onCommand(vqEvent& event) override;
    // The document's transform and time changes: the transform fields follow the primary
    // selection. A change of the preferences, which hold the bevel libraries, builds the bevel
    // menus again (refreshEdgeMenus without reading the custom edges).
    void onChanges(const ChangeSet& changes) override;
    // The animation time changed: with the current page's first pane (Info) open, its transform
    // fields show the primary selection's transform; nothing else changes.
    void onTimeChanged();

    // ---------------------------------------------------------------- pages
    Page& page(PageKind kind) { return pages_[int(kind)]; }
    // The page shown, or null.
    Page* getCurrentPage() const { return currentPage_; }
    // Hides the panes of every other page, then stacks the page from its first pane's top, each
    // pane 5 pixels below the one above, shows them, and makes the content height the bottom of
    // the stack. Unless forced, a page that is empty or already showing keeps its layout.
    void showPage(Page& page, bool force);
    void hidePage(Page& page);
    // The current page stacked again (after a pane opened or closed).
    void relayoutCurrentPage();
    // The first control of the id on the current page's panes, in page order; null without a
    // current page or such a control.
    vqControl* findControl(int id);
    const vqRect& getContentRect() const { return contentRect_; }

    // The name a built-in bevel profile is listed under in the bevel menus; any other name as it
    // is.
    static const char* builtInBevelMenuName(const char* profileName);
    // The place of the built-in bevel listed under the menu name in the built-in library's order,
    // or -1.
    static int builtInBevelIndexOfName(const char* menuName);
    // The bevel menus of the current page built again (the custom edges read again first with
    // reloadCustomEdges: the menus then keep their items), the document's copies of library
    // bevels brought up to date and the styles' bevels shown (every style's with allStyles).
    // Whoever changes a library announces ChangeKind::preferences, which runs it.
    void refreshEdgeMenus(bool reloadCustomEdges, bool allStyles);
    // Asks, then deletes the user-drawn bevel of the index from the library in memory; the menus
    // are built again and the document's unused members purged whatever the answer. Nothing for
    // an index outside the library.
    void deleteUserDrawnBevel(int index);

    vqCaption* getTitleCaption() const { return titleCaption_; }
    vqEditField* getNameField() const { return nameField_; }
    vqPictureButton* getSelectChildrenButton() const { return selectChildrenButton_; }
    vqButton* getReloadButton() const { return reloadButton_; }
    vqButton* getReplaceButton() const { return replaceButton_; }
    vqButton* getEditTextButton() const { return editTextButton_; }
    vqButton* getConvertToOutlinesButton() const { return convertToOutlinesButton_; }
    vqCaption* getFileNameLabel() const { return fileNameLabel_; }
    vqCaption* getFileNameCaption() const { return fileNameCaption_; }

  private:
    void buildHeader();
    // The page builders: each appends the panes it makes to the page, in order of making.
    void buildInfoPanes(Page& page, bool meshing, bool smoothnessPane, bool hardShadingRow,
                        bool openInfo, const char* smoothnessTitle);
    void buildExtrudeBevelPane(Page& page);
    void buildLathePane(Page& page);
    void buildPrimitivePage(Page& page);
    void buildLayerCyclingPage(Page& page);
    void buildFlagPage(Page& page);
    // A closed section pane at the content rectangle moved down by dy, openHeight high when
    // open.
    vqTwirlyPane* makePane(const char* title, int openHeight, int dy = 0);
    void deletePanes(Page& page);
    // No page: every pane hidden and the content height that of the header.
    void showNoPage();
    // The page of a kind of object (orvik_object_panel_pages.cpp): the name, the title (the
    // look's, unless given), the header controls of the kind, and the page stacked and shown.
    void showObjectPage(const Object& object, const PageLook& look,
                        const char* title = nullptr);
    // A null: inside a group its Info page, directly under the root no page.
    void showNullObject(const ObjectP& null);
    // The header without a page: the name (unless kept), the title, the file and text buttons
    // hidden.
    void showNoObject(const Object* object, const char* title, bool keepName);

    // Filling the shown page's panes with the object's values (orvik_object_panel_fill.cpp).
    // The controls are looked up on the current page and only change what they show: no command
    // is sent, the edits come back through onCommand.
    void fillShownPage(const Object& object, PageKind kind);
    // The Info and smoothness panes: the shading angle, the transform fields, the meshing block
    // of an extruded object and the smoothness sliders.
    void fillInfoFields(const Object& object);
    void fillTransformFields(const Object& object);
    // The first character object of a text block's null, or null.
    static Object* firstTextBlockCharacter(const Object& null);
    void fillExtrudeBevelFields(const ObjectX& object);
    void fillLatheFields(const ObjectX& object);
    void fillPrimitiveFields(const ObjectP& primitive);
    void fillLayerCyclingFields(const ProfileM& profile);
    void fillFlagFields(const FlagUnit& unit);
    // The bevel-edge menus of the current page (orvik_object_panel_bevels.cpp): filled when
    // empty, or rebuilt; a rebuild asked for on a page without them waits for the next that has.
    void updateEdgeMenus(bool rebuild, bool allStyles = false);
    void fillEdgeMenu(vqMenu& menu);
    // The document's profiles named like a library bevel take the library's outline again.
    void updateDocumentBevelCopies();
    // The menus select the bevels of the style (the hole's own when it does not follow).
    void selectStyleBevels(ObjectXStyle& style);
    // The item of the profile's menu name selected with no title, or, in no list, the name as
    // the menu's title.
    void showBevelInMenu(vqMenu& menu, const char* profileName);

    // ---------------------------------------------------------------- commands
    // (orvik_object_panel_commands.cpp)
    // What one command leaves for its end: whether the other panels hear of it, whether the
    // selection changed, whether the edit goes on to the next selected object; the objects and
    // styles it changed, with what changed.
    struct CommandState {
        bool refreshOthers = true;
        bool selectionChanged = false;
        bool perObject = true;
        bool transformEdited = false;
        ObjectXStyle* lastStyle = nullptr;
        Object* lastExtruded = nullptr;
        std::vector<std::pair<const SceneMember*, ChangeKind>> changed;
        void note(const SceneMember* member, ChangeKind kind) {
            changed.emplace_back(member, kind);
        }
    };
    // The object-wide commands (1 to 18): a pane opened or closed, the header's commands
    // (orvik_object_panel_header_commands.cpp). None goes on to the per-object edits.
    void runObjectWideCommand(int id, int value, CommandState& state);
    void runHeaderCommand(int id, int value, CommandState& state);
    void renamePrimaryObject(Object& primary);
    void replacePrimaryObject(Object* primary);
    // The one undo state of a gesture on the control of the id, under the gesture's key; false
    // when the gesture records none.
    bool recordEditUndo(int id);
    // A gesture begins on the control of the id: fresh scale references, and the undo state of
    // what it edits (value: the chosen item's, for the bevel menus' library actions).
    void beginGesture(int id, int value);
    // The object-wide command (1 to 18), else the edit of the id on each selected object it
    // concerns, then the edited objects announced.
    void runPanelCommand(int id, int value);
    // The edit of the id on each selected object it concerns, in selection order.
    void applyToSelection(int id, int value, CommandState& state);
    // Program-wide, and shown by the lock button of every page.
    void toggleLockScale();
    // The object the page shows: the primary selection (a group's first child), a text block's
    // null by its first character; null without one.
    Object* shownObject() const;
    // After the edits: the selection's panels, the style's swatch, the tracks, the announcements.
    void finishCommand(CommandState& state);
    // Whether a transform edit passes the target over because it moves with a selected ancestor.
    bool skipsTransform(const Object& target) const;
    SceneX* documentScene() const;

    // ---- the edits of the panes (orvik_object_panel_*_edits.cpp)
    void applyInfoEdit(int id, Object& target, bool skipTransform, CommandState& state);
    void applyTransformEdit(int id, Object& target, CommandState& state);
    void applyScaleEdit(int id, Object& target);
    void applyMeshingEdit(int id, ObjectX& target);
    void applyStyleEdit(int id, int value, ObjectXStyle& style, CommandState& state);
    void chooseBevel(int id, int value, ObjectXStyle& style, CommandState& state);
    void followPerimeterProfile(ObjectXStyle& style);
    void applyLatheSetting(int id, int value, ObjectXStyle& style);
    void applyPrimitiveSetting(int id, int value, ObjectP& primitive);
    void applyLayerCyclingSetting(int id, int value, ProfileM& profile);
    void applyFlagSetting(int id, int value, FlagCluster& cluster);
    void applyFlagUnitEdit(int id, int value, FlagUnit& unit);
    void applyFlagNumber(int id, double value, FlagUnit& unit);
    void applyClothPreset(int value, FlagUnit& unit);
    void applyQuickSize(int value, FlagUnit& unit);

    OrvikSceneManager* scenes_ = nullptr;
    Managers managers_;
    std::optional<ScopedChangeSubscription> subscription_;
    // The scale each target had when a Scale % field committed, by the target's name, for the
    // gesture: the axes a locked scale makes follow keep their proportions to it.
    std::map<std::string, Vector3> scaleReferences_;
    vqCaption* titleCaption_ = nullptr;
    vqFill* titleTopLine_ = nullptr;
    vqFill* titleBottomLine_ = nullptr;
    vqEditField* nameField_ = nullptr;
    vqPictureButton* selectChildrenButton_ = nullptr;
    vqButton* reloadButton_ = nullptr;
    vqButton* replaceButton_ = nullptr;
    vqButton* editTextButton_ = nullptr;
    vqButton* convertToOutlinesButton_ = nullptr;
    vqCaption* fileNameLabel_ = nullptr;
    vqCaption* fileNameCaption_ = nullptr;
    vqFill* headerLine_ = nullptr;
    vqRect contentRect_;
    Page pages_[kPageCount] = {Page(0, 10), Page(0, 10), Page(0, 10), Page(0, 10),
                               Page(0, 10), Page(0, 10), Page(0, 10), Page(0, 10)};
    Page* currentPage_ = nullptr;
    bool edgeMenusPending_ = false;
    // The gesture under way recorded an undo state, which its end drops when nothing changed.
    bool gestureRecordedUndo_ = false;
    // The document's copies of library bevels have taken the libraries' outlines.
    bool bevelCopiesCurrent_ = false;
    // The object of a kind without a page the user was last told about.
    std::string unknownObjectTold_;
};
