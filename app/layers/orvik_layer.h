#pragma once
// OrvikLayer: one row of a layer list (OrvikLayerList), in one of three kinds fixed at
// construction: 1 an object row of the Object List panel, 2 a track row of the timeline's name
// column, 3 a render-item row of the batch render queue. An object or track row stands for a
// scene member (an object, a text-block null, a group, a camera or a light) held by name, so a
// rename reaches it and a deleted member leaves it unbound; a render-item row owns its
// RenderItemUnit.
//
// A row shows toggles on its left (visibility, lock and, for kind 2, track solo), an expand
// triangle, the member's name in a coloured box and, for kind 1, more toggles at its right end.
// It owns its child rows (the row tree, orvik_layer_tree.cpp) and its controls.
//
// A toggle's click reaches the parent first as the row's own change (vqControl::notifyParent, the
// toggle's id as its part): it begins before the member changes, so the list may record its undo
// step there, and ends once the row has done the rest.
//
// The row changes its member's flags itself and then tells its parent window what happened, as a
// command (vqWindow::sendCommand) of an id and a value:
//   0       a control (id: the control's) or the row (id: the row's) was clicked
//   N       a sweep from a toggle: the pointer, still pressed, is N rows below it (above: N < 0)
//   -100    a press in the icon area, or the start of a plain or Alt selection click
//   -102    the expander was toggled, or a toggle changed on a selected row (the list applies
//           the same change to the other selected rows, copyToggleFrom)
//   -105    double click on a render-item row; -106 Delete or Backspace on one
//   -107    Up arrow; -108 Down arrow
//   14      a drop on the row, before or after it (isDropAbove); 15 a drop onto it
// Inside a list the rows are numbered depth first in steps of 16 (assignIds): id / 16 names the
// row and id % 16 the control (the k* offsets below).
//
// The select-children and link buttons and the animation settings menu only report their clicks
// for now: what they do (and the menu's items) is not built yet, and the menu stays hidden.
//
// Files: orvik_layer.cpp (construction, fields, layout, display text), orvik_layer_draw.cpp,
// orvik_layer_toggles.cpp, orvik_layer_input.cpp (clicks, keys, renaming, drag and drop),
// orvik_layer_tree.cpp.

#include <cstdio>
#include <memory>
#include <string>

#include "core/a_string.h"
#include "core/name_ref.h"
#include "core/ptr_array.h"
#include "toolkit/controls/vq_drag_ctl.h"

class AnimTrack;
class DAGNode;
class OrvikLayerHost;
class RenderItemUnit;
class SceneMember;
class SceneX;
class TextBlock;
class vqEditField;
class vqMenu;
class vqPictureButton;
class vqTriPictureButton;

class OrvikLayer : public vqDragCtl {
  public:
    // Row kinds.
    enum Kind : int { kObjectRow = 1, kTrackRow = 2, kRenderItemRow = 3 };
    // The drag kind of rows, of the list and of its holder: a row takes drops of this kind only.
    static constexpr int kLayerDragKind = 8;
    // Control offsets: a control's id is the row's id plus its offset.
    enum ControlOffset : int {
        kRowItself = 0,
        kNameField = 1,
        kExpander = 2,
        kVisibility = 3,
        kLock = 4,
        kTrackSolo = 5,
        kDrawingVisibility = 6,
        kEditorSolo = 7,
        kSelectChildren = 8,
        kLink = 9,
        kAnimationMenu = 10,
        kStatusIcon = 11,
        kOutput = 12,
        kTextBatch = 13,
    };
    // Notification values (the table above).
    static constexpr int kClicked = 0;
    static constexpr int kPressInIcons = -100;
    static constexpr int kApplyToSelected = -102;
    static constexpr int kRenderItemOpened = -105;
    static constexpr int kRenderItemDeleted = -106;
    static constexpr int kMoveUp = -107;
    static constexpr int kMoveDown = -108;
    static constexpr int kDropBeside = 14;
    static constexpr int kDropOnto = 15;
    // Metrics.
    static constexpr int kRowWidth = 100;
    static constexpr int kRowHeight = 20;
    static constexpr int kIndent = 12;
    static constexpr int kIconWidth = 20;
    static constexpr int kExpanderWidth = 12;

    // ---------------------------------------------------------------- construction
    OrvikLayer(const vqRect& rect, vqWindow* parent, const char* windowName, int id, int kind);
    // Deletes the child rows, the render item and every control.
    ~OrvikLayer() override;

    // A row of the kind; with a name, a null object of null type 3D is made under that name in
    // the scene (null: the current document's) and the row is bound to it.
    static OrvikLayer* createLayerRow(const vqRect& rect, vqWindow* parent, int id,
                                      const char* newNullName, int kind, SceneX* scene = nullptr);

