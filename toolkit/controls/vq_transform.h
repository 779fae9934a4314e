#pragma once
// vqTransform: the editor of a texture's placement (a Transform): pivot, position, rotation and
// scale as columns of small captioned number fields (vqCapEd), each column with a "Reset" button,
// and a lock that keeps the scale axes in proportion. The compact, two-dimensional form has only
// X and Y positions and scales, shown as percentages, and one rotation (about Z, in the image's
// plane).
//
// Every edit goes straight into `transform`; the parent hears the part's value (type 22, with the
// editor's id) and copies the transform out. A Reset, and a click on the lock, are preceded by
// -12345. The proportion lock is one flag shared by every editor, on when the program starts.
//
// Scale edits with the lock on: the scale as it stood when the edit began (the proportion base,
// taken at a field's first report of a commit, value 1) gives the ratio; the other axes become
// their base times new / base of the edited axis, or the new value itself when that base is 0 or
// equal to it.

#include "core/ptr_array.h"
#include "core/transform.h"
#include "core/vectors.h"
#include "toolkit/controls/vq_control.h"

class vqEditField;
class vqPictureButton;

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
    vqTransform(const vqRect& rect, vqWindow* parent, int id, bool withPivot, bool twoDimensional);
    ~vqTransform() override;

    void getTypeName(char* out) const override;
    bool onCommand(vqEvent& event) override;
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
    void applyScale(int axis, int value);
    void toggleLock();

    bool twoDimensional_ = false;
    Vector3 proportionBase_{1, 1, 1};
    PtrArray<vqWindow*> parts_{0, 10};  // owned, in creation order
};
