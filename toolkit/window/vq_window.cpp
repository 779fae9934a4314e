// vqWindow: construction and destruction, the native window's creation, the two window classes,
// and the plain attributes.

#include "toolkit/window/vq_window.h"

#include <algorithm>
#include <cstring>

#include "core/user_messages.h"
#include "platform/bitmap.h"
#include "platform/draw/canvas.h"
#include "platform/draw/font.h"
#include "platform/ui/controls.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/window.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_layer_rect.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_window_proc.h"

namespace {

int createdWindows = 0;
int destroyedWindows = 0;

// Copies at most capacity - 1 bytes and the terminating zero.
void copyText(char* out, size_t capacity, const char* text) {
    size_t n = text ? std::min(std::strlen(text), capacity - 1) : 0;
    if (n) std::memcpy(out, text, n);
    out[n] = '\0';
}

}  // namespace

int vqWindow::createdWindowCount() {
    return createdWindows;
}
int vqWindow::destroyedWindowCount() {
    return destroyedWindows;
}
void vqWindow::countCreatedWindow() {
    ++createdWindows;
}
void vqWindow::countDestroyedWindow() {
    ++destroyedWindows;
}

vqWindow* vqWindowFromNative(platform::Win* win) {
    return static_cast<vqWindow*>(platform::getProp(win, kWindowPropertyName));
}

int vqGetScreenWidth() {
    return platform::screenSize().width;
}

int vqGetScreenHeight() {
    return platform::screenSize().height;
}

// ---- Life ----

vqWindow::vqWindow(const vqRect& rect, vqWindow* parent, const char* name,
                   const vqWindowOptions& options) {
    initialize();
    isMDIChild_ = options.mdiChild;
    isTopLevel_ = options.topLevel;
    visibleAtCreation_ = options.visible;
    parent_ = parent;
    // Below a window that is drawn through another one, everything is drawn that way.
    windowless_ = options.windowless || (parent && parent->getWindowedHost()->isWindowless());
    resizable_ = options.resizable;
    if (name) copyText(name_, sizeof(name_), name);
    rect_ = rect;
    if (parent) parent->addChild(this);
}

vqWindow::~vqWindow() {
    *alive_ = false;
    delete backgroundPicture_;
    backgroundPicture_ = nullptr;
    delete backgroundColor_;
    backgroundColor_ = nullptr;
    if (toolTipControl_) {
        if (platform::destroyWin(toolTipControl_)) countDestroyedWindow();
        toolTipControl_ = nullptr;
    }
    pixelBuffer_.clear();
    if (parent_) parent_->removeChild(this);
    // Children outlive their parent as objects: they must not reach back to it.
    for (vqWindow* child : children_) {
        if (child->parent_ == this) child->parent_ = nullptr;
    }
    // No message of the native window's end reaches this half-destroyed object.
    if (nativeHandle_ && vqWindowFromNative(nativeHandle_) == this) {
        platform::setProp(nativeHandle_, kWindowPropertyName, nullptr);
    }
    backBufferCanvas_.reset();
    backBuffer_.reset();
    if (ownsDrawingContext_) delete drawingContext_;
    drawingContext_ = nullptr;
    vqForgetWindowInLoops(this);
    destroyNative();
    children_.clear();
}

void vqWindow::destroyNative() {
    if (windowless_ || !nativeHandle_) return;
    if (platform::destroyWin(nativeHandle_)) countDestroyedWindow();
    nativeHandle_ = nullptr;
}

void vqWindow::initialize() {
    nativeHandle_ = nullptr;
    parent_ = nullptr;
    originX_ = originY_ = 0;
    name_[0] = '\0';
    rect_ = vqRect();
    toolTip_[0] = '\0';
    helpText_[0] = '\0';
    plainToolTip_[0] = '\0';
    mouseCaptured_ = false;
    id_ = 0;
    backgroundPictureId_ = 0;
    delete backgroundPicture_;
    backgroundPicture_ = nullptr;
    userValue1_ = userValue2_ = 0;
    backgroundOffsetX_ = backgroundOffsetY_ = 0;
    isMDIChild_ = isTopLevel_ = isToolTipKind_ = false;
    hidden_ = windowless_ = false;
    visibleAtCreation_ = true;
    trackWhileIdle_ = scrollBarMarker_ = resizable_ = false;
    delete backgroundColor_;
    backgroundColor_ = nullptr;
    drawingContext_ = nullptr;
    ownsDrawingContext_ = false;
    toolTipControl_ = nullptr;
    created_ = false;
    needsRedraw_ = true;
    buffered_ = false;
    pixelBufferWidth_ = pixelBufferHeight_ = 0;
    pixelBuffer_.clear();
    backBufferCanvas_.reset();
    backBuffer_.reset();
}

// ---- Creation ----

