#pragma once
// OrvikTextEdit: the control in which the user types and styles the text of a 3D text object.
//
// It edits a private copy of the object's editor block, shows it laid out exactly as the 3D
// characters will be (text/text_layout.h, same wrap width and attributes), and keeps a caret, a
// selection with an active end, a typing attribute, a private clipboard block that keeps the
// attributes of what was cut or copied, and an undo history of whole states.
//
// What the parent hears (an int change, vqControl::notifyParent): kMoved after a press that
// moves the caret, during a drag, after a double-click, undo and redo; kTyped after every
// editing or moving key. The window's shortcuts are not the editor's: it asks the keymap of the
// window it is in (app/commands/keymap.h, the text window's rows) before its own keys.
//
// The system clipboard: cut and copy put the selection's plain text there as well as in the
// private block; a paste takes the private block (with its attributes) while the system clipboard
// still holds the text this control put there, and the system clipboard's text otherwise, so
// that text copied in another program is what gets pasted.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text/text_attr.h"
#include "text/text_layout.h"
#include "toolkit/controls/vq_control.h"

class TextBlock;
class vqDevice;

// A copy of the block in its scene that names no other block, so that the copy's end never
// unlinks or deletes the blocks the source is linked with (the editor's private blocks).
std::unique_ptr<TextBlock> makePrivateTextCopy(const TextBlock& source);

// One undo state: the text (null for a state that restores only the caret, the selection, the
// typing attribute and the width), the typing attribute, the caret, the selection and the width.
struct TextEditState {
    std::unique_ptr<TextBlock> text;
    TextAttr attr;
    int caret = 0;
    int selectionSize = 0;
    int maxWidth = 0;
};

class OrvikTextEdit : public vqControl {
  public:
    // Notification values.
    static constexpr int kMoved = 0;
    static constexpr int kTyped = 1;
    // The text's distance from the control's edges.
    static constexpr int kMargin = 5;

    // Edits a copy of the object block's editor block (of the block itself when it has none).
    // The caret goes to the end and the typing attribute is the last character's (defaultAttr
    // for an empty text); the first undo state holds the text.
    OrvikTextEdit(const vqRect& rect, vqWindow* parent, int id, int maxWidth,
                  TextBlock& objectBlock, const TextAttr& defaultAttr);
    ~OrvikTextEdit() override;

