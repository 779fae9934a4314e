#pragma once
// vqButton: the toolkit's push button with a text label, drawn by the toolkit. A click (press
// and release inside) reports vqClick (1) to the parent; a double click only releases.
// The face is raised, pressed (button down with the pointer inside) or flat when disabled; an
// optional face colour replaces the interface grey, its pressed form each channel times 0.75.

#include <memory>
#include <optional>

#include "core/vq_color.h"
#include "toolkit/controls/vq_control.h"

struct vqButtonOptions {
    const char* label = "";              // the window name (at most 259 bytes)
    bool largeLabel = false;             // the 14-pixel font instead of the 11-pixel one
    std::optional<vqColor> faceColor{};  // in place of the interface grey
};

class vqButton : public vqControl {
  public:
    vqButton(const vqRect& rect, vqWindow* parent, int id, const vqButtonOptions& options = {});
    ~vqButton() override;

    bool draw(vqEvent& event) override;
    // The release only: no double-click notification.
    bool onDoubleClick(vqEvent& event) override;
    void setLabel(const char* label);

    enum class Face { Raised, Pressed, Disabled };
    // The face the next draw shows.
    Face currentFace();
    const vqColor* faceColor() const { return faceColor_.get(); }
    const vqColor* pressedFaceColor() const { return pressedFaceColor_.get(); }
    bool hasLargeLabel() const { return largeLabel_; }

  private:
    void drawFace(vqDevice& device, Face face);
    void drawLabel(vqDevice& device);

    bool largeLabel_ = false;
    std::unique_ptr<vqColor> faceColor_;
    std::unique_ptr<vqColor> pressedFaceColor_;
};
