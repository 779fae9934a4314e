// The texture transform editor: its columns of parts, the commands of its fields and buttons,
// the proportion lock, and showing a transform.

#include "toolkit/controls/vq_transform.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "core/errors.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"

// One column of the editor: a caption, up to three number fields (X, Y, Z) and a Reset button.
struct vqTransform::Column {
    enum class Kind { Pivot, Position, Rotation, Scale };
    Kind kind;
    const char* caption;
    const char* compactCaption;  // null: the same caption in the compact form
    int captionOffset;           // from the column's left edge
    const char* captionTip;      // null: none
    int fieldIds[3];
    double value;
    double step;
    double largeStep;
    int resetId;
    int resetY;
    int compactResetY;
    const char* resetTip;
};

namespace {

// Columns stand this far apart; the first at x = 16.
constexpr int kTransformColumnSpacing = 77;
constexpr int kTransformFirstColumnX = 16;
constexpr int kTransformFieldY[3] = {20, 43, 66};
constexpr const char* kTransformAxisLabels[3] = {"X", "Y", "Z"};
constexpr int kTransformCaptionWidth = 8;
constexpr int kTransformFieldWidth = 48;
constexpr int kTransformResetWidth = 62;
constexpr int kTransformResetHeight = 16;
constexpr int kTransformLockOffset = 49;  // from the scale column's left edge
constexpr int kTransformLockWidth = 11;
constexpr int kTransformLockHeight = 15;
constexpr int kTransformLockButtonType = 5;
constexpr const char* kTransformLockTip = "Lock the proportions of the image";
constexpr const char* kTransformLockHelp =
    "The ratio of X to Y will be locked at the\rtime the lock button is clicked.  You can\rthen "
    "change one value and the other will\rtrack along with it.";

using TransformColumn = vqTransform::Column;

using TransformColumnKind = TransformColumn::Kind;

constexpr TransformColumn kTransformPivotColumn{
    .kind = TransformColumnKind::Pivot,
    .caption = "Pivot",
    .compactCaption = nullptr,
    .captionOffset = 7,
    .captionTip = nullptr,
    .fieldIds = {vqTransform::kPivotX, vqTransform::kPivotY, vqTransform::kPivotZ},
    .value = 0,
    .step = 10,
    .largeStep = 50,
    .resetId = vqTransform::kPivotReset,
    .resetY = 87,
    .compactResetY = 66,
    .resetTip = "Reset pivot values to zero"};
constexpr TransformColumn kTransformPositionColumn{
    .kind = TransformColumnKind::Position,
    .caption = "Position",
    .compactCaption = "Position %",
    .captionOffset = 2,
    .captionTip = "Change the position of the\rimage on the object",
    .fieldIds = {vqTransform::kPositionX, vqTransform::kPositionY, vqTransform::kPositionZ},
    .value = 0,
    .step = 10,
    .largeStep = 50,
    .resetId = vqTransform::kPositionReset,
    .resetY = 87,
    .compactResetY = 66,
    .resetTip = "Reset position values to zero"};
constexpr TransformColumn kTransformRotationColumn{
    .kind = TransformColumnKind::Rotation,
    .caption = "Rotation",
    .compactCaption = nullptr,
    .captionOffset = 1,
    .captionTip = "Rotate the image on the object",
    .fieldIds = {vqTransform::kRotationX, vqTransform::kRotationY, vqTransform::kRotationZ},
    .value = 0,
    .step = 10,
    .largeStep = 45,
    .resetId = vqTransform::kRotationReset,
    .resetY = 86,
    .compactResetY = 65,
    .resetTip = "Reset rotation values to zero"};
constexpr TransformColumn kTransformScaleColumn{
    .kind = TransformColumnKind::Scale,
    .caption = "Scale %",
    .compactCaption = nullptr,
    .captionOffset = 1,
    .captionTip = "Make the image bigger or smaller\ras it appears on the object",
    .fieldIds = {vqTransform::kScaleX, vqTransform::kScaleY, vqTransform::kScaleZ},
    .value = 100,
    .step = 1,
    .largeStep = 5,
    .resetId = vqTransform::kScaleReset,
    .resetY = 87,
    .compactResetY = 66,
    .resetTip = "Reset scale values to 100%"};

// The one proportion lock of every editor.
bool transformProportionLock = true;

// A value as a field shows it: truncated toward zero, within an int; nothing (0) for NaN.
int transformWholeNumber(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    return int(std::trunc(std::fmin(std::fmax(value, kLow), kHigh)));
}

// The axis (0, 1, 2) a field id stands for within its column.
int transformAxisOf(int id, int firstId) {
    return id - firstId;
}

}  // namespace

bool vqTransform::isProportionLocked() {
    return transformProportionLock;
}

void vqTransform::setProportionLocked(bool locked) {
    transformProportionLock = locked;
}

