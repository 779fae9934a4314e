#pragma once
// OrvikSwatchControl: one swatch shown as a small framed picture: the swatch's thumbnail inside a
// frame five pixels wide whose colours tell the swatch's selection mark (red for the primary
// selection, green for an added one), a tool tip with the swatch's name, a question-mark badge
// when the swatch misses texture maps, and drag and drop between controls of the same kind.
// Swatch controls stand in the four swatch bins, in the Material Docks and in the editors (the
// swatch being edited).
//
// The control changes no swatch itself: a drop on it, or a double click, is handed to the
// library manager of its kind (SwatchLibraryManager::handleSwatchDrop), which applies the swatch
// or moves or copies it to this control's place. A drag carries the swatch shown at its press;
// the control publishes it there for the managers (SwatchControlView::draggedSwatch) and hands
// it over only while the library still holds it, since a swatch may be deleted while it is
// dragged. For the same reason the control shows only a record its library still holds: the bin
// that lays its controls out anew hears of a removal one turn of the loop later.
//
// A click tells the parent vqClick (1); the Shift state of the press is kept for it
// (wasShiftAtPress). A double click is not told. While a dragged swatch rests near the top or
// bottom edge of a bin, the bin scrolls (SwatchBinScroller, which the bin panel answers).
//
// The drag kinds, the library managers' own (SwatchControlView): 1 material, 3 object style,
// 4 lighting style, 5 light; 0 takes part in no drag. UI thread only.

#include <array>
#include <cstdint>

#include "app/views/swatch_drops.h"
#include "core/vq_color.h"
#include "managers/swatch_library_manager.h"
#include "toolkit/controls/vq_drag_ctl.h"

class OrvikStyle;
class vqDevice;

// What a swatch bin does for a swatch dragged over one of its controls: scroll a line when the
// pointer rests near the bin's top or bottom edge (the bin panel implements it).
class SwatchBinScroller {
  public:
    virtual ~SwatchBinScroller() = default;
    // The control of the drag kind sits in bin row binRow (0 the top row shown), the pointer at y
    // in its coordinates.
    virtual void autoScrollBin(int kind, int binRow, int y) = 0;
};

struct OrvikSwatchControlOptions {
    // The drag kind (SwatchControlView::k...Kind); 0 takes part in no drag.
    int kind = 0;
    // The frame's colours follow the swatch's mark.
    bool showMarkFrames = true;
    // A filled control takes a drop of its kind as a replacement (the editors, the docks).
    bool replaceable = false;
    // A filled control takes a drop of another swatch of its kind as an insertion before it (the
    // bins).
    bool insertable = false;
    // The insertion marker covers the left half, else the top half.
    bool markerAtLeft = true;
    // The manager of the kind's library, which drops and double clicks go to (null: none).
    SwatchLibraryManager* manager = nullptr;
};

class OrvikSwatchControl : public vqDragCtl, public SwatchControlView, public SwatchDragSource {
  public:
    static constexpr int kFrameWidth = 5;
    // The badge of a swatch missing texture maps: 16 x 16.
    static constexpr int kMissingMapsBadge = 1194;
    static constexpr int kBadgeSize = 16;
    // The distance from a bin's edge at which a resting drag scrolls it.
    static constexpr int kAutoScrollMargin = 15;

    // Creates its window at once: no swatch, bin position (-1, -1), no highlight.
    OrvikSwatchControl(const vqRect& rect, vqWindow* parent, int id,
                       const OrvikSwatchControlOptions& options);
    ~OrvikSwatchControl() override;

    // ---------------------------------------------------------------- window
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onDoubleClick(vqEvent& event) override;
    bool canAcceptDrop(vqDragCtl* source, vqEvent& event) override;
    bool onDragLeave(vqDragCtl* source, vqEvent& event) override;
    bool onDragOver(vqDragCtl* source, vqEvent& event, bool* showFeedback) override;
    bool onDrop(vqDragCtl* source, vqEvent& event) override;
    int getDragKind() override { return options_.kind; }
    bool canStartDrag() override { return getSwatch() != nullptr; }

