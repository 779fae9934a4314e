// The numeric transform dialog: its layout, filling and reading, the linked scale fields and its
// commands and keys.

#include "app/dialogs/orvik_transform_dialog.h"

#include <cstring>

#include "core/vq_color.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_loops.h"

namespace {

// Rows of the columns: the headings, then the fields 26 pixels apart.
constexpr int kHeadingY = 22;
constexpr int kFirstRowY = 48;
constexpr int kRowPitch = 26;
constexpr int kHeadingHeight = 16;
// A field stands this far right of its column, its axis caption in the gap.
constexpr int kFieldIndent = 17;
constexpr int kAxisCaptionWidth = 12;
constexpr int kResetHeight = 16;
constexpr int kScaleCaptionWidth = 50;
// The link toggle of the scale column, right of its heading.
constexpr int kLinkOffsetX = 68;
constexpr int kLinkWidth = 11;
constexpr int kLinkHeight = 15;
constexpr int kLinkButtonType = 5;
// The dividers between the columns: grey (120, 120, 120), as tall as the rows they part.
constexpr uint16_t kTransformDividerGrey = 120 * 257;
constexpr int kDividerHeightTwoAxes = 99;
constexpr int kDividerHeightThreeAxes = 125;
// The buttons along the bottom, from the right edge.
constexpr int kBottomButtonWidth = 60;
constexpr int kBottomButtonHeight = 16;
constexpr int kAutoApplyWidth = 70;

constexpr const char* kAxisCaptions[3] = {"X:", "Y:", "Z:"};

// The three equal columns of a window w wide: where each starts, its heading and field widths.
struct ColumnGeometry {
    int columnWidth;
    int headingWidth;
    int fieldWidth;
    int pitch;
    int left(int column) const { return 10 + column * pitch; }
};

ColumnGeometry columnsOf(int width) {
    const int c = width / 3;
    return {c, int(c - 32.5), int(c - 49.5), int(c - 7.5) + 5};
}

// What a column's number fields take: their first id, spin steps and range.
struct FieldKind {
    int firstId;
    double firstStep;
    double secondStep;
    double minimum;
    double maximum;
};

constexpr FieldKind kTranslateKind{OrvikTransformDialog::kTranslateFirstFieldId, 1, 10, -1000,
                                   1000};
constexpr FieldKind kRotateKind{OrvikTransformDialog::kRotateFirstFieldId, 1, 15, -360, 360};
constexpr FieldKind kScaleKind{OrvikTransformDialog::kScaleFirstFieldId, 1, 10, 1, 1000};

// The fields of the axes asked for, one row each from the first row down; the number of rows.
// A lone field has no axis caption.
int makeFieldColumn(vqTabbedWindow* parent, std::unique_ptr<vqCapEd> (&fields)[3],
                    const FieldKind& kind, const bool (&axes)[3], int left, int fieldWidth) {
    int shown = 0;
    for (bool on : axes) shown += on ? 1 : 0;
    int row = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (!axes[axis]) continue;
        vqCapEdOptions options;
        options.caption = shown > 1 ? kAxisCaptions[axis] : "";
        options.x = left + kFieldIndent;
        options.y = kFirstRowY + row * kRowPitch;
        options.captionWidth = kAxisCaptionWidth;
        options.fieldWidth = fieldWidth;
        options.firstStep = kind.firstStep;
        options.secondStep = kind.secondStep;
        fields[axis] = std::make_unique<vqCapEd>(parent, kind.firstId + axis, options);
        fields[axis]->setRange(kind.minimum, kind.maximum);
        ++row;
    }
    return row;
}

double valueOf(const std::unique_ptr<vqCapEd>& field, double missing) {
    return field ? field->getValue() : missing;
}

void showValue(const std::unique_ptr<vqCapEd>& field, double value) {
    if (field) field->setValue(value);
}

bool headingState(const std::unique_ptr<vqCheckbox>& box) {
    return !box || box->isChecked();
}

void setHeading(const std::unique_ptr<vqCheckbox>& box, bool on) {
    if (!box) return;
    if (on) {
        box->check();
    } else {
        box->uncheck();
    }
}

}  // namespace

