// The program's key bindings, one table for every context. The frame window's become its
// accelerator table, translated by the main loop before any window sees the key; Cut, Copy,
// Paste, Delete, Collect Files and the image imports show shortcuts in the menu that the
// workspace window's own key handling serves instead. A scene view's are asked by the view before
// its gesture keys (the arrows' steps); a letter binds in either case. The drawing view of the
// Object Drawing panel asks its own context the same way. The text window's editor
// and font list, the timeline, a layer list's rows and the swatch panels ask theirs the same way
// before their own keys (the caret's, the list's arrows).

#include "app/command_lists/command_lists.h"

namespace {

constexpr KeyContext kFrame = KeyContext::frameWindow;
constexpr KeyContext kWorkspace = KeyContext::workspaceWindow;
constexpr KeyContext kView = KeyContext::sceneView;
constexpr KeyContext kDrawing = KeyContext::drawingView;
constexpr KeyContext kEditor = KeyContext::objectEditor;
constexpr KeyContext kText = KeyContext::textWindow;
constexpr KeyContext kTimeline = KeyContext::timeline;
constexpr KeyContext kLayers = KeyContext::layerList;
constexpr KeyContext kBin = KeyContext::swatchBin;
constexpr KeyContext kPalette = KeyContext::materialPalette;

constexpr KeyBinding kBindings[] = {
    {kFrame, "Ctrl", "R", "file.renderFrame"},
    {kFrame, "Ctrl", "M", "file.renderMovie"},
    // The test render key: Render Movie with Shift held too renders the 3D Preview's main
    // camera view instead.
    {kFrame, "Ctrl+Shift", "M", "file.renderMovie"},
    {kFrame, "Ctrl", "A", "edit.selectAll"},
    {kFrame, "Ctrl", "D", "edit.duplicate"},
    {kFrame, "Ctrl", "E", "object.export.model"},
    {kFrame, "Ctrl", "F", "object.import.artwork"},
    {kFrame, "Ctrl", "I", "object.import.model"},
    {kFrame, "Ctrl", "L", "object.create.lathe"},
    {kFrame, "Ctrl", "P", "object.create.sphereKey"},
    {kFrame, "Ctrl", "N", "file.new"},
    {kFrame, "Ctrl", "O", "file.open"},
    {kFrame, "Ctrl", "S", "file.save"},
    {kFrame, "Ctrl", "T", "object.create.text"},
    {kFrame, "Ctrl", "W", "file.close"},
    {kFrame, "Ctrl", "Y", "edit.redo"},
    {kFrame, "Ctrl", "Z", "edit.undo"},

    // What reaches the workspace window: the clipboard, the image imports, redo by Shift, the
    // selection's deletion and clearing, grouping, the timeline's frame steps, and the 3D
    // Preview's modes and tools by their letters in either case.
    {kWorkspace, "Ctrl", "C", "edit.copy"},
    {kWorkspace, "Ctrl", "X", "edit.cut"},
    {kWorkspace, "Ctrl", "V", "edit.paste"},
    {kWorkspace, "Ctrl+Shift", "V", "edit.pasteOnNewLayer"},
    {kWorkspace, "Ctrl+Shift", "Z", "edit.redo"},
    {kWorkspace, "Ctrl+Shift", "C", "file.collectFiles"},
    {kWorkspace, "Ctrl+Shift", "I", "object.import.image"},
    {kWorkspace, "Ctrl+Shift", "F", "object.import.imageFolder"},
    {kWorkspace, "Ctrl", "G", "layers.group"},
    {kWorkspace, "Ctrl+Shift", "G", "layers.ungroup"},
    {kWorkspace, "Ctrl", "Left", "timeline.frameBack"},
    {kWorkspace, "Ctrl", "Up", "timeline.frameBack"},
    {kWorkspace, "Ctrl", "Right", "timeline.frameForward"},
    {kWorkspace, "Ctrl", "Down", "timeline.frameForward"},
    {kWorkspace, "-", "Delete", "edit.delete"},
    {kWorkspace, "-", "Backspace", "edit.delete"},
    {kWorkspace, "-", "Escape", "edit.deselectAll"},
    {kWorkspace, "-", "C", "view.mode.camera"},     {kWorkspace, "Shift", "C", "view.mode.camera"},
    {kWorkspace, "-", "O", "view.mode.object"},     {kWorkspace, "Shift", "O", "view.mode.object"},
    {kWorkspace, "-", "L", "view.mode.light"},      {kWorkspace, "Shift", "L", "view.mode.light"},
    {kWorkspace, "-", "T", "view.tool.tumble"},     {kWorkspace, "Shift", "T", "view.tool.tumble"},
    {kWorkspace, "-", "R", "view.tool.roll"},       {kWorkspace, "Shift", "R", "view.tool.roll"},
    {kWorkspace, "-", "M", "view.tool.track"},      {kWorkspace, "Shift", "M", "view.tool.track"},
    {kWorkspace, "-", "D", "view.tool.dolly"},      {kWorkspace, "Shift", "D", "view.tool.dolly"},
    {kWorkspace, "-", "S", "view.tool.scale"},      {kWorkspace, "Shift", "S", "view.tool.scale"},
    {kWorkspace, "-", "V", "view.tool.arrow"},      {kWorkspace, "Shift", "V", "view.tool.arrow"},
    {kWorkspace, "-", "Z", "view.tool.zoom"},       {kWorkspace, "Shift", "Z", "view.tool.zoom"},

    {kView, "-", "C", "view.mode.camera"},     {kView, "Shift", "C", "view.mode.camera"},
    {kView, "-", "O", "view.mode.object"},     {kView, "Shift", "O", "view.mode.object"},
    {kView, "-", "L", "view.mode.light"},      {kView, "Shift", "L", "view.mode.light"},
    {kView, "-", "T", "view.tool.tumble"},     {kView, "Shift", "T", "view.tool.tumble"},
    {kView, "-", "R", "view.tool.roll"},       {kView, "Shift", "R", "view.tool.roll"},
    {kView, "-", "M", "view.tool.track"},      {kView, "Shift", "M", "view.tool.track"},
    {kView, "-", "D", "view.tool.dolly"},      {kView, "Shift", "D", "view.tool.dolly"},
    {kView, "-", "S", "view.tool.scale"},      {kView, "Shift", "S", "view.tool.scale"},
    {kView, "-", "V", "view.tool.arrow"},      {kView, "Shift", "V", "view.tool.arrow"},
    {kView, "-", "Z", "view.tool.zoom"},       {kView, "Shift", "Z", "view.tool.zoom"},
    {kView, "-", "F", "view.frameSelection"},  {kView, "Shift", "F", "view.frameAll"},
    {kView, "-", "Escape", "view.deselect"},

    // The drawing view's: a typed capital is Shift held, and + is Shift with the = key. Alt with
    // Delete breaks the path at an inner anchor.
    {kDrawing, "-", "F", "drawing.fitView"},             {kDrawing, "Shift", "F", "drawing.fitView"},
    {kDrawing, "-", "J", "drawing.joinEnds"},            {kDrawing, "Shift", "J", "drawing.joinEnds"},
    {kDrawing, "-", "Delete", "drawing.deletePoints"},
    {kDrawing, "-", "Backspace", "drawing.deletePoints"},
    {kDrawing, "Alt", "Delete", "drawing.deletePointsBreaking"},
    {kDrawing, "Alt", "Backspace", "drawing.deletePointsBreaking"},
    {kDrawing, "-", "=", "drawing.zoomIn"},              {kDrawing, "Shift", "=", "drawing.zoomIn"},
    {kDrawing, "-", "-", "drawing.zoomOut"},
    // Its tool letters: a letter of a tool with sub-tools steps through them in lower case only
    // (the capitals go on to the panel's letters).
    {kDrawing, "-", "A", "drawingTools.pointSelect"},   {kDrawing, "Shift", "A", "drawingTools.pointSelect"},
    {kDrawing, "-", "O", "drawingTools.curveSelect"},   {kDrawing, "Shift", "O", "drawingTools.curveSelect"},
    {kDrawing, "-", "V", "drawingTools.arrow"},
    {kDrawing, "-", "P", "drawingTools.pen"},
    {kDrawing, "-", "N", "drawingTools.pencil"},        {kDrawing, "Shift", "N", "drawingTools.pencil"},
    {kDrawing, "-", "C", "drawingTools.corner"},
    {kDrawing, "-", "S", "drawingTools.shape"},
    {kDrawing, "-", "T", "drawingTools.text"},
    {kDrawing, "-", "D", "drawingTools.dolly"},         {kDrawing, "Shift", "D", "drawingTools.dolly"},
    {kDrawing, "-", "M", "drawingTools.track"},         {kDrawing, "Shift", "M", "drawingTools.track"},
    {kDrawing, "-", "R", "drawingTools.roll"},          {kDrawing, "Shift", "R", "drawingTools.roll"},
    {kDrawing, "-", "Z", "drawingTools.zoom"},          {kDrawing, "Shift", "Z", "drawingTools.zoom"},

    // The Object Drawing panel's tool letters, in either case; the drawing view's own keys come
    // first when it has the focus.
    {kEditor, "-", "P", "drawingTools.pen"},            {kEditor, "Shift", "P", "drawingTools.pen"},
    {kEditor, "-", "A", "drawingTools.pointSelect"},    {kEditor, "Shift", "A", "drawingTools.pointSelect"},
    {kEditor, "-", "V", "drawingTools.curveSelect"},    {kEditor, "Shift", "V", "drawingTools.curveSelect"},
    {kEditor, "-", "O", "drawingTools.objectSelect"},   {kEditor, "Shift", "O", "drawingTools.objectSelect"},
    {kEditor, "-", "N", "drawingTools.pencil"},         {kEditor, "Shift", "N", "drawingTools.pencil"},
    {kEditor, "-", "C", "drawingTools.corner"},         {kEditor, "Shift", "C", "drawingTools.corner"},
    {kEditor, "-", "S", "drawingTools.shape"},          {kEditor, "Shift", "S", "drawingTools.shape"},
    {kEditor, "-", "X", "drawingTools.split"},          {kEditor, "Shift", "X", "drawingTools.split"},
    {kEditor, "-", "H", "drawingTools.track"},          {kEditor, "Shift", "H", "drawingTools.track"},
    {kEditor, "-", "Z", "drawingTools.zoom"},           {kEditor, "Shift", "Z", "drawingTools.zoom"},

    // Ctrl+Return arrives as a line feed, which is the Return key's (vqkeys::bindingKeyOfEventCode).
    {kText, "Ctrl", "Return", "text.ok"},      {kText, "Ctrl", "J", "text.ok"},
    {kText, "Ctrl", "Tab", "text.ok"},         {kText, "-", "Escape", "text.cancel"},
    {kText, "Ctrl", "F", "text.findFont"},     {kText, "Ctrl", "Z", "text.undo"},
    {kText, "Ctrl", "Y", "text.redo"},
    {kText, "Ctrl", "1", "text.favourite.1"},  {kText, "Ctrl", "2", "text.favourite.2"},
    {kText, "Ctrl", "3", "text.favourite.3"},  {kText, "Ctrl", "4", "text.favourite.4"},
    {kText, "Ctrl", "5", "text.favourite.5"},

    {kTimeline, "-", "Delete", "timeline.deleteSegments"},
    {kTimeline, "-", "Backspace", "timeline.deleteSegments"},
    {kTimeline, "-", "Home", "timeline.toStart"},
    {kTimeline, "Ctrl", "Home", "timeline.toStart"},
    {kTimeline, "Shift", "Home", "timeline.toWorkStart"},
    {kTimeline, "Ctrl", "Up", "timeline.frameBack"},
    {kTimeline, "Ctrl", "Down", "timeline.frameForward"},
    {kTimeline, "Ctrl+Shift", "Up", "timeline.tenFramesBack"},
    {kTimeline, "Ctrl+Shift", "Down", "timeline.tenFramesForward"},

    {kLayers, "-", "Delete", "edit.delete"},   {kLayers, "-", "Backspace", "edit.delete"},
    {kBin, "-", "Delete", "swatches.deleteSelected"},
    {kBin, "-", "Backspace", "swatches.deleteSelected"},
    {kPalette, "-", "Delete", "palette.deleteSelected"},
    {kPalette, "-", "Backspace", "palette.deleteSelected"},
};

}  // namespace

std::span<const KeyBinding> programKeyBindings() {
    return kBindings;
}