    // ---------------------------------------------------------------- the swatch
    // The record shown (null clears it); redraws when asked, then the tool tip follows.
    void setSwatch(OrvikStyle* swatch, bool redraw);
    // The tool tip: the swatch's name, "" without one.
    void updateToolTip();
    void setBinPosition(int row, int column);
    void getBinPosition(int& row, int& column) const;
    // The picture shown while the control holds no swatch (0: none, the dark grey instead).
    void setEmptyPicture(int bitmapId);
    // Redraws unless hidden.
    void refresh();
    bool getShowMarkFrames() const { return options_.showMarkFrames; }
    void setMarkerAtLeft(bool atLeft) { options_.markerAtLeft = atLeft; }
    const OrvikSwatchControlOptions& options() const { return options_; }

    // The frame of the current state, five nested one-pixel rectangles from the client
    // rectangle inwards; its width, 5.
    int drawFrames(vqDevice& device);
    // Each state's five colours, outermost first.
    using FrameColors = std::array<vqColor, kFrameWidth>;
    static const FrameColors& normalFrameColors();
    static const FrameColors& dropFrameColors();
    static const FrameColors& primaryFrameColors();
    static const FrameColors& secondaryFrameColors();
    // The colours the frame is drawn in now.
    const FrameColors& currentFrameColors() const;

    bool isDropHighlighted() const { return dropHighlight_; }
    bool isInsertHighlighted() const { return insertHighlight_; }
    bool wasShiftAtPress() const { return shiftAtPress_; }

    // ---------------------------------------------------------------- SwatchControlView
    int controlKind() const override { return options_.kind; }
    OrvikStyle* shownSwatch() const override { return knows(swatch_) ? swatch_.record : nullptr; }
    int cellRow() const override { return binRow_; }
    int cellColumn() const override { return binColumn_; }
    // Alt held at the press: the original swatch goes where a copy would.
    bool copiesOnDrop() const override { return wasAltAtPress(); }
    int controlId() const override { return getId(); }

    // ---------------------------------------------------------------- SwatchDragSource
    // The record shown, while its library still holds it (null otherwise); while the button is
    // held, the one shown at the press: what a drag from the control carries.
    OrvikStyle* getSwatch() override;

  private:
    // A swatch the control points at without owning it, with the record's serial: a record the
    // library lists later at the same address is another swatch.
    struct HeldSwatch {
        OrvikStyle* record = nullptr;
        uint64_t serial = 0;
    };
    static HeldSwatch hold(OrvikStyle* swatch);
    // The held record is still the one taken, and its library (when the control has one) lists
    // it or lends it to the editor.
    bool knows(const HeldSwatch& held) const;
    void drawThumbnail(vqDevice& device, OrvikStyle& swatch, int width, int height);
    void drawInsertionMarker(vqDevice& device, int width, int height);
    bool pressIsOnBadge(const vqEvent& event, OrvikStyle& swatch);
    // The missing-maps question of a press on the badge, and what its answer does.
    void askAboutMissingMaps(OrvikStyle& swatch);
    void repairMissingMaps(OrvikStyle& swatch);
    void deleteAfterMissingMaps(OrvikStyle& swatch);
    // The swatch this control's drop or double click hands the manager: the source's pressed
    // swatch, published as the dragged one for the call.
    int handOver(OrvikSwatchControl& source, OrvikSwatchControl* target, bool alt);
    void clearHighlights();

    OrvikSwatchControlOptions options_;
    HeldSwatch swatch_;
    // The swatch shown at the last press: what a drag from it carries.
    HeldSwatch pressedSwatch_;
    int binRow_ = -1;
    int binColumn_ = -1;
    int emptyPicture_ = 0;
    bool dropHighlight_ = false;
    bool insertHighlight_ = false;
    bool shiftAtPress_ = false;
};
