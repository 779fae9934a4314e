#include "app/render_windows/orvik_render_window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/render_windows/render_window_layout.h"
#include "core/a_path.h"
#include "core/progress.h"
#include "document/render_output.h"
#include "materials/raster_image.h"
#include "platform/draw/canvas.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_scroll_bar.h"
#include "toolkit/dialogs/vq_file_dialogs.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/window/vq_loops.h"

namespace {

vqWindowOptions renderWindowOptions() {
    vqWindowOptions options;
    options.visible = false;
    options.mdiChild = true;
    options.resizable = true;
    return options;
}

}  // namespace

OrvikRenderWindow::OrvikRenderWindow(const vqRect& rect, const char* title,
                                     std::shared_ptr<const RasterImage> image,
                                     const float (&background)[4], OrvikRenderWindowHooks hooks)
    : vqTabbedWindow(rect, nullptr, title, renderWindowOptions()), hooks_(std::move(hooks)) {
    std::memcpy(background_, background, sizeof background_);
    create();
    centerOnScreen();
    // Placed by the first layout below.
    horizontalBar_ = new vqScrollbar(vqRect(), this, kHorizontalBarId, {.vertical = false});
    verticalBar_ = new vqScrollbar(vqRect(), this, kVerticalBarId, {.vertical = true});
    setImage(std::move(image), true);
    layOut();
}

OrvikRenderWindow::~OrvikRenderWindow() {
    delete horizontalBar_;
    delete verticalBar_;
}

void OrvikRenderWindow::getTypeName(char* out) const {
    std::strcpy(out, "OrvikRenderWindow");
}

int OrvikRenderWindow::imageWidth() const {
    return image_ ? std::max(0, image_->getWidth()) : 0;
}

int OrvikRenderWindow::imageHeight() const {
    return image_ ? std::max(0, image_->getHeight()) : 0;
}

void OrvikRenderWindow::getMinimumSize(vqPoint& out) {
    out.set(20, 20);
}

void OrvikRenderWindow::getMaximumSize(vqPoint& out) {
    out.set(imageWidth() + kRenderWindowBarThickness, imageHeight() + kRenderWindowBarThickness);
}

void OrvikRenderWindow::refresh() {
    invalidateNative();
}

// ------------------------------------------------------------------------------- the image

void OrvikRenderWindow::setImage(std::shared_ptr<const RasterImage> image, bool buildPicture) {
    picture_.reset();
    image_ = std::move(image);
    if (buildPicture && image_ && image_->hasPixels()) {
        // The renderers' colours are multiplied by alpha: flattened as such over the colour.
        const float opaque[4] = {background_[0], background_[1], background_[2], 1.0f};
        const std::unique_ptr<RasterImage> flat = image_->flattenOver(opaque, false);
        picture_ = flat->drawToPicture(nullptr, false, 0, 0);
    }
    markForRedraw();
}

vqPoint OrvikRenderWindow::paintOrigin() {
    vqRect client;
    getClientRect(client);
    const RenderWindowLayout layout =
        layoutRenderWindow(client.width(), client.height(), imageWidth(), imageHeight());
    const vqPoint values(horizontalBar_->getValue(), verticalBar_->getValue());
    return clampRenderWindowOrigin(values, layout, imageWidth(), imageHeight());
}

bool OrvikRenderWindow::draw(vqEvent&) {
    vqPaintDevice device(this);
    if (!image_ || !picture_ || !device.getDC()) return true;
    vqRect client;
    getClientRect(client);
    const vqPoint origin = paintOrigin();
    // A bar's value left past the image by a shrinking window is pulled back for good.
    horizontalBar_->setValue(origin.x);
    verticalBar_->setValue(origin.y);
    const platform::Rect visible = platform::Rect::fromXYWH(
        origin.x, origin.y, std::min(client.width(), picture_->width() - origin.x),
        std::min(client.height(), picture_->height() - origin.y));
    device.getDC()->drawBitmap(picture_->view(), visible, {0, 0});
    return true;
}

// ------------------------------------------------------------------------------ geometry

bool OrvikRenderWindow::onResize(vqEvent&) {
    layOut();
    return true;
}

