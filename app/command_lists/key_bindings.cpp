// The program's key bindings, one table for every context. The frame window's become its
// accelerator table, translated by the main loop before any window sees the key; Cut, Copy,
// Paste, Delete, Collect Files and the image imports show shortcuts in the menu that the
// workspace window's own key handling serves instead. A scene view's are asked by the view before
// its gesture keys (the arrows' steps); a letter binds in either case.

#include "app/command_lists/command_lists.h"

namespace {

constexpr KeyContext kFrame = KeyContext::frameWindow;
constexpr KeyContext kView = KeyContext::sceneView;

constexpr KeyBinding kBindings[] = {
    {kFrame, "Ctrl", "R", "file.renderFrame"},
    {kFrame, "Ctrl", "M", "file.renderMovie"},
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
};

}  // namespace

std::span<const KeyBinding> programKeyBindings() {
    return kBindings;
}
