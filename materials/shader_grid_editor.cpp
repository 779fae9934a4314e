// The Grid Editor: the grid's fields as the rows of the generated shader settings dialog.

#include "materials/shader_editor_rows.h"
#include "materials/shader_grid.h"

namespace grid_editor {

using Kind = OrvikShaderParam::Kind;
using G = GridPreset;

constexpr const char* kOpacityHelp = "Sets the opacity level for this color.";

// One set of lines' rows: shown, colour, opacity, spacing, width, centre and phase shift.
struct GridLineRows {
    const char* shown;
    const char* color;
    const char* opacity;
    const char* spacing;
    const char* width;
    const char* center;
    const char* shift;
    bool G::*visible;
    ColorF G::*lineColor;
    double G::*lineSpacing, G::*lineWidth, G::*lineCenter, G::*lineShift;
    // The help texts, in the same order.
    const char* help[7];
};

void addLineRows(shadereditor::Rows<GridPreset>& rows, const GridLineRows& l) {
    rows.push_back(
        {.kind = Kind::checkbox, .label = l.shown, .field = l.visible, .help = l.help[0]});
    rows.push_back(
        {.kind = Kind::color, .label = l.color, .field = l.lineColor, .help = l.help[1]});
    rows.push_back({.kind = Kind::slider,
                    .label = l.opacity,
                    .field = l.lineColor,
                    .decimals = 2,
                    .help = l.help[2]});
    rows.push_back({.kind = Kind::slider,
                    .label = l.spacing,
                    .field = l.lineSpacing,
                    .maximum = 100,
                    .decimals = 1,
                    .knee = 10,
                    .help = l.help[3]});
    rows.push_back({.kind = Kind::slider,
                    .label = l.width,
                    .field = l.lineWidth,
                    .maximum = 100,
                    .decimals = 1,
                    .knee = 5,
                    .help = l.help[4]});
    rows.push_back({.kind = Kind::slider,
                    .label = l.center,
                    .field = l.lineCenter,
                    .minimum = -100,
                    .maximum = 100,
                    .help = l.help[5]});
    rows.push_back({.kind = Kind::slider,
                    .label = l.shift,
                    .field = l.lineShift,
                    .minimum = -200,
                    .maximum = 200,
                    .help = l.help[6]});
}

const GridLineRows kHorizontalRows = {
    "Show Horizontal Lines",
    "H Line Color",
    "H Line Opacity",
    "H Line Spacing",
    "H Line Width",
    "H Line Center",
    "H Phase Shift",
    &G::hVisible,
    &G::hColor,
    &G::hLineSpacing,
    &G::hWidth,
    &G::hCenter,
    &G::hShift,
    {"Show or hide the horizontal lines.", "Select the horizontal line color.", kOpacityHelp,
     "Sets the spacing between the horizontal lines.", "Sets the horizonal line width.",
     "Sets the horizonal line center offset.", "Sets the horizonal line phase shift."}};
const GridLineRows kVerticalRows = {
    "Show Vertical Lines",
    "V Line Color",
    "V Line Opacity",
    "V Line Spacing",
    "V Line Width",
    "V Line Center",
    "V Phase Shift",
    &G::vVisible,
    &G::vColor,
    &G::vLineSpacing,
    &G::vWidth,
    &G::vCenter,
    &G::vShift,
    {"", "Select the vertical line color.", kOpacityHelp,
     "Sets the spacing between the vertical lines.", "Sets the vertical line width.",
     "Sets the vertical line center offset.", "Sets the vertical line phase shift."}};

// The presets, the layout, the two sets of lines, the fill and the rotation, with dividers
// between the groups.
const shadereditor::Rows<GridPreset>& gridEditorRows() {
    static const shadereditor::Rows<GridPreset> rows = [] {
        shadereditor::Rows<GridPreset> r;
        r.push_back({.kind = Kind::menu, .label = "Presets"});
        r.push_back({});
        r.push_back({.kind = Kind::menu,
                     .label = "Line Layout",
                     .field = &G::style,
                     .items = {{"Grid Paper", ShaderGrid::kGridPaper},
                               {"Radial Circles", ShaderGrid::kRadialCircles},
                               {"Radial Squares", ShaderGrid::kRadialSquares},
                               {"Radial Triangles", ShaderGrid::kRadialTriangles}},
                     .help = "Select the look of the grid."});
        r.push_back({});
        addLineRows(r, kHorizontalRows);
        r.push_back({});
        addLineRows(r, kVerticalRows);
        r.push_back({});
        r.push_back({.kind = Kind::color,
                     .label = "Fill Color",
                     .field = &G::fillColor,
                     .help = "Select the fill color between the lines."});
        r.push_back({.kind = Kind::slider,
                     .label = "Fill Opacity",
                     .field = &G::fillColor,
                     .decimals = 2,
                     .help = kOpacityHelp});
        r.push_back({});
        r.push_back({.kind = Kind::slider,
                     .label = "Line Rotation",
                     .field = &G::lineRotation,
                     .minimum = -360,
                     .maximum = 360,
                     .decimals = 1,
                     .help = "Sets the line rotation."});
        return r;
    }();
    return rows;
}

std::vector<std::string> gridPresetNames() {
    std::vector<std::string> names;
    for (const GridPreset& p : ShaderGrid::presets())
        names.push_back(p.presetName);
    return names;
}

// Shared by every grid shader for the program's run.
ShaderDialogPlace gridEditorPlace;

}  // namespace grid_editor

void ShaderGrid::fillEditorParams(ShaderParamEntries& entries) const {
    shadereditor::makeEntries(grid_editor::gridEditorRows(), grid_editor::gridPresetNames(),
                              entries);
    shadereditor::exchangeEntries(grid_editor::gridEditorRows(), entries, p_);
}

void ShaderGrid::applyEditorParams(ShaderParamEntries& entries) {
    shadereditor::applyEntries(grid_editor::gridEditorRows(), presets(), entries, p_);
}

bool ShaderGrid::openEditor(vqWindow* caller, int commandId, int, int) {
    ShaderParamEntries entries;
    fillEditorParams(entries);
    return runShaderEditor({.caller = caller,
                            .commandId = commandId,
                            .title = "Grid Editor",
                            .width = 485,
                            .height = 800,
                            .place = &grid_editor::gridEditorPlace,
                            .shader = this,
                            .entries = &entries});
}
