// The Material Editor's channel rows: the ten rows made once, the rows a style shows, loading them
// from the material, stacking them, and writing a row back into its channel.
//
// Writing a row back changes only what the user changed: the panel keeps what it showed in each
// row's value controls, and a value is written only where its control now holds another one, so
// that the rounding of a colour swatch or of a percentage never reaches a field nobody touched. A
// value that is no number is refused (the row shows the channel's value again); one outside its
// control's range is held at the range's end.

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "app/materials_ui/orvik_material_channel.h"
#include "app/materials_ui/orvik_material_channel_kinds.h"
#include "app/panels/orvik_material_panel.h"
#include "core/scene_x.h"
#include "document/swatch_style.h"
#include "materials/material_channel_kinds.h"
#include "materials/material_x.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

namespace {

// The five kinds of channel of a set, by channel index: the second set repeats them.
enum class ChannelKind { color, specular, bump, transparency, reflectivity };
constexpr int kChannelsPerSet = MaterialX::kChannelCount / 2;
ChannelKind channelKindOf(int index) {
    return ChannelKind(index % kChannelsPerSet);
}

struct ChannelRowLook {
    const char* title;
    int closedHeight;
    bool singleValue;  // the layers are intensities
};
constexpr ChannelRowLook kChannelRowLooks[MaterialX::kChannelCount] = {
    {"Color", 45, false},          {"Specular", 56, false},  {"Bump", 45, true},
    {"Transparency", 102, true},   {"Reflectivity", 129, false},
    {"Color 2", 45, false},        {"Specular 2", 56, false}, {"Bump 2", 45, true},
    {"Transparency 2", 102, true}, {"Reflectivity 2", 129, false},
};

// The rows each style shows, in display order.
constexpr int kPrimaryRows[] = {0, 1, 2, 3, 4};
constexpr int kAbsoluteRows[] = {0, 2, 3, 4};
constexpr int kFresnelRows[] = {0, 5, 1, 6, 2, 7, 3, 8, 4, 9};

std::span<const int> rowsOfStyle(int style) {
    switch (style) {
        case MaterialX::kAbsolute:
            return kAbsoluteRows;
        case MaterialX::kMatte:
        case MaterialX::kShadowCatcher:
            return {};
        case MaterialX::kFresnel:
            return kFresnelRows;
        default:
            return kPrimaryRows;
    }
}

// The rows' stack: where it starts, the rows' place across, the gaps, the margin below.
constexpr int kChannelRowsTop = 105, kChannelRowLeft = 10, kChannelRowWidth = 343;
constexpr int kOpenChannelRowGap = 7, kClosedChannelRowGap = 2, kChannelRowsBottomMargin = 5;
// The percentages the sliders show of the fractions the channels keep.
constexpr double kPercentOfFraction = 100.0;

constexpr const char* kSharpnessTip = "High values make tight highlights.\rLow values make wide "
                                      "highlights.";
constexpr const char* kSharpnessHelp =
    "-Tight highlights occur on polished or\r  glossy objects.\r-Wide highlights occur on "
    "satin.\r-No highlights occur on matte materials.";
constexpr const char* kBumpinessTip = "Sets the height of the bump map";
constexpr const char* kBumpinessHelp =
    "Bump maps use the grayscale values of a\rpicture to simulate bumps and scratches\ron a "
    "surface.";
constexpr double kBumpinessMinimum = -100.0, kBumpinessMaximum = 100.0;

std::unique_ptr<OrvikMaterialChannel> makeChannelRow(int index, const vqRect& rect,
                                                     vqWindow* parent, int id) {
    const ChannelRowLook& look = kChannelRowLooks[index];
    switch (channelKindOf(index)) {
        case ChannelKind::color:
            return std::make_unique<OrvikMaterialChannelColor>(rect, parent, id,
                                                               look.closedHeight,
                                                               look.singleValue);
        case ChannelKind::specular: {
            auto row = std::make_unique<OrvikMaterialChannelDoubleSlider>(
                rect, parent, id, look.closedHeight, look.singleValue);
            row->setFirstLabel("Highlight Sharpness");
            row->firstSlider()->setToolTip(kSharpnessTip, false);
            row->firstSlider()->setHelpText(kSharpnessHelp, false);
            row->setSecondLabel("Highlight Brightness");
            return row;
        }
        case ChannelKind::bump: {
            auto row = std::make_unique<OrvikMaterialChannelSingleSlider>(
                rect, parent, id, look.closedHeight, look.singleValue);
            row->setSliderLabel("Bumpiness");
            row->setSliderRange(kBumpinessMinimum, kBumpinessMaximum);
            row->slider()->setToolTip(kBumpinessTip, false);
            row->slider()->setHelpText(kBumpinessHelp, false);
            return row;
        }
        case ChannelKind::transparency:
            return std::make_unique<OrvikMaterialChannelTransparency>(
                rect, parent, id, look.closedHeight, look.singleValue);
        case ChannelKind::reflectivity:
            return std::make_unique<OrvikMaterialChannelReflectivity>(
                rect, parent, id, look.closedHeight, look.singleValue);
    }
    return nullptr;
}

// A slider's value as the channel takes it: none when it is no number, else held in the range.
std::optional<double> takenValue(const vqSlider& slider, double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return std::clamp(value, slider.getMinimum(), slider.getMaximum());
}

// A row's slider value into a field (through the setter), when it is not what the row was shown:
// the field as a value of the slider (times scale) is held in the range, and a value that is no
// number puts the field's own back on the slider.
template <typename Set>
void takeSliderValue(vqSlider& slider, double current, double& shown, double field,
                     double scale, Set set) {
    if (current == shown) return;
    const std::optional<double> taken = takenValue(slider, current);
    if (!taken) {
        slider.setValueRaw(field * scale);
        shown = slider.getValue();
        return;
    }
    set(*taken / scale);
    slider.setValueRaw(*taken);
    shown = *taken;
}

// The falloff slider's two distances into the channel, each only where it is not what the row
// was shown: refused as a pair when either is no number, held in the range, the start at most
// the end (the slider keeps its handles so; the end follows a start pushed past it).
void takeFalloff(vqSlider& slider, double& shownStart, double& shownEnd,
                 MaterialChannelReflectivity& channel) {
    const double start = slider.getValue(), end = slider.getSecondValue();
    if (start == shownStart && end == shownEnd) return;
    const std::optional<double> takenStart = takenValue(slider, start);
    const std::optional<double> takenEnd = takenValue(slider, end);
    if (!takenStart || !takenEnd) {
        slider.setValueRaw(channel.getFalloffStart());
        slider.setSecondValue(channel.getFalloffEnd());
        shownStart = slider.getValue();
        shownEnd = slider.getSecondValue();
        return;
    }
    const double newEnd = std::max(*takenStart, *takenEnd);
    if (*takenStart != shownStart) channel.setFalloffStart(*takenStart);
    if (newEnd != shownEnd) channel.setFalloffEnd(newEnd);
    slider.setValueRaw(*takenStart);
    slider.setSecondValue(newEnd);
    shownStart = *takenStart;
    shownEnd = newEnd;
}

// The rays menu's count into the channel, when the user chose another than the row was shown.
void takeRayCount(vqMenu& menu, int& shown, RayTracedChannel& channel) {
    const std::optional<int> chosen = chosenRayCount(menu);
    if (!chosen || *chosen == shown) return;
    channel.setNumRays(*chosen);
    shown = *chosen;
}

void enableForLayers(vqSlider& slider, const MaterialChannel& channel) {
    // An amount scales the layers: without any it has nothing to scale.
    if (channel.getLayerCount() > 0)
        slider.enable();
    else
        slider.disable();
}

// ---- each kind's values shown in its row, and the row's written back (only what changed)

void showColorValues(OrvikMaterialChannelColor& row, const MaterialChannelColor& color,
                     OrvikMaterialPanel::RowShown& shown) {
    row.setBaseColorOn(color.getUseBaseColor());
    row.setBaseColor(color.getColor().data());
    shown.color = row.getBaseColor();
}

void takeColorValues(OrvikMaterialChannelColor& row, MaterialChannelColor& color,
                     OrvikMaterialPanel::RowShown& shown) {
    color.setUseBaseColor(row.isBaseColorOn());
    const Rgba now = row.getBaseColor();
    // The swatch has no alpha: the channel's stays.
    if (now.c != shown.color.c) color.setColor({now[0], now[1], now[2], color.getColor()[3]});
    shown.color = now;
}

void showSpecularValues(OrvikMaterialChannelDoubleSlider& row,
                        const MaterialChannelSpecular& specular,
                        OrvikMaterialPanel::RowShown& shown) {
    row.setFirstValue(specular.getSharpness());
    row.setSecondValue(specular.getBrightness() * kPercentOfFraction);
    shown.sliders[0] = row.getFirstValue();
    shown.sliders[1] = row.getSecondValue();
}

void takeSpecularValues(OrvikMaterialChannelDoubleSlider& row, MaterialChannelSpecular& specular,
                        OrvikMaterialPanel::RowShown& shown) {
    takeSliderValue(*row.firstSlider(), row.getFirstValue(), shown.sliders[0],
                    specular.getSharpness(), 1.0, [&](double v) { specular.setSharpness(v); });
    takeSliderValue(*row.secondSlider(), row.getSecondValue(), shown.sliders[1],
                    specular.getBrightness(), kPercentOfFraction,
                    [&](double v) { specular.setBrightness(v); });
}

void showBumpValues(OrvikMaterialChannelSingleSlider& row, const MaterialChannelBump& bump,
                    OrvikMaterialPanel::RowShown& shown) {
    row.setSliderValue(bump.getAmount() * kPercentOfFraction);
    shown.sliders[0] = row.getSliderValue();
    enableForLayers(*row.slider(), bump);
}

void takeBumpValues(OrvikMaterialChannelSingleSlider& row, MaterialChannelBump& bump,
                    OrvikMaterialPanel::RowShown& shown) {
    takeSliderValue(*row.slider(), row.getSliderValue(), shown.sliders[0], bump.getAmount(),
                    kPercentOfFraction, [&](double v) { bump.setAmount(v); });
    enableForLayers(*row.slider(), bump);
}

// Sliders of the transparency row, in RowShown's order.
enum TransparencySlider { kTransparencyAmount, kTransparencyFuzzy };

void showTransparencyValues(OrvikMaterialChannelTransparency& row,
                            const MaterialChannelTransparency& transparency,
                            OrvikMaterialPanel::RowShown& shown) {
    row.amountSlider()->setValueRaw(transparency.getAmount() * kPercentOfFraction);
    row.setRefractionIndex(transparency.getRefraction());
    showRayCount(*row.raysMenu(), transparency.getNumRays());
    row.fuzzySlider()->setValueRaw(transparency.getSpread());
    shown.sliders[kTransparencyAmount] = row.amountSlider()->getValue();
    shown.sliders[kTransparencyFuzzy] = row.fuzzySlider()->getValue();
    shown.rays = transparency.getNumRays();
    row.enableRayControls();
}

void takeTransparencyValues(OrvikMaterialChannelTransparency& row,
                            MaterialChannelTransparency& transparency,
                            OrvikMaterialPanel::RowShown& shown) {
    vqSlider& amount = *row.amountSlider();
    takeSliderValue(amount, amount.getValue(), shown.sliders[kTransparencyAmount],
                    transparency.getAmount(), kPercentOfFraction,
                    [&](double v) { transparency.setAmount(v); });
    // The row only ever holds an index it checked (a preset, or a typed one above 0).
    transparency.setRefraction(row.getRefractionIndex());
    row.setRefractionIndex(transparency.getRefraction());
    takeRayCount(*row.raysMenu(), shown.rays, transparency);
    vqSlider& fuzzy = *row.fuzzySlider();
    takeSliderValue(fuzzy, fuzzy.getValue(), shown.sliders[kTransparencyFuzzy],
                    transparency.getSpread(), 1.0, [&](double v) { transparency.setSpread(v); });
    row.enableRayControls();
}

// Sliders of the reflectivity row, in RowShown's order (the falloff's two handles last).
enum ReflectivitySlider {
    kReflectivityAmount,
    kReflectivityRaytrace,
    kReflectivityBlurry,
    kReflectivityFalloffStart,
    kReflectivityFalloffEnd,
};

void showReflectivityValues(OrvikMaterialChannelReflectivity& row,
                            const MaterialChannelReflectivity& reflectivity,
                            OrvikMaterialPanel::RowShown& shown) {
    row.amountSlider()->setValueRaw(reflectivity.getAmount() * kPercentOfFraction);
    enableForLayers(*row.amountSlider(), reflectivity);
    row.raytraceSlider()->setValueRaw(reflectivity.getRaytraceAmount() * kPercentOfFraction);
    showRayCount(*row.raysMenu(), reflectivity.getNumRays());
    row.blurrySlider()->setValueRaw(reflectivity.getSpread());
    row.falloffSlider()->setValueRaw(reflectivity.getFalloffStart());
    row.falloffSlider()->setSecondValue(reflectivity.getFalloffEnd());
    shown.sliders[kReflectivityAmount] = row.amountSlider()->getValue();
    shown.sliders[kReflectivityRaytrace] = row.raytraceSlider()->getValue();
    shown.sliders[kReflectivityBlurry] = row.blurrySlider()->getValue();
    shown.sliders[kReflectivityFalloffStart] = row.falloffSlider()->getValue();
    shown.sliders[kReflectivityFalloffEnd] = row.falloffSlider()->getSecondValue();
    shown.rays = reflectivity.getNumRays();
    row.enableRayControls();
}

void takeReflectivityValues(OrvikMaterialChannelReflectivity& row,
                            MaterialChannelReflectivity& reflectivity,
                            OrvikMaterialPanel::RowShown& shown) {
    vqSlider& amount = *row.amountSlider();
    takeSliderValue(amount, amount.getValue(), shown.sliders[kReflectivityAmount],
                    reflectivity.getAmount(), kPercentOfFraction,
                    [&](double v) { reflectivity.setAmount(v); });
    enableForLayers(amount, reflectivity);
    vqSlider& raytrace = *row.raytraceSlider();
    takeSliderValue(raytrace, raytrace.getValue(), shown.sliders[kReflectivityRaytrace],
                    reflectivity.getRaytraceAmount(), kPercentOfFraction,
                    [&](double v) { reflectivity.setRaytraceAmount(v); });
    takeRayCount(*row.raysMenu(), shown.rays, reflectivity);
    vqSlider& blurry = *row.blurrySlider();
    takeSliderValue(blurry, blurry.getValue(), shown.sliders[kReflectivityBlurry],
                    reflectivity.getSpread(), 1.0, [&](double v) { reflectivity.setSpread(v); });
    takeFalloff(*row.falloffSlider(), shown.sliders[kReflectivityFalloffStart],
                shown.sliders[kReflectivityFalloffEnd], reflectivity);
    row.enableRayControls();
}

}  // namespace

