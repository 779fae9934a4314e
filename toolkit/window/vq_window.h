#pragma once
// vqWindow: the root class of every on-screen element of the toolkit (frame and panel windows,
// dialogs, render windows, views and every control).
//
// A vqWindow has a name, a rectangle in its parent's client coordinates, a parent and an ordered
// list of children. It either owns a window of the window layer (its native window, made by
// create()) or is windowless: then it is drawn and hit-tested through its nearest windowed
// ancestor, its host. Objects are made with new and deleted by their owner; a parent does not
// own its children, and deleting a window destroys its native window (and with it the native
// windows below it) but leaves the child objects alone.
//
// Every native window made by create() carries its vqWindow in the window property "VQPROP";
// the window procedures (vq_window_proc.h) find the object through it and turn each message into
// one call of the virtual event operations below. An event operation answering true lets the
// layer's default procedure run as well; false ends the message.
//
// The implementation is spread by theme: vq_window.cpp (life, creation, classes, attributes),
// vq_window_proc.cpp (procedures and dispatch), vq_window_geometry.cpp (geometry, hosting,
// capture and focus) and vq_window_paint.cpp (painting and the redraw pass).

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ptr_array.h"
#include "core/vq_color.h"
#include "core/vq_rect.h"
#include "platform/ui/msg.h"
#include "toolkit/window/vq_event.h"

namespace platform {
class Bitmap;
class Canvas;
}  // namespace platform

class vqDevice;
class vqDragCtl;
class vqPicture;

// The window property under which every native window of the toolkit carries its vqWindow.
inline constexpr const char* kWindowPropertyName = "VQPROP";
// The toolkit's two window classes.
inline constexpr const char* kWindowClassName = "__vqWindowClassName";
inline constexpr const char* kMDIWindowClassName = "__vqMDIWindowClassName";
// The icon resource the toolkit's classes show for their top-level windows.
inline constexpr int kWindowClassIcon = 209;

// Window styles as the toolkit's windows state them (getWindowStyle, getExtendedStyle). Only
// kStyleVisible reaches the window layer; the display decides how top-level windows are framed.
inline constexpr uint32_t kStyleMaximizeBox = 0x00010000;
inline constexpr uint32_t kStyleThickFrame = 0x00040000;
inline constexpr uint32_t kStyleSysMenu = 0x00080000;
inline constexpr uint32_t kStyleCaption = 0x00C00000;
inline constexpr uint32_t kStyleClipChildren = 0x02000000;
inline constexpr uint32_t kStyleClipSiblings = 0x04000000;
inline constexpr uint32_t kStyleVisible = 0x10000000;
inline constexpr uint32_t kStyleChild = 0x40000000;
inline constexpr uint32_t kStylePopup = 0x80000000;
inline constexpr uint32_t kExStyleDialogFrame = 0x00000001;
inline constexpr uint32_t kExStyleClientEdge = 0x00000200;
// The low word of a window style belongs to the window's class (the layer's controls read it).
inline constexpr uint32_t kStyleClassBits = 0x0000FFFF;

// How a window is made: the flags of the constructor, each named.
struct vqWindowOptions {
    bool visible = true;      // shown once created
    bool topLevel = false;    // a window of its own on the screen
    bool mdiChild = false;    // a document window inside the frame's client area
    bool windowless = false;  // drawn and hit-tested through its windowed host
    bool resizable = false;  // the display offers a sizing frame
};

class vqWindow {
  public:
    using ChildFn = void (*)(vqWindow* child, void* arg);

    // Does not make the native window: each concrete class calls create() at the end of its own
    // constructor (or its owner does), so that its own class-name and style operations hold.
    vqWindow(const vqRect& rect, vqWindow* parent, const char* name,
             const vqWindowOptions& options = {});
    vqWindow(const vqWindow&) = delete;
    vqWindow& operator=(const vqWindow&) = delete;

