#pragma once
// OrvikShaderDialog: the settings dialog generated from a shader editor's entry list
// (materials/shader_param.h). A preview of the shader fills the top left; the entries stand in a
// column on the right, one row of controls each, top to bottom in list order; Cancel, OK and,
// when the dialog has an apply target, Apply run along the bottom.
//
// Every change of an entry's control is live: all entries read their controls, the shader takes
// the list (applyEditorParams), the entries show what the shader made of them (a preset fills
// several rows), the preview is drawn again and the apply target hears the apply command. OK and
// Cancel only end the modal loop; the editor keeps or restores the shader (runShaderEditor).
// Return and Ctrl+C's code 3 mean OK, Escape Cancel.
//
// The dialog keeps the editor's entries (not owned) and owns the controls it makes for them:
// each entry takes consecutive control ids from 100 on, as many as its kind needs.

#include <memory>
#include <vector>

#include "toolkit/controls/vq_tabbed_window.h"

class OrvikShaderParam;
class Shader;
class ShaderParamEntries;
class vqButton;
class vqControl;
class vqCheckbox;
class vqPictureFrame;
struct ShaderDialogRequest;

class OrvikShaderDialog : public vqTabbedWindow {
  public:
    enum : int {
        kOkId = 1,
        kCancelId = 2,
        kApplyId = 3,
        kShowRgbaId = 5,
        kShowRgbId = 6,
        kShowAlphaId = 7,
        kFirstEntryId = 100
    };
    static constexpr int kPreviewSize = 250;
    static constexpr int kColumnX = 265;
    static constexpr int kColumnWidth = 200;
    // Any control's read of the entries that no control caused (OK, Apply).
    static constexpr int kNoSource = -1;

    // The rect's size is the client size; shown and focused at once. applyTarget may be null
    // (then there is no Apply button).
    OrvikShaderDialog(const vqRect& rect, const char* title, Shader& shader,
                      ShaderParamEntries& entries, vqWindow* applyTarget, int applyCommandId);
    ~OrvikShaderDialog() override;

    void getTypeName(char* out) const override;
    bool onCommand(vqEvent& event) override;
    bool onKeyDown(vqEvent& event) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;

    // Every entry takes its controls' values; source is the id of the control whose change
    // caused the read (kNoSource for none).
    void readEntries(int source);
    bool isAccepted() const { return accepted_; }

    // What the tests and the display drive: an entry's main control and its first id, the
    // preview and the buttons.
    vqWindow* entryControl(int index) const;
    int entryFirstId(int index) const;
    // The child control of the id; null for none.
    vqControl* findControl(int id) const;
    vqPictureFrame* preview() const { return preview_.get(); }
    vqButton* okButton() const { return ok_.get(); }
    vqButton* applyButton() const { return apply_.get(); }

    // The preview's picture made again from the shader in the chosen display mode.
    void renderPreview();

    // One entry's controls (orvik_shader_dialog_rows.cpp).
    class EntryControls;

  private:
    void end(bool accepted);
    void applyEntries(int source);
    void chooseDisplayMode(int id);

    Shader& shader_;
    ShaderParamEntries& entries_;
    vqWindow* applyTarget_ = nullptr;
    int applyCommandId_ = 0;
    bool accepted_ = false;
    bool ended_ = false;
    int displayMode_ = kShowRgbaId;
    std::vector<std::unique_ptr<EntryControls>> rows_;
    std::unique_ptr<vqPictureFrame> preview_;
    std::unique_ptr<vqCheckbox> modeBoxes_[3];
    std::unique_ptr<vqButton> ok_, cancel_, apply_;
};

// The editors' dialog run (the application's answer to MaterialServices::runShaderDialog): the
// dialog where it was closed last (centred over the caller the first time), modal; its place
// kept; on OK every entry reads its controls. True when closed with OK.
bool runOrvikShaderDialog(const ShaderDialogRequest& request);