uint32_t vqWindow::getWindowStyle() const {
    uint32_t style = (isMDIChild_ || isTopLevel_)
                         ? kStyleClipSiblings | kStyleClipChildren | kStyleCaption | kStyleSysMenu
                         : kStyleChild | kStyleClipSiblings | kStyleClipChildren;
    if (visibleAtCreation_) style |= kStyleVisible;
    return style;
}

uint32_t vqWindow::getExtendedStyle() const {
    return isTopLevel_ ? kExStyleDialogFrame : 0;
}

void vqWindow::getClassName(char* out) const {
    copyText(out, 260, kWindowClassName);
}

void vqWindow::getMDIClassName(char* out) const {
    copyText(out, 260, kMDIWindowClassName);
}

void vqWindow::getTypeName(char* out) const {
    copyText(out, 260, "vqWindow");
}

void vqWindow::registerClasses() {
    // Each call counts one more user of each class, as the classes' atoms counted references.
    platform::registerClass(
        {.name = kWindowClassName,
         .proc = &vqWindowProc,
         .styles = platform::ClassStyle::DoubleClicks | platform::ClassStyle::NoClose,
         .icon = kWindowClassIcon});
    platform::registerClass({.name = kMDIWindowClassName,
                             .proc = &vqMDIWindowProc,
                             .styles = platform::ClassStyle::DoubleClicks,
                             .icon = kWindowClassIcon});
}

void vqWindow::unregisterClasses() {
    platform::unregisterClass(kWindowClassName);
    platform::unregisterClass(kMDIWindowClassName);
}

void vqWindow::create() {
    if (nativeHandle_) showMessage("Double create!");
    if (windowless_) {
        hidden_ = !visibleAtCreation_;
        created_ = true;
        return;
    }

    registerClasses();
    uint32_t style = getWindowStyle();
    if (resizable_) style |= kStyleThickFrame | kStyleMaximizeBox;
    char className[260];
    getClassName(className);
    platform::Win* mdiClient = vqGetMDIClientWindow();
    platform::Win* owner = parent_ ? parent_->getNativeHandle() : mdiClient;

    platform::WinSpec spec;
    spec.className = className;
    spec.styles = (style & kStyleVisible) ? platform::WinStyle::Visible : 0;
    spec.rect = toLayerRect(rect_);
    spec.id = getId();
    spec.title = name_;
    spec.createParam = this;
    spec.controlStyles = style & kStyleClassBits;
    if (getExtendedStyle() & kExStyleClientEdge) {
        spec.controlStyles |= platform::ControlStyle::ClientEdge;
    }

    if (isToolTipKind_) {
        // A pop-up above the others that draws itself: the toolkit's own class, so that the
        // window's operations paint it (the layer's tip class would draw its own text instead).
        spec.kind = platform::WinKind::Popup;
        spec.styles |= platform::WinStyle::TopMost;
        spec.parent = mdiClient;
    } else if (isTopLevel_) {
        // The display frames top-level windows outside the layer, so the given rectangle is the
        // client area already.
        spec.kind = platform::WinKind::TopLevel;
        spec.parent = mdiClient;
    } else if (isMDIChild_) {
        char mdiClassName[260];
        getMDIClassName(mdiClassName);
        spec.className = mdiClassName;
        spec.kind = platform::WinKind::Child;
        spec.parent = mdiClient;
        spec.styles = 0;  // shown once placed
        // Hidden children start in the middle of the screen; shown ones are placed there too.
        int16_t x = int16_t((vqGetScreenWidth() - rect_.width()) / 2);
        int16_t y = int16_t((vqGetScreenHeight() - rect_.height()) / 2);
        rect_.setXYWH(x, y, rect_.width(), rect_.height());
        spec.rect = toLayerRect(rect_);
    } else {
        spec.kind = platform::WinKind::Child;
        spec.parent = owner;
    }

    platform::Win* made = platform::createWin(spec);
    if (made) {
        countCreatedWindow();
        nativeHandle_ = made;
        platform::setProp(made, kWindowPropertyName, this);

        if (isMDIChild_ && !isToolTipKind_ && !isTopLevel_) {
            // Placed so that the client area, not the frame, has the rectangle.
            platform::Rect frame = platform::windowRect(made);
            platform::Rect client = platform::clientRect(made);
            int nw = frame.width() - client.width();
            int nh = frame.height() - client.height();
            int x = int(double(rect_.left()) - nw / 2.0);
            int y = int(double(rect_.top()) - (nh - nw / 2.0));
            platform::setRect(
                made, platform::Rect::fromXYWH(x, y, rect_.width() + nw, rect_.height() + nh));
            if (visibleAtCreation_) platform::showWin(made, true);
            platform::raiseWin(made);
        }

        if (centerOnCreate_ && isTopLevel_ && !(parent_ && !mdiClient)) {
            platform::Rect frame = platform::windowRect(made);
            int x = (vqGetScreenWidth() - frame.width()) / 2;
            int y = (vqGetScreenHeight() - frame.height()) / 3;
            platform::moveWin(made, {x, y});
        }
    }
    created_ = true;
}

