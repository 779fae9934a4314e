#pragma once
// Gradient: a one-dimensional colour ramp. A list of colour stops and a separate list of opacity
// stops (each a ColorStop: a 16-bit colour, a position on the ramp and a midpoint), the layout
// type the ramp is laid out in, how colours are interpolated between stops and how smoothly the
// progress between two stops runs. The lists are kept sorted by position by every editing
// operation; a block read from a file keeps the file's order.
//
// Evaluating a list at a parameter t: the edge mode first brings t onto the ramp (repeat, mirror,
// clamp or nothing outside it), then the two stops around it are blended, the first stop's
// midpoint saying where the colour halfway between the two is reached. Channels are 16-bit values
// held in doubles and truncated (never rounded, never clamped), so a ramp gives the same colours
// every time it is saved and read back. An opacity stop keeps its level in the red channel.
//
// Blocks: "Gradient" holds "Type", "InterpType", "InterpSmoothness" and one "ColorStop" or
// "OpacityStop" block per stop; a stop block holds "RGBColor" or "HSVColor" (the form the colour
// is held in), "Position" and "MidPoint".

#include <cstdint>
#include <vector>

#include "core/command_enabler.h"
#include "core/vq_color.h"

class ColorStop : public CommandEnabler {
  public:
    static constexpr const char* kClassName = "ColorStop";
    static constexpr const char* kOpacityBlockName = "OpacityStop";
    static constexpr uint16_t kMidGrey = 32896;

    ColorStop();
    // RGB at the position; midpoint 0.5.
    ColorStop(double position, uint16_t red, uint16_t green, uint16_t blue);
    ColorStop(const ColorStop& other);
    // Copies colour, position, midpoint and the selected flag.
    ColorStop& operator=(const ColorStop& other);
    // Equal colours (the same space and channels) and exactly equal positions; the midpoint and
    // the selected flag are not compared.
    bool operator==(const ColorStop& other) const;

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<ColorStop>(); }
    const char* getClassName() override { return kClassName; }

    vqColor color{kMidGrey, kMidGrey, kMidGrey, vqColor::kRGB};
    double Position = 0.0;
    double MidPoint = 0.5;
    // Editing state of the gradient editor; never saved.
    bool selected = false;

  private:
    void registerCommands();
    static int readColor(CommandIO& io, ColorStop& stop, int space);
    static int readRGB(CommandIO& io, ColorStop& stop);
    static int readHSV(CommandIO& io, ColorStop& stop);
    static int writeColor(CommandIO& io, ColorStop& stop, const char* keyword);
    // Either block name ends a stop.
    static int readEnd(CommandIO& io, ColorStop& stop);
};

using ColorStopList = std::vector<ColorStop>;

class Gradient : public CommandEnabler {
  public:
    static constexpr const char* kClassName = "Gradient";
    enum Type : int32_t { kLinear = 0, kRadial, kMirrorWrap, kCircle, kSquare, kTriangle };
    enum Interpolation : int32_t { kRGB = 0, kHSV, kSpecialRGB, kColorWheel };
    // Edge modes of an evaluation; 0 (or any other value) takes t as it is.
    enum EdgeMode : int { kEdgeDirect = 0, kEdgeRepeat = 1, kEdgeMirror, kEdgeClamp, kEdgeNone };
    // Segments reported by an evaluation besides a stop's index: an empty list, before the first
    // stop; after the last it is the stop count + 2.
    static constexpr int kSegmentEmpty = -1, kSegmentBefore = -2;

    Gradient();
    Gradient(const Gradient& other);
    // Copies the three settings and both lists (every field of every stop).
    Gradient& operator=(const Gradient& other);

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override { return classCommandTable<Gradient>(); }
    const char* getClassName() override { return kClassName; }

    static const char* typeName(int type);               // null outside 0..5
    static int typeFromName(const char* name);           // -1 for an unknown name
    static const char* interpolationName(int interp);    // null outside 0..3
    static int interpolationFromName(const char* name);  // kSpecialRGB for an unknown name

    // ---------------------------------------------------------------- evaluation
    // The ramp of the list at t. opacity forces RGB interpolation (the opacity list); segment,
    // when given, receives the stop index t met exactly, or the span's first stop, or one of the
    // segment codes above.
    vqColor& evaluate(vqColor& out, const ColorStopList& stops, double t, bool opacity,
                      double offset, int edgeMode, int* segment = nullptr) const;
    // The colour list with the interpolation type, the opacity list in RGB; alpha = the opacity's
    // red / 65535. Returns the 16-bit opacity.
    uint16_t evaluateColorAndAlpha(double t, vqColor& colour, double& alpha, double offset,
                                   int edgeMode) const;
    // r, g, b from the colour list, a from the opacity list, each channel / 65535.
    void evaluateFloat(double t, float out[4], double offset, int edgeMode,
                       int* colourSegment = nullptr, int* opacitySegment = nullptr) const;
    void evaluateOpacity(double t, float& out, double offset, int edgeMode,
                         int* segment = nullptr) const;
    // Some opacity stop has a channel below 65535.
    bool hasOpacityVariation() const;

    // ---------------------------------------------------------------- stop lists
    ColorStopList& colorStops() { return colorStops_; }
    const ColorStopList& colorStops() const { return colorStops_; }
    ColorStopList& opacityStops() { return opacityStops_; }
    const ColorStopList& opacityStops() const { return opacityStops_; }
    // Appends a copy, sorts, and returns the element equal to the stop.
    ColorStop& addStop(ColorStopList& list, const ColorStop& stop);
    // -1 outside the list; otherwise copies the stop in, sorts and returns the new index.
    int replaceStop(ColorStopList& list, int index, const ColorStop& stop);
    void removeStopAt(ColorStopList& list, int index);
    void removeStop(ColorStopList& list, const ColorStop& stop);
    static int findStop(const ColorStopList& list, const ColorStop& stop);
    // Ascending by position; stops of equal position keep their order.
    static void sortStops(ColorStopList& list);

    // ---------------------------------------------------------------- whole gradient
    // Both lists emptied, the three settings at their defaults.
    void clear();
    void resetToWhite();
    // The defaults of the effect records: blue-white-white-blue under a band of opacity.
    void makeBandGradient();
    void makeRingGradient();
    void makeWhiteToBlack();
    void makeBlackWhiteBlack();

    int32_t Type = kLinear;
    int32_t InterpType = kSpecialRGB;
    double InterpSmoothness = 1.0;

  private:
    void registerCommands();
    static int readType(CommandIO& io, Gradient& g);
    static int writeType(CommandIO& io, Gradient& g, const char* keyword);
    static int readInterpType(CommandIO& io, Gradient& g);
    static int writeInterpType(CommandIO& io, Gradient& g, const char* keyword);
    static int readBegin(CommandIO& io, Gradient& g);
    static int writeStops(CommandIO& io, Gradient& g, const char* keyword);

    ColorStopList colorStops_;
    ColorStopList opacityStops_;
};

// Degrees 0..360 of a direction, measured from (0, -1) turning towards (1, 0).
double angleOfDirection(double x, double y);