// ---- Life ----

vqTransform::vqTransform(const vqRect& rect, vqWindow* parent, int id,
                         const vqTransformOptions& options)
    : vqControl(rect, parent, "", id) {
    twoDimensional_ = options.twoDimensional;
    create();
    try {
        int x = kTransformFirstColumnX;
        if (options.withPivot) {
            addColumn(kTransformPivotColumn, x);
            x += kTransformColumnSpacing;
        }
        for (const TransformColumn* column :
             {&kTransformPositionColumn, &kTransformRotationColumn, &kTransformScaleColumn}) {
            addColumn(*column, x);
            x += kTransformColumnSpacing;
        }
    } catch (...) {
        for (vqWindow* part : parts_)
            delete part;
        throw;
    }
}

vqTransform::~vqTransform() {
    for (vqWindow* part : parts_)
        delete part;
}

void vqTransform::getTypeName(char* out) const {
    std::strcpy(out, "vqTransform");
}

void vqTransform::addPart(vqWindow* part) {
    // A control that cannot make its parts cannot be made (core/errors.h).
    if (!part) throwAllocationFailure();
    parts_.append(part);
}

void vqTransform::addColumn(const Column& column, int x) {
    const char* text =
        twoDimensional_ && column.compactCaption ? column.compactCaption : column.caption;
    vqCaption* caption =
        vqMakeCaption(this, x + column.captionOffset, 0, measureTextWidth(text, true), text);
    addPart(caption);
    if (column.captionTip) caption->setToolTip(column.captionTip, false);

    if (column.kind == Column::Kind::Scale) {
        auto* lock = new vqPictureButton(
            vqRect(x + kTransformLockOffset, 0, x + kTransformLockOffset + kTransformLockWidth,
                   kTransformLockHeight),
            this, kProportionLock);
        addPart(lock);
        lock->setButtonType(kTransformLockButtonType);
        lock->setOnPicture(kLockOnPicture);
        lock->setNormalPicture(kLockPicture);
        lock->setToolTip(kTransformLockTip, false);
        lock->setHelpText(kTransformLockHelp, false);
        if (transformProportionLock)
            lock->setOn();
        else
            lock->setOff();
    }

    if (twoDimensional_ && column.kind == Column::Kind::Rotation) {
        // One angle, in the image's plane, in the first row.
        addNumberField(kRotationZ, "", x, kTransformFieldY[0], column);
    } else {
        for (int axis = 0; axis < (twoDimensional_ ? 2 : 3); ++axis)
            addNumberField(column.fieldIds[axis], kTransformAxisLabels[axis], x,
                           kTransformFieldY[axis], column);
    }

    int resetY = twoDimensional_ ? column.compactResetY : column.resetY;
    auto* reset =
        new vqButton(vqRect(x, resetY, x + kTransformResetWidth, resetY + kTransformResetHeight),
                     this, column.resetId, {.label = "Reset"});
    addPart(reset);
    reset->setToolTip(column.resetTip, false);
}

void vqTransform::addNumberField(int id, const char* label, int x, int y, const Column& column) {
    addPart(new vqCapEd(this, id,
                        {.caption = label,
                         .x = x,
                         .y = y,
                         .captionWidth = kTransformCaptionWidth,
                         .value = column.value,
                         .firstStep = column.step,
                         .secondStep = column.largeStep,
                         .fieldWidth = kTransformFieldWidth,
                         .digitsOnly = true}));
    vqEditField* field = findField(id);
    if (!field) throwAllocationFailure();
    // Listed for Tab in creation order, X, Y, Z (the list refuses a field it holds already).
    addControl(field);
    if (column.kind == Column::Kind::Scale)
        field->setRange(kMinimumScalePercent, kMaximumScalePercent);
}

// ---- Parts ----

vqWindow* vqTransform::findPart(int id) const {
    for (vqWindow* part : parts_) {
        int controlId = part->getId();
        if (controlId == id || (controlId == 0 && part->getWindowId() == id)) return part;
    }
    return nullptr;
}

vqEditField* vqTransform::findField(int id) const {
    // A captioned field's number field is a child of this window, carrying the field's id.
    for (int i = 0; i < childCount(); ++i) {
        auto* field = dynamic_cast<vqEditField*>(childAt(i));
        if (field && field->getWindowId() == id) return field;
    }
    return nullptr;
}

vqPictureButton* vqTransform::lockButton() const {
    return dynamic_cast<vqPictureButton*>(findPart(kProportionLock));
}

void vqTransform::setBackgroundColor(const vqColor& color, bool applyToChildren) {
    vqWindow::setBackgroundColor(color, applyToChildren);
    for (vqWindow* part : parts_)
        part->setBackgroundColor(color, applyToChildren);
}

// ---- Showing values ----

