#include "materials/gradient.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"

namespace {

constexpr const char* kGradientTypeNames[] = {"Linear", "Radial", "MirrorWrap",
                                              "Circle", "Square", "Triangle"};
constexpr const char* kInterpolationNames[] = {"RGB", "HSV", "Special RGB", "Color Wheel"};
constexpr uint16_t kFullChannel = 65535;
constexpr uint16_t kBandBlue = 32896;

uint16_t truncatedChannel(double value) {
    // Three numbers of a colour line are truncated to 16 bits as integers are.
    if (!(std::fabs(value) < 2147483647.0)) return 0;
    return uint16_t(int32_t(value));
}

// A stop's lines between its "begin" and "end" lines under the block name given.
int writeStopBlock(CommandIO& io, ColorStop& stop, const char* blockName) {
    io.formatLine("begin %s\n", blockName);
    io.writeLine();
    const bool pushed = io.pushTarget(&stop) == 0;
    const int result = stop.writeCommands(io);
    if (pushed) io.popTarget();
    io.formatLine("end %s\n", blockName);
    io.writeLine();
    return result != 0 ? result : io.hasWriteError() ? -1 : 0;
}

}  // namespace

// ============================================================================ ColorStop

ColorStop::ColorStop() {
    registerOncePerClass(this, &ColorStop::registerCommands);
}

ColorStop::ColorStop(double position, uint16_t red, uint16_t green, uint16_t blue) : ColorStop() {
    color.setRGB(red, green, blue);
    Position = position;
}

ColorStop::ColorStop(const ColorStop& other) : ColorStop() {
    *this = other;
}

ColorStop& ColorStop::operator=(const ColorStop& other) {
    color = other.color;
    Position = other.Position;
    MidPoint = other.MidPoint;
    selected = other.selected;
    return *this;
}

bool ColorStop::operator==(const ColorStop& other) const {
    return color == other.color && Position == other.Position;
}

void ColorStop::registerCommands() {
    registerCommand(this, "RGBColor", &ColorStop::readRGB, &ColorStop::writeColor);
    registerCommand(this, "HSVColor", &ColorStop::readHSV, &ColorStop::writeColor);
    // Older files name the RGB colour "Color"; it is written back as "RGBColor".
    registerCommand(this, "Color", &ColorStop::readRGB);
    registerField<&ColorStop::Position>(this, "Position");
    registerField<&ColorStop::MidPoint>(this, "MidPoint");
    registerCommand(this, "end", &ColorStop::readEnd);
}

int ColorStop::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int ColorStop::readColor(CommandIO& io, ColorStop& stop, int space) {
    double v[3];
    if (io.readVector3(v) != 0) return -1;
    const uint16_t a = truncatedChannel(v[0]), b = truncatedChannel(v[1]),
                   c = truncatedChannel(v[2]);
    if (space == vqColor::kHSV)
        stop.color.setHSV(a, b, c);
    else
        stop.color.setRGB(a, b, c);
    return 0;
}

int ColorStop::readRGB(CommandIO& io, ColorStop& stop) {
    return readColor(io, stop, vqColor::kRGB);
}

int ColorStop::readHSV(CommandIO& io, ColorStop& stop) {
    return readColor(io, stop, vqColor::kHSV);
}

int ColorStop::writeColor(CommandIO& io, ColorStop& stop, const char* keyword) {
    // Each colour is written in the one form it is held in, under that form's keyword.
    const bool hsv = stop.color.getColorSpace() == vqColor::kHSV;
    if (hsv != (std::strcmp(keyword, "HSVColor") == 0)) return 0;
    const vqColor& c = stop.color;
    if (hsv)
        io.formatLine("%s %d %d %d\n", keyword, c.getHue(), c.getSaturation(), c.getBrightness());
    else
        io.formatLine("%s %d %d %d\n", keyword, c.getRed(), c.getGreen(), c.getBlue());
    return io.writeLine();
}

int ColorStop::readEnd(CommandIO& io, ColorStop&) {
    char name[256];
    if (io.readToken(name, sizeof name) < 0) return -1;
    if (std::strcmp(name, kClassName) != 0 && std::strcmp(name, kOpacityBlockName) != 0) return -1;
    io.popTarget();
    return 0;
}

