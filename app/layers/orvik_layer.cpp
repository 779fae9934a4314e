// OrvikLayer: construction, binding, the row's controls and their layout, the display text.

#include "app/layers/orvik_layer.h"

#include <cstdio>

#include "core/a_path.h"
#include "core/dag_node.h"
#include "core/scene_member.h"
#include "core/scene_x.h"
#include "document/render_item.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"

namespace {

// Bitmap ids of the row's pictures.
enum LayerRowBitmap : int {
    kBmpVisibilityOff = 1174,
    kBmpVisibilityOn = 1175,
    kBmpTrackSoloOff = 1177,
    kBmpTrackSolo = 1178,
    kBmpTrackGhost = 1179,
    kBmpLockOff = 1180,
    kBmpLockOn = 1181,
    kBmpWarpSquare = 1201,
    kBmpDrawingVisibilityOff = 20490,
    kBmpDrawingVisibilityOn = 20491,
    kBmpEditorSoloOff = 20492,
    kBmpEditorSolo = 20493,
    kBmpEditorGhost = 20494,
    kBmpExpanderOpen = 20495,
    kBmpExpanderClosed = 20496,
    kBmpSelectChildren = 20805,
    kBmpSelectChildrenDisabled = 20806,
    kBmpAnimationMenu = 20807,
    kBmpAnimationMenuOn = 20808,
    kBmpTextBatch = 20822,
    kBmpOutput = 20823,
    kBmpUnlinked = 20829,
    kBmpLinked = 20830,
};

struct LayerRowTexts {
    const char* tip;
    const char* help;
};

constexpr LayerRowTexts kLayerVisibilityTexts{
    "Object Visibility",
    "Turns off the visibility of the object in both\rthe 3D scene, and the 2D drawing window.\r\r"
    "Note that animation of an object's visibility\ris not done here, it is done in the "
    "Animation\rControls using a Visibility Action."};
constexpr LayerRowTexts kLayerTrackSoloTexts{
    "Track Solo and Ghosting",
    "Solo makes all objects invisible except\rfor the ones with Solo enabled.  More\rthan one "
    "track can be soloed at a time.\r\rGhosting makes all tracks\rpartially transparent "
    "except\rfor the ones with Ghost enabled.\r\rThis setting only affects soloing in the\r3D "
    "Preview panel. It does not affect\rthe creation of the 3D objects."};
constexpr LayerRowTexts kLayerLockTexts{
    "2D and 3D Lock", "Prevents selecting or editing\rof the locked object or track."};
constexpr LayerRowTexts kLayerEditorSoloTexts{
    "2D Editor Solo and Ghosting",
    "Solo makes all objects invisible except\rfor the ones with Solo enabled.  More\rthan one "
    "layer can be soloed at a time.\r\rGhosting makes all objects\rpartially transparent "
    "except\rfor the ones with Ghost enabled.\r\rThis setting only affects soloing in the\r"
    "Object Drawing panel. It does not affect\rthe creation of the 3D objects."};
constexpr LayerRowTexts kLayerDrawingVisibilityTexts{
    "Drawing Window Visibility",
    "Only affects the visibility in the Object\rDrawing panel.\r\rUsed to clean up the drawing "
    "window\rwithout affecting the 3D scene."};
constexpr LayerRowTexts kLayerAnimationMenuTexts{
    "Animation Settings Menu", "Update specific animation settings for this object."};
constexpr LayerRowTexts kLayerTextBatchTexts{
    "Set which Text Batch Number(s) to use when rendering.",
    "The default is to render all Text Batches for the project,\rwhich will create one movie "
    "or image sequence\rfor each Text Batch Index."};

// The six render status icons, in the order of statusIcons: the status each stands for, its
// picture and its texts.
struct LayerStatusIcon {
    int status;
    int bitmap;
    LayerRowTexts texts;
};
constexpr LayerStatusIcon kLayerStatusIcons[6] = {
    {RenderItemUnit::NotRendered, 20816,
     {"This project is Queued and ready to render.",
      "It will be rendered in the next batch.\r\rIf you do not want to render this project\rin "
      "the next batch, click the Q to change\rthe status to \"Waiting.\""}},
    {RenderItemUnit::NotQueued, 20821,
     {"This project is waiting to be rendered.",
      "If you'd like to render this project click\rthe dash to change the status to "
      "\"Queued\""}},
    {RenderItemUnit::Rendering, 20817, {"This project is currently rendering.", nullptr}},
    {RenderItemUnit::RenderedError, 20818,
     {"Rendering this project failed with an error.",
      "While rendering this project, an error occurred.\rThe system may have run out of "
      "memory\ror the software may have crashed.\r\rIt will not be rendered in the next "
      "batch.\r\rClick the exclamation point to reset the status to Not Rendered."}},
    {RenderItemUnit::RenderedPartial, 20819,
     {"This project has been partially rendered.",
      "A user interrupted this rendering.\r\rIt will not be be rendered in the next batch.\r\r"
      "Click the partially filled circle to reset the status to Not Rendered."}},
    {RenderItemUnit::RenderedOK, 20820,
     {"This project has rendered successfully.",
      "If you'd like to render this project again,\rclick the check mark to change the status "
      "to Not Rendered."}},
};

void applyLayerTexts(vqWindow* control, const LayerRowTexts& texts) {
    control->setToolTip(texts.tip, false);
    if (texts.help) control->setHelpText(texts.help, false);
}

// A toggle that tells the row at the press and reports sweeps over the rows around it.
void makeLayerToggleNotify(vqDragCtl* toggle, bool sweep) {
    toggle->setNotifyOnPress(true);
    toggle->setTrackWhileIdle(sweep);
}

vqPictureButton* makeLayerPictureButton(vqWindow* parent, int x, int width, int id, int type,
                                        int normal, int on) {
    auto* button = new vqPictureButton(vqRect(x, 0, x + width, OrvikLayer::kRowHeight), parent, id);
    button->setButtonType(type);
    button->setNormalPicture(normal);
    button->setOnPicture(on);
    return button;
}

vqTriPictureButton* makeLayerTriButton(vqWindow* parent, int x, int id, int off, int solo,
                                       int ghost) {
    auto* button = new vqTriPictureButton(
        vqRect(x, 0, x + OrvikLayer::kIconWidth, OrvikLayer::kRowHeight), parent, id);
    button->setButtonType(2);
    button->setState(0);
    button->setPicture1(off);
    button->setPicture3(solo);
    button->setPicture4(ghost);
    return button;
}

}  // namespace