    // ---- Virtual operations ----
    virtual void setWindowless(bool windowless) { windowless_ = windowless; }
    virtual const char* getToolTip() const { return toolTip_; }
    virtual const char* getHelpText() const { return helpText_; }
    // The tip the window's tool-tip control shows while the pointer rests in the window's top-left
    // 500 by 20 pixels (vq_tool_tips.cpp): the tip (at most 254 bytes) and, when there is a help
    // text, a rule and the help text. An empty tip, or the show-tool-tips switch off while force
    // is false, removes the control.
    virtual void setToolTip(const char* text, bool force);
    // At most 1023 bytes; the tip is made again with it.
    virtual void setHelpText(const char* text, bool force);
    virtual ~vqWindow();
    virtual bool isHoverHighlightEnabled() { return false; }
    virtual platform::Win* getNativeHandle();
    virtual void setNativeHandle(platform::Win* handle) { nativeHandle_ = handle; }
    virtual void setRectAndParent(const vqRect& rect, vqWindow* parent);
    // Copies the class name (at most 259 characters and the terminating zero).
    virtual void getTypeName(char* out) const;
    virtual void getClientRect(vqRect& out);
    virtual void getRect(vqRect& out) const { out = rect_; }
    virtual void setRect(const vqRect& rect);
    virtual void storeRect(const vqRect& rect) { rect_ = rect; }
    virtual void getScreenPosition(int* x, int* y);
    virtual void getScreenSize(int* w, int* h);
    virtual void invalidateNative();
    virtual void markForRedraw() { needsRedraw_ = true; }
    virtual void requestRedraw() { setNeedsRedraw(true); }
    virtual void moveTo(int x, int y);
    virtual void setClientSize(int w, int h);
    virtual void centerOnScreen();
    virtual void centerOnScreenLow();
    virtual void moveToOnScreen(int x, int y);
    virtual void setBackgroundPicture(int bitmapId);
    virtual void setBackgroundPicture(vqPicture* picture);
    // The command at once: onCommand with a command event of the id and value.
    virtual void sendCommand(int id, int value);
    virtual const char* getName() const { return name_; }
    virtual void setName(const char* name);
    virtual void setFocus(int) {}
    virtual void show();
    virtual void hide();
    virtual bool onCommand(vqEvent&) { return true; }
    virtual vqWindow* getParent() const { return parent_; }
    virtual vqWindow* setParent(vqWindow* parent);
    virtual int getId() const { return id_; }
    // The window's own id, which a control's getId (its control id) does not answer.
    int getWindowId() const { return id_; }
    virtual void getMinimumSize(vqPoint& out) { out.set(0, 0); }
    virtual void getMaximumSize(vqPoint& out) { out.set(0, 0); }
    virtual vqWindow* childAtPoint(int x, int y);
    virtual vqWindow* getWindowedHost();
    // Drag and drop of vqDragCtl sources: asked when a drag enters the window, then told of the
    // moves over it (a target may clear *showFeedback), of the drag leaving and of the drop.
    virtual bool canAcceptDrop(vqDragCtl* source, vqEvent& event);
    virtual bool onDragLeave(vqDragCtl* source, vqEvent& event);
    virtual bool onDragOver(vqDragCtl* source, vqEvent& event, bool* showFeedback);
    virtual bool onDrop(vqDragCtl* source, vqEvent& event);
    virtual void getScreenRect(vqRect& out);
    virtual void rectToWindow(vqRect& r, vqWindow* other);
    virtual void pointToWindow(vqPoint& p, vqWindow* other);
    virtual void getOffsetTo(vqPoint& out, vqWindow* other);
    virtual void forEachChild(ChildFn fn, void* arg);
    virtual bool isHidden();
    virtual bool onCreate(vqEvent& event);
    virtual bool draw(vqEvent& event);
    virtual bool drawOnDevice(vqEvent& event);
    virtual bool onDestroy(vqEvent&) { return true; }
    virtual bool onResize(vqEvent&) { return true; }
    virtual bool allowsClose(int, int) { return true; }
    virtual bool onDoubleClick(vqEvent&) { return true; }
    virtual bool onMouseDown(vqEvent& event);
    virtual void onFocusGained() {}
    virtual void onFocusLost() {}
    // Drops what the window keeps of the document's scene before the scene is replaced.
    virtual void releaseSceneReferences() {}
    virtual bool onMouseUp(vqEvent&) { return true; }
    virtual bool onMouseMove(vqEvent& event);
    virtual void onMouseEnter(const vqPoint& point);
    virtual void onMouseLeave(const vqPoint& point);
    // Hands the wheel to the parent, which then has it: false, so the layer passes it no further.
    virtual bool onMouseWheel(float dx, float dy);
    virtual bool onKeyDown(vqEvent& event);
    virtual bool onKeyUp(vqEvent& event);
    // The Edit menu's operations, asked of the window with the keyboard focus.
    virtual bool handlesEditCommands() { return false; }
    virtual bool canCopy() { return false; }
    virtual bool canPaste() { return false; }
    virtual bool cut() { return false; }
    virtual bool copy() { return false; }
    virtual bool paste(bool /*asDuplicate*/, bool /*onNewLayer*/) { return false; }
    virtual bool duplicate() { return false; }
    // The Edit menu's Delete on the window's own selection (not the scene's); false when it
    // had none to take.
    virtual bool deleteOwnSelection() { return false; }
    virtual bool onOtherMessage(vqEvent&) { return true; }
    virtual void create();
    // The display frames top-level windows itself; the layer keeps no frame styles to change.
    virtual void addSizingBorder() { resizable_ = true; }
    virtual void setWindowId(int id);
    virtual void setBackgroundOffset(int x, int y);
    virtual void getBackgroundOffset(int* x, int* y) const;
    virtual void setBackgroundColor(const vqColor& color, bool applyToChildren);
    virtual vqColor* getBackgroundColor() const { return backgroundColor_; }
    virtual void onIdle() {}
    virtual platform::Win* setNativeParent(platform::Win* parent);
    virtual void setUserValues(int v1, int v2);
    virtual int getUserValue1() const { return userValue1_; }
    virtual int getUserValue2() const { return userValue2_; }
    virtual void registerClasses();
    virtual void unregisterClasses();
    virtual uint32_t getExtendedStyle() const;
    virtual uint32_t getWindowStyle() const;
    virtual void getClassName(char* out) const;
    virtual void getMDIClassName(char* out) const;
    virtual void captureMouse();
    virtual void releaseMouse();
    virtual void initialize();

