// The labelled number field: making and placing its three parts, and passing its settings on.

#include "toolkit/controls/vq_cap_ed.h"

#include <cmath>

#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_scroll_button.h"
#include "toolkit/controls/vq_tabbed_window.h"
#include "toolkit/graphics/vq_device.h"

vqCapEd::vqCapEd(vqWindow* parent, int id, const vqCapEdOptions& options)
    : vqControl(vqRect(), parent, "", id),
      captionAbove_(options.captionAbove),
      captionWidth_(options.captionWidth),
      fieldWidth_(options.fieldWidth) {
    create();
    const int x = options.x, y = options.y;
    const int captionWidth = options.captionWidth, fieldWidth = options.fieldWidth;
    const bool captionAbove = options.captionAbove;
    const double value = options.value;

    vqRect captionRect;
    if (captionAbove) {
        captionRect.setXYWH(x, y - kCaptionAboveMade, captionWidth, kCaptionHeight);
    } else {
        captionRect.setXYWH(x - captionWidth, y + 2, captionWidth, kCaptionHeight);
    }
    caption_ = new vqCaption(
        captionRect, parent,
        {.text = options.caption, .alignment = captionAbove ? kCaptionCenter : kCaptionLeft});

    field_ = new vqEditField(vqRect(x, y, x + fieldWidth, y + kFieldHeight), parent, id,
                             {.digitsOnly = options.digitsOnly});
    // Space belongs to the window the field sits in (it plays and stops the animation there).
    field_->setPassSpaceToParent(true);
    field_->setFloat(std::isfinite(value) ? value : 0.0);
    if (auto* tabbed = dynamic_cast<vqTabbedWindow*>(parent)) tabbed->addControl(field_);

    const int spinLeft = x + fieldWidth;
    spin_ = new vqScrollButton(vqRect(spinLeft, y, spinLeft + kSpinWidth, y + kFieldHeight), parent,
                               id + kSpinIdOffset,
                               {.buddy = field_,
                                .upStep = options.firstStep,
                                .downStep = -options.firstStep,
                                .shiftUpStep = options.secondStep,
                                .shiftDownStep = -options.secondStep});
    spin_->setNormalPicture(kSpinPicture);
    spin_->setUpPicture(kSpinUpPicture);
    spin_->setDownPicture(kSpinDownPicture);
    spin_->setDisabledPicture(kSpinDisabledPicture);
}

vqCapEd::~vqCapEd() {
    // The parent's Tab order must not keep a field that is gone.
    if (auto* tabbed = dynamic_cast<vqTabbedWindow*>(parent_)) tabbed->removeControl(field_);
    // The spin button refers to the field: it goes first.
    delete spin_;
    delete field_;
    delete caption_;
}

void vqCapEd::setToolTip(const char* text, bool force) {
    caption_->setToolTip(text, force);
    field_->setToolTip(text, force);
    spin_->setToolTip(text, force);
}

void vqCapEd::setPartsHelpText(const char* text) {
    caption_->setHelpText(text, false);
    field_->setHelpText(text, false);
    spin_->setHelpText(text, false);
}

void vqCapEd::setFocus(int) {
    field_->setFocus(0);
}

bool vqCapEd::takeTabFocus() {
    return field_->takeTabFocus();
}

bool vqCapEd::takeBackTabFocus() {
    return field_->takeBackTabFocus();
}

bool vqCapEd::onCommand(vqEvent& event) {
    return parent_ ? parent_->onCommand(event) : true;
}

bool vqCapEd::isHidden() {
    return field_ ? field_->isHidden() : true;
}

bool vqCapEd::draw(vqEvent&) {
    vqPaintDevice device(this);
    drawBackground(device);
    return false;
}

void vqCapEd::setBackgroundColor(const vqColor& color, bool applyToChildren) {
    vqControl::setBackgroundColor(color, applyToChildren);
    caption_->setBackgroundColor(color, false);
    field_->setBackgroundColor(color, false);
    spin_->setBackgroundColor(color, false);
}

void vqCapEd::redraw() {
    field_->redraw();
}

void vqCapEd::disable() {
    caption_->disable();
    field_->disable();
    spin_->disable();
}

void vqCapEd::enable() {
    caption_->enable();
    field_->enable();
    spin_->enable();
}

void vqCapEd::moveTo(int x, int y) {
    if (captionAbove_)
        caption_->moveTo(x, y - kCaptionAbovePlaced);
    else
        caption_->moveTo(x - captionWidth_, y + 2);
    field_->moveTo(x, y);
    spin_->moveTo(x + fieldWidth_, y);
    field_->redraw();
}

void vqCapEd::setRange(double minimum, double maximum) {
    field_->setRange(minimum, maximum);
}

void vqCapEd::setValue(double value) {
    if (!std::isfinite(value)) return;
    field_->setFloat(value);
    caption_->redraw();
    field_->redraw();
}

double vqCapEd::getValue() {
    return field_->getFloat();
}