OrvikLayer::OrvikLayer(const vqRect& rect, vqWindow* parent, const char* windowName, int id,
                       int kind)
    : vqDragCtl(rect, parent, windowName, id, kLayerDragKind), kind_(kind) {
    create();
    createControls();
}

void OrvikLayer::createControls() {
    const int id = getId();
    if (kind_ != kRenderItemRow) {
        int x = 0;
        visibilityToggle_ = makeLayerPictureButton(this, x, kIconWidth, id + kVisibility, 2,
                                                   kBmpVisibilityOff, kBmpVisibilityOn);
        visibilityToggle_->setOn();
        applyLayerTexts(visibilityToggle_, kLayerVisibilityTexts);
        makeLayerToggleNotify(visibilityToggle_, true);
        x += kIconWidth;
        if (kind_ == kTrackRow) {
            trackSoloToggle_ = makeLayerTriButton(this, x, id + kTrackSolo, kBmpTrackSoloOff,
                                                  kBmpTrackSolo, kBmpTrackGhost);
            applyLayerTexts(trackSoloToggle_, kLayerTrackSoloTexts);
            makeLayerToggleNotify(trackSoloToggle_, true);
            x += kIconWidth;
        }
        lockToggle_ = makeLayerPictureButton(this, x, kIconWidth, id + kLock, 2, kBmpLockOff,
                                             kBmpLockOn);
        applyLayerTexts(lockToggle_, kLayerLockTexts);
        makeLayerToggleNotify(lockToggle_, true);
        x += kIconWidth;
        expander_ = makeLayerPictureButton(this, x, kExpanderWidth, id + kExpander, 5,
                                           kBmpExpanderClosed, kBmpExpanderOpen);
        expander_->setOn();
    }
    vqRect bounds;
    getRect(bounds);
    const int right = bounds.width();
    if (kind_ == kObjectRow) {
        drawingVisibilityToggle_ =
            makeLayerPictureButton(this, right - 40, kIconWidth, id + kDrawingVisibility, 2,
                                   kBmpDrawingVisibilityOff, kBmpDrawingVisibilityOn);
        drawingVisibilityToggle_->setOn();
        applyLayerTexts(drawingVisibilityToggle_, kLayerDrawingVisibilityTexts);
        makeLayerToggleNotify(drawingVisibilityToggle_, true);
        editorSoloToggle_ = makeLayerTriButton(this, right - 20, id + kEditorSolo,
                                               kBmpEditorSoloOff, kBmpEditorSolo, kBmpEditorGhost);
        applyLayerTexts(editorSoloToggle_, kLayerEditorSoloTexts);
        makeLayerToggleNotify(editorSoloToggle_, true);
        animationMenu_ = new vqMenu(vqRect(right - 60, 0, right - 40, kRowHeight), this,
                                    id + kAnimationMenu);
        animationMenu_->hide();
        applyLayerTexts(animationMenu_, kLayerAnimationMenuTexts);
        selectChildrenButton_ =
            makeLayerPictureButton(this, right - 80, kIconWidth, id + kSelectChildren, 2,
                                   kBmpSelectChildren, kBmpSelectChildren);
        selectChildrenButton_->setDisabledPicture(kBmpSelectChildrenDisabled);
        selectChildrenButton_->setOn();
        selectChildrenButton_->hide();
        selectChildrenButton_->setToolTip("Select All Children", false);
        makeLayerToggleNotify(selectChildrenButton_, false);
        linkButton_ = makeLayerPictureButton(this, right - 100, kIconWidth, id + kLink, 2,
                                             kBmpUnlinked, kBmpLinked);
        linkButton_->setOn();
        linkButton_->hide();
        linkButton_->setToolTip("Link/Unlink Text Characters", false);
        makeLayerToggleNotify(linkButton_, false);
    } else if (kind_ == kRenderItemRow) {
        for (int i = 0; i < 6; ++i) {
            const LayerStatusIcon& icon = kLayerStatusIcons[i];
            statusIcons_[i] = makeLayerPictureButton(this, 0, kExpanderWidth, id + kStatusIcon, 5,
                                                     icon.bitmap, icon.bitmap);
            applyLayerTexts(statusIcons_[i], icon.texts);
            statusIcons_[i]->hide();
        }
        textBatchButton_ = makeLayerPictureButton(this, right - 40, kIconWidth, id + kTextBatch,
                                                  2, kBmpTextBatch, kBmpTextBatch);
        applyLayerTexts(textBatchButton_, kLayerTextBatchTexts);
        outputButton_ = makeLayerPictureButton(this, right - 20, kIconWidth, id + kOutput, 2,
                                               kBmpOutput, kBmpOutput);
        outputButton_->setToolTip("Change the output location and/or Quicktime options.", false);
    }
}