// ---------------------------------------------------------------------------- making the rows

void OrvikMaterialPanel::createRows() {
    for (int i = 0; i < MaterialX::kChannelCount; ++i) {
        const vqRect rect(kChannelRowLeft, kChannelRowsTop, kChannelRowLeft + kChannelRowWidth,
                          kChannelRowsTop + kChannelRowLooks[i].closedHeight);
        std::unique_ptr<OrvikMaterialChannel> row =
            makeChannelRow(i, rect, this, kFirstRowId + i);
        row->setChannelLabel(kChannelRowLooks[i].title);
        row->setOpenHeight(row->layoutAndMeasure());
        channelRows_[size_t(i)] = std::move(row);
    }
}

OrvikMaterialChannel* OrvikMaterialPanel::getRow(int index) const {
    return index >= 0 && index < MaterialX::kChannelCount ? channelRows_[size_t(index)].get()
                                                          : nullptr;
}

// ---------------------------------------------------------------------------- showing

void OrvikMaterialPanel::hideRows() {
    for (OrvikMaterialChannel* row : visibleRows_)
        row->hide();
    visibleRows_.clear();
}

void OrvikMaterialPanel::showRowsOfStyle(int style) {
    hideRows();
    for (int index : rowsOfStyle(style))
        visibleRows_.push_back(channelRows_[size_t(index)].get());
}