// ---- Attributes ----

void vqWindow::setName(const char* name) {
    copyText(name_, sizeof(name_), name);
    markForRedraw();
}

void vqWindow::setWindowId(int id) {
    id_ = id;
}

void vqWindow::setUserValues(int v1, int v2) {
    userValue1_ = v1;
    userValue2_ = v2;
}

void vqWindow::setBackgroundOffset(int x, int y) {
    backgroundOffsetX_ = x;
    backgroundOffsetY_ = y;
    markForRedraw();
}

void vqWindow::getBackgroundOffset(int* x, int* y) const {
    if (x) *x = backgroundOffsetX_;
    if (y) *y = backgroundOffsetY_;
}

void vqWindow::getDrawingOrigin(int* x, int* y) const {
    if (x) *x = originX_;
    if (y) *y = originY_;
}

void vqWindow::setBackgroundColor(const vqColor& color, bool applyToChildren) {
    vqColor* made = new vqColor(color.getRed(), color.getGreen(), color.getBlue(), vqColor::kRGB);
    delete backgroundColor_;
    backgroundColor_ = made;
    if (!applyToChildren) return;
    for (vqWindow* child : children_) {
        child->setBackgroundColor(*made, false);
        // Depth first: the child's own children get the colour before the next child.
        PtrArray<vqWindow*> below(child->children_);
        for (vqWindow* grandchild : below)
            grandchild->setBackgroundColor(*made, true);
    }
}

void vqWindow::setBackgroundPicture(int bitmapId) {
    backgroundPictureId_ = bitmapId;
    delete backgroundPicture_;
    backgroundPicture_ = nullptr;
    if (bitmapId != 0) backgroundPicture_ = new vqPicture(bitmapId);
}

void vqWindow::setBackgroundPicture(vqPicture* picture) {
    backgroundPictureId_ = 0;
    if (picture == backgroundPicture_) return;
    delete backgroundPicture_;
    backgroundPicture_ = picture;
}

// ---- Children ----

void vqWindow::addChild(vqWindow* w) {
    if (!w || children_.indexOf(w) >= 0) return;
    children_.append(w);
}

void vqWindow::removeChild(vqWindow* w) {
    int i = children_.indexOf(w);
    if (i >= 0) children_.remove(i);
}

void vqWindow::forEachChild(ChildFn fn, void* arg) {
    if (!fn) return;
    for (int i = 0; i < children_.count(); ++i)
        fn(children_[i], arg);
}

// ---- Event operations of the base ----

bool vqWindow::onCreate(vqEvent& event) {
    event.setResult(0);
    return false;
}

bool vqWindow::onMouseDown(vqEvent&) {
    setKeyboardFocus(nullptr);
    return true;
}

bool vqWindow::onMouseMove(vqEvent&) {
    platform::setCursor(platform::Cursor::of(platform::StdCursor::Arrow));
    return true;
}

void vqWindow::onMouseEnter(const vqPoint&) {
    platform::setCursor(platform::Cursor::of(platform::StdCursor::Arrow));
}

void vqWindow::onMouseLeave(const vqPoint&) {
    platform::setCursor(platform::Cursor::of(platform::StdCursor::Arrow));
}

bool vqWindow::onMouseWheel(float dx, float dy) {
    // The parent has the wheel now: answering its result would let the layer hand the same
    // message on to the parent's window as well, and a scrolling ancestor would move twice.
    if (parent_) parent_->onMouseWheel(dx, dy);
    return false;
}

bool vqWindow::onKeyDown(vqEvent& event) {
    return parent_ ? parent_->onKeyDown(event) : false;
}

bool vqWindow::onKeyUp(vqEvent& event) {
    return parent_ ? parent_->onKeyUp(event) : false;
}

bool vqWindow::canAcceptDrop(vqDragCtl*, vqEvent&) {
    return false;
}

bool vqWindow::onDragLeave(vqDragCtl*, vqEvent&) {
    return false;
}

bool vqWindow::onDragOver(vqDragCtl*, vqEvent&, bool*) {
    return false;
}

bool vqWindow::onDrop(vqDragCtl*, vqEvent&) {
    return false;
}

int vqWindow::measureTextWidth(const char* text, bool small) {
    if (!text || !*text) return 0;
    // Measured as captions and labels draw it, in the style font's smooth face with its margins,
    // so that a caption made as wide as this shows all of its text.
    vqDevice device(this, false);
    vqFont font(small ? 0 : 2);
    font.selectInto(&device);
    const int width = device.getTextWidth(text);
    font.deselect();
    return width;
}