// ============================================================================ Gradient

Gradient::Gradient() {
    registerOncePerClass(this, &Gradient::registerCommands);
}

Gradient::Gradient(const Gradient& other) : Gradient() {
    *this = other;
}

Gradient& Gradient::operator=(const Gradient& other) {
    Type = other.Type;
    InterpType = other.InterpType;
    InterpSmoothness = other.InterpSmoothness;
    colorStops_ = other.colorStops_;
    opacityStops_ = other.opacityStops_;
    return *this;
}

const char* Gradient::typeName(int type) {
    return type >= kLinear && type <= kTriangle ? kGradientTypeNames[type] : nullptr;
}

int Gradient::typeFromName(const char* name) {
    for (int i = kLinear; i <= kTriangle; ++i)
        if (name && std::strcmp(name, kGradientTypeNames[i]) == 0) return i;
    return -1;
}

const char* Gradient::interpolationName(int interp) {
    return interp >= kRGB && interp <= kColorWheel ? kInterpolationNames[interp] : nullptr;
}

int Gradient::interpolationFromName(const char* name) {
    for (int i = kRGB; i <= kColorWheel; ++i)
        if (name && std::strcmp(name, kInterpolationNames[i]) == 0) return i;
    return kSpecialRGB;
}

void Gradient::registerCommands() {
    registerCommand(this, "Type", &Gradient::readType, &Gradient::writeType);
    registerCommand(this, "InterpType", &Gradient::readInterpType, &Gradient::writeInterpType);
    registerField<&Gradient::InterpSmoothness>(this, "InterpSmoothness");
    registerCommand(this, "begin", &Gradient::readBegin, &Gradient::writeStops);
    registerCommand(this, "end", &readBlockEnd);
}

int Gradient::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int Gradient::readType(CommandIO& io, Gradient& g) {
    char name[256];
    if (io.readToken(name, sizeof name) < 0) return -1;
    // An unknown layout leaves the type as it was.
    const int type = typeFromName(name);
    if (type >= 0) g.Type = type;
    return 0;
}

int Gradient::writeType(CommandIO& io, Gradient& g, const char* keyword) {
    const char* name = typeName(g.Type);
    return name ? writeField(io, keyword, name) : 0;
}

int Gradient::readInterpType(CommandIO& io, Gradient& g) {
    char name[256];
    if (io.readToken(name, sizeof name) < 0) return -1;
    g.InterpType = interpolationFromName(name);
    return 0;
}

int Gradient::writeInterpType(CommandIO& io, Gradient& g, const char* keyword) {
    const char* name = interpolationName(g.InterpType);
    return name ? writeField(io, keyword, name) : 0;
}

int Gradient::readBegin(CommandIO& io, Gradient& g) {
    char name[256];
    if (io.readToken(name, sizeof name) < 0) return -1;
    ColorStopList* list = std::strcmp(name, ColorStop::kClassName) == 0          ? &g.colorStops_
                          : std::strcmp(name, ColorStop::kOpacityBlockName) == 0 ? &g.opacityStops_
                                                                                 : nullptr;
    if (!list) return -1;
    // Read in file order, not sorted: the file's order is the list's.
    list->emplace_back();
    return io.pushTarget(&list->back());
}

int Gradient::writeStops(CommandIO& io, Gradient& g, const char*) {
    int result = 0;
    for (ColorStop& stop : g.colorStops_)
        if (const int r = writeStopBlock(io, stop, ColorStop::kClassName); r != 0 && result == 0)
            result = r;
    for (ColorStop& stop : g.opacityStops_)
        if (const int r = writeStopBlock(io, stop, ColorStop::kOpacityBlockName);
            r != 0 && result == 0)
            result = r;
    return result;
}

// ---------------------------------------------------------------------------- stop lists

void Gradient::sortStops(ColorStopList& list) {
    // An exchange sort: stops of equal position keep their order, as the editor expects.
    for (size_t i = 0; i + 1 < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            if (list[i].Position > list[j].Position) std::swap(list[i], list[j]);
}

int Gradient::findStop(const ColorStopList& list, const ColorStop& stop) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == stop) return int(i);
    return -1;
}