    // ---- the control
    void setRect(const vqRect& rect) override;
    bool draw(vqEvent& event) override;
    bool onDoubleClick(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    void onMouseEnter(const vqPoint&) override {}
    void onMouseLeave(const vqPoint&) override {}
    void onFocusGained() override;
    void onFocusLost() override;
    bool onKeyDown(vqEvent& event) override;
    void onIdle() override;
    void getTypeName(char* out) const override;

    // ---- text and geometry
    // The edited block; null after releaseText.
    TextBlock* getTextBlock() const { return textBlock_.get(); }
    void getCaretPosition(int& x, int& y, int& height) const;
    int getTextWidth() const { return layoutTextWidth(lines_); }
    int getTextHeight() const { return layoutTextHeight(lines_); }
    const LineTable& getLines() const { return lines_; }
    int getCaretLine() const { return caretLine_; }
    void selectAll();
    void setMaxWidth(int width, bool withUndo);
    int getMaxWidth() const { return maxWidth_; }
    // Deletes the history and the edited block (the user cancelled).
    void releaseText();
    // Written by the owning window from its scroll bars.
    void setScroll(int x, int y);
    // The character index at a point of the control.
    int indexAtPoint(int x, int y, bool toLineEnd) const;
    // Lays the text out again (as every paint does) and works out the caret's place.
    void relayout();

    // ---- caret, selection and typing attribute
    int getCaret() const { return caret_; }
    int getSelectionLength() const { return selectionSize_; }
    bool isCaretAtEnd() const { return caretAtEnd_; }
    // Places the caret and the selection (held to the text); the active end is the right one.
    void setSelection(int caret, int size);
    const TextAttr& getCurrentAttr() const { return currentAttr_; }
    bool isFocused() const { return focused_; }

    // ---- undo
    void pushUndoState(bool withText);
    void undo();
    void redo();
    int getHistoryCount() const { return int(history_.size()); }
    int getHistoryPos() const { return historyPos_; }
    // The most states the history keeps (the preferences' number of undos); at least 1.
    void setUndoLimit(int limit) { undoLimit_ = limit < 1 ? 1 : limit; }

    // ---- private clipboard
    void copyScrap(std::unique_ptr<TextBlock>& out, int& start, int& count) const;
    void setScrap(const TextBlock& source, int start, int count);
    void copySelection();
    void cutSelection();
    using vqControl::paste;
    void paste();
    // Inserts text as typed or pasted: a return or a line feed becomes a return, invalid UTF-8
    // bytes are read as Windows-1252 characters, characters beyond 16 bits as surrogate pairs.
    void insertText(const std::string& utf8);

    // ---- attributes of the selection (without one: the typing attribute); uniform, when given,
    // tells whether every selected character has the same value
    int getSelectionFontIndex(bool* uniform = nullptr) const;
    int getSelectionAlignment(bool* uniform = nullptr) const;
    double getSelectionSize(bool* uniform = nullptr) const;
    double getSelectionLeading(bool* uniform = nullptr) const;  // automatic as -1.2 x Size
    double getSelectionSpacing(bool* uniform = nullptr) const;
    double getSelectionWidthScale(bool* uniform = nullptr) const;
    double getSelectionHeightScale(bool* uniform = nullptr) const;
    double getSelectionBaseShift(bool* uniform = nullptr) const;
    double getSelectionKerning(bool* uniform = nullptr) const;
    void applyAttributes(const TextAttr& attr);
    void setFontName(const char* name);
    void setAlignment(int alignment);
    void setSize(double size);
    void setLeading(double leading);
    void setSpacing(double spacing);
    void setWidthScale(double scale);
    void setHeightScale(double scale);
    void setBaseShift(double shift);
    void setKerning(double kerning);

  private:
    friend class OrvikTextEditKeys;

    void restoreState(TextEditState& state);
    std::unique_ptr<TextEditState> makeState(bool withText) const;
    void typingAttrFromCaret();
    // Inserts one code at the caret in the typing attribute, replacing the selection.
    void insertCode(int code, bool fromPaste);
    int referenceOrigIndex() const;
    void deleteSelection();
    void drawText(vqDevice& device);
    // Draws one character; the canvas keeps the font of the run drawn last (fontOf).
    void drawGlyph(vqDevice& device, const PlacedChar& placed, const TextAttr*& fontOf);
    // Whether a line placed at that baseline shows in the control.
    bool isLineShown(const LineInfo& line, int baseline, int clientHeight) const;
    void ensureLayout() {
        if (!layoutValid_) relayout();
    }
    // Attribute queries and setters share these walks.
    double selectionValue(double (*read)(const TextAttr&), bool* uniform) const;
    void changeSelection(bool orBeforeCaret, const std::function<void(TextAttr&)>& change);

    std::unique_ptr<TextBlock> textBlock_;
    int maxWidth_ = 0;
    bool focused_ = true;
    TextAttr currentAttr_;
    uint32_t blinkTime_ = 0;
    bool caretVisible_ = true;
    int caret_ = 0;
    int selectionSize_ = 0;
    bool caretAtEnd_ = true;
    int caretX_ = 0;
    int caretY_ = 0;
    int caretHeight_ = 0;
    int caretLine_ = 0;
    int scrollX_ = 0;
    int scrollY_ = 0;
    LineTable lines_;
    std::vector<int> lineBaselines_;  // y of each line's baseline in the last layout
    bool layoutValid_ = false;        // the last layout is of the text as it stands
    int anchor_ = 0;
    bool dragging_ = false;
    std::unique_ptr<TextBlock> scrap_;
    int scrapStart_ = 0;
    int scrapCount_ = 0;
    std::string scrapClipboardText_;  // what cut or copy put on the system clipboard
    std::vector<std::unique_ptr<TextEditState>> history_;
    int historyPos_ = -1;
    int undoLimit_ = 50;
};
