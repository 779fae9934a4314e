// The Object Controls panel: construction and destruction, the header, the pages and their
// stacking layout, the life cycle and the panes' open and close notices.

#include "app/panels/orvik_object_panel.h"

#include <algorithm>

#include "app/panes/vq_twirly_pane.h"
#include "app/ui_strings.h"
#include "document/scene_manager.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_picture_button.h"

namespace {

vqWindowOptions objectPanelOptions() {
    vqWindowOptions options;
    options.visible = false;
    return options;
}

// The UI string of the vector page's title, which the title caption reads until a refresh.
constexpr int kVectorObjectTitle = 35;
constexpr const char* kVectorObjectFallback = "Vector Object";

// The header's greys: the title's fill and the separator lines.
const vqColor kObjectTitleFill{0xEEEE, 0xEEEE, 0xEEEE, vqColor::kRGB};
const vqColor kObjectHeaderLine{0x8000, 0x8000, 0x8000, vqColor::kRGB};

// Header rectangles as (x, y, width, height) in panel coordinates.
constexpr int kHeaderWidth = 340;
constexpr int kButtonsTop = 35, kButtonsHeight = 20;
constexpr int kSelectChildrenPicture = 20805, kSelectChildrenDisabledPicture = 20806;
constexpr int kSelectChildrenButtonType = 2;

constexpr const char* kReloadHelp =
    "Finds the original Adobe Illustrator file and\rreloads the vector paths for all selected "
    "objects\rbased on their original layer names.\r\rFor this feature to work, the Open "
    "By\rLayers option must have been used when\rfirst opening the Illustrator "
    "file.\r\rExample:\r- Create an Illustrator file with each object\r  on a separate "
    "layer.\r- Open the Illustrator file with Open By Layers\r  turned on.\r- The program "
    "creates a 3D model for each layer.\r- Change the Illustrator file. Resave.\r- Click Reload "
    "to update the 3D model with the\r  changes made in the Illustrator file.\r\rMultiple "
    "objects can be selected and reloaded\rat one time.\r\rThe position of the paths on the "
    "Illustrator page\ris important.  If you move the paths in Illustrator\ryou will also move "
    "your 3D objects.";
constexpr const char* kReplaceHelp =
    "Lets you swap an entire Adobe Illustrator file\rfor one of your 3D vector objects.\r\rYou "
    "can only replace one 3D object at a time.\r\rMake sure the replacement file contains "
    "the\rpaths for only one vector object.  Everything\rin the Illustrator file will become "
    "one single\rvector object.";
constexpr const char* kEditTextHelp =
    "You can also open the 3D Text window by\rdouble clicking on some text in either "
    "the\rObject Drawing panel or the 3D Preview panel.";
constexpr const char* kConvertToOutlinesHelp =
    "Once converted, the text cannot be edited,\rbut the objects can be moved to other tracks.";

vqRect headerRect(int x, int y, int w, int h) {
    return vqRect(x, y, x + w, y + h);
}

vqFill* makeHeaderLine(vqWindow* parent, int x, int y, int w) {
    return new vqFill(headerRect(x, y, w, 1), parent, {.color = kObjectHeaderLine});
}

vqButton* makeHeaderButton(vqWindow* parent, int x, int w, int id, const char* label,
                           const char* tip, const char* help) {
    auto* button = new vqButton(headerRect(x, kButtonsTop, w, kButtonsHeight), parent, id,
                                {.label = label});
    if (help) button->setHelpText(help, false);
    button->setToolTip(tip, false);
    return button;
}

}  // namespace

const char* const OrvikObjectPanel::kDescription =
    "The controls in this panel will change based\ron which object is the primary "
    "selection.\r\rThe primary selection is the object with\rthe red bounding box.  "
    "Secondary\rselections have green bounding boxes.\r\rThe settings for only the primary "
    "selection\rare shown in this panel; but if you\rchange a setting, all selected "
    "objects\rare changed.\r\rFor example if you select several objects,\reach with a different "
    "bevel, and change only\rthe Depth setting, all selected objects will\rreceive the new "
    "Depth but their bevels\rwill remain different.";

// ---------------------------------------------------------------------------- construction

OrvikObjectPanel::OrvikObjectPanel(const vqRect& rect, vqWindow* parent,
                                   OrvikSceneManager* scenes)
    : vqPanelChild(rect, parent, "OrvikObjectPanel", objectPanelOptions()), scenes_(scenes) {
    if (scenes_) subscription_.emplace(scenes_->changes(), *this);
    create();
    setTitle(kTitle);
    setDescription(kDescription);
    buildHeader();
    // The panes' width follows the panel's, less the margins on either side.
    contentRect_ = headerRect(kContentLeft, kContentTop, std::max(rect.width() - 10, 0), 1);

    buildPrimitivePage(page(PageKind::primitive));
    buildInfoPanes(page(PageKind::group), false, false, false, true, nullptr);
    buildInfoPanes(page(PageKind::imported), false, false, true, true, nullptr);
    for (PageKind kind : {PageKind::text, PageKind::vector}) {
        buildInfoPanes(page(kind), true, true, true, false, "Object Smoothness");
        buildExtrudeBevelPane(page(kind));
    }
    buildInfoPanes(page(PageKind::lathe), true, true, true, false, "Object Smoothness");
    buildLathePane(page(PageKind::lathe));
    buildLayerCyclingPage(page(PageKind::layerCycling));
    buildFlagPage(page(PageKind::flag));
    // The bevel-edge menus stay empty until a page that has them is first shown, which fills
    // them from the preferences' custom edges.
}