ColorStop& Gradient::addStop(ColorStopList& list, const ColorStop& stop) {
    list.push_back(stop);
    sortStops(list);
    return list[size_t(findStop(list, stop))];
}

int Gradient::replaceStop(ColorStopList& list, int index, const ColorStop& stop) {
    if (index < 0 || size_t(index) >= list.size()) return -1;
    list[size_t(index)] = stop;
    sortStops(list);
    return findStop(list, stop);
}

void Gradient::removeStopAt(ColorStopList& list, int index) {
    if (index >= 0 && size_t(index) < list.size()) list.erase(list.begin() + index);
}

void Gradient::removeStop(ColorStopList& list, const ColorStop& stop) {
    removeStopAt(list, findStop(list, stop));
}

bool Gradient::hasOpacityVariation() const {
    for (const ColorStop& s : opacityStops_)
        if (s.color.getRed() < kFullChannel || s.color.getGreen() < kFullChannel ||
            s.color.getBlue() < kFullChannel)
            return true;
    return false;
}

// ---------------------------------------------------------------------------- presets

void Gradient::clear() {
    colorStops_.clear();
    opacityStops_.clear();
    Type = kLinear;
    InterpType = kSpecialRGB;
    InterpSmoothness = 1.0;
}

namespace {

// A preset's stop: its position and colour (an opacity stop's level in all three channels).
struct PresetStop {
    double position;
    uint16_t r, g, b;
};
constexpr PresetStop presetGrey(double position, uint16_t level) {
    return {position, level, level, level};
}

// The gradient cleared, then given the stops.
void setPreset(Gradient& g, std::initializer_list<PresetStop> colours,
               std::initializer_list<PresetStop> opacities) {
    g.clear();
    for (const PresetStop& s : colours)
        g.addStop(g.colorStops(), ColorStop(s.position, s.r, s.g, s.b));
    for (const PresetStop& s : opacities)
        g.addStop(g.opacityStops(), ColorStop(s.position, s.r, s.g, s.b));
}

}  // namespace

void Gradient::resetToWhite() {
    setPreset(*this, {presetGrey(0.0, kFullChannel)}, {presetGrey(0.0, kFullChannel)});
}

void Gradient::makeBandGradient() {
    setPreset(*this,
              {{0.25, kBandBlue, kBandBlue, kFullChannel},
               presetGrey(0.45, kFullChannel),
               presetGrey(0.55, kFullChannel),
               {0.75, kBandBlue, kBandBlue, kFullChannel}},
              {presetGrey(0.0, 0), presetGrey(0.3, kFullChannel), presetGrey(0.7, kFullChannel),
               presetGrey(1.0, 0)});
}

void Gradient::makeRingGradient() {
    setPreset(*this, {presetGrey(0.9, kFullChannel)},
              {presetGrey(0.8, 0), presetGrey(0.875, kFullChannel), presetGrey(0.925, kFullChannel),
               presetGrey(1.0, 0)});
}

void Gradient::makeWhiteToBlack() {
    setPreset(*this, {presetGrey(0.0, kFullChannel), presetGrey(1.0, 0)},
              {presetGrey(0.5, kFullChannel)});
}

void Gradient::makeBlackWhiteBlack() {
    setPreset(*this, {presetGrey(0.0, 0), presetGrey(0.5, kFullChannel), presetGrey(1.0, 0)},
              {presetGrey(0.5, kFullChannel)});
}

// ---------------------------------------------------------------------------- angles

double angleOfDirection(double x, double y) {
    const double length = std::sqrt(x * x + y * y);
    const double xn = length > 0.0 ? x / length : 0.0;
    const double c = length > 0.0 ? -y / length : 0.0;
    if (std::fabs(1.0 - c) < 1e-8) return 0.0;
    if (std::fabs(-1.0 - c) < 1e-8) return 180.0;
    if (std::fabs(c) < 1e-8) return xn >= 0.0 ? 90.0 : 270.0;
    // acos of a value a rounding step outside -1..1 would be NaN.
    const double degrees = std::acos(c < -1.0 ? -1.0 : c > 1.0 ? 1.0 : c) * 57.2957786667;
    return xn < 0.0 ? 360.0 - degrees : degrees;
}
