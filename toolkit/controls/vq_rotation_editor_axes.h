#pragma once
// vqAxisEditor: what the rotation and the scale editor share: three values X, Y and Z with the
// values they were built with (which a double click restores), three optional numeric fields
// walked by Tab, five pictures of the control (one for each grabbed part), and the press, drag
// and release protocol. Each editor says what lies under the pointer (hitTestPress), how a drag
// changes the values (applyDrag) and how it reads typed values (onCommand).
//
// What the parent hears: the three values (Vector3), as a drag that begins at every enabled
// press, continues at each change while the real-time sliders preference differs from the Shift
// state and ends at the release; the double-click reset and typed values as single changes; Tab
// in a field is passed on (vqTabOut).

#include "core/vectors.h"
#include "toolkit/controls/vq_control.h"

class vqEditField;
class vqPicture;

class vqAxisEditor : public vqControl {
  public:
    static constexpr int kAxes = 3;
    static constexpr int kParts = 5;

    ~vqAxisEditor() override;

    bool onDoubleClick(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool takeTabFocus() override;
    bool takeBackTabFocus() override;

    // Gives the keyboard focus to the X field when there is one and the control is enabled.
    void focusEditField();
    double getX() const { return values_[0]; }
    double getY() const { return values_[1]; }
    double getZ() const { return values_[2]; }
    void getXYZ(double out[3]) const;
    // Store and redraw; no notification.
    void setX(double x);
    void setY(double y);
    void setZ(double z);
    void setXYZ(double x, double y, double z);
    void setValues(double x, double y, double z) { setXYZ(x, y, z); }
    // The grabbed part (0 when no press is in progress).
    int getActiveAxis() const { return grabbed_; }
    // The part under the current point.
    virtual int hitTestPress() = 0;

    // Writes each value, truncated toward zero, into its field.
    void showValuesInFields();
    vqEditField* getField(int axis) { return fields_[axis]; }
    double getResetValue(int axis) const { return reset_[axis]; }
    vqPicture* getPicture(int part) { return pictures_[part]; }

  protected:
    // The control's window is made here; the pictures are the five bitmap resources from
    // firstPicture on.
    vqAxisEditor(const vqRect& rect, vqWindow* parent, int id, const char* label,
                 const Vector3& values, int firstPicture);

    // The values as the parent hears them.
    Vector3 values() const { return {values_[0], values_[1], values_[2]}; }

    // Sets the values for a drag from the press point to the current point; false when the
    // grabbed part changes nothing.
    virtual bool applyDrag() = 0;
    // The three numeric fields of the size, the X field's top-left corner at (x, y) and the
    // others `spacing` pixels lower each.
    void makeFields(int x, int y, int width, int spacing);
    // Reads a field's number into value; false (the value kept) when its text holds none.
    static bool readField(vqEditField* field, double& value);
    // Set by an editor whose setters rewrite its fields at once.
    bool showOnSet_ = false;

    vqPicture* pictures_[kParts] = {};
    vqEditField* fields_[kAxes] = {};
    double reset_[kAxes] = {};
    double values_[kAxes] = {};
    bool moved_ = false;
    double start_[kAxes] = {};
    vqPoint press_;
    vqPoint current_;
    int grabbed_ = 0;

  private:
    void afterSet();
};
