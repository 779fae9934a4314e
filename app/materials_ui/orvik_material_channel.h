#pragma once
// OrvikMaterialChannel: one row of the Material Editor, standing for one channel of a material
// (colour, specular, bump, transparency or reflectivity). A boxed collapsible pane: its header
// holds the channel thumbnail (the composite of the channel's layers), the on/off box titled with
// the channel's name, the add-shader button and the value controls of the row's kind; opened, it
// shows the channel's stack of layers as a column of shader block entries (OrvikShaderBlock)
// joined to the header by tree lines.
//
// The row edits copies: every entry holds its own copy of its layer, and the row never writes the
// channel it shows. Its host (the Material Editor panel) hears each change and decides what
// becomes of it: it takes the undo step, copies the layers back (storeLayers), writes the kind's
// values into the channel from the controls, and shows the row again (setChannel or
// composeThumbnail).
//
// What the host hears (vqControl::notifyParent, the row's own id):
//   bool          the pane was opened (true) or closed: the vqTwirlyPane part's own report; the
//                 host lays its rows out again (layoutAndMeasure sizes an open row).
//   int notices   kEntriesChanged, kSettingChanged, kChangeCancelled, kSelecting, kEntrySelected.
// A notice's part is the control or entry it came from (an entry's id is kFirstEntryId plus its
// index). An edit is one change in phases: it begins (kEntriesChanged or kSettingChanged) before
// the row has anything for the host to take, so that the host records its undo step there; its
// steps go on (a drag's values, a dialog's live edits) and it ends when it is complete, so that
// the host merges one gesture into one undo step and knows when it is over; it ends with
// kChangeCancelled when an entry's dialog was cancelled and nothing changed. kSelecting and
// kEntrySelected are changes complete in themselves.
// While it hears a notice the host stores and composes (storeLayers, composeThumbnail) but does
// not load the channel again: setChannel deletes the entries, the one reporting among them.
//
// Rows are made once by their host and kept; the kinds are in orvik_material_channel_kinds.h.
// Files: this row's life, stack and commands (orvik_material_channel.cpp), its thumbnail and tree
// lines (orvik_material_channel_thumbnail.cpp). UI thread only.

#include <memory>
#include <vector>

#include "app/panes/vq_twirly_pane.h"
#include "materials/rgba.h"

class MaterialChannel;
class OrvikShaderBlock;
class Scene;
class Shader;
class ShaderBlock;
class vqCheckbox;
class vqDevice;
class vqPicture;
class vqPictureButton;
class vqPictureFrame;

class OrvikMaterialChannel : public vqTwirlyPane {
  public:
    // ---------------------------------------------------------------- ids
    static constexpr int kThumbnailId = 3;
    static constexpr int kActiveBoxId = 4;
    static constexpr int kAddButtonId = 5;
    // Entry i carries kFirstEntryId + i (renumbered from the top by every layout).
    static constexpr int kFirstEntryId = 100000;

    // ---------------------------------------------------------------- what the host hears
    // The end of a change that was not made after all (an entry's dialog was cancelled): the
    // host takes back the step it recorded at its begin when nothing changed.
    static constexpr int kChangeCancelled = 3;
    // Entries were added, deleted or replaced: the stack has another length or other layers.
    static constexpr int kEntriesChanged = 1;
    // A setting of the row or of one of its entries changed.
    static constexpr int kSettingChanged = 2;
    // One of this row's thumbnails is about to become the selected one: the host clears the
    // selection of every row (deselectAll) to keep one selection over the whole editor.
    static constexpr int kSelecting = 9;
    // An entry's thumbnail became the selected one.
    static constexpr int kEntrySelected = 10;

