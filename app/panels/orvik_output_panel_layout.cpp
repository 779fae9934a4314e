// The Output panel's three arrangements: a long row for a wide, low panel, one column for a
// narrow, tall one, and two columns otherwise. Each places every control at a fixed spot and
// reports the content size the arrangement needs.

#include "app/panels/orvik_output_panel.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_fill.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

namespace {

// The bounds between the arrangements.
constexpr double kRowMinWidth = 495.8, kRowMaxHeight = 123.5;
constexpr double kColumnMinHeight = 174.2, kColumnMaxWidth = 177.55;

struct Place {
    int x, y, width, height;
};
// One control's place in the row, two-column and one-column arrangements.
struct Placement {
    Place row, twoColumns, oneColumn;
};
// The controls in the order they are placed; the batch field is placed by its edit field's
// corner (its width and height unused), the last entry is the content size.
enum Slot : int {
    kRenderFrame, kRenderMovie, kWidthCaption, kHeightCaption, kWidthField, kHeightField,
    kPreset, kAlpha, kPixelAspect, kAntiAlias, kRenderer, kRange, kUpperSeparator, kTextCaption,
    kTextFile, kBatch, kBatchCount, kLowerSeparator, kMotionBlur, kShutter, kSlotCount
};
constexpr Placement kPlaces[kSlotCount] = {
    {{5, 12, 140, 25}, {5, 12, 140, 25}, {5, 12, 140, 25}},
    {{155, 12, 140, 25}, {150, 12, 140, 25}, {5, 42, 140, 25}},
    {{310, 7, 18, 17}, {43, 49, 18, 17}, {15, 77, 18, 17}},
    {{310, 29, 18, 17}, {43, 71, 18, 17}, {100, 77, 18, 17}},
    {{330, 5, 50, 17}, {66, 47, 50, 17}, {35, 75, 50, 17}},
    {{330, 27, 50, 17}, {66, 69, 50, 17}, {118, 75, 45, 17}},
    {{395, 5, 140, 17}, {157, 46, 140, 17}, {5, 109, 140, 17}},
    {{419, 27, 106, 17}, {181, 68, 100, 17}, {29, 131, 140, 17}},
    {{550, 5, 140, 17}, {5, 96, 140, 17}, {5, 163, 140, 17}},
    {{550, 27, 140, 17}, {5, 118, 140, 17}, {5, 185, 140, 17}},
    {{705, 5, 140, 17}, {150, 96, 140, 17}, {5, 217, 140, 17}},
    {{705, 27, 140, 17}, {150, 118, 140, 17}, {5, 239, 140, 17}},
    {{855, 5, 1, 55}, {5, 144, 285, 1}, {5, 266, 140, 1}},
    {{865, 5, 140, 17}, {5, 150, 140, 17}, {5, 271, 140, 17}},
    {{865, 27, 140, 17}, {5, 167, 140, 17}, {5, 288, 140, 17}},
    {{1065, 6, 0, 0}, {195, 151, 0, 0}, {50, 316, 0, 0}},
    {{1115, 8, 25, 17}, {245, 153, 140, 17}, {100, 318, 140, 17}},
    {{1145, 5, 1, 55}, {5, 190, 285, 1}, {5, 342, 140, 1}},
    {{1155, 5, 140, 17}, {5, 205, 140, 17}, {5, 352, 140, 17}},
    {{1155, 27, 140, 28}, {150, 195, 140, 28}, {5, 374, 140, 28}},
};

const Place& placeIn(const Placement& placement, OrvikOutputPanel::Arrangement arrangement) {
    switch (arrangement) {
        case OrvikOutputPanel::Arrangement::row:
            return placement.row;
        case OrvikOutputPanel::Arrangement::oneColumn:
            return placement.oneColumn;
        default:
            return placement.twoColumns;
    }
}

}  // namespace

OrvikOutputPanel::Arrangement OrvikOutputPanel::arrangementFor(double width, double height) {
    if (width >= kRowMinWidth && height <= kRowMaxHeight) return Arrangement::row;
    if (height >= kColumnMinHeight && width <= kColumnMaxWidth) return Arrangement::oneColumn;
    return Arrangement::twoColumns;
}

void OrvikOutputPanel::setRect(const vqRect& rect) {
    vqPanelChild::setRect(rect);
    layOut();
}

void OrvikOutputPanel::layOut() {
    vqRect client;
    getClientRect(client);
    if (client.height() <= 0) return;
    arrangement_ = arrangementFor(client.width(), client.height());
    vqWindow* const placed[kSlotCount] = {
        renderFrameButton_.get(), renderMovieButton_.get(), widthCaption_.get(),
        heightCaption_.get(),     widthField_.get(),        heightField_.get(),
        presetMenu_.get(),        alphaBox_.get(),          pixelAspectMenu_.get(),
        antiAliasMenu_.get(),     rendererMenu_.get(),      rangeMenu_.get(),
        upperSeparator_.get(),    textCaption_.get(),       textFileButton_.get(),
        nullptr,                  batchCount_.get(),        lowerSeparator_.get(),
        motionBlurMenu_.get(),    shutterSlider_.get()};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const Place& at = placeIn(kPlaces[slot], arrangement_);
        if (slot == kBatch) {
            if (batchField_) batchField_->placeAt(at.x, at.y);
        } else if (placed[slot]) {
            placed[slot]->setRect(vqRect(at.x, at.y, at.x + at.width, at.y + at.height));
        }
    }
    // The content ends 5 right of and 10 below the last control (one column: 150 wide, 5 below).
    const Place& last = placeIn(kPlaces[kShutter], arrangement_);
    const bool column = arrangement_ == Arrangement::oneColumn;
    setContentWidth(column ? 150 : last.x + last.width + 5, false);
    setContentHeight(last.y + last.height + (column ? 5 : 10), false);
}
