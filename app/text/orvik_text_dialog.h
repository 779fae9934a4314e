#pragma once
// OrvikTextDialog: the modal "3D Text" window in which the user types the text of a 3D text
// object and styles its characters. The font pane fills its left side; to its right the
// attribute area (alignment, three check boxes, seven number rows with arrows and presets, the
// favourites button), OK, Cancel and "Rebuild all characters"; below, the block width marker,
// the text editor and its two scroll bars.
//
// The window edits a private copy of the block's text (the editor's); the block, its objects and
// the scene change only when OK applies the text through the object manager, which builds or
// rebuilds the block's character objects. Cancel leaves everything as it was.
//
// Every control reports to the window through onControlChange, which turns the change into one
// command (the control's id, a value and, for the scroll bars, the kind of scroll) and runs it
// through onCommand. The window's shortcuts (OK, Cancel, the font list, the favourites, undo
// from anywhere in it) are rows of the program's keymap for the text window, which its editor
// and font list ask before their own keys; their commands (app/command_lists/
// text_window_commands.cpp) call the operations below.

#include <memory>
#include <string>
#include <vector>

#include "app/commands/command_context_holder.h"
#include "text/text_attr.h"
#include "toolkit/controls/vq_tabbed_window.h"

class OrvikFontPane;
class OrvikObjectManager;
class OrvikPrefs;
class OrvikTextEdit;
class OrvikTextManager;
class OrvikTrackManager;
class OrvikSceneManager;
class TextBlock;
class vqCaption;
class vqCheckbox;
class vqPictureButton;
class vqButton;
class vqEditField;
class vqMenu;
class vqScrollbar;
class vqScrollButton;
class vqWidthMarker;

// What the window works with besides its block; any may be null (a scratch edit, a test).
struct TextDialogContext {
    OrvikTextManager* textManager = nullptr;
    OrvikPrefs* prefs = nullptr;
    OrvikSceneManager* sceneManager = nullptr;
    OrvikObjectManager* objectManager = nullptr;
    OrvikTrackManager* trackManager = nullptr;
    // The most undo states the editor keeps (the preferences' number of undos).
    int undoLimit = 50;
    // The context the window's keys run their commands in (null: only the controls' own keys
    // work); it outlives the window.
    UiContext* commands = nullptr;
};

// One command of the window: the sending control's id, its value and, for a scroll bar, the
// kind of scroll (kScroll... below).
struct TextDialogCommand {
    int id = 0;
    int value = 0;
    int kind = 0;
};

class OrvikTextDialog : public vqTabbedWindow, public CommandContextHolder {
  public:
    // Control ids.
    enum Id : int {
        kOk = 1,
        kCancel = 2,
        kRebuild = 3,
        kFontMenu = 4,
        kAlignLeft = 5,  // to kAlignLeft + 4: justify all
        kCentreBlock = 11,
        kWhitespace = 12,
        kFontPreviews = 13,
        kSizeField = 14,  // each field's preset menu has the field's id + 1
        kLeadingField = 16,
        kSpacingField = 18,
        kWidthScaleField = 20,
        kHeightScaleField = 22,
        kBaseShiftField = 24,
        kKerningField = 26,
        kAddFavourite = 28,
        kWidthMarker = 29,
        kTextEdit = 30,
        kHorizontalBar = 31,
        kVerticalBar = 32,
        kFontPane = 34,
    };
    // Scroll kinds of the scroll bars' commands.
    static constexpr int kScrollLineForward = 14, kScrollLineBack = 15, kScrollPageForward = 16,
                         kScrollPageBack = 17, kScrollTo = 18;
    // The value a preset menu's item sends for zero (a menu refuses the value 0).
    static constexpr int kMenuZero = -25000;
    static constexpr int kAttributeFieldCount = 7;
    static constexpr const char* kSmallSizeWarning =
        "Warning: You have set the font size below 60.\rPresets and smoothing are designed to "
        "work with\r72 point letters. Using smaller values will\rmake your letters look blocky "
        "and will require\rextra adjustments. Only use values smaller than 72\rwhen you know "
        "what you're doing.";

    // A shown window on the block (not owned; it outlives the window), at (x, y) on the screen
    // with rect's size. defaultFontName starts a block without characters.
    OrvikTextDialog(const vqRect& rect, const char* title, TextBlock* block, int x, int y,
                    const char* defaultFontName, bool createOption, bool isScratchEdit,
                    const TextDialogContext& context);
    ~OrvikTextDialog() override;