// One column's heading: a check box, or a caption standing over the fields.
struct OrvikTransformDialog::Column {
    static void makeHeading(vqWindow* parent, bool checkbox, int left, int headingWidth,
                            int captionWidth, const char* text, int id,
                            std::unique_ptr<vqCaption>& caption,
                            std::unique_ptr<vqCheckbox>& box) {
        if (checkbox) {
            box = std::make_unique<vqCheckbox>(
                vqRect(left, kHeadingY, left + headingWidth, kHeadingY + kHeadingHeight), parent,
                id, vqCheckboxOptions{.label = text});
            return;
        }
        const int x = left + kFieldIndent;
        caption = std::make_unique<vqCaption>(
            vqRect(x, kHeadingY, x + captionWidth, kHeadingY + kHeadingHeight), parent,
            vqCaptionOptions{.text = text, .style = 0, .alignment = kCaptionLeft});
    }
};

OrvikTransformDialog::OrvikTransformDialog(const vqRect& rect, const char* title, bool threeAxes,
                                           bool headingCheckboxes, vqWindow* target,
                                           int applyCommand, bool percent)
    : vqTabbedWindow(rect, nullptr, title, vqWindowOptions{.visible = false, .topLevel = true}),
      target_(target),
      applyCommand_(applyCommand),
      percent_(percent),
      threeAxes_(threeAxes),
      width_(rect.width()),
      height_(rect.height()) {
    setCenterOnCreate(false);
    create();
    setClientSize(width_, height_);
    layOutColumns(headingCheckboxes);
    layOutButtons();
    if (autoApplyCheckbox_) autoApplyCheckbox_->check();
    show();
}

OrvikTransformDialog::~OrvikTransformDialog() {
    // The controls go before the window they stand in.
    removeAllControls();
}

void OrvikTransformDialog::getTypeName(char* out) const {
    std::strcpy(out, "OrvikTransformDialog");
}

void OrvikTransformDialog::layOutColumns(bool headingCheckboxes) {
    const ColumnGeometry g = columnsOf(width_);
    const bool planar[3] = {true, true, threeAxes_};
    const bool rotations[3] = {threeAxes_, threeAxes_, true};

    int left = g.left(0);
    Column::makeHeading(this, headingCheckboxes, left, g.headingWidth, g.headingWidth - kFieldIndent,
                        percent_ ? "Translate %" : "Translate", kTranslateHeadingId,
                        translateCaption_, translateCheckbox_);
    int rows = makeFieldColumn(this, translateFields_, kTranslateKind, planar, left, g.fieldWidth);
    auto makeReset = [&](int id, int rowCount) {
        const int y = kFirstRowY + rowCount * kRowPitch;
        const int x = left + kFieldIndent;
        return std::make_unique<vqButton>(
            vqRect(x, y, x + g.headingWidth - 3, y + kResetHeight), this, id,
            vqButtonOptions{.label = "Reset"});
    };
    translateReset_ = makeReset(kTranslateResetId, rows);

    const int dividerHeight = threeAxes_ ? kDividerHeightThreeAxes : kDividerHeightTwoAxes;
    const vqColor grey(kTransformDividerGrey, kTransformDividerGrey, kTransformDividerGrey, vqColor::kRGB);
    auto makeDivider = [&](int column) {
        const int x = 10 + int(g.columnWidth - 7.5) + column * g.pitch;
        return std::make_unique<vqFill>(vqRect(x, kHeadingY, x + 1, kHeadingY + dividerHeight),
                                        this, vqFillOptions{.color = grey});
    };
    firstDivider_ = makeDivider(0);

    left = g.left(1);
    Column::makeHeading(this, headingCheckboxes, left, g.headingWidth, g.headingWidth - kFieldIndent,
                        "Rotate", kRotateHeadingId, rotateCaption_, rotateCheckbox_);
    rows = makeFieldColumn(this, rotateFields_, kRotateKind, rotations, left, g.fieldWidth);
    rotateReset_ = makeReset(kRotateResetId, rows);
    secondDivider_ = makeDivider(1);

    left = g.left(2);
    Column::makeHeading(this, headingCheckboxes, left, g.headingWidth, kScaleCaptionWidth,
                        percent_ ? "Scale %" : "Scale", kScaleHeadingId, scaleCaption_,
                        scaleCheckbox_);
    const int linkX = left + kLinkOffsetX;
    scaleLinkButton_ = std::make_unique<vqPictureButton>(
        vqRect(linkX, kHeadingY, linkX + kLinkWidth, kHeadingY + kLinkHeight), this, kScaleLinkId);
    scaleLinkButton_->setButtonType(kLinkButtonType);
    scaleLinkButton_->setNormalPicture(kLinkOffPicture);
    scaleLinkButton_->setOnPicture(kLinkOnPicture);
    if (scaleLinked) scaleLinkButton_->setOn();
    rows = makeFieldColumn(this, scaleFields_, kScaleKind, planar, left, g.fieldWidth);
    scaleReset_ = makeReset(kScaleResetId, rows);
}