    // ---------------------------------------------------------------- places
    static constexpr int kThumbnailWidth = 36;
    static constexpr int kThumbnailHeight = 32;
    // Entries sit this far in from the contents' left edge, as wide as the rest, one pixel apart.
    static constexpr int kEntryLeft = 33;
    static constexpr int kEntryHeight = 80;
    static constexpr int kEntryGap = 1;
    // Bitmaps: the thumbnail of a channel with nothing to show, the add button, the tree lines'
    // knot.
    static constexpr int kPlaceholderPicture = 20836;
    static constexpr int kAddPicture = 20644;
    static constexpr int kTreeKnotPicture = 20648;

    // A boxed pane, closed, its twirl inside the contents and hidden until the row has entries,
    // with a title row of closedHeight. grayscale: the layers are shown as intensities (the bump
    // and transparency rows) and every entry is made so.
    OrvikMaterialChannel(const vqRect& rect, vqWindow* parent, int id, int closedHeight,
                         bool grayscale);
    // The kinds' controls go first (with the kind), then the placeholder, the thumbnail, the box,
    // the add button and the entries.
    ~OrvikMaterialChannel() override;

    // Every change of a control or entry of the row; each kind handles its own ids after the
    // common ones. Always handled.
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    // What the host asks of the row by command (vqWindow::sendCommand): kAddButtonId with a
    // position does what the add button does for it (above 0: a new entry there, selected; 0: at
    // the bottom; below 0: an image entry at the bottom with its editor open); the delete
    // button's id (OrvikShaderBlock::kDeleteId) deletes the entry whose block thumbnail is
    // selected, as its own delete button would. Other commands are the pane's.
    bool onCommand(vqEvent& event) override;
    // Only the background: the rows of the editor stand one under the other without frames.
    bool draw(vqEvent& event) override;
    // The tree lines, while open.
    void drawContents(vqDevice& device) override;

    // ---------------------------------------------------------------- the channel shown
    // Makes the channel the edited one (never null; not owned) and rebuilds the entries from its
    // layers, the thumbnail and the twirl (shown only with entries, the open state kept). The
    // thumbnail shows the row as it stands: the host sets the on/off box and the kind's values
    // first (or composes the thumbnail again after).
    void setChannel(MaterialChannel* channel);
    MaterialChannel* getChannel() const { return channel_; }
    // The on/off box: its label (the channel's name), its state without a word to the host.
    void setChannelLabel(const char* label);
    void setActive(bool on);
    bool isActive() const;
    bool isGrayscale() const { return grayscale_; }

    // ---------------------------------------------------------------- thumbnails
    // Renders the channel thumbnail from the entries' previews, blended with the channel's
    // layers' modes and amounts over the background (see the .cpp). A channel with fewer layers
    // than entries lends the entries' own layers for the rest; null: the entries' alone.
    virtual void composeThumbnail(MaterialChannel* channel);
    // The pixel under the stack: a checkerboard of 4-pixel squares, white and grey 0.8.
    virtual Rgba getThumbnailBackground(int x, int y);
    // Whether the channel shows anything: on, and at least one active entry (each kind has its
    // own rule).
    virtual bool hasVisibleContent();

    // ---------------------------------------------------------------- selection
    bool isThumbnailSelected() const;
    // Clears the channel thumbnail and every entry's three thumbnails, without notices.
    void deselectAll();
    // The layer of the first entry from the top whose block thumbnail is selected; null if none.
    ShaderBlock* getSelectedShaderBlock();
    // That entry, and its index in *index when found (index may be null).
    OrvikShaderBlock* getSelectedBlockControl(int* index);
    // The shader of the first selected RGB or alpha thumbnail that holds one; null if none.
    Shader* getSelectedShader();
    bool hasSelectedShader();
    // The first entry from the top with a selected RGB or alpha thumbnail takes a copy of the
    // shader in its place; false when none is selected.
    bool replaceSelectedShader(const Shader* shader);

