// The swatch control: its frame and thumbnail, the record it shows, the press, the double click
// and the drops it hands to its library's manager, and the auto-scroll of a resting drag.

#include "app/swatches/orvik_swatch_control.h"

#include <algorithm>
#include <vector>

#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "document/swatch_library.h"
#include "document/swatch_style.h"
#include "managers/document_changes.h"
#include "managers/manager_services.h"
#include "materials/image_file.h"
#include "materials/material_x.h"
#include "objects/extrusion/object_x_style.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

// The toolkit's dark grey of an empty swatch and of the insertion marker, and its black.
constexpr int kEmptyGrey = 29;
constexpr int kBlack = 6;

vqColor rgb16(uint16_t red, uint16_t green, uint16_t blue) {
    return vqColor(red, green, blue, vqColor::kRGB);
}

// The red of a selected swatch's frame and of a drop that would replace it, the green of an added
// selection.
const vqColor kFrameRed = rgb16(0xFC00, 0, 0);
const vqColor kFrameGreen = rgb16(0, 0xFC00, 0);

}  // namespace

// ================================================================================ life

OrvikSwatchControl::OrvikSwatchControl(const vqRect& rect, vqWindow* parent, int id,
                                       const OrvikSwatchControlOptions& options)
    : vqDragCtl(rect, parent, "", id, options.kind), options_(options) {
    create();
    // A drag resting near a bin's edge keeps scrolling it: the loop sends the focused control
    // moves while it is idle.
    setTrackWhileIdle(true);
}

OrvikSwatchControl::~OrvikSwatchControl() = default;

// ================================================================================ the swatch

OrvikSwatchControl::HeldSwatch OrvikSwatchControl::hold(OrvikStyle* swatch) {
    return {swatch, swatch ? swatch->serial() : 0};
}

bool OrvikSwatchControl::knows(const HeldSwatch& held) const {
    if (!held.record) return false;
    // Without a library the record is the owner's to keep alive. With one, the address is looked
    // up before the record is read.
    if (options_.manager && !options_.manager->knowsSwatch(held.record)) return false;
    return held.record->serial() == held.serial;
}

OrvikStyle* OrvikSwatchControl::getSwatch() {
    const HeldSwatch& carried = isMouseDown() && pressedSwatch_.record ? pressedSwatch_ : swatch_;
    return knows(carried) ? carried.record : nullptr;
}

void OrvikSwatchControl::setSwatch(OrvikStyle* swatch, bool redraw) {
    swatch_ = hold(swatch);
    if (redraw) refresh();
    updateToolTip();
}

void OrvikSwatchControl::updateToolTip() {
    OrvikStyle* shown = shownSwatch();
    setToolTip(shown ? shown->getName() : "", false);
}

void OrvikSwatchControl::setBinPosition(int row, int column) {
    binRow_ = row;
    binColumn_ = column;
}

void OrvikSwatchControl::getBinPosition(int& row, int& column) const {
    row = binRow_;
    column = binColumn_;
}

void OrvikSwatchControl::setEmptyPicture(int bitmapId) {
    emptyPicture_ = bitmapId;
    refresh();
}

void OrvikSwatchControl::refresh() {
    if (!isHidden()) redraw();
}

// ================================================================================ frames

const OrvikSwatchControl::FrameColors& OrvikSwatchControl::normalFrameColors() {
    static const FrameColors colors = {vqColor(11), rgb16(0x8D00, 0x8D00, 0xA900),
                                       rgb16(0xC700, 0xC700, 0xC700), rgb16(0xD600, 0xD600, 0xFE00),
                                       vqColor(11)};
    return colors;
}

const OrvikSwatchControl::FrameColors& OrvikSwatchControl::dropFrameColors() {
    static const FrameColors colors = {vqColor(kBlack), kFrameRed, kFrameRed, kFrameRed,
                                       vqColor(kBlack)};
    return colors;
}

const OrvikSwatchControl::FrameColors& OrvikSwatchControl::primaryFrameColors() {
    return dropFrameColors();
}

const OrvikSwatchControl::FrameColors& OrvikSwatchControl::secondaryFrameColors() {
    static const FrameColors colors = {vqColor(kBlack), kFrameGreen, kFrameGreen, kFrameGreen,
                                       vqColor(kBlack)};
    return colors;
}

const OrvikSwatchControl::FrameColors& OrvikSwatchControl::currentFrameColors() const {
    OrvikStyle* shown = shownSwatch();
    const int mark = shown ? shown->getMark() : 0;
    if (options_.showMarkFrames && mark != 0)
        return mark == 1 ? primaryFrameColors() : secondaryFrameColors();
    return dropHighlight_ ? dropFrameColors() : normalFrameColors();
}