void OrvikTransformDialog::layOutButtons() {
    const int w = width_;
    const int y = height_ - 26;
    auto makeButton = [&](int x, int id, const char* label) {
        return std::make_unique<vqButton>(
            vqRect(x, y, x + kBottomButtonWidth, y + kBottomButtonHeight), this, id,
            vqButtonOptions{.label = label});
    };
    cancelButton_ = makeButton(w - 140, kCancelId, "Cancel");
    okButton_ = makeButton(w - 70, kOkId, "OK");
    if (!target_) return;
    applyButton_ = makeButton(w - 210, kApplyId, "Apply");
    const int boxY = height_ - 28;
    autoApplyCheckbox_ = std::make_unique<vqCheckbox>(
        vqRect(w - 290, boxY, w - 290 + kAutoApplyWidth, boxY + kHeadingHeight), this,
        kAutoApplyId, vqCheckboxOptions{.label = "Auto Apply"});
}

// ---------------------------------------------------------------------------- values

void OrvikTransformDialog::setTransform(const Transform& transform, bool translateOn,
                                        bool rotateOn, bool scaleOn) {
    const Vector3 translate = transform.getTranslate();
    const Vector3 rotate = transform.getRotate();
    const Vector3 scale = transform.getScale();
    const double translateFactor = percent_ ? -100.0 : 1.0;
    for (int axis = 0; axis < 3; ++axis) {
        showValue(translateFields_[axis], translate[axis] * translateFactor);
        showValue(rotateFields_[axis], rotate[axis]);
        showValue(scaleFields_[axis], scale[axis] * 100.0);
    }
    currentScale_ = scale;
    baseScale_ = scale;

    // The focus ends in the first column that is on.
    setHeading(scaleCheckbox_, scaleOn);
    if (scaleOn && scaleFields_[0]) scaleFields_[0]->setFocus(0);
    setHeading(rotateCheckbox_, rotateOn);
    if (rotateOn) {
        const std::unique_ptr<vqCapEd>& first = rotateFields_[0] ? rotateFields_[0] : rotateFields_[2];
        if (first) first->setFocus(0);
    }
    setHeading(translateCheckbox_, translateOn);
    if (translateOn && translateFields_[0]) translateFields_[0]->setFocus(0);
}

Transform OrvikTransformDialog::readTransform(bool* translateOn, bool* rotateOn, bool* scaleOn,
                                              bool invertScale) const {
    Transform result("trs", "xyz");
    if (translateOn) *translateOn = headingState(translateCheckbox_);
    if (rotateOn) *rotateOn = headingState(rotateCheckbox_);
    if (scaleOn) *scaleOn = headingState(scaleCheckbox_);

    Vector3 translate, rotate, scale;
    const double translateFactor = percent_ ? -0.01 : 1.0;
    for (int axis = 0; axis < 3; ++axis) {
        translate[axis] = valueOf(translateFields_[axis], 0.0) * translateFactor;
        rotate[axis] = valueOf(rotateFields_[axis], 0.0);
        scale[axis] = scaleFields_[axis] ? scaleFields_[axis]->getValue() * 0.01 : 1.0;
        if (invertScale && scale[axis] != 0.0) scale[axis] = 1.0 / scale[axis];
    }
    result.setTranslate(translate);
    result.setRotate(rotate);
    result.setScale(scale);
    return result;
}