void vqTransform::showInts(std::initializer_list<int> ids, const Vector3& value, double factor) {
    int axis = 0;
    for (int id : ids) {
        if (vqEditField* field = findField(id))
            field->setInt(transformWholeNumber(value[axis] * factor));
        ++axis;
    }
}

void vqTransform::showZeros(std::initializer_list<int> ids) {
    showInts(ids, Vector3{0, 0, 0}, 1);
}

void vqTransform::setTransform(const Transform& value) {
    transform = value;
    // Missing fields (Z, and X and Y of the compact rotation) are skipped.
    showInts({kPositionX, kPositionY, kPositionZ}, transform.getTranslate(), 1);
    showInts({kRotationX, kRotationY, kRotationZ}, transform.getRotate(), 1);
    showInts({kScaleX, kScaleY, kScaleZ}, transform.getScale(), 100);
    // Until a scale edit begins, its proportions are the ones shown.
    proportionBase_ = transform.getScale();
}

// ---- Commands ----

void vqTransform::toggleLock() {
    vqPictureButton* lock = lockButton();
    if (!lock) return;
    if (lock->isOn()) {
        lock->setOff();
        transformProportionLock = false;
    } else {
        lock->setOn();
        transformProportionLock = true;
    }
}

void vqTransform::applyScale(int axis) {
    Vector3 scale = transform.getScale();
    proportionBase_ = scale;
    vqEditField* edited = findField(kScaleX + axis);
    double n = (edited ? edited->getFloat() : 0) * 0.01;
    scale[axis] = n;
    vqPictureButton* lock = lockButton();
    if (lock && lock->isOn()) {
        double b = proportionBase_[axis];
        for (int other = 0; other < 3; ++other) {
            if (other == axis) continue;
            scale[other] = (b == n || b == 0) ? n : proportionBase_[other] * (n / b);
            if (vqEditField* field = findField(kScaleX + other))
                field->setFloat(scale[other] * 100);
        }
    }
    transform.setScale(scale);
}

bool vqTransform::applyPart(int id) {
    // Each edit replaces one component of a vector and keeps the other two.
    auto setComponent = [&](Vector3 vector, int axis) {
        vqEditField* field = findField(id);
        vector[axis] = field ? field->getFloat() : 0;
        return vector;
    };
    switch (id) {
        case kPivotX:
        case kPivotY:
        case kPivotZ:
            transform.setOrigin(setComponent(transform.getOrigin(), transformAxisOf(id, kPivotX)));
            return true;
        case kPivotReset:
            transform.setOrigin({0, 0, 0});
            showZeros({kPivotX, kPivotY, kPivotZ});
            return true;
        case kPositionX:
        case kPositionY:
        case kPositionZ:
            transform.setTranslate(
                setComponent(transform.getTranslate(), transformAxisOf(id, kPositionX)));
            return true;
        case kPositionReset:
            transform.setTranslate({0, 0, 0});
            showZeros({kPositionX, kPositionY, kPositionZ});
            return true;
        case kRotationX:
        case kRotationY:
        case kRotationZ:
            transform.setRotate(
                setComponent(transform.getRotate(), transformAxisOf(id, kRotationX)));
            return true;
        case kRotationReset:
            transform.setRotate({0, 0, 0});
            showZeros({kRotationX, kRotationY, kRotationZ});
            return true;
        case kScaleX:
        case kScaleY:
        case kScaleZ:
            applyScale(transformAxisOf(id, kScaleX));
            return true;
        case kScaleReset:
            transform.setScale({1, 1, 1});
            showInts({kScaleX, kScaleY, kScaleZ}, Vector3{100, 100, 100}, 1);
            return true;
        default:
            return false;
    }
}

bool vqTransform::onControlChange(vqControl& control, const vqControlChange& change) {
    if (vqControl::onControlChange(control, change)) return true;
    const int id = change.id;
    const bool edited = change.holds<std::string>() && dynamic_cast<vqEditField*>(&control);
    const bool clicked = change.holds<vqClick>() && dynamic_cast<vqButton*>(&control);
    if (id == kProportionLock && change.holds<vqClick>()) {
        toggleLock();
        notifyChange(isProportionLocked(), id);
        return true;
    }
    if (!(edited || clicked) || !applyPart(id)) return false;
    // The column of the part, by its id: pivot 5 to 8, position 13 to 16, rotation 21 to 24,
    // scale 30 to 33.
    Vector3 column = transform.getScale();
    if (id <= kPivotReset) {
        column = transform.getOrigin();
    } else if (id <= kPositionReset) {
        column = transform.getTranslate();
    } else if (id <= kRotationReset) {
        column = transform.getRotate();
    }
    notifyChange(column, id);
    return true;
}

// ---- Drawing ----

bool vqTransform::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return false;
}