OrvikLayer::~OrvikLayer() {
    for (OrvikLayer* child : children_) delete child;
    children_.removeAll();
    vqWindow* controls[] = {expander_,          visibilityToggle_,        lockToggle_,
                            trackSoloToggle_,   drawingVisibilityToggle_, editorSoloToggle_,
                            animationMenu_,     selectChildrenButton_,    linkButton_,
                            outputButton_,      textBatchButton_,         nameField_};
    for (vqWindow* control : controls) delete control;
    for (vqPictureButton* icon : statusIcons_) delete icon;
}

OrvikLayer* OrvikLayer::createLayerRow(const vqRect& rect, vqWindow* parent, int id,
                                       const char* newNullName, int kind, SceneX* scene) {
    auto* row = new OrvikLayer(rect, parent, "OrvikLayer", id, kind);
    if (newNullName && scene)
        row->setMember(ObjectP::createNullObject(scene, newNullName, ObjectP::kNull3D));
    return row;
}

void OrvikLayer::setMember(SceneMember* member) {
    if (member)
        member_ = member->getNameRef();
    else
        member_.clear();
    if (linkButton_) {
        // The link button joins a text block's characters, or an object's fragments.
        const DAGNode* node = DAGNode::fromMember(member);
        const bool textBlock = node && node->isTextBlockNull();
        linkButton_->setToolTip(textBlock ? "Link/Unlink Text Characters"
                                          : "Link/Unlink Fragments",
                                false);
        if (node && node->hasFlag(DAGNode::kLinkChildren))
            linkButton_->setOn();
        else
            linkButton_->setOff();
        if (showsLinkColumn())
            linkButton_->show();
        else
            linkButton_->hide();
    }
}

SceneMember* OrvikLayer::getSceneMember() const {
    if (member_.isEmpty()) return nullptr;
    return member_.getValueAs<SceneMember>();
}

DAGNode* OrvikLayer::getMemberNode() const { return DAGNode::fromMember(getSceneMember()); }

void OrvikLayer::setRenderItem(RenderItemUnit* item) { renderItem_.reset(item); }

void OrvikLayer::setHost(OrvikLayerHost* host) {
    host_ = host;
    for (OrvikLayer* child : children_) child->setHost(host);
}

OrvikLayer* OrvikLayer::getChild(int index) const {
    return index >= 0 && index < children_.count() ? children_[index] : nullptr;
}

void OrvikLayer::setDepth(int depth) {
    depth_ = depth;
    placeExpander();
}

void OrvikLayer::setWarpRow(bool on) {
    warpRow_ = on;
    if (!trackSoloToggle_) return;
    if (on) {
        trackSoloToggle_->setPicture1(kBmpWarpSquare);
        trackSoloToggle_->setPicture3(kBmpWarpSquare);
        trackSoloToggle_->setPicture4(kBmpWarpSquare);
        trackSoloToggle_->disable();
    } else {
        trackSoloToggle_->enable();
    }
}

// ---------------------------------------------------------------- metrics and layout

