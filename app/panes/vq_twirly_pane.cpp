// The collapsible pane: construction in either style, opening and closing, layout, the twirl's
// commands, drawing and the add operations.

#include "app/panes/vq_twirly_pane.h"

#include <algorithm>
#include <initializer_list>

#include "app/panes/vq_control_builders.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_direction_knob.h"
#include "toolkit/controls/vq_divider.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/controls/vq_transform.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"

namespace {

// Plain style: the contents sits 5 pixels in and under the title row.
constexpr int kPlainContentsLeft = 5;
constexpr int kPlainContentsTop = 15;
constexpr int kPlainCaptionLeft = 15;
constexpr int kPlainCaptionHeight = 14;
constexpr int kBoxedTwirlLeft = 1;
constexpr int kBoxedTwirlTop = 3;

// The rectangle moved to the origin and brought in by a pixel on every side.
vqRect paneInnerRect(vqRect r) {
    r.moveToOrigin();
    r.inset(1, 1);
    return r;
}

void paneLine(vqDevice& device, const vqColor& color, std::initializer_list<vqPoint> points) {
    vqPen pen(1, &color);
    vqBrush brush(color);
    pen.selectInto(&device);
    brush.selectInto(&device);
    const vqPoint* p = points.begin();
    device.moveTo(p->x, p->y);
    for (++p; p != points.end(); ++p)
        device.lineTo(p->x, p->y);
    brush.deselect();
    pen.deselect();
}

}  // namespace

// ---- The contents window ----

vqTwirlyPaneContents::vqTwirlyPaneContents(const vqRect& rect, vqTwirlyPane* pane)
    : vqTabbedWindow(rect, pane, "") {
    create();
}

bool vqTwirlyPaneContents::onControlChange(vqControl& control, const vqControlChange& change) {
    return vqPassControlChange(getParent(), control, change);
}

bool vqTwirlyPaneContents::onCommand(vqEvent& event) {
    vqWindow* pane = getParent();
    return pane ? pane->onCommand(event) : false;
}

bool vqTwirlyPaneContents::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    auto* pane = dynamic_cast<vqTwirlyPane*>(getParent());
    if (pane && pane->isOpen()) pane->drawContents(buffer);
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return true;
}

// ---- The pane ----

vqTwirlyPane::vqTwirlyPane(const vqRect& rect, vqWindow* parent, int id,
                           const vqTwirlyPaneOptions& options)
    : vqControl(rect, parent, options.title ? options.title : "", id),
      boxed_(options.boxed),
      plain_(!options.boxed),
      titleHeight_(options.boxed ? std::max(options.boxedTitleHeight, 0) : kPlainTitleHeight) {
    const char* title = options.title;
    create();
    hide();
    contents_ = new vqTwirlyPaneContents(contentsRect(rect.width(), rect.height()), this);
    contents_->setBackgroundColor(background(), false);
    closedRect_ = rect;
    closedRect_.setHeight(titleHeight_);
    openRect_ = rect;

    vqWindow* twirlParent = boxed_ ? static_cast<vqWindow*>(contents_) : this;
    int tx = boxed_ ? kBoxedTwirlLeft : 0, ty = boxed_ ? kBoxedTwirlTop : 0;
    twirl_ = new vqPictureButton(vqRect(tx, ty, tx + kTwirlSize, ty + kTwirlSize), twirlParent,
                                 kTwirlId);
    twirl_->setButtonType(kTwirlButtonType);
    twirl_->setNormalPicture(boxed_ ? kBoxedTwirlClosed : kPlainTwirlClosed);
    twirl_->setOnPicture(boxed_ ? kBoxedTwirlOpen : kPlainTwirlOpen);

    if (plain_) {
        int w = rect.width() - 10;
        titleCaption_ =
            new vqCaption(vqRect(kPlainCaptionLeft, 0, kPlainCaptionLeft + w, kPlainCaptionHeight),
                          this, {.text = title, .fillOn = true});
    }
    if (options.open) {
        this->open(false);
    } else {
        close(false);
    }
}

