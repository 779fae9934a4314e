#pragma once
// vqAxisEditor: what the rotation and the scale editor share: three values X, Y and Z with the
// values they were built with (which a double click restores), three optional numeric fields
// walked by Tab, five pictures of the control (one for each grabbed part), and the press, drag
// and release protocol. Each editor says what lies under the pointer (hitTestPress), how a drag
// changes the values (applyDrag) and how it reads typed values (onCommand).
//
// Notifications (notifyParent, type 22): -12345 at every enabled press and before a double-click
// reset; 0 for each change during a drag when the real-time sliders preference differs from the
// Shift state, at every release inside the control (the click), once more at a release with real
// time on and Shift held or outside the control after a move, and after the double-click reset.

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
    virtual void focusEditField();
    virtual double getX() { return values_[0]; }
    virtual double getY() { return values_[1]; }
    virtual double getZ() { return values_[2]; }
    virtual void getXYZ(double out[3]);
    // Store and redraw; no notification.
    virtual void setX(double x);
    virtual void setY(double y);
    virtual void setZ(double z);
    virtual void setXYZ(double x, double y, double z);
    virtual void setValues(double x, double y, double z) { setXYZ(x, y, z); }
    // The grabbed part (0 when no press is in progress).
    virtual int getActiveAxis() { return grabbed_; }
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
    vqAxisEditor(const char* name, const vqRect& rect, vqWindow* parent, int id, double x,
                 double y, double z, int firstPicture);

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