    void getTypeName(char* out) const override;
    bool draw(vqEvent& event) override;
    bool onResize(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onKeyDown(vqEvent& event) override;
    void onFocusGained() override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;

    // Runs one command; true when it was fully handled and the caller is to do nothing more.
    using vqTabbedWindow::onCommand;
    bool onCommand(const TextDialogCommand& command);
    // Places the controls for a window of that size (the current size when either is not
    // positive).
    void layout(int width, int height);
    void loadTextBlock(TextBlock* block, const char* defaultFontName);
    void refreshAttributeControls();
    void refreshFontDisplay();
    void updateEditorScrollbars(bool reveal);

    // ---- what the window's shortcuts do
    UiContext* commandContext() const override { return context_.commands; }
    // OK: applies the text (after the warnings' questions) and ends the window's loop, unless
    // a question sends the user back to editing.
    void confirm() { pressOk(); }
    // Cancel: the block and the document as they were; the loop ends.
    void dismiss() { cancel(); }
    // The keyboard goes to the font list, where typing finds a font.
    void focusFontList();
    // The favourite n (1 for the first) is applied to the selection.
    void applyFavourite(int n);

    // ---- font and block services (orvik_text_dialog_fonts.cpp)
    // Every run's Index becomes its font's place in the installed-font list; a font not installed
    // is noted and, with substitute, replaced by "Times New Roman". With report a missing font is
    // told with OK and Cancel over the owner: false answers Cancel.
    static bool resolveTextBlockFonts(TextBlock& block, vqWindow* owner, bool report,
                                      bool substitute);
    // The message resolveTextBlockFonts shows for the distinct missing names (the first four).
    static std::string missingFontsReport(int missingCount, const std::vector<std::string>& names);
    // The block's loaded fonts made again for its runs (whose Index is an installed-font index on
    // entry and the loaded font's place in the block afterwards).
    static void loadBlockFonts(TextBlock& block);
    bool substituteEditorFonts();
    void adoptEditorFonts();

    // ---- check boxes, absent ones answering false
    bool isCenterBlockChecked() const;
    void setCenterBlockChecked(bool on);
    bool isRebuildChecked() const;
    void setRebuildChecked(bool on);
    bool isWhitespaceChecked() const;
    void setWhitespaceChecked(bool on);

    // ---- state the opener and the tests read
    bool isOkPressed() const { return okPressed_; }
    TextBlock* getTextBlock() const { return textBlock_; }
    const TextAttr& getCurrentAttr() const { return *currentAttr_; }
    int getAlignment() const { return alignment_; }
    bool hasTweaks() const { return hasTweaks_; }
    OrvikTextEdit* getTextEdit() const { return textEdit_; }
    OrvikFontPane* getFontPane() const { return fontPane_; }
    vqEditField* getField(int fieldId) const;
    vqPictureButton* getAlignmentButton(int alignment) const;
    vqScrollbar* getScrollbar(bool vertical) const {
        return vertical ? verticalScrollbar_ : horizontalScrollbar_;
    }
    vqWidthMarker* getWidthMarker() const { return blockWidthMarker_; }
    const std::string& getFontNameShown() const { return fontNameShown_; }
    // The small-size warning was shown in this program run.
    static bool wasSmallSizeWarned();
    static void resetSmallSizeWarning();

  private:
    struct NumberRow {
        vqCaption* caption = nullptr;
        vqEditField* field = nullptr;
        vqScrollButton* arrows = nullptr;
        vqMenu* menu = nullptr;
    };

    void makeControls(const vqRect& rect);
    void makeAttributeControls();
    void makeNumberRow(int index);
    void place(vqWindow* control);
    void setUpCurrentAttr(const char* defaultFontName);
    void adoptFontName(const char* name);
    void showFontName(const std::string& name);
    int paneIndexOfFont(const char* name) const;
    void showAlignment(int alignment);
    void showNumber(int fieldId, double value, bool uniform);

    // The commands (orvik_text_dialog_commands.cpp).
    void chooseFont(int value);
    void chooseAlignment(int alignment);
    void fieldCommitted(int fieldId);
    void presetChosen(int menuId, int value);
    void applyFieldValue(int fieldId, double value);
    void addFavourite();
    void keepFavourite(const char* name, bool replace);
    void widthMarkerMoved(int value);
    void editorNotified(int value);
    void scrolled(int barId, int value, int kind);
    void fontPaneNotified(int value);
    void refillFavourites();
    bool pressOk();
    bool askAboutTweaks(bool& resetTweaks);
    void applyToScene(bool resetTweaks);
    void cancel();

    TextDialogContext context_;
    bool isScratchEdit_ = false;
    bool okPressed_ = false;
    bool hasTweaks_ = false;
    bool createOption_ = false;
    std::unique_ptr<TextBlock> savedBlock_;
    TextBlock* textBlock_ = nullptr;
    std::unique_ptr<TextAttr> currentAttr_;
    int alignment_ = 1;
    std::string fontNameShown_;

    OrvikFontPane* fontPane_ = nullptr;
    vqCaption* fontNameCaption_ = nullptr;
    vqPictureButton* alignButtons_[5] = {};
    vqCheckbox* fontPreviewCheckbox_ = nullptr;
    vqCheckbox* centerBlockCheckbox_ = nullptr;
    vqCheckbox* whitespaceCheckbox_ = nullptr;
    NumberRow rows_[kAttributeFieldCount];
    vqButton* addFavoriteButton_ = nullptr;
    vqButton* okButton_ = nullptr;
    vqButton* cancelButton_ = nullptr;
    vqCheckbox* rebuildCheckbox_ = nullptr;
    vqWidthMarker* blockWidthMarker_ = nullptr;
    OrvikTextEdit* textEdit_ = nullptr;
    vqScrollbar* verticalScrollbar_ = nullptr;
    vqScrollbar* horizontalScrollbar_ = nullptr;
    // Every control the window made, deleted with it (the font pane last).
    std::vector<std::unique_ptr<vqWindow>> owned_;
    std::vector<vqWindow*> placedControls_;
    std::vector<int> controlColumns_;
};