    // ---- Hosting and geometry (vq_window_geometry.cpp) ----
    // The window's rectangle in its host's client coordinates; withOrigin adds the host's
    // drawing origin (windowless windows).
    void rectInHost(vqRect& out, bool withOrigin);
    void accumulateParentOffsets(vqRect& r);
    // Moves the keyboard focus to w (this window when null).
    void setKeyboardFocus(vqWindow* w);
    void idleTree();
    void reapplyRects(bool recurse);
    void setHandleAndOrigin(platform::Win* handle, int x, int y);
    // The windowless child (or grandchild, asked first) under a point of the host's coordinates,
    // the first in the child list among overlapping ones; what childAtPoint answers for a
    // windowless window. Null when none.
    vqWindow* windowlessChildAt(int x, int y);
    // The deepest window under a point of this window's host coordinates: childAtPoint asked again
    // on each answer until the answer repeats or is null; null when nothing is there.
    vqWindow* deepestChildAt(int x, int y);

    // ---- Painting (vq_window_paint.cpp) ----
    void setNeedsRedraw(bool needed) { needsRedraw_ = needed; }
    bool needsRedraw() const { return needsRedraw_; }
    // Sets the redraw mark; the arguments are not used.
    void invalidate(int = 1, int = 1) { needsRedraw_ = true; }
    void redrawMarked(bool force);
    bool drawBackground(vqDevice& device);
    void clearRedrawMarks();
    void markTreeForRedraw();
    // The canvas windowless descendants draw into (the host's own while it has one attached).
    void attachDrawingContext(platform::Canvas* canvas, bool owned);
    platform::Canvas* getDrawingContext() const { return drawingContext_; }
    void setBuffered(bool buffered) { buffered_ = buffered; }
    bool isBuffered() const { return buffered_; }
    uint8_t* getPixelBuffer(int w, int h);
    uint8_t* readBackBufferRGBA();

    // Draws the shown windowless descendants into this windowed window, each subtree's children
    // before their parent and, among siblings, the first in the list on top: what a host does
    // after it painted itself, so that the windows drawn through it show over its background.
    void paintWindowlessChildren();

    // False once the window is deleted: lets code that called into the window find out whether
    // the call deleted it.
    std::shared_ptr<const bool> lifeToken() const { return alive_; }

    // ---- Children ----
    void addChild(vqWindow* w);
    void removeChild(vqWindow* w);
    bool hasChildren() const { return !children_.isEmpty(); }
    int childCount() const { return children_.count(); }
    vqWindow* childAt(int index) const { return children_[index]; }