int OrvikSwatchControl::drawFrames(vqDevice& device) {
    vqRect r;
    getClientRect(r);
    r.moveToOrigin();
    for (const vqColor& color : currentFrameColors()) {
        device.frameRect(r, vqBrush(color));
        r.inset(1, 1);
    }
    return kFrameWidth;
}

// ================================================================================ drawing

bool OrvikSwatchControl::draw(vqEvent&) {
    vqOffscreenDevice off(this);
    vqRect client;
    getClientRect(client);
    const int width = client.width();
    const int height = client.height();
    const int s = drawFrames(off);
    const int innerWidth = width - 2 * s;
    const int innerHeight = height - 2 * s;
    if (OrvikStyle* shown = shownSwatch()) {
        if (innerWidth > 0 && innerHeight > 0) drawThumbnail(off, *shown, width, height);
    } else if (emptyPicture_ != 0) {
        if (vqPicture* picture = getCachedPicture(emptyPicture_))
            picture->draw(off, s, s, picture->getWidth());
    } else if (innerWidth > 0 && innerHeight > 0) {
        off.fillRect(vqRect(s, s, s + innerWidth, s + innerHeight), vqBrush(vqColor(kEmptyGrey)));
    }
    vqPaintDevice paint(this);
    off.copyToDevice(paint);
    return false;
}

void OrvikSwatchControl::drawThumbnail(vqDevice& device, OrvikStyle& swatch, int width,
                                       int height) {
    const int s = kFrameWidth;
    vqPicture* thumbnail = swatch.getThumbnail(width - 2 * s, height - 2 * s, nullptr);
    int thumbnailHeight = height - 2 * s;
    if (thumbnail) {
        thumbnailHeight = thumbnail->getHeight();
        if (insertHighlight_) {
            drawInsertionMarker(device, width, height);
            if (options_.markerAtLeft) {
                thumbnail->draw(device, width / 2, s, thumbnail->getWidth());
            } else {
                thumbnail->draw(device, s, height / 2, thumbnail->getWidth());
            }
            drawFrames(device);
        } else {
            thumbnail->draw(device, s, s, thumbnail->getWidth());
        }
    }
    if (swatch.hasMissingImageMaps()) {
        vqPicture badge(kMissingMapsBadge);
        if (!badge.isEmpty()) badge.draw(device, s - 1, thumbnailHeight - 2 * s, badge.getWidth());
    }
}

// The half of the swatch the dragged one would go before: black, with a dark grey inset.
void OrvikSwatchControl::drawInsertionMarker(vqDevice& device, int width, int height) {
    const int s = kFrameWidth;
    const int cx = width / 2;
    const int cy = height / 2;
    const vqBrush black{vqColor(kBlack)};
    const vqBrush grey{vqColor(kEmptyGrey)};
    if (options_.markerAtLeft) {
        device.fillRect(vqRect(0, 0, cx, height), black);
        device.fillRect(vqRect(s + 1, s + 1, cx - 2, height - s - 1), grey);
    } else {
        device.fillRect(vqRect(0, 0, width, cy), black);
        device.fillRect(vqRect(s + 1, s + 1, width - 2 * s + s - 1, cy - 2), grey);
    }
}

// ================================================================================ the mouse

bool OrvikSwatchControl::pressIsOnBadge(const vqEvent& event, OrvikStyle& swatch) {
    if (!swatch.hasMissingImageMaps()) return false;
    vqRect client;
    getClientRect(client);
    return event.point.x <= kBadgeSize + kFrameWidth &&
           event.point.y >= client.height() - kBadgeSize;
}

bool OrvikSwatchControl::onMouseDown(vqEvent& event) {
    OrvikStyle* shown = shownSwatch();
    if (shown && pressIsOnBadge(event, *shown)) {
        askAboutMissingMaps(*shown);
        return false;
    }
    shiftAtPress_ = event.shiftDown;
    pressedSwatch_ = hold(shown);
    SwatchControlView::setDraggedSwatch(shown);
    setKeyboardFocus(this);
    return vqDragCtl::onMouseDown(event);
}

bool OrvikSwatchControl::onMouseMove(vqEvent& event) {
    // A control that shows nothing starts no drag, whatever kind the press published.
    if (!getSwatch()) return vqControl::onMouseMove(event);
    return vqDragCtl::onMouseMove(event);
}

bool OrvikSwatchControl::onMouseUp(vqEvent& event) {
    std::shared_ptr<const bool> alive = lifeToken();
    const bool result = vqDragCtl::onMouseUp(event);
    if (!*alive) return result;
    // The drop, if any, has been handed over: the swatch is no longer being dragged.
    pressedSwatch_ = {};
    SwatchControlView::setDraggedSwatch(nullptr);
    return result;
}

