#pragma once
// What the managers ask of the 3D text window, which the editors provide: running it on a text
// block, resolving and loading a block's fonts, and laying a block out as the window does. The
// bodies are those of a program without the window (tests, tools): nothing is laid out or
// applied, and every font counts as resolved.

#include <memory>
#include <string>

#include "core/services.h"

class TextBlock;

class TextWindowServices {
  public:
    virtual ~TextWindowServices() = default;

    // ---- the layout (selection_edits.cpp)
    // Lays the block's characters out again from its own line starts at its MaxWidth with default
    // attributes, drawing nothing (the 3D text window's layout, used after a project was loaded).
    // Without the text window: nothing.
    virtual void layoutTextBlock(class TextBlock& /*block*/) {}

    // ---- the window (text_object_commands.cpp)
    // What createTextObject hands the modal 3D text window and takes back from it.
    // The title bar the closing rectangle's height counts; the remembered height leaves it out.
    static constexpr int kTitleBarHeight = 32;
    struct TextWindowRun {
        // In: the window's rectangle (x, y, width, height), the block it opens on, the font its
        // new text starts with ("" for an existing block), the block's origin and the three
        // arguments of createTextObject, which the window keeps unchanged.
        int rect[4] = {0, 0, 0, 0};
        TextBlock* block = nullptr;
        std::string fontName;
        double origin[3] = {0.0, 0.0, 0.0};
        bool temporary = false;
        int option = 0;
        bool ownTrack = false;
        // In and out: the centring and whitespace check boxes, the editor's kept text and its two
        // values, and the rectangle the window had when it closed (its height counting a title
        // bar of kTitleBarHeight above the content, which the window opens with).
        bool centreCheck = false;
        bool whitespaceCheck = false;
        std::unique_ptr<TextBlock> keptEditorText;
        int keptValues[2] = {-1, 0};
        // Out: the block the window ended with (null when it deleted it) and whether its OK
        // applied the text (the OK handler builds the characters, buildTextObjects).
        TextBlock* endBlock = nullptr;
        bool applied = false;
    };
    // Runs the window modally until it closes. Without the window nothing is applied: it ends
    // with the block it was given, as if cancelled, every other value as handed in.
    virtual void runTextWindow(TextWindowRun& run) {
        run.endBlock = run.block;
        run.applied = false;
    }
    // The font of every run of the block resolved; with alert missing fonts are reported with OK
    // and Cancel, and false answers Cancel. Without the text window nothing is resolved: true.
    virtual bool checkTextBlockFonts(TextBlock& /*block*/, bool /*alert*/) { return true; }
    // The block's font objects released and loaded again for its runs. Without it: nothing.
    virtual void loadTextBlockFonts(TextBlock& /*block*/) {}
    // The keyboard focus given back to the frame manager's current window. Nothing.
    virtual void focusCurrentWindow() {}
};

inline TextWindowServices& textWindowServices() { return Service<TextWindowServices>::get(); }