void OrvikRenderWindow::layOut() {
    platform::Win* native = getNativeHandle();
    if (!native || !verticalBar_ || !horizontalBar_) return;
    vqRect client;
    getClientRect(client);
    const RenderWindowLayout layout =
        layoutRenderWindow(client.width(), client.height(), imageWidth(), imageHeight());
    if (layout.shrink) {
        // The resize comes back here as a size change, the client area then no larger than
        // the image.
        const platform::Rect frame = platform::winRect(native);
        platform::resizeWin(native, {frame.width() + layout.growWidth,
                                     frame.height() + layout.growHeight});
        requestRedraw();
        return;
    }
    const auto place = [](vqScrollbar& bar, const RenderWindowBar& plan) {
        bar.setPageSize(plan.page);
        bar.setRange(0, plan.maximum);
        bar.setRect(plan.rect);
        bar.requestRedraw();
    };
    place(*verticalBar_, layout.vertical);
    place(*horizontalBar_, layout.horizontal);
    requestRedraw();
}

void OrvikRenderWindow::fitToImage() {
    platform::Win* native = getNativeHandle();
    platform::Win* mdiClient = vqGetMDIClientWindow();
    if (!native || !mdiClient) return;
    const platform::Rect m = platform::windowRect(mdiClient);
    const platform::Rect r = platform::windowRect(native);
    const vqPoint size = fitRenderWindowSize(vqRect(r.left, r.top, r.right, r.bottom),
                                             vqRect(m.left, m.top, m.right, m.bottom),
                                             imageWidth(), imageHeight());
    platform::resizeWin(native, {size.x, size.y});
}

// ------------------------------------------------------------------------------ input

bool OrvikRenderWindow::onControlChange(vqControl& control, const vqControlChange& change) {
    vqScrollbar* bar = &control == horizontalBar_ ? horizontalBar_
                       : &control == verticalBar_ ? verticalBar_
                                                  : nullptr;
    const vqScrollStep* step = change.get<vqScrollStep>();
    if (!bar || !step || !bar->applyStep(*step)) return false;
    bar->requestRedraw();
    requestRedraw();
    return false;
}

bool OrvikRenderWindow::onMouseWheel(float dx, float dy) {
    horizontalBar_->lineBy(renderWindowWheelLines(dx));
    verticalBar_->lineBy(renderWindowWheelLines(dy));
    horizontalBar_->requestRedraw();
    verticalBar_->requestRedraw();
    requestRedraw();
    return true;
}

bool OrvikRenderWindow::onMouseDown(vqEvent&) {
    show();
    return true;
}

bool OrvikRenderWindow::onMouseUp(vqEvent&) {
    markForRedraw();
    return true;
}

bool OrvikRenderWindow::onMouseMove(vqEvent&) {
    return true;
}

bool OrvikRenderWindow::onDestroy(vqEvent&) {
    // Only a window the user closes gets here as an OrvikRenderWindow: deleting one destroys its
    // native window after this class is gone.
    setCancelState(true, kCancelRenderWindowClosed);
    if (hooks_.closedByUser) hooks_.closedByUser(*this);
    return true;
}

// ------------------------------------------------------------------------------ saving

int OrvikRenderWindow::saveImage(vqFileSpec& file, int kind, const float (&background)[4]) {
    APath path(file.path);
    path.setKindExtension(kind);
    file = vqFileSpec(path.c_str());
    if (!image_ || !image_->hasPixels()) return -1;
    return writeRenderedImage(*image_, path.c_str(), kind, background);
}

int OrvikRenderWindow::saveWithDialog(const int* kinds, int count, int& index,
                                      const float (&background)[4]) {
    if (imageWidth() == 0 || imageHeight() == 0) return -1;
    if (!kinds || count <= 0) return 0;
    const std::string proposed = proposedPictureName(getName());
    if (index < 0 || index >= count) index = 0;
    vqFileSpec file;
    int kind = kinds[index];
    const bool chosen =
        file.chooseFileToSave(count, kinds, kSaveDialogPrompt, proposed.c_str(), &kind, &index);
    // The dialog took the keyboard focus; the picture's window is where the user goes on.
    setKeyboardFocus(this);
    if (!chosen) return 0;
    const int written = saveImage(file, kind, background);
    if (written == 0 && hooks_.saved) hooks_.saved(*this, file.name);
    return written;
}
