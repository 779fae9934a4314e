// The Cloudy Noise and Cellular Noise editors: the noise shaders' parameters as the rows of the
// generated shader settings dialog. The two share their colour rows, their shaping rows and the
// seed; each has its own type menus and the rows of its own looks.

#include "materials/shader_editor_rows.h"
#include "materials/shader_noise_perlin.h"
#include "materials/shader_noise_worley.h"

namespace noise_editors {

using Kind = OrvikShaderParam::Kind;

constexpr const char* kColorHelp =
    "To do simple noise patterns select the Noise\rshader from the RGB menu then use the color\r"
    "pickers in this window.  This will give you\rsimple, two-color noise.\r\rIf you want more "
    "interesting noise patterns,\rchoose the Noise shader from the Alpha\rmenu.  Leaving the "
    "Colors on Black and White\rwill create an alpha channel mask.  Then you\rcan apply "
    "gradients, colors or images as the\rRGB color for the noise.\r\rUsing the Noise shader in "
    "the alpha channel\rlets you stack several Noise shaders on top of\reach other for really "
    "nice effects.";
constexpr const char* kOpacityHelp =
    "If you are using Noise for the Alpha channel\ryou don't have to use this Opacity value.\r\r"
    "In Alpha channels, white is opaque and black\ris transparent.";
constexpr const char* kOpacityTip = "Sets the opacity level for this color.";

template <typename P>
void addColorRows(shadereditor::Rows<P>& rows, const char* colorTip) {
    rows.push_back({.kind = Kind::color,
                    .label = "Color 1",
                    .field = &P::color1,
                    .toolTip = colorTip,
                    .help = kColorHelp});
    rows.push_back({.kind = Kind::slider,
                    .label = "Color 1 Opacity",
                    .field = &P::color1,
                    .decimals = 2,
                    .toolTip = kOpacityTip,
                    .help = kOpacityHelp});
    rows.push_back({.kind = Kind::color, .label = "Color 2", .field = &P::color2});
    rows.push_back(
        {.kind = Kind::slider, .label = "Color 2 Opacity", .field = &P::color2, .decimals = 2});
}

template <typename P>
void addSizeRow(shadereditor::Rows<P>& rows) {
    rows.push_back({.kind = Kind::slider,
                    .label = "Size",
                    .field = &P::Size,
                    .minimum = 0.1,
                    .maximum = 200,
                    .decimals = 1,
                    .knee = 25,
                    .toolTip = "Makes the Noise pattern larger or smaller"});
}

// From the black and white points to the gamma.
template <typename P>
void addShapingRows(shadereditor::Rows<P>& rows) {
    rows.push_back({.kind = Kind::doubleSlider,
                    .label = "Black/White Points",
                    .field = &P::BlackPoint,
                    .decimals = 2,
                    .second = &P::WhitePoint,
                    .toolTip = "Sets the hard mix between Color 1 or Color 2"});
    rows.push_back(
        {.kind = Kind::slider,
         .label = "Smoothing",
         .field = &P::PointSmooth,
         .decimals = 1,
         .toolTip = "Sets the smoothing amount used between the black and white points"});
    rows.push_back({.kind = Kind::slider,
                    .label = "Gamma",
                    .field = &P::Gamma,
                    .minimum = -1,
                    .decimals = 2,
                    .toolTip = "Pushes the smooth mix more toward Color 1 or Color 2"});
}

template <typename P>
ShaderEditorRow<P> stretchRow() {
    return {.kind = Kind::slider,
            .label = "Stretch",
            .field = &P::Stretch,
            .minimum = -100,
            .maximum = 100,
            .decimals = 1,
            .toolTip = "Pulls the noise in a horizontal or vertical direction"};
}

template <typename P>
ShaderEditorRow<P> seedRow() {
    return {.kind = Kind::slider,
            .label = "Random Seed",
            .field = &P::Seed,
            .minimum = 1,
            .maximum = 100,
            .toolTip = "Creates variations on the same settings"};
}

template <typename P>
std::vector<std::string> presetNames(const std::vector<P>& presets) {
    std::vector<std::string> names;
    for (const P& p : presets)
        names.push_back(p.name);
    return names;
}

const shadereditor::Rows<PerlinNoiseParams>& perlinRows() {
    using P = PerlinNoiseParams;
    static const shadereditor::Rows<P> rows = [] {
        shadereditor::Rows<P> r;
        r.push_back({.kind = Kind::menu, .label = "Presets"});
        r.push_back({});
        r.push_back({.kind = Kind::menu,
                     .label = "Noise Type",
                     .field = &P::Type,
                     .items = {{"Cloud", P::kCloud}, {"Lava", P::kLava}, {"Marble", P::kMarble}},
                     .toolTip = "Select the noise calculation"});
        addColorRows(r,
                     "Select the noise colors.\rCloudy Noise varies between two colors and "
                     "two\rlevels of opacity.");
        r.push_back({});
        addSizeRow(r);
        r.push_back({.kind = Kind::slider,
                     .label = "Complexity",
                     .field = &P::Complexity,
                     .minimum = 1,
                     .maximum = 20,
                     .toolTip = "Makes the Noise smoother or more agitated"});
        addShapingRows(r);
        r.push_back({.kind = Kind::slider,
                     .label = "Persistence",
                     .field = &P::Persistence,
                     .minimum = 0.1,
                     .maximum = 0.9,
                     .decimals = 2,
                     .toolTip = "Sets the amount of internal noise overlap"});
        r.push_back(stretchRow<P>());
        r.push_back({.kind = Kind::slider,
                     .label = "Marble - Stripe Width",
                     .field = &P::Narrow,
                     .minimum = 0.01,
                     .maximum = 1,
                     .decimals = 2,
                     .toolTip = "Adds black between the marble layers"});
        r.push_back({.kind = Kind::slider,
                     .label = "Marble - Num Stripes",
                     .field = &P::NumStripes,
                     .minimum = 1,
                     .maximum = 100,
                     .toolTip = "Increases the number of marble layers"});
        r.push_back(seedRow<P>());
        return r;
    }();
    return rows;
}

const shadereditor::Rows<WorleyNoiseParams>& worleyRows() {
    using P = WorleyNoiseParams;
    static const shadereditor::Rows<P> rows = [] {
        shadereditor::Rows<P> r;
        r.push_back({.kind = Kind::menu, .label = "Presets"});
        r.push_back({});
        r.push_back(
            {.kind = Kind::menu,
             .label = "Noise Type",
             .field = &P::Type,
             .items = {{"Soft Cells", 1}, {"Hard Cells", 2}, {"Ring Cells", 3}, {"Flat Cells", 4}},
             .toolTip = "Select the noise type"});
        r.push_back(
            {.kind = Kind::menu,
             .label = "Noise Method",
             .field = &P::Method,
             .items = {{"Circular", 1}, {"Squarish 1", 2}, {"Squarish 2", 3}, {"Starry", 4}},
             .toolTip = "Select the noise method"});
        addColorRows(r,
                     "Select the pattern colors.\rNoise varies between two colors and "
                     "two\rlevels of opacity.");
        r.push_back({});
        addSizeRow(r);
        addShapingRows(r);
        r.push_back(stretchRow<P>());
        r.push_back({});
        r.push_back({.kind = Kind::slider,
                     .label = "Ring Complexity",
                     .field = &P::RingComplexity,
                     .minimum = 1,
                     .maximum = 20,
                     .toolTip = "Sets the complexity of the Rings Noise Type"});
        r.push_back({.kind = Kind::slider,
                     .label = "Starry Size",
                     .field = &P::Exponent,
                     .minimum = 0,
                     .maximum = 10,
                     .decimals = 1,
                     .toolTip = "Sets the size of the Starry Noise Type"});
        r.push_back({.kind = Kind::slider,
                     .label = "Flat Cell Quality (Slow)",
                     .field = &P::FlatQuality,
                     .minimum = 1,
                     .maximum = 5,
                     .toolTip = "Sets the anti-aliasing for the Flat Cells"});
        r.push_back({});
        r.push_back(seedRow<P>());
        return r;
    }();
    return rows;
}

// Each class's dialog place, for the program's run.
ShaderDialogPlace perlinEditorPlace;
ShaderDialogPlace worleyEditorPlace;

}  // namespace noise_editors