OrvikObjectPanel::~OrvikObjectPanel() {
    subscription_.reset();
    delete titleCaption_;
    delete titleTopLine_;
    delete titleBottomLine_;
    delete nameField_;
    delete selectChildrenButton_;
    delete reloadButton_;
    delete replaceButton_;
    delete editTextButton_;
    delete convertToOutlinesButton_;
    delete fileNameLabel_;
    delete fileNameCaption_;
    delete headerLine_;
    currentPage_ = nullptr;
    for (Page& p : pages_)
        deletePanes(p);
}

void OrvikObjectPanel::buildHeader() {
    const char* title = GetUIString(kVectorObjectTitle);
    titleCaption_ = new vqCaption(headerRect(0, 10, kHeaderWidth, 20), this,
                                  {.text = title ? title : kVectorObjectFallback,
                                   .style = 1,
                                   .alignment = kCaptionCenter | kCaptionVerticalCenter,
                                   .fillOn = true,
                                   .fill = kObjectTitleFill});
    titleTopLine_ = makeHeaderLine(this, 0, 9, kHeaderWidth);
    titleBottomLine_ = makeHeaderLine(this, 0, 30, kHeaderWidth);

    nameField_ = new vqEditField(headerRect(10, kButtonsTop, 184, kButtonsHeight), this,
                                 kNameFieldId);
    addControl(nameField_);

    selectChildrenButton_ = new vqPictureButton(
        headerRect(197, kButtonsTop, 20, kButtonsHeight), this, kSelectChildrenId);
    selectChildrenButton_->setButtonType(kSelectChildrenButtonType);
    selectChildrenButton_->setNormalPicture(kSelectChildrenPicture);
    selectChildrenButton_->setOnPicture(kSelectChildrenPicture);
    selectChildrenButton_->setDisabledPicture(kSelectChildrenDisabledPicture);
    selectChildrenButton_->setToolTip("Select All Children", false);
    selectChildrenButton_->hide();

    reloadButton_ = makeHeaderButton(this, 220, 56, kReloadId, "Reload", "Reload Layer",
                                     kReloadHelp);
    replaceButton_ = makeHeaderButton(this, 281, 56, kReplaceId, "Replace", "Replace Object",
                                      kReplaceHelp);
    editTextButton_ = makeHeaderButton(this, 220, 117, kEditTextId, "Edit Text",
                                       "Open the 3D Text window", kEditTextHelp);
    editTextButton_->hide();
    convertToOutlinesButton_ = makeHeaderButton(
        this, 220, 117, kConvertToOutlinesId, "Convert to Outlines",
        "Convert this text block to regular extruded objects.", kConvertToOutlinesHelp);
    convertToOutlinesButton_->hide();

    fileNameLabel_ = new vqCaption(headerRect(26, 58, 55, 15), this, {.text = "Filename:"});
    fileNameLabel_->setToolTip("The vector paths came from this file", false);
    fileNameCaption_ =
        new vqCaption(headerRect(81, 58, 250, 15), this, {.text = "Big fancy file.ai"});
    headerLine_ = makeHeaderLine(this, 15, 73, 326);
}

vqTwirlyPane* OrvikObjectPanel::makePane(const char* title, int openHeight, int dy) {
    vqRect r = headerRect(contentRect_.left(), contentRect_.top() + dy, contentRect_.width(),
                          openHeight);
    auto* pane = new vqTwirlyPane(r, this, kPaneId, {.title = title, .open = false});
    pane->setOpenHeight(openHeight);
    return pane;
}

void OrvikObjectPanel::deletePanes(Page& p) {
    for (vqTwirlyPane* pane : p)
        delete pane;
    p.clear();
}

// ---------------------------------------------------------------------------- pages

void OrvikObjectPanel::hidePage(Page& p) {
    for (vqTwirlyPane* pane : p)
        pane->hide();
}

void OrvikObjectPanel::showPage(Page& p, bool force) {
    for (Page& other : pages_) {
        if (&other != &p) hidePage(other);
    }
    if (!force && (p.isEmpty() || !p[0]->isHidden())) return;
    int y = 0;
    for (int i = 0; i < p.count(); ++i) {
        vqTwirlyPane* pane = p[i];
        vqRect r;
        pane->getRect(r);
        // The first pane stays where it is and gives the stack its start.
        if (i == 0) {
            y = r.top();
        } else {
            pane->moveTopTo(y);
            pane->getRect(r);
        }
        y += r.height() + kPaneGap;
        pane->show();
    }
    setContentHeight(p.isEmpty() ? contentRect_.top() : y, true);
    currentPage_ = &p;
}

void OrvikObjectPanel::relayoutCurrentPage() {
    if (currentPage_) showPage(*currentPage_, true);
}

void OrvikObjectPanel::showNoPage() {
    for (Page& p : pages_)
        hidePage(p);
    currentPage_ = nullptr;
    setContentHeight(contentRect_.top(), true);
}

vqControl* OrvikObjectPanel::findControl(int id) {
    if (!currentPage_) return nullptr;
    for (vqTwirlyPane* pane : *currentPage_) {
        if (vqControl* control = pane->findControl(id)) return control;
    }
    return nullptr;
}
