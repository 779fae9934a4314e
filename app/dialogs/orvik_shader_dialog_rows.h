#pragma once
// The controls of one entry of the shader settings dialog: made from the entry's kind, they show
// the entry's values (update) and give them back (read). Made by OrvikShaderDialog only.

#include <memory>

#include "app/dialogs/orvik_shader_dialog.h"
#include "core/vq_rect.h"

class OrvikShaderParam;

// The dialog's places are given as a corner and a size.
inline vqRect shaderDialogBox(int x, int y, int width, int height) {
    vqRect r;
    r.setXYWH(x, y, width, height);
    return r;
}

class OrvikShaderDialog::EntryControls {
  public:
    virtual ~EntryControls() = default;
    // The controls of the entry as children of parent, from firstId on, in the column at (x, y)
    // of the width; the entry's id count and row height become those of its kind.
    static std::unique_ptr<EntryControls> make(OrvikShaderParam& entry, vqWindow* parent,
                                               int firstId, int x, int y, int width);

    // The entry's values into its controls.
    virtual void update() = 0;
    // The controls' values into the entry; source is the control that caused the read.
    virtual void read(int source) = 0;
    // The control the dialog's Tab order and the tests reach (null for a divider).
    virtual vqWindow* mainControl() const = 0;

    int firstId() const { return firstId_; }

  protected:
    explicit EntryControls(int firstId) : firstId_(firstId) {}

  private:
    int firstId_;
};
