#pragma once
// vqTwirlyPane: a collapsible pane. A title row with a disclosure triangle (the twirl) above a
// contents window that holds the pane's controls. Clicking the twirl opens the pane to its full
// height or closes it to the title row, and the pane tells its parent (its open state, bool) so
// that the parent can lay out the panes below it again.
//
// Two styles, fixed at construction:
// - plain: a title caption at the top, the twirl at the pane's top-left corner, a title row 15
//   pixels high and an etched frame around the contents while open; changes of the controls
//   inside that the pane does not handle go on to its parent;
// - boxed: no caption, the twirl at (1, 3) inside the contents, a title row of the owner's
//   height, an etched frame around the whole pane, open or closed; changes stop at the pane,
//   whose deriving class handles them.
//
// The add operations make a control in the contents window through the free builders
// (vq_control_builders.h), give it the pane's background and keep it: the pane owns every control
// it made and deletes them with itself. The open state is the twirl's on state.

#include "core/ptr_array.h"
#include "core/vq_color.h"
#include "toolkit/controls/vq_control.h"

class vqButton;
class vqCapEd;
class vqCaption;
class vqCheckbox;
class vqDevice;
class vqDirectionKnob;
class vqDivider;
class vqEditField;
class vqFill;
class vqMenu;
class vqPictureButton;
class vqPictureFrame;
class vqSlider;
class vqTransform;
class vqTwirlyPane;

// The window inside the pane that holds its controls: every change and command goes on to the
// pane, and while the pane is open it lets the pane draw into it (vqTwirlyPane::drawContents).
class vqTwirlyPaneContents : public vqTabbedWindow {
  public:
    vqTwirlyPaneContents(const vqRect& rect, vqTwirlyPane* pane);

    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    bool onCommand(vqEvent& event) override;
    bool draw(vqEvent& event) override;
};

struct vqTwirlyPaneOptions {
    const char* title = "";
    bool open = false;
    // The boxed style instead of the plain one.
    bool boxed = false;
    // The title row of a boxed pane (a plain one's is 15; a negative one counts as 0).
    int boxedTitleHeight = 0;
};

class vqTwirlyPane : public vqControl {
  public:
    static constexpr int kTwirlId = 12345;
    static constexpr int kTwirlSize = 10;
    static constexpr int kTwirlButtonType = 5;
    static constexpr int kPlainTitleHeight = 15;
    // The twirl's pictures: closed (right-pointing) and open (down-pointing).
    static constexpr int kBoxedTwirlClosed = 20636;
    static constexpr int kBoxedTwirlOpen = 20637;
    static constexpr int kPlainTwirlClosed = 1073;
    static constexpr int kPlainTwirlOpen = 1075;
    // Add operations' widths.
    static constexpr int kEditFieldWidth = 33;
    static constexpr int kSliderWidth = 142;
    static constexpr int kCapEdFieldWidth = 33;
    static constexpr int kWideCapEdFieldWidth = 48;
    static constexpr int kButtonWidth = 62;
    static constexpr int kWideButtonWidth = 135;

    // The pane's background (grey 0.5) and its frame's dark (0.4) and light (0.6) greys.
    static vqColor background() { return vqColor(32767, 32767, 32767, vqColor::kRGB); }
    static vqColor frameDark() { return vqColor(26214, 26214, 26214, vqColor::kRGB); }
    static vqColor frameLight() { return vqColor(39321, 39321, 39321, vqColor::kRGB); }

    // Made hidden: the owner shows it. Opens or closes without notifying.
    vqTwirlyPane(const vqRect& rect, vqWindow* parent, int id,
                 const vqTwirlyPaneOptions& options = {});
    ~vqTwirlyPane() override;

    // The window rectangle, the contents laid out anew, the closed rectangle cut to the title
    // height and, when open, the open rectangle (cut to the open height when one is set).
    void setRect(const vqRect& rect) override;
    // Tab among the listed controls, the twirl (open or close, notifying), else, in the plain
    // style, the parent's onControlChange.
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    bool draw(vqEvent& event) override;

    // Lets a deriving pane draw into its contents window while open; nothing here.
    virtual void drawContents(vqDevice& device);

