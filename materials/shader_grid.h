#pragma once
// ShaderGrid: the procedural line pattern. Two sets of lines ("horizontal" and "vertical") over a
// fill colour, laid out as a rectangular grid (GridPaper) or as rings and spokes around a centre
// (RadialCircles, RadialSquares, RadialTriangles). Each set has its visibility, colour with
// opacity, width and spacing in tile pixels, centre offset (percent of the tile) and phase shift
// (percent of a spacing); the whole pattern may be rotated. Lines are anti-aliased in closed form:
// the shader computes the fraction of the footprint each line covers, so any footprint costs the
// same. In the radial styles the vertical spacing is the angle between spokes in degrees.
//
// Block "ShaderGrid": the base lines, "Style", then H..., V..., "FillColor", "LineRotation". The
// tile size is not written. A table of eleven named presets feeds the grid editor.

#include <string>
#include <vector>

#include "core/vectors.h"
#include "materials/shader.h"

// One preset: the grid fields from the tile size to the fill colour, under a name.
struct GridPreset {
    std::string presetName;
    double tileWidth = 100.0, tileHeight = 100.0;
    int32_t style = 1;
    bool hVisible = true;
    ColorF hColor{0.2f, 0.2f, 0.62f, 1.0f};
    double hWidth = 2.0, hLineSpacing = 10.0, hCenter = 0.0, hShift = 0.0;
    bool vVisible = true;
    ColorF vColor{0.2f, 0.2f, 0.62f, 1.0f};
    double vWidth = 2.0, vLineSpacing = 10.0, vCenter = 0.0, vShift = 0.0;
    double lineRotation = 0.0;
    ColorF fillColor{0.5f, 0.5f, 1.0f, 1.0f};
};

class ShaderGrid : public Shader {
  public:
    static constexpr const char* kClassName = "ShaderGrid";
    enum Style : int32_t { kGridPaper = 1, kRadialCircles = 2, kRadialSquares = 3, kRadialTriangles = 4 };

    ShaderGrid();

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<ShaderGrid>(); }
    const char* getClassName() override { return kClassName; }

    Shader& assign(const Shader& other) override;
    // equalsBase and every field from the tile size to the fill colour (colours within 0.001).
    bool isEqual(const Shader& other) const override { return equalsSettings(other); }
    bool equalsSettings(const Shader& other) const override;
    std::unique_ptr<Shader> clone() const override;

    const char* getTypeName() const override { return "Grid"; }
    const char* getDisplayName() const override { return "Grid"; }
    const char* getHelpText() const override { return "Double-click to open the Grid Editor"; }
    void resetToDefaults() override;
    bool hasEditor() const override { return true; }
    // The Grid Editor (materials/shader_grid_editor.cpp): the generated dialog over the entries
    // below, live; true when accepted, the shader as it was when cancelled.
    bool openEditor(vqWindow* caller, int commandId, int word1, int word2) override;
    // The editor's rows, in order: the presets, the layout, the horizontal lines (shown, colour,
    // opacity, spacing, width, centre, shift), the vertical lines likewise, the fill colour and
    // opacity, the rotation. A chosen preset fills the rows first.
    void applyEditorParams(ShaderParamEntries& entries) override;
    void fillEditorParams(ShaderParamEntries& entries) const;
    // An opacity below 1 in a line colour or the fill (visible or not).
    bool hasTransparency() const override;
    void evaluate(float out[4], bool grayscale, double ua, double va, double ub, double vb,
                  double time, bool pointSample, int passA, int passB) const override;

    // The fields (tile size included).
    GridPreset& settings() { return p_; }
    const GridPreset& settings() const { return p_; }
    void applyPreset(const GridPreset& preset);

    // The eleven presets, "Default" first.
    static const std::vector<GridPreset>& presets();
    static const char* styleName(int style);
    static int styleFromName(const char* name);

    // The fraction of the range [lo, hi] (lo <= hi) that a line of half width h at 0 covers.
    static double lineCoverage(double lo, double hi, double h);
    // Brings a range onto the period around the line at 0.
    static void reducePeriodic(double& lo, double& hi);
    // The fraction of the range [lo, hi] (lo <= hi) covered by lines of half width h at every
    // whole number: the integral of the pattern over the range divided by its length, so a range
    // of whole periods gives 2h (width over spacing) however many lines it holds. A point range
    // gives 1 inside a line and 0 outside, as lineCoverage does.
    static double periodicCoverage(double lo, double hi, double h);

  private:
    void registerCommands();
    static int readStyle(CommandIO& io, ShaderGrid& shader);
    static int writeStyle(CommandIO& io, ShaderGrid& shader, const char* keyword);
    // Coverage of the horizontal and vertical lines (or rings and spokes) over the footprint.
    void coverage(double ua, double va, double ub, double vb, double& cH, double& cV) const;

    GridPreset p_;
};
