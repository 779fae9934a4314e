#pragma once
// The rows of the generated shader settings dialog. A shader with many settings describes its
// editor as a list of entries (a divider, a check box, a slider, a two-handle slider, a colour or
// a menu), each holding its label, help texts, range and the current value; the dialog
// (app/dialogs/orvik_shader_dialog.h) makes each entry's controls, copies the controls' values
// back into the entries after every change, and hands the list to the shader's
// applyEditorParams. The entries are plain values here, so that the shaders fill and read them
// without knowing any control; what an entry looks like on the screen is the dialog's.
//
// The editors open the dialog through runShaderEditor, which keeps the shader as it was and puts
// it back when the dialog is cancelled.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/vectors.h"

class Shader;
class vqWindow;

class OrvikShaderParam {
  public:
    enum class Kind : uint8_t { divider, checkbox, slider, doubleSlider, color, menu };

    virtual ~OrvikShaderParam() = default;
    Kind kind() const { return kind_; }
    // A new entry of the same kind with its construction defaults.
    virtual std::unique_ptr<OrvikShaderParam> newInstance() const = 0;
    // Colours and menus are left out of the dialog's Tab order.
    bool isInTabOrder() const { return kind_ != Kind::color && kind_ != Kind::menu; }

    // How many consecutive control ids the entry's controls take, and its row's height: set by
    // the dialog when it makes the controls.
    int32_t idCount = 1;
    int32_t rowHeight = 25;
    std::string toolTip;
    std::string helpText;
    std::string label;

  protected:
    explicit OrvikShaderParam(Kind kind) : kind_(kind) {}

  private:
    Kind kind_;
};

// The construction defaults of each kind come from its in-class initialisers.
template <typename Entry, OrvikShaderParam::Kind K>
class OrvikShaderParamOf : public OrvikShaderParam {
  public:
    static constexpr Kind kKind = K;
    OrvikShaderParamOf() : OrvikShaderParam(K) {}
    std::unique_ptr<OrvikShaderParam> newInstance() const override {
        return std::make_unique<Entry>();
    }
};

// A thin grey line between groups of rows; its label is not shown.
class OrvikShaderParamDivider
    : public OrvikShaderParamOf<OrvikShaderParamDivider, OrvikShaderParam::Kind::divider> {};

class OrvikShaderParamCheckbox
    : public OrvikShaderParamOf<OrvikShaderParamCheckbox, OrvikShaderParam::Kind::checkbox> {
  public:
    bool value = true;
};

class OrvikShaderParamSlider
    : public OrvikShaderParamOf<OrvikShaderParamSlider, OrvikShaderParam::Kind::slider> {
  public:
    double minimum = 0.0;
    double maximum = 1.0;
    int32_t numberFormat = 0;  // digits shown after the point
    bool knee = false;         // the knee scale, with kneeValue at the middle of the track
    double kneeValue = 0.0;
    double value = 0.0;
};

class OrvikShaderParamDoubleSlider
    : public OrvikShaderParamOf<OrvikShaderParamDoubleSlider,
                                OrvikShaderParam::Kind::doubleSlider> {
  public:
    double minimum = 0.0;
    double maximum = 1.0;
    int32_t numberFormat = 0;
    double first = 0.0;
    double second = 0.0;
};

// A swatch; the dialog gives back red, green and blue with alpha 1 (the editors keep opacity in a
// slider of its own).
class OrvikShaderParamColor
    : public OrvikShaderParamOf<OrvikShaderParamColor, OrvikShaderParam::Kind::color> {
  public:
    int32_t labelWidth = 70;
    ColorF color{0.0f, 0.0f, 0.0f, 0.0f};
};

// A choice among items, each with a value. A value of kNoChoice makes a command menu (a preset
// list): it shows its label as its title, and a chosen item reaches the shader once.
class OrvikShaderParamMenu
    : public OrvikShaderParamOf<OrvikShaderParamMenu, OrvikShaderParam::Kind::menu> {
  public:
    static constexpr int32_t kNoChoice = -1;
    void addItem(const std::string& text, int32_t itemValue) {
        itemTexts.push_back(text);
        itemValues.push_back(itemValue);
    }
    std::vector<std::string> itemTexts;
    std::vector<int32_t> itemValues;
    bool showLabel = false;
    int32_t value = 0;
    bool takesFocus = false;
};

// The editor's list of entries, in row order; it owns them.
class ShaderParamEntries {
  public:
    template <typename Entry>
    Entry& add(const std::string& label = "", const std::string& toolTip = "",
               const std::string& helpText = "") {
        auto entry = std::make_unique<Entry>();
        entry->label = label;
        entry->toolTip = toolTip;
        entry->helpText = helpText;
        Entry& added = *entry;
        entries_.push_back(std::move(entry));
        return added;
    }
    int count() const { return int(entries_.size()); }
    OrvikShaderParam& at(int index) { return *entries_.at(size_t(index)); }
    const OrvikShaderParam& at(int index) const { return *entries_.at(size_t(index)); }
    // The entry at the index when it is of that kind; null otherwise (or past the end): a list
    // that is not the one a shader's table made changes nothing.
    template <typename Entry>
    Entry* as(int index) {
        if (index < 0 || index >= count() || at(index).kind() != Entry::kKind) return nullptr;
        return static_cast<Entry*>(&at(index));
    }

    // Takes a command menu's choice and leaves it without one: the preset to load, or
    // kNoChoice.
    int32_t takeMenuChoice(int menuIndex);

  private:
    std::vector<std::unique_ptr<OrvikShaderParam>> entries_;
};

// Where a shader editor's dialog was closed last, kept per class for the program's run; the
// first opening centres it.
struct ShaderDialogPlace {
    static constexpr int kNotOpened = -10000;
    int x = kNotOpened;
    int y = kNotOpened;
};

// What a shader editor asks of the dialog.
struct ShaderDialogRequest {
    vqWindow* caller = nullptr;  // told commandId after each change (may be null)
    int commandId = 0;
    const char* title = "";
    int width = 485;
    int height = 620;
    ShaderDialogPlace* place = nullptr;  // where it opens; where it was closed afterwards
    Shader* shader = nullptr;
    ShaderParamEntries* entries = nullptr;
};

// The editors' common run: the dialog over the entries (through the materials' services); OK
// reads the controls and applies the entries once more; Cancel, or no dialog at all, puts the
// shader back as it was before the dialog. True when the user accepted.
bool runShaderEditor(const ShaderDialogRequest& request);