void OrvikMaterialPanel::loadRowsFromMaterial() {
    layoutRows(true);
    MaterialX* material = editedMaterial();
    if (!material) return;
    for (OrvikMaterialChannel* row : visibleRows_) {
        const int index = row->getId() - kFirstRowId;
        MaterialChannel* channel = material->getChannel(index);
        if (!channel) continue;
        loadRowValues(index, *channel);
        row->setChannel(channel);
        row->setOpenHeight(row->layoutAndMeasure());
        // Opened or closed again as it stands, telling the panel, which stacks the rows anew.
        if (row->isOpen()) row->open(true);
        else row->close(true);
    }
}

void OrvikMaterialPanel::loadRowValues(int index, const MaterialChannel& channel) {
    OrvikMaterialChannel& row = *channelRows_[size_t(index)];
    RowShown& shown = rowsShown_[size_t(index)];
    row.setActive(channel.isActive());
    switch (channelKindOf(index)) {
        case ChannelKind::color:
            showColorValues(static_cast<OrvikMaterialChannelColor&>(row),
                            static_cast<const MaterialChannelColor&>(channel), shown);
            break;
        case ChannelKind::specular:
            showSpecularValues(static_cast<OrvikMaterialChannelDoubleSlider&>(row),
                               static_cast<const MaterialChannelSpecular&>(channel), shown);
            break;
        case ChannelKind::bump:
            showBumpValues(static_cast<OrvikMaterialChannelSingleSlider&>(row),
                           static_cast<const MaterialChannelBump&>(channel), shown);
            break;
        case ChannelKind::transparency:
            showTransparencyValues(static_cast<OrvikMaterialChannelTransparency&>(row),
                                   static_cast<const MaterialChannelTransparency&>(channel), shown);
            break;
        case ChannelKind::reflectivity:
            showReflectivityValues(static_cast<OrvikMaterialChannelReflectivity&>(row),
                                   static_cast<const MaterialChannelReflectivity&>(channel), shown);
            break;
    }
}