    // ---------------------------------------------------------------- the stack
    // Lays the entries out and answers the bottom of the last one, or the closed height without
    // entries: the height of the open row.
    int layoutAndMeasure();
    // Each entry's top at the closed height and then one below the other, its id renumbered.
    void layoutBlocks();
    // The images of the channel and of every entry's layer, relinked against the scene.
    void relinkImages(Scene* scene);
    // Copies of every entry's layer, top first, when the channel thumbnail is selected (a whole
    // stack to copy); empty otherwise.
    std::vector<std::unique_ptr<ShaderBlock>> copyLayersIfSelected();
    // Writes the entries' layers into the channel: layer i becomes a copy of entry i's, default
    // layers appended where the channel has too few, layers beyond the entries removed.
    void storeLayers(MaterialChannel* channel);
    // The stack becomes entries loaded from the layers, stored into the edited channel (kept
    // useLumForAlpha as the channel traces rays); kEntriesChanged, then the thumbnail and twirl.
    void replaceLayers(const std::vector<std::unique_ptr<ShaderBlock>>& layers);
    // An entry made in the contents (a copy of source when given) at position when above 0, its
    // block thumbnail then selected; otherwise appended. True.
    bool addBlock(const ShaderBlock* source, int position);
    // Deletes the entry and closes the gap (the later entries keep their ids and places until the
    // next layout); false outside the stack.
    bool removeBlock(int index);
    // Swap entry i with the one above (below) and lay out; false at the top (bottom) or outside.
    bool moveBlockUp(int index);
    bool moveBlockDown(int index);

    int getBlockCount() const { return int(blocks_.size()); }
    // Entry i from the top; null outside the stack.
    OrvikShaderBlock* getBlock(int index) const;

    // ---------------------------------------------------------------- the header's controls
    vqPictureFrame* getThumbnail() const { return thumbnail_.get(); }
    vqCheckbox* getActiveBox() const { return activeBox_.get(); }
    vqPictureButton* getAddButton() const { return addButton_.get(); }
    // The extra drop of the tree lines' elbows below a taller header (0; the transparency and
    // reflectivity rows set theirs).
    int getConnectorOffset() const { return connectorOffset_; }

  protected:
    void setConnectorOffset(int offset) { connectorOffset_ = offset; }
    // Tells the host: the notice, from the part (a control's or an entry's id), in the phase.
    void notifyHost(int notice, int part, vqChangePhase phase = vqChangePhase::single);
    // A slider of the kind's header with the id moved (its value, or a two-handled slider's
    // pair): a drag as kSettingChanged beginning at its press, each value a step (the press's
    // too) and its end at the release; a typed value as reportSettingEdit. Handled either way.
    bool reportSliderChange(const vqControlChange& change, int sliderId);
    // A change complete in itself (a box toggled, a menu item chosen): kSettingChanged from the
    // part, begun and ended at once.
    void reportSettingEdit(int part);
    // Gives a header control the pane's grey.
    template <typename Control>
    Control* withPaneGrey(Control* control) {
        control->setBackgroundColor(background(), false);
        return control;
    }

  private:
    bool onEntryChange(OrvikShaderBlock& entry, const vqControlChange& change);
    void deleteEntry(int index, int part);
    void onAddButton(int position);
    // Opens the new entry's shader editor to choose its picture: true when one was chosen, false
    // when the choice was cancelled or the entry went meanwhile.
    bool choosePictureOfNewEntry(OrvikShaderBlock& entry);
    void onThumbnailSelected();
    void showTwirlForEntries();
    void rebuildEntries(const std::vector<std::unique_ptr<ShaderBlock>>& layers,
                        bool lumFromChannel);
    int indexOfEntry(const OrvikShaderBlock* entry) const;

    bool grayscale_ = false;
    // An entry being added chooses its picture: its own notices are the add's.
    bool choosingPicture_ = false;
    MaterialChannel* channel_ = nullptr;
    std::unique_ptr<vqCheckbox> activeBox_;
    std::unique_ptr<vqPictureButton> addButton_;
    std::unique_ptr<vqPicture> placeholderPicture_;
    int connectorOffset_ = 0;
    std::unique_ptr<vqPictureFrame> thumbnail_;
    std::vector<std::unique_ptr<OrvikShaderBlock>> blocks_;
};