void ShaderNoisePerlin::fillEditorParams(ShaderParamEntries& entries) const {
    shadereditor::makeEntries(noise_editors::perlinRows(), noise_editors::presetNames(presets()),
                              entries);
    shadereditor::exchangeEntries(noise_editors::perlinRows(), entries, p_);
}

void ShaderNoisePerlin::applyEditorParams(ShaderParamEntries& entries) {
    shadereditor::applyEntries(noise_editors::perlinRows(), presets(), entries, p_);
    rebuild();
}

bool ShaderNoisePerlin::openEditor(vqWindow* caller, int commandId, int, int) {
    ShaderParamEntries entries;
    fillEditorParams(entries);
    return runShaderEditor({.caller = caller,
                            .commandId = commandId,
                            .title = "Cloudy Noise Editor",
                            .width = 485,
                            .height = 620,
                            .place = &noise_editors::perlinEditorPlace,
                            .shader = this,
                            .entries = &entries});
}

void ShaderNoiseWorley::fillEditorParams(ShaderParamEntries& entries) const {
    shadereditor::makeEntries(noise_editors::worleyRows(), noise_editors::presetNames(presets()),
                              entries);
    shadereditor::exchangeEntries(noise_editors::worleyRows(), entries, p_);
}

void ShaderNoiseWorley::applyEditorParams(ShaderParamEntries& entries) {
    shadereditor::applyEntries(noise_editors::worleyRows(), presets(), entries, p_);
    rebuild();
}

bool ShaderNoiseWorley::openEditor(vqWindow* caller, int commandId, int, int) {
    ShaderParamEntries entries;
    fillEditorParams(entries);
    return runShaderEditor({.caller = caller,
                            .commandId = commandId,
                            .title = "Cellular Noise Editor",
                            .width = 485,
                            .height = 660,
                            .place = &noise_editors::worleyEditorPlace,
                            .shader = this,
                            .entries = &entries});
}