    // Binds the row to the member (null unbinds) and prepares the link button for it.
    void setMember(SceneMember* member);
    // The member, following renames; null when the row is unbound or the member is gone.
    SceneMember* getSceneMember() const;
    // The member as a node, or null.
    DAGNode* getMemberNode() const;
    const NameRef& getMemberRef() const { return member_; }
    // Takes ownership of the record (null: none); a record held before is destroyed.
    void setRenderItem(RenderItemUnit* item);
    RenderItemUnit* getRenderItem() const { return renderItem_.get(); }

    // The list the row belongs to (not owned); child rows added later take their parent's.
    void setHost(OrvikLayerHost* host);
    OrvikLayerHost* getHost() const { return host_; }

    // ---------------------------------------------------------------- fields
    int getKind() const { return kind_; }
    int getDepth() const { return depth_; }
    // Stores the depth and places the expander.
    void setDepth(int depth);
    bool isExpanderHidden() const { return expanderHidden_; }
    bool getSelectedFlag() const { return selected_; }
    bool hasSelectedDescendant() const { return hasSelectedDescendant_; }
    bool isTrackRow() const { return trackRow_; }
    void setTrackRow(bool on) { trackRow_ = on; }
    bool isWarpRow() const { return warpRow_; }
    // Stores the flag; a track solo toggle is disabled and shows an empty square while set,
    // and is enabled again when cleared.
    void setWarpRow(bool on);
    bool getWarpsMayFollow() const { return warpsMayFollow_; }
    void setWarpsMayFollow(bool on) { warpsMayFollow_ = on; }
    bool isObjectTrackRow() const { return objectTrackRow_; }
    void setObjectTrackRow(bool on) { objectTrackRow_ = on; }
    bool isDragEnabled() const { return dragEnabled_; }
    void setDragEnabled(bool on) { dragEnabled_ = on; }
    bool isDropActive() const { return dropActive_; }
    bool isDropAbove() const { return dropAbove_; }
    bool isDropInto() const { return dropInto_; }
    const AString& getLabel() const { return label_; }
    int getChildCount() const { return children_.count(); }
    OrvikLayer* getChild(int index) const;
    PtrArray<OrvikLayer*>& getChildren() { return children_; }

    // The controls (null for those the kind has not).
    vqPictureButton* getExpander() const { return expander_; }
    vqPictureButton* getVisibilityToggle() const { return visibilityToggle_; }
    vqPictureButton* getLockToggle() const { return lockToggle_; }
    vqTriPictureButton* getTrackSoloToggle() const { return trackSoloToggle_; }
    vqPictureButton* getDrawingVisibilityToggle() const { return drawingVisibilityToggle_; }
    vqTriPictureButton* getEditorSoloToggle() const { return editorSoloToggle_; }
    vqMenu* getAnimationMenu() const { return animationMenu_; }
    vqPictureButton* getSelectChildrenButton() const { return selectChildrenButton_; }
    vqPictureButton* getLinkButton() const { return linkButton_; }
    vqPictureButton* getStatusIcon(int index) const { return statusIcons_[index]; }
    vqPictureButton* getOutputButton() const { return outputButton_; }
    vqPictureButton* getTextBatchButton() const { return textBatchButton_; }
    vqEditField* getNameField() const { return nameField_; }

    // ---------------------------------------------------------------- metrics and layout
    static void getRowMetrics(int* width, int* height, int* indent);
    static int idStride() { return 16; }
    // 3 for kind 2, 0 for kind 3, 2 otherwise.
    int leftIconCount() const;
    // 0 for kinds 2 and 3; otherwise the right toggles and the menu, plus the link button for a
    // text-block null or a fragmented member, plus the select-children button when shown.
    int rightIconCount() const;
    // The depth plus one for a warp row: how many indents the row's name moves in.
    int indentLevel() const;
    // The strip left of the name box: x < 20 * leftIconCount + 12 * indentLevel.
    int iconAreaWidth() const;
    // The name box: from the icon area to the right icons, full height.
    vqRect nameBox() const;
    // The rename field's rectangle: the name box less its first pixel.
    vqRect nameArea() const;
    void placeExpander();
    void setRect(const vqRect& rect) override;
    bool draw(vqEvent& event) override;
    // What the row draws in its name box, for its drawing and its tests.
    struct Rgb {
        int red = 0;
        int green = 0;
        int blue = 0;
        bool operator==(const Rgb&) const = default;
    };
    struct NameBoxLook {
        Rgb fill;
        Rgb text;
        bool dropBand = false;  // a 3-pixel yellow band shows where a drop goes
        bool dropBandTop = false;
        bool partlySelected = false;
    };
    NameBoxLook nameBoxLook() const;
    // The member's name for kinds 1 and 2 ("" unbound); for kind 3 the label, the output file
    // in brackets and the text batch in parentheses.
    void getDisplayText(AString& out) const;