vqTwirlyPane::~vqTwirlyPane() {
    // The controls and the twirl live in the contents window: they go before it.
    for (vqControl* control : controls_)
        delete control;
    delete twirl_;
    delete titleCaption_;
    delete contents_;
}

vqRect vqTwirlyPane::contentsRect(int width, int height) const {
    if (boxed_) return vqRect(1, 1, width - 1, height - 1);
    return vqRect(kPlainContentsLeft, kPlainContentsTop, kPlainContentsLeft + width - 10,
                  kPlainContentsTop + height - 16);
}

// ---- Opening and closing ----

void vqTwirlyPane::showState(bool open, const vqRect& paneRect, bool notify) {
    if (open) {
        twirl_->setOn();
    } else {
        twirl_->setOff();
    }
    if (boxed_) contents_->setRect(paneInnerRect(paneRect));
    vqWindow::setRect(paneRect);
    requestRedraw();
    if (notify) notifyChange(open);
}

void vqTwirlyPane::open(bool notify) {
    showState(true, openRect_, notify);
}

void vqTwirlyPane::close(bool notify) {
    showState(false, closedRect_, notify);
}

bool vqTwirlyPane::isOpen() {
    return twirl_->isOn();
}

// ---- Layout ----

void vqTwirlyPane::setRect(const vqRect& rect) {
    vqWindow::setRect(rect);
    contents_->setRect(contentsRect(rect.width(), rect.height()));
    closedRect_ = rect;
    closedRect_.setHeight(titleHeight_);
    if (isOpen()) {
        openRect_ = rect;
        if (openHeight_ >= 0) openRect_.setHeight(openHeight_);
    }
}

void vqTwirlyPane::moveTopTo(int y) {
    openRect_.offset(0, y - openRect_.top());
    closedRect_.offset(0, y - closedRect_.top());
    vqWindow::setRect(isOpen() ? openRect_ : closedRect_);
}

void vqTwirlyPane::setTitleHeight(int height) {
    titleHeight_ = std::max(height, 0);
    closedRect_.setHeight(height);
}

void vqTwirlyPane::setOpenHeight(int height) {
    openHeight_ = height;
    // A negative height is "none": the open rectangle keeps the height it has.
    if (height >= 0) openRect_.setHeight(height);
}

// ---- Title and twirl ----

void vqTwirlyPane::setTitle(const char* title) {
    if (titleCaption_) titleCaption_->setText(title);
}

void vqTwirlyPane::setTitleToolTip(const char* text) {
    if (titleCaption_) titleCaption_->setToolTip(text, false);
}

void vqTwirlyPane::setTitleHelpText(const char* text) {
    if (titleCaption_) titleCaption_->setHelpText(text, false);
}

void vqTwirlyPane::hideTwirl(bool closeFirst) {
    if (closeFirst) close(true);
    twirl_->hide();
}

void vqTwirlyPane::showTwirl(bool openNow) {
    twirl_->show();
    if (openNow) open(true);
}

vqControl* vqTwirlyPane::findControl(int id) {
    for (vqControl* control : controls_) {
        if (control->getId() == id || (control->getId() == 0 && control->getWindowId() == id)) {
            return control;
        }
    }
    return nullptr;
}

// ---- Commands and drawing ----

bool vqTwirlyPane::onControlChange(vqControl& control, const vqControlChange& change) {
    if (vqControl::onControlChange(control, change)) return true;
    if (&control == twirl_) {
        if (!change.holds<vqClick>()) return true;
        twirl_->toggle();
        if (twirl_->isOn()) {
            open(true);
        } else {
            close(true);
        }
        return true;
    }
    if (plain_) vqPassControlChange(getParent(), control, change);
    return false;
}

void vqTwirlyPane::drawContents(vqDevice&) {}

bool vqTwirlyPane::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    if (boxed_ || isOpen()) {
        vqRect c;
        getClientRect(c);
        int w = c.width(), h = c.height();
        if (boxed_) {
            paneLine(buffer, frameDark(), {{w, 0}, {0, 0}, {0, h}});
            paneLine(buffer, frameLight(), {{0, h - 1}, {w - 1, h - 1}, {w - 1, 1}});
        } else {
            paneLine(buffer, frameDark(), {{w - 5, 14}, {4, 14}, {4, h - 1}});
            paneLine(buffer, frameLight(), {{4, h - 1}, {w - 5, h - 1}, {w - 5, 15}});
        }
    }
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return true;
}

