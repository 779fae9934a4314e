#pragma once
// vqTransform: the editor of a texture's placement (a Transform): pivot, position, rotation and
// scale as columns of small captioned number fields (vqCapEd), each column with a "Reset" button,
// and a lock that keeps the scale axes in proportion. The compact, two-dimensional form has only
// X and Y positions and scales, shown as percentages, and one rotation (about Z, in the image's
// plane).
//
// Every edit goes straight into `transform`; the parent hears the edited column's values
// (Vector3, the pivot, position, rotation in degrees or scale as fractions) or the lock's state
// (bool), with the id of the part that changed as the change's part, and copies the transform
// out. The proportion lock is one flag shared by every editor, on when the program starts.
//
// Scale edits with the lock on: the scale as it stood when the edit began (the proportion base,
// taken when a field reports its value) gives the ratio; the other axes become
// their base times new / base of the edited axis, or the new value itself when that base is 0 or
// equal to it.

#include "core/ptr_array.h"
#include "core/transform.h"
#include "core/vectors.h"
#include "toolkit/controls/vq_control.h"

class vqEditField;
class vqPictureButton;

struct vqTransformOptions {
    bool withPivot = false;  // a pivot column before the position
    // The compact form: X and Y positions and scales as percentages, one rotation.
    bool twoDimensional = false;
};

class vqTransform : public vqControl {
  public:
    // The ids of the parts.
    enum PartId : int {
        kPivotX = 5,
        kPivotY = 6,
        kPivotZ = 7,
        kPivotReset = 8,
        kPositionX = 13,
        kPositionY = 14,
        kPositionZ = 15,
        kPositionReset = 16,
        kRotationX = 21,
        kRotationY = 22,
        kRotationZ = 23,
        kRotationReset = 24,
        kProportionLock = 25,
        kScaleX = 30,
        kScaleY = 31,
        kScaleZ = 32,
        kScaleReset = 33,
    };
    // The heights its creators give it.
    static constexpr int kHeight = 105;
    static constexpr int kCompactHeight = 85;
    static constexpr int kLockOnPicture = 20641;
    static constexpr int kLockPicture = 20642;
    static constexpr double kMinimumScalePercent = 0.1;
    static constexpr double kMaximumScalePercent = 10000;

    // Creates the window and every part at once (see the column layout in the .cpp).
    vqTransform(const vqRect& rect, vqWindow* parent, int id,
                const vqTransformOptions& options = {});
    ~vqTransform() override;

    void getTypeName(char* out) const override;
    // The parts' edits, Resets and the lock; Tab among the fields.
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // Only the background: the parts draw themselves.
    bool draw(vqEvent& event) override;
    // The parts take the mouse themselves.
    bool onMouseDown(vqEvent&) override { return true; }
    bool onMouseUp(vqEvent&) override { return true; }
    bool onMouseMove(vqEvent&) override { return true; }
    // The window's own, then the same on every part.
    void setBackgroundColor(const vqColor& color, bool applyToChildren) override;
    void initialize() override {}

    // Copies the value and shows it: positions, rotations and scales (as percentages) truncated
    // to whole numbers. The pivot fields keep what they show.
    void setTransform(const Transform& value);
    // The first part whose control id is id, or whose control id is 0 and window id is id.
    vqWindow* findPart(int id) const;
    // The number field of a part id (null when the editor has no such field).
    vqEditField* findField(int id) const;

    // The proportion lock shared by every editor.
    static bool isProportionLocked();
    static void setProportionLocked(bool locked);

    bool isTwoDimensional() const { return twoDimensional_; }
    const Vector3& getProportionBase() const { return proportionBase_; }
    int partCount() const { return parts_.count(); }
    vqWindow* partAt(int index) const { return parts_[index]; }

    // What the parent copies out after each notification.
    Transform transform{"trs", "xyz"};

    // One column of parts, as laid out by the constructor.
    struct Column;

  private:
    void addColumn(const Column& column, int x);
    void addNumberField(int id, const char* label, int x, int y, const Column& column);
    void addPart(vqWindow* part);
    vqPictureButton* lockButton() const;
    // Each field of the list shows value (whole numbers), the missing ones skipped.
    void showInts(std::initializer_list<int> ids, const Vector3& value, double factor);
    void showZeros(std::initializer_list<int> ids);
    void applyScale(int axis);
    void toggleLock();
    // What a part's edit does to the transform; false when the id is no field's or button's.
    bool applyPart(int id);

    bool twoDimensional_ = false;
    Vector3 proportionBase_{1, 1, 1};
    PtrArray<vqWindow*> parts_{0, 10};  // owned, in creation order
};