    // ---------------------------------------------------------------- toggles
    bool isExpanded() const;
    // Opens or closes the expander, and sets or clears the member's open_hierarchy flag.
    void setExpanded(bool open);
    void setExpanderHidden(bool hidden);
    bool isVisibleOn() const;
    void setVisibleOn(bool on);
    bool isLockedOn() const;
    void setLockedOn(bool on);
    bool isTrackSolo() const;
    bool isTrackGhost() const;
    // Ghost wins over solo: state 2 with solo_ghost alone; solo: state 1; neither: state 0.
    void setTrackSoloGhost(bool solo, bool ghost);
    bool isDrawingVisibleOn() const;
    void setDrawingVisibleOn(bool on);
    bool isEditorSolo() const;
    bool isEditorGhost() const;
    void setEditorSoloGhost(bool solo, bool ghost);
    // For rows that must not show a toggle: the control (when it exists) is disabled, loses its
    // pictures and texts and is hidden; it keeps its state, which the getters still answer.
    void removeVisibilityToggle();
    void removeTrackSoloToggle();
    void removeDrawingVisibilityToggle();
    void removeEditorSoloToggle();
    void removeAnimationMenu();
    // Gives this row's toggle (offset 3 to 7) the state of the source's, with the node flags.
    void copyToggleFrom(int offset, const OrvikLayer& source);
    // Brings the controls and the selection in line with the member, for the whole subtree.
    void refreshFromMember();

    // ---------------------------------------------------------------- selection
    void setSelectedFlag(bool selected);
    // With syncScene and a live member the member joins or leaves the scene selection too.
    void setSelected(bool selected, bool syncScene);
    // Kind 2: the selected flag of the member's track; otherwise the row's own state.
    bool isSelected() const;
    // Whether the member is selected (kind 2 its track, kind 3 the row); with recurse and
    // anyBelow, *anyBelow tells whether a row below has its member selected.
    bool isMemberSelected(bool recurse, bool* anyBelow) const;
    void refreshSelection(bool recurse);
    void deselectTree();