    // Width in pixels of text in the interface font "Arial", 11 pixels when small, else 14.
    int measureTextWidth(const char* text, bool small);

    // ---- Fields read by the loops, the controls and the tests ----
    bool isWindowless() const { return windowless_; }
    bool isTopLevel() const { return isTopLevel_; }
    bool isMDIChild() const { return isMDIChild_; }
    bool isCreated() const { return created_; }
    bool isResizable() const { return resizable_; }
    bool isMouseCaptured() const { return mouseCaptured_; }
    bool getTrackWhileIdle() const { return trackWhileIdle_; }
    // While set on the window holding the keyboard focus, the loops send it pointer moves (drags
    // keep running while the pointer rests).
    void setTrackWhileIdle(bool on) { trackWhileIdle_ = on; }
    bool isScrollBar() const { return scrollBarMarker_; }
    bool getCenterOnCreate() const { return centerOnCreate_; }
    void setCenterOnCreate(bool on) { centerOnCreate_ = on; }
    bool isToolTipKind() const { return isToolTipKind_; }
    platform::Win* getToolTipControl() const { return toolTipControl_; }
    vqPicture* getBackgroundPicture() const { return backgroundPicture_; }
    int getBackgroundPictureId() const { return backgroundPictureId_; }
    void getDrawingOrigin(int* x, int* y) const;

    // Native windows created and destroyed by the program so far.
    static int createdWindowCount();
    static int destroyedWindowCount();
    // Counts one native window more made or destroyed outside this class.
    static void countCreatedWindow();
    static void countDestroyedWindow();

  protected:
    platform::Win* nativeHandle_ = nullptr;
    vqWindow* parent_ = nullptr;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    char name_[260] = {};
    vqRect rect_;
    char toolTip_[1024] = {};
    char helpText_[1024] = {};
    char plainToolTip_[256] = {};  // the tip without the help text
    bool centerOnCreate_ = true;
    bool mouseCaptured_ = false;
    int32_t id_ = 0;
    int32_t backgroundPictureId_ = 0;
    vqPicture* backgroundPicture_ = nullptr;  // owned
    int32_t userValue1_ = 0;
    int32_t userValue2_ = 0;
    int32_t backgroundOffsetX_ = 0;
    int32_t backgroundOffsetY_ = 0;
    bool isMDIChild_ = false;
    bool isTopLevel_ = false;
    bool isToolTipKind_ = false;
    bool hidden_ = false;
    bool windowless_ = false;
    bool visibleAtCreation_ = true;
    bool trackWhileIdle_ = false;
    bool scrollBarMarker_ = false;
    bool resizable_ = false;
    vqColor* backgroundColor_ = nullptr;  // owned; null: the interface grey
    PtrArray<vqWindow*> children_{0, 10};
    platform::Canvas* drawingContext_ = nullptr;
    bool ownsDrawingContext_ = false;
    platform::Win* toolTipControl_ = nullptr;
    bool created_ = false;
    bool needsRedraw_ = true;
    bool buffered_ = false;
    int32_t pixelBufferWidth_ = 0;
    int32_t pixelBufferHeight_ = 0;
    std::vector<uint8_t> pixelBuffer_;
    // The back buffer of a buffered host: 24-bit bottom-up pixels and the canvas on them.
    std::unique_ptr<platform::Bitmap> backBuffer_;
    std::unique_ptr<platform::Canvas> backBufferCanvas_;

  private:
    void destroyNative();
    // show and hide: the hidden mark of a windowless window, else the native window's state.
    void setShown(bool shown);
    // What draw and drawOnDevice paint: the background picture at the negated background
    // offset over the window's colour (without one, the interface grey when greyWithoutColor, else
    // nothing), or drawBackground when there is no picture.
    void drawPictureOrBackground(vqDevice& device, bool greyWithoutColor);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The program-wide switch of tool tips (the "ShowToolTips" preference); on at first. It holds for
// tips set afterwards.
void vqSetShowToolTips(bool on);
bool vqGetShowToolTips();

// The toolkit window a native window carries ("VQPROP"), or null.
vqWindow* vqWindowFromNative(platform::Win* win);

// Screen size in pixels.
int vqGetScreenWidth();
int vqGetScreenHeight();

// The toolkit window of the native window that has the keyboard focus, and its windowed host.
vqWindow* vqGetFocusWindow();
vqWindow* vqGetFocusHost();