void OrvikLayer::getRowMetrics(int* width, int* height, int* indent) {
    if (width) *width = kRowWidth;
    if (height) *height = kRowHeight;
    if (indent) *indent = kIndent;
}

int OrvikLayer::leftIconCount() const {
    if (kind_ == kTrackRow) return 3;
    if (kind_ == kRenderItemRow) return 0;
    return 2;
}

bool OrvikLayer::isCluster() const {
    const Object* object = Object::fromMember(getSceneMember());
    return object && object->getObjectKind() == Object::kKindCluster;
}

bool OrvikLayer::showsLinkColumn() const {
    SceneMember* member = getSceneMember();
    const DAGNode* node = DAGNode::fromMember(member);
    if (!node) return false;
    if (node->isTextBlockNull()) return true;
    const Object* object = Object::fromMember(member);
    return object && object->hasStateFlag(Object::kStateHasFragments);
}

bool OrvikLayer::showsSelectChildren() const {
    const DAGNode* node = getMemberNode();
    return selectChildrenButton_ && node && node->countChildren(false) > 0;
}

int OrvikLayer::rightIconCount() const {
    if (kind_ == kTrackRow || kind_ == kRenderItemRow) return 0;
    int count = 3;
    if (showsLinkColumn()) ++count;
    if (showsSelectChildren()) ++count;
    return count;
}

int OrvikLayer::indentLevel() const { return depth_ + (warpRow_ ? 1 : 0); }

int OrvikLayer::iconAreaWidth() const { return kIconWidth * leftIconCount() + kIndent * indentLevel(); }

vqRect OrvikLayer::nameBox() const {
    vqRect r;
    getRect(r);
    return vqRect(iconAreaWidth(), 0, r.width() - kIconWidth * rightIconCount(), r.height());
}

vqRect OrvikLayer::nameArea() const {
    vqRect box = nameBox();
    box.setLeft(box.left() + 1);
    return box;
}

void OrvikLayer::placeExpander() {
    if (!expander_) return;
    const DAGNode* node = getMemberNode();
    if (!expanderHidden_ && children_.count() > 0 && node && !isCluster()) {
        const int x = kIconWidth * leftIconCount() + kIndent * indentLevel() - kIndent;
        expander_->setRect(vqRect(x, 0, x + kExpanderWidth, kRowHeight));
        expander_->show();
    } else {
        expander_->hide();
    }
}

void OrvikLayer::setRect(const vqRect& rect) {
    vqDragCtl::setRect(rect);
    if (nameField_) nameField_->setRect(nameArea());
    placeRightControls();
}

void OrvikLayer::placeRightControls() {
    vqRect r;
    getRect(r);
    const int right = r.width();
    const int height = r.height();
    auto place = [height](vqWindow* control, int x) {
        control->setRect(vqRect(x, 0, x + kIconWidth, height));
    };
    if (editorSoloToggle_) place(editorSoloToggle_, right - 20);
    if (drawingVisibilityToggle_) place(drawingVisibilityToggle_, right - 40);
    // The animation settings menu keeps its place; it stays hidden until the menu's own
    // behaviour (its items and marks) is built.
    if (animationMenu_) place(animationMenu_, right - 60);
    if (outputButton_) {
        for (vqPictureButton* icon : statusIcons_) icon->hide();
        if (renderItem_) {
            int shown = 0;
            for (int i = 0; i < 6; ++i)
                if (kLayerStatusIcons[i].status == renderItem_->RenderStatus) shown = i;
            statusIcons_[shown]->show();
        }
        place(outputButton_, right - 20);
        place(textBatchButton_, right - 40);
    }
    if (selectChildrenButton_) {
        place(selectChildrenButton_, animationMenu_ ? right - 80 : right - 60);
        if (showsSelectChildren())
            selectChildrenButton_->show();
        else
            selectChildrenButton_->hide();
    }
    if (linkButton_ && showsLinkColumn()) {
        place(linkButton_, animationMenu_ ? right - 100 : right - 80);
        if (selectChildrenButton_) {
            if (linkButton_->isOn())
                selectChildrenButton_->disable();
            else
                selectChildrenButton_->enable();
        }
    }
}

// ---------------------------------------------------------------- display text

void OrvikLayer::getDisplayText(AString& out) const {
    if (kind_ != kRenderItemRow) {
        out = member_.isEmpty() ? "" : member_.getName();
        return;
    }
    out = label_;
    if (!renderItem_) return;
    out += "    [";
    char fileName[1024];
    renderItem_->OutputPath.getFileName(fileName, sizeof fileName);
    out += fileName;
    out += RenderItemUnit::getOutputSuffix(renderItem_->OutputType, true, -1);
    out += "]";
    if (renderItem_->VariableIndex != -1) {
        char index[32];
        std::snprintf(index, sizeof index, "    (%d)", renderItem_->VariableIndex);
        out += index;
    }
}