bool OrvikSwatchControl::onDoubleClick(vqEvent& event) {
    std::shared_ptr<const bool> alive = lifeToken();
    // The release before the double click ended the press; this one ends without a click, and
    // the parent hears nothing of the double click.
    endPressQuietly();
    if (!*alive) return false;
    suppressClick_ = true;
    pressedSwatch_ = hold(shownSwatch());
    handOver(*this, nullptr, event.altDown);
    if (*alive) pressedSwatch_ = {};
    return false;
}

// ================================================================================ drops

int OrvikSwatchControl::handOver(OrvikSwatchControl& source, OrvikSwatchControl* target, bool alt) {
    SwatchLibraryManager* manager = options_.manager;
    OrvikStyle* carried =
        source.knows(source.pressedSwatch_) ? source.pressedSwatch_.record : nullptr;
    if (!manager || !carried || source.controlKind() != controlKind()) return 0;
    SwatchControlView::setDraggedSwatch(carried);
    const int handled = manager->handleSwatchDrop(source, target, alt ? 1 : 0);
    SwatchControlView::setDraggedSwatch(nullptr);
    return handled;
}

void OrvikSwatchControl::clearHighlights() {
    dropHighlight_ = insertHighlight_ = false;
}

bool OrvikSwatchControl::canAcceptDrop(vqDragCtl* source, vqEvent&) {
    if (!source || options_.kind == 0 || source->getDragKind() != options_.kind) return false;
    OrvikStyle* shown = shownSwatch();
    if (!shown || options_.replaceable) {
        dropHighlight_ = true;
        refresh();
        return true;
    }
    if (!options_.insertable) return false;
    // A swatch dragged over itself is taken without a marker.
    auto* other = dynamic_cast<OrvikSwatchControl*>(source);
    insertHighlight_ = !other || other->getSwatch() != shown;
    refresh();
    return true;
}

bool OrvikSwatchControl::onDragLeave(vqDragCtl*, vqEvent&) {
    clearHighlights();
    refresh();
    return true;
}

bool OrvikSwatchControl::onDragOver(vqDragCtl* source, vqEvent& event, bool*) {
    if (!source || source->getDragKind() != options_.kind || options_.kind == 0) return true;
    for (vqWindow* up = getParent(); up; up = up->getParent()) {
        if (auto* scroller = dynamic_cast<SwatchBinScroller*>(up)) {
            scroller->autoScrollBin(options_.kind, binRow_, event.point.y);
            break;
        }
    }
    return true;
}

bool OrvikSwatchControl::onDrop(vqDragCtl* source, vqEvent& event) {
    clearHighlights();
    refresh();
    auto* from = dynamic_cast<OrvikSwatchControl*>(source);
    if (!from || from->controlKind() != controlKind()) return false;
    return handOver(*from, this, event.altDown) != 0;
}

// ================================================================================ missing maps

void OrvikSwatchControl::askAboutMissingMaps(OrvikStyle& swatch) {
    const int kind = options_.kind;
    if (kind != kMaterialKind && kind != kObjectStyleKind) return;
    OrvikSceneManager* scenes = appSceneManager();
    if (!scenes) return;
    std::vector<ImageFile*> files;
    swatch.collectImageFiles(files);
    std::shared_ptr<const bool> alive = lifeToken();
    const HeldSwatch asked = hold(&swatch);
    const int answer =
        scenes->askRepairMissingMaps(files, kind == kMaterialKind ? "Material" : "Object Style");
    // The question ran a loop of its own: the bin may have let go of this control and the
    // library of the swatch meanwhile.
    if (!*alive || !knows(asked)) return;
    if (answer == 1) repairMissingMaps(swatch);
    if (answer == 2) deleteAfterMissingMaps(swatch);
}

void OrvikSwatchControl::repairMissingMaps(OrvikStyle& swatch) {
    swatch.markTexturesStale();
    swatch.setThumbnailStale(true);
    if (options_.kind == kObjectStyleKind) {
        static_cast<OrvikObjectStyle&>(swatch).setNeedsUpdate(true);
        saveSwatchLibrary(SwatchKind::objectStyle, nullptr, false);
    } else {
        // The editor shows its swatch's repaired pictures once it takes the swatch again.
        ManagerServices& services = managerServices();
        if (services.editedMaterialSwatch() == &swatch)
            services.setEditedMaterialSwatch(static_cast<OrvikMaterialStyle*>(&swatch));
        saveSwatchLibrary(SwatchKind::material, nullptr, false);
    }
    announceLibraryChange(ChangeKind::swatches);
    refresh();
}

void OrvikSwatchControl::deleteAfterMissingMaps(OrvikStyle& swatch) {
    SwatchLibraryManager* manager = options_.manager;
    if (!manager) return;
    // Only this swatch is marked, and the removal takes the marked ones; the control lets go of
    // the record before it goes.
    manager->swatches().selectSwatch(&swatch, false);
    if (swatch_.record == &swatch) swatch_ = {};
    pressedSwatch_ = {};
    manager->removeSwatches(true, true);
    refresh();
}