    virtual void open(bool notify);
    virtual void close(bool notify);
    virtual bool isOpen();
    // Moves both rectangles so their top is y, then shows the one of the current state.
    virtual void moveTopTo(int y);
    // The closed rectangle takes the height (none below 0); the window changes at the next close
    // or setRect.
    virtual void setTitleHeight(int height);
    virtual int getTitleHeight() { return titleHeight_; }
    virtual void setClosedHeight(int height) { setTitleHeight(height); }
    virtual int getClosedHeight() { return titleHeight_; }
    // The open rectangle takes the height from now on; the window changes at the next open. A
    // negative height is "none" again and leaves the open rectangle as it is.
    virtual void setOpenHeight(int height);
    // The title caption's text, tool tip and help text; nothing on a boxed pane.
    virtual void setTitle(const char* title);
    virtual void setTitleToolTip(const char* text);
    virtual void setTitleHelpText(const char* text);
    // With closeFirst, close (notifying); then the twirl is hidden.
    virtual void hideTwirl(bool closeFirst);
    // The twirl is shown; with openNow, open (notifying).
    virtual void showTwirl(bool openNow);
    // The first control made by the builders whose control id is id, or whose control id is 0
    // and whose window id is id (an edit field's); null when none.
    virtual vqControl* findControl(int id);
    vqControl* getControl(int id) { return findControl(id); }

    // ---- The builders: a control in the contents window, with the pane's background, kept ----
    vqPictureFrame* addPictureFrame(int x, int y, int w, int h, int id);
    vqPictureButton* addPictureButton(int x, int y, int w, int h, int id);
    // 105 high, or 85 when compact.
    vqTransform* addTransform(int x, int y, int w, int id, bool withPivot, bool compact);
    // As wide as the text in the 11-pixel interface font.
    vqCaption* addCaption(int x, int y, const char* text);
    vqCaption* addLabel(int x, int y, int w, int h, const char* text);
    // Numeric; a width of 0 or less gives 33.
    vqEditField* addEditField(int x, int y, int id, const char* text, int w);
    // A labelled number field 33 wide; addWideCapEd's is 48 wide.
    vqCapEd* addCapEd(int x, int y, int captionWidth, int id, const char* label, double value,
                      double step, double largeStep);
    vqCapEd* addWideCapEd(int x, int y, int captionWidth, int id, const char* label,
                          double value, double step, double largeStep);
    vqMenu* addMenu(int x, int y, int w, int id);
    // 142 wide.
    vqSlider* addSlider(int x, int y, int id, const char* name, double minimum, double maximum,
                        double value, double decimals);
    // As wide as the label in the 11-pixel interface font, and the box.
    vqCheckbox* addCheckbox(int x, int y, int id, const char* label, bool ticked);
    vqCheckbox* addTallCheckbox(int x, int y, int id, const char* label, bool ticked);
    // 135 wide when wide, else 62.
    vqButton* addButton(int x, int y, int id, const char* label, bool wide);
    vqDirectionKnob* addDirectionKnob(int x, int y, int id, const char* name, double value1,
                                      double value2, bool twoValues);
    vqDivider* addVerticalDivider(int x, int y, int h);
    vqDivider* addHorizontalDivider(int x, int y, int w);
    vqFill* addFill(int x, int y, int w, int h);

    bool isBoxed() const { return boxed_; }
    vqTwirlyPaneContents* getContents() { return contents_; }
    vqPictureButton* getTwirl() { return twirl_; }
    vqCaption* getTitleCaption() { return titleCaption_; }
    const vqRect& getOpenRect() const { return openRect_; }
    const vqRect& getClosedRect() const { return closedRect_; }
    int getOpenHeight() const { return openHeight_; }
    // The controls the builders made, in order of making.
    int builtControlCount() const { return controls_.count(); }
    vqControl* builtControlAt(int index) const { return controls_[index]; }

  private:
    // Where the contents window goes in a pane of the size.
    vqRect contentsRect(int width, int height) const;
    // Gives a control made in the contents the pane's background and keeps it.
    template <typename Control>
    Control* adopt(Control* control) {
        control->setBackgroundColor(background(), false);
        controls_.append(control);
        return control;
    }
    // The open or closed state shown: the twirl, the contents (boxed) and the window rectangle.
    void showState(bool open, const vqRect& paneRect, bool notify);
    int labelWidth(const char* text);

    bool boxed_ = false;
    bool plain_ = true;
    vqTwirlyPaneContents* contents_ = nullptr;
    vqPictureButton* twirl_ = nullptr;
    vqCaption* titleCaption_ = nullptr;
    vqRect closedRect_;
    vqRect openRect_;
    int titleHeight_ = kPlainTitleHeight;
    int openHeight_ = -1;
    PtrArray<vqControl*> controls_{0, 10};
};