    // ---------------------------------------------------------------- input
    bool onCommand(vqEvent& event) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    bool canAcceptDrop(vqDragCtl* source, vqEvent& event) override;
    bool onDragLeave(vqDragCtl* source, vqEvent& event) override;
    bool onDragOver(vqDragCtl* source, vqEvent& event, bool* showFeedback) override;
    bool onDrop(vqDragCtl* source, vqEvent& event) override;
    bool onDoubleClick(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    void onMouseLeave(const vqPoint& point) override;
    bool onKeyDown(vqEvent& event) override;
    bool onKeyUp(vqEvent& event) override;
    int getDragKind() override { return kLayerDragKind; }

    // The row's command handler with explicit modifier keys (what onCommand runs).
    bool handleCommand(int id, int value, bool shift, bool ctrl, bool alt);

    // ---------------------------------------------------------------- renaming
    // Kind 3: the label. Otherwise the member (a track row: its track) takes the name, made
    // unique when another live member holds it (case ignored); the same name, or an empty one,
    // changes nothing.
    void rename(const AString& newName);
    // Opens the rename field on the display text (what a double click on the name does).
    void beginRename();
    bool isRenaming() const;
    // When the rename field is shown: takes its text, hides it and renames.
    void commitRename();

    // ---------------------------------------------------------------- the row tree
    // Appends the row (afterIndex null) or inserts it after min(count - 1, *afterIndex) (-1: at
    // the front). With reparentNodes its member is first re-parented under this row's member;
    // in the inserting form every child's member is re-parented afterwards.
    void addChildRow(OrvikLayer* row, int* afterIndex, bool reparentNodes);
    void insertChildFirst(OrvikLayer* row);
    // Takes the row out of the subtree's child arrays without deleting it; false when absent.
    bool detachRow(OrvikLayer* row);
    // Lays out the subtree from *y (or parks it off view), hiding the children of closed rows.
    void layoutTree(int* x, int* y, int parentLevel, int width, bool park);
    void hideTree();
    // Numbers the subtree depth first in steps of 16, the controls with their offsets.
    void assignIds(int* nextId);
    void applyIdsToControls();

    // With withOpenChildren: the rows the subtree shows; otherwise 1.
    int countRows(bool withOpenChildren) const;
    // The row at a position in visible order (children of closed rows skipped) or in
    // depth-first order; *counter runs on from row to row. Null outside.
    OrvikLayer* visibleRowAt(int position, int* counter);
    OrvikLayer* rowAt(int position, int* counter);
    int visibleIndexOf(const OrvikLayer* row, int* counter) const;
    OrvikLayer* findParentRow(const OrvikLayer* row, int* index);
    bool findRowSlot(const OrvikLayer* row, PtrArray<OrvikLayer*>** slotArray, int* index);
    bool containsRow(const OrvikLayer* row) const;
    bool anySelectedInTree() const;
    OrvikLayer* firstSelectedVisibleRow();
    OrvikLayer* lastUnselectedChild() const;
    bool treeHasName(const AString& name) const;
    // The text block the row's member belongs to, climbing the parents; null when none.
    TextBlock* findTextBlock(bool* isTextBlockNull) const;

    void collectTree(PtrArray<OrvikLayer*>& out);
    void collectDescendants(PtrArray<OrvikLayer*>& out);
    void collectSubtreeOf(const OrvikLayer* row, PtrArray<OrvikLayer*>& out);
    void removeDescendantsFrom(PtrArray<OrvikLayer*>& rows) const;
    void collectSelectedRows(PtrArray<OrvikLayer*>& out, bool intoSelected);

    // Deletes unbound leaf rows; a group null left without child rows is appended to
    // removedGroupNodes and the row unbound. True when anything changed.
    bool pruneEmptyRows(PtrArray<DAGNode*>& removedGroupNodes);
    void addToParentMenu(vqMenu* menu, int depth, int* nextValue);
    // Makes each track hold its nodes in row order with the row hierarchy as parenting.
    void applyRowOrderToTracks(OrvikLayer* parentRow, int* rowCounter, int* trackIndex,
                               int* elementIndex);
    void dumpRow(FILE* out, int depth) const;

  private:
    friend class OrvikLayerTestAccess;

    void createControls();
    // Sends (id, value) to the parent window as a command.
    void notifyParentCommand(int id, int value);
    int rowId() const { return getWindowId(); }
    bool inIconArea(const vqPoint& point) const;
    // The toggles' own steps of the command handler.
    bool runToggle(int offset, int id, int value);
    void selectByClick(int id, bool shift, bool ctrl, bool alt);
    void selectSubtree(bool selected);
    bool isAlreadySelectedForPress() const;
    void pressTrackRow(bool shift, bool alt);
    // The flag bits of the member, set or cleared; nothing when unbound.
    void setMemberFlag(unsigned bits, bool on);
    void placeRightControls();
    // refreshFromMember's walk: true when the member of this row or of a row below is selected,
    // so that each row learns of a selection below it from its children alone.
    bool refreshTreeFromMember();
    bool isCluster() const;
    // The track named after the member ("<name>_AnimTrack") in the member's scene, or null.
    AnimTrack* findMemberTrack() const;
    // A node directly under the scene's root (or without a parent).
    static bool isTopLevelNode(const DAGNode* node);
    // Whether the link and select-children buttons are shown, from the member alone: the
    // controls' own visibility also answers for the windows around the row.
    bool showsLinkColumn() const;
    bool showsSelectChildren() const;

    int kind_;
    int depth_ = 0;
    bool expanderHidden_ = false;
    bool selected_ = false;
    bool hasSelectedDescendant_ = false;
    bool trackRow_ = false;
    bool warpRow_ = false;
    bool warpsMayFollow_ = true;
    bool objectTrackRow_ = true;
    bool dragEnabled_ = true;
    PtrArray<OrvikLayer*> children_{0, 10};  // owned
    bool pressHandled_ = false;
    bool movedAfterPress_ = false;
    bool dropActive_ = false;
    bool dropAbove_ = false;
    bool dropInto_ = false;
    AString label_;
    vqPoint pressPoint_;
    NameRef member_;
    std::unique_ptr<RenderItemUnit> renderItem_;
    vqPictureButton* expander_ = nullptr;
    vqPictureButton* visibilityToggle_ = nullptr;
    vqPictureButton* lockToggle_ = nullptr;
    vqTriPictureButton* trackSoloToggle_ = nullptr;
    vqPictureButton* drawingVisibilityToggle_ = nullptr;
    vqTriPictureButton* editorSoloToggle_ = nullptr;
    vqMenu* animationMenu_ = nullptr;
    vqPictureButton* selectChildrenButton_ = nullptr;
    vqPictureButton* linkButton_ = nullptr;
    vqPictureButton* statusIcons_[6] = {};
    vqPictureButton* outputButton_ = nullptr;
    vqPictureButton* textBatchButton_ = nullptr;
    vqEditField* nameField_ = nullptr;
    bool renaming_ = false;  // the name field is open
    OrvikLayerHost* host_ = nullptr;
};

// levels copies of three blanks followed by the text.
std::string indentText(const char* text, int levels);
