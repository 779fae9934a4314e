#pragma once
// The procedural shaders' editors as tables: each row of an editor's dialog names its entry
// kind, its texts and range, and the field of the shader's parameter record it shows. One table
// makes the entries, fills them from a record (the shader's, or a preset's) and takes the record
// back from them, so the positions of the rows are written once.
//
// Every editor starts with its preset menu (row 0): a command menu whose items are the class's
// presets from 1 on. A chosen preset is written into the rows, which then reach the shader as
// any edit does.

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "materials/shader_param.h"

template <typename Params>
struct ShaderEditorRow {
    // A colour field in a colour row is its red, green and blue; in a slider row its opacity.
    // Whole-number fields take a slider's value truncated.
    using Field = std::variant<std::monostate, double Params::*, int32_t Params::*,
                               uint32_t Params::*, bool Params::*, ColorF Params::*>;
    using Kind = OrvikShaderParam::Kind;

    Kind kind = Kind::divider;
    const char* label = "";
    Field field{};
    double minimum = 0.0;
    double maximum = 1.0;
    int decimals = 0;
    double knee = 0.0;                                     // 0: a linear slider
    double Params::*second = nullptr;                      // a two-handle slider's second value
    std::vector<std::pair<const char*, int32_t>> items{};  // a menu's texts and values
    const char* toolTip = "";
    const char* help = "";
};

namespace shadereditor {

template <typename Params>
using Rows = std::vector<ShaderEditorRow<Params>>;

// The entries of the rows, the preset menu's items from the names; no values yet.
template <typename Params>
void makeEntries(const Rows<Params>& rows, const std::vector<std::string>& presetNames,
                 ShaderParamEntries& entries) {
    using Kind = OrvikShaderParam::Kind;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ShaderEditorRow<Params>& r = rows[i];
        switch (r.kind) {
            case Kind::divider:
                entries.add<OrvikShaderParamDivider>();
                break;
            case Kind::checkbox:
                entries.add<OrvikShaderParamCheckbox>(r.label, r.toolTip, r.help);
                break;
            case Kind::color:
                entries.add<OrvikShaderParamColor>(r.label, r.toolTip, r.help);
                break;
            case Kind::slider: {
                auto& s = entries.add<OrvikShaderParamSlider>(r.label, r.toolTip, r.help);
                s.minimum = r.minimum;
                s.maximum = r.maximum;
                s.numberFormat = r.decimals;
                s.knee = r.knee != 0.0;
                s.kneeValue = r.knee;
                break;
            }
            case Kind::doubleSlider: {
                auto& s = entries.add<OrvikShaderParamDoubleSlider>(r.label, r.toolTip, r.help);
                s.minimum = r.minimum;
                s.maximum = r.maximum;
                s.numberFormat = r.decimals;
                break;
            }
            case Kind::menu: {
                auto& m = entries.add<OrvikShaderParamMenu>(r.label, r.toolTip, r.help);
                if (i == 0) {
                    m.value = OrvikShaderParamMenu::kNoChoice;
                    for (size_t p = 0; p < presetNames.size(); ++p)
                        m.addItem(presetNames[p], int32_t(p + 1));
                } else {
                    m.showLabel = true;
                    for (const auto& item : r.items)
                        m.addItem(item.first, item.second);
                }
                break;
            }
        }
    }
}

// Copies every row's value between its entry and its field: into the entries from a const
// record, into the record otherwise (what no row shows stays as it is). An entry of another kind
// than its row's, or a field of another type, is passed over.
template <typename Record>
void exchangeEntries(const Rows<std::remove_const_t<Record>>& rows, ShaderParamEntries& entries,
                     Record& p) {
    using Params = std::remove_const_t<Record>;
    using Kind = OrvikShaderParam::Kind;
    // One value each way, converted to the receiving type (whole numbers truncate).
    const auto pass = [](auto& entryValue, auto& fieldValue) {
        if constexpr (std::is_const_v<Record>) {
            entryValue = static_cast<std::remove_reference_t<decltype(entryValue)>>(fieldValue);
        } else {
            fieldValue = static_cast<std::remove_reference_t<decltype(fieldValue)>>(entryValue);
        }
    };
    for (int i = 1; i < int(rows.size()); ++i) {
        const ShaderEditorRow<Params>& r = rows[size_t(i)];
        const auto& f = r.field;
        switch (r.kind) {
            case Kind::checkbox:
                if (auto* e = entries.as<OrvikShaderParamCheckbox>(i))
                    if (auto* b = std::get_if<bool Params::*>(&f)) pass(e->value, p.**b);
                break;
            case Kind::color:
                // The swatch holds the colour; its opacity is a slider's.
                if (auto* e = entries.as<OrvikShaderParamColor>(i))
                    if (auto* c = std::get_if<ColorF Params::*>(&f)) {
                        for (int k = 0; k < 3; ++k)
                            pass(e->color[size_t(k)], (p.**c)[size_t(k)]);
                        if constexpr (std::is_const_v<Record>) e->color[3] = 1.0f;
                    }
                break;
            case Kind::slider:
                if (auto* e = entries.as<OrvikShaderParamSlider>(i)) {
                    if (auto* d = std::get_if<double Params::*>(&f)) pass(e->value, p.**d);
                    if (auto* n = std::get_if<int32_t Params::*>(&f)) pass(e->value, p.**n);
                    if (auto* u = std::get_if<uint32_t Params::*>(&f)) pass(e->value, p.**u);
                    if (auto* c = std::get_if<ColorF Params::*>(&f)) pass(e->value, (p.**c)[3]);
                }
                break;
            case Kind::doubleSlider:
                if (auto* e = entries.as<OrvikShaderParamDoubleSlider>(i)) {
                    if (auto* d = std::get_if<double Params::*>(&f)) pass(e->first, p.**d);
                    if (r.second) pass(e->second, p.*r.second);
                }
                break;
            case Kind::menu:
                if (auto* e = entries.as<OrvikShaderParamMenu>(i))
                    if (auto* n = std::get_if<int32_t Params::*>(&f)) pass(e->value, p.**n);
                break;
            case Kind::divider:
                break;
        }
    }
}

// What applyEditorParams does for every table-driven editor: a chosen preset into the rows
// first, then the rows into the record.
template <typename Params>
void applyEntries(const Rows<Params>& rows, const std::vector<Params>& presets,
                  ShaderParamEntries& entries, Params& p) {
    const int32_t preset = entries.takeMenuChoice(0);
    if (preset >= 1 && size_t(preset) <= presets.size())
        exchangeEntries(rows, entries, presets[size_t(preset) - 1]);
    exchangeEntries(rows, entries, p);
}

}  // namespace shadereditor
