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
// The panel keeps no UI-state record. Showing a page fills its panes from the object; the edits
// (onCommand) come with the panel's commands.
// UI thread only.

#include "app/panels/vq_panel_child.h"
#include "core/ptr_array.h"

class FlagUnit;
class Object;
class ObjectP;
class ObjectX;
class ProfileM;
class OrvikSceneManager;
class vqButton;
class vqCaption;
class vqControl;
class vqEditField;
class vqFill;
class vqMenu;
class vqPictureButton;
class vqTwirlyPane;

class OrvikObjectPanel : public vqPanelChild {
  public:
    static constexpr int kPanelId = 4;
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
    static constexpr int kNameFieldId = 13, kSelectChildrenId = 14, kReloadId = 15,
                         kReplaceId = 16, kEditTextId = 17, kConvertToOutlinesId = 18;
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

    // ---------------------------------------------------------------- life cycle
    // After a project was loaded: a plain refresh.
    void updatePanel(int reason) override { resetForNewScene(reason); }
    void refreshPanel(int kind) override { refresh(kind); }
    void resetForNewScene(int) { refresh(0); }
    // Shows the page of the primary selection's kind with its title, or no page without an
    // object; the kind argument is not used.
    void refresh(int kind);

    // ---------------------------------------------------------------- events
    // The panes keep their places whatever the panel's size.
    bool onResize(vqEvent&) override { return true; }
    // A pane opened or closed lays the current page out again; every other control's change goes
    // to the tabbed window's handling.
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // The object commands and the edits of the panes' controls: not handled here yet (false).
    bool onCommand(vqEvent& event) override;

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
    void fillExtrudeBevelFields(const ObjectX& object);
    void fillLatheFields(const ObjectX& object);
    void fillPrimitiveFields(const ObjectP& primitive);
    void fillLayerCyclingFields(const ProfileM& profile);
    void fillFlagFields(const FlagUnit& unit);
    // The bevel-edge menus of the current page (orvik_object_panel_bevels.cpp): filled when
    // empty, or rebuilt; a rebuild asked for on a page without them waits for the next that has.
    void updateEdgeMenus(bool rebuild);
    void fillEdgeMenu(vqMenu& menu);
    // The item of the profile's menu name selected with no title, or, in no list, the name as
    // the menu's title.
    void showBevelInMenu(vqMenu& menu, const char* profileName);

    OrvikSceneManager* scenes_ = nullptr;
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
};