int OrvikMaterialPanel::layoutRows(bool relayoutHost) {
    int y = kChannelRowsTop;
    for (size_t i = 0; i < visibleRows_.size(); ++i) {
        OrvikMaterialChannel& row = *visibleRows_[i];
        vqRect place;
        row.getRect(place);
        const int h = place.height();
        row.setRect(vqRect(kChannelRowLeft, y, kChannelRowLeft + kChannelRowWidth, y + h));
        const bool nextOpen = i + 1 < visibleRows_.size() && visibleRows_[i + 1]->isOpen();
        y += h + (row.isOpen() || nextOpen ? kOpenChannelRowGap : kClosedChannelRowGap);
    }
    setContentHeight(y + kChannelRowsBottomMargin, relayoutHost);
    return y;
}

void OrvikMaterialPanel::showVisibleRows() {
    for (OrvikMaterialChannel* row : visibleRows_)
        row->show();
}

// ---------------------------------------------------------------------------- writing a row back

bool OrvikMaterialPanel::applyRow(int index) {
    MaterialX* material = editedMaterial();
    OrvikMaterialChannel* row = getRow(index);
    MaterialChannel* channel = material && row ? material->getChannel(index) : nullptr;
    if (!channel) return false;
    row->storeLayers(channel);
    row->relinkImages(documentScene());
    channel->setActive(row->isActive());
    RowShown& shown = rowsShown_[size_t(index)];
    switch (channelKindOf(index)) {
        case ChannelKind::color:
            takeColorValues(static_cast<OrvikMaterialChannelColor&>(*row),
                            static_cast<MaterialChannelColor&>(*channel), shown);
            break;
        case ChannelKind::specular:
            takeSpecularValues(static_cast<OrvikMaterialChannelDoubleSlider&>(*row),
                               static_cast<MaterialChannelSpecular&>(*channel), shown);
            break;
        case ChannelKind::bump:
            takeBumpValues(static_cast<OrvikMaterialChannelSingleSlider&>(*row),
                           static_cast<MaterialChannelBump&>(*channel), shown);
            break;
        case ChannelKind::transparency:
            takeTransparencyValues(static_cast<OrvikMaterialChannelTransparency&>(*row),
                                   static_cast<MaterialChannelTransparency&>(*channel), shown);
            break;
        case ChannelKind::reflectivity:
            takeReflectivityValues(static_cast<OrvikMaterialChannelReflectivity&>(*row),
                                   static_cast<MaterialChannelReflectivity&>(*channel), shown);
            break;
    }
    row->composeThumbnail(channel);
    // The first set's preview texture of the kind is made again (the colour's carries the
    // transparency too); the second set's follow the objects that use the material.
    if (index < kChannelsPerSet) {
        const int slot = MaterialX::textureSlot(
            channelKindOf(index) == ChannelKind::transparency ? MaterialX::kColor : index);
        material->markSlotStale(slot, true);
    }
    return true;
}