bool OrvikTransformDialog::isAutoApply() const {
    return autoApplyCheckbox_ && autoApplyCheckbox_->isChecked();
}

void OrvikTransformDialog::setAutoApply(bool on) {
    setHeading(autoApplyCheckbox_, on);
}

void OrvikTransformDialog::setFields(const std::unique_ptr<vqCapEd> (&fields)[3], double value) {
    for (const std::unique_ptr<vqCapEd>& field : fields) showValue(field, value);
}

// A scale field committed a new value: with the link on, the other scale fields follow in the
// same proportion to where they stood before the edit.
void OrvikTransformDialog::editLinkedScale(int axis) {
    baseScale_ = currentScale_;
    const double edited = scaleFields_[axis]->getValue() * 0.01;
    if (scaleLinkButton_->isOn()) {
        const double base = baseScale_[axis];
        const double factor = (edited == base || base == 0.0) ? 1.0 : edited / base;
        for (int other = 0; other < 3; ++other) {
            if (other != axis) showValue(scaleFields_[other], baseScale_[other] * factor * 100.0);
        }
    }
    for (int each = 0; each < 3; ++each) {
        if (scaleFields_[each]) currentScale_[each] = scaleFields_[each]->getValue() * 0.01;
    }
}

// ---------------------------------------------------------------------------- commands and keys

void OrvikTransformDialog::sendApply() {
    if (target_) target_->sendCommand(applyCommand_, 0);
}

void OrvikTransformDialog::autoApply() {
    if (isAutoApply()) sendApply();
}

void OrvikTransformDialog::handleCommand(int id) {
    switch (id) {
        case kOkId:
            accepted_ = true;
            vqEndLoop();
            return;
        case kCancelId:
            vqEndLoop();
            return;
        case kApplyId:
            setKeyboardFocus(this);
            sendApply();
            return;
        case kTranslateResetId:
            setFields(translateFields_, 0.0);
            autoApply();
            return;
        case kRotateResetId:
            setFields(rotateFields_, 0.0);
            autoApply();
            return;
        case kScaleResetId:
            setFields(scaleFields_, 100.0);
            for (int axis = 0; axis < 3; ++axis) {
                if (scaleFields_[axis]) currentScale_[axis] = 1.0;
            }
            autoApply();
            return;
        case kScaleLinkId:
            scaleLinkButton_->toggle();
            scaleLinked = scaleLinkButton_->isOn();
            autoApply();
            return;
        default:
            break;
    }
    if (id >= kScaleFirstFieldId && id < kScaleFirstFieldId + 3) {
        if (scaleFields_[id - kScaleFirstFieldId]) editLinkedScale(id - kScaleFirstFieldId);
        autoApply();
    } else if ((id >= kTranslateFirstFieldId && id < kTranslateFirstFieldId + 3) ||
               (id >= kRotateFirstFieldId && id < kRotateFirstFieldId + 3)) {
        autoApply();
    }
}

bool OrvikTransformDialog::onControlChange(vqControl& control, const vqControlChange& change) {
    // Tab in a field moves the focus on and is no edit.
    if (change.holds<vqTabOut>()) return vqTabbedWindow::onControlChange(control, change);
    handleCommand(change.id);
    return true;
}

bool OrvikTransformDialog::onCommand(vqEvent& event) {
    handleCommand(event.id);
    return false;
}

bool OrvikTransformDialog::onKeyDown(vqEvent& event) {
    const int key = event.keyCode();
    if (key == 13 || key == 3) {
        sendCommand(kOkId, 0);
        return false;
    }
    if (key == 27) {
        sendCommand(kCancelId, 0);
        return false;
    }
    return true;
}