// ---- The builders ----

int vqTwirlyPane::labelWidth(const char* text) {
    return contents_->measureTextWidth(text, true);
}

vqPictureFrame* vqTwirlyPane::addPictureFrame(int x, int y, int w, int h, int id) {
    return adopt(vqMakePictureFrame(contents_, x, y, w, h, id));
}

vqTransform* vqTwirlyPane::addTransform(int x, int y, int w, int id, bool withPivot,
                                        bool compact) {
    return adopt(vqMakeTransform(contents_, x, y, w, id, withPivot, compact));
}

vqCapEd* vqTwirlyPane::addCapEd(int x, int y, int captionWidth, int id, const char* label,
                                double value, double step, double largeStep) {
    return adopt(vqMakeCapEd(contents_, x, y, captionWidth, kCapEdFieldWidth, id, label, value,
                             step, largeStep));
}

vqCapEd* vqTwirlyPane::addWideCapEd(int x, int y, int captionWidth, int id, const char* label,
                                    double value, double step, double largeStep) {
    return adopt(vqMakeCapEd(contents_, x, y, captionWidth, kWideCapEdFieldWidth, id, label,
                             value, step, largeStep));
}

vqDivider* vqTwirlyPane::addVerticalDivider(int x, int y, int h) {
    return adopt(vqMakeVerticalDivider(contents_, x, y, h));
}

vqDivider* vqTwirlyPane::addHorizontalDivider(int x, int y, int w) {
    return adopt(vqMakeHorizontalDivider(contents_, x, y, w));
}

vqFill* vqTwirlyPane::addFill(int x, int y, int w, int h) {
    return adopt(vqMakeFill(contents_, x, y, w, h));
}

vqPictureButton* vqTwirlyPane::addPictureButton(int x, int y, int w, int h, int id) {
    return adopt(vqMakePictureButton(contents_, x, y, w, h, id));
}

vqCaption* vqTwirlyPane::addCaption(int x, int y, const char* text) {
    return adopt(vqMakeCaption(contents_, x, y, labelWidth(text), text));
}

vqCaption* vqTwirlyPane::addLabel(int x, int y, int w, int h, const char* text) {
    return adopt(vqMakeLabel(contents_, x, y, w, h, text));
}

vqEditField* vqTwirlyPane::addEditField(int x, int y, int id, const char* text, int w) {
    return adopt(vqMakeEditField(contents_, x, y, w > 0 ? w : kEditFieldWidth, id, text, true));
}

vqMenu* vqTwirlyPane::addMenu(int x, int y, int w, int id) {
    return adopt(vqMakeMenu(contents_, x, y, w, id));
}

vqSlider* vqTwirlyPane::addSlider(int x, int y, int id, const char* name, double minimum,
                                  double maximum, double value, double decimals) {
    return adopt(
        vqMakeSlider(contents_, x, y, kSliderWidth, id, name, minimum, maximum, value, decimals));
}

vqCheckbox* vqTwirlyPane::addCheckbox(int x, int y, int id, const char* label, bool ticked) {
    return adopt(vqMakeCheckbox(contents_, x, y, labelWidth(label), id, label, ticked));
}

vqCheckbox* vqTwirlyPane::addTallCheckbox(int x, int y, int id, const char* label, bool ticked) {
    return adopt(vqMakeTallCheckbox(contents_, x, y, labelWidth(label), id, label, ticked));
}

vqButton* vqTwirlyPane::addButton(int x, int y, int id, const char* label, bool wide) {
    return adopt(vqMakeButton(contents_, x, y, wide ? kWideButtonWidth : kButtonWidth, id, label));
}

vqDirectionKnob* vqTwirlyPane::addDirectionKnob(int x, int y, int id, const char* name,
                                                double value1, double value2, bool twoValues) {
    return adopt(vqMakeDirectionKnob(contents_, x, y, id, name, value1, value2, twoValues));
}
