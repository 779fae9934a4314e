#pragma once
// vqPictureChooser: an image well. A small framed area that shows the thumbnail of a chosen
// image file, or a stock picture while none is chosen. A click opens the open-file dialog
// ("Select An Image"); Shift+click forgets the chosen file (the thumbnail stays); dragging one
// chooser onto another copies its image. Every change is told to the parent as the chosen
// file's path (std::string, empty when none is chosen).
//
// Choosers recognise each other in drag and drop by their drag data, 7.
//
// The file dialog, the image reader and the test of whether a file is readable are the shell's
// (vqShellServices): the toolkit has none of its own.

#include <string>

#include "core/a_path.h"
#include "toolkit/controls/vq_drag_ctl.h"

class vqPicture;

struct vqPictureChooserOptions {
    // The dialog offers image files (and movies where they can be read); without, it offers
    // nothing.
    bool imagesFlag = true;
    // Starts the dialog's name field, followed by the chosen file's name.
    const char* prompt = "";
};

class vqPictureChooser : public vqDragCtl {
  public:
    static constexpr int kDragData = 7;
    // Choosers narrower than this take the small stock pictures.
    static constexpr int kSmallWidth = 35;
    static constexpr int kDefaultPicture = 28100;
    static constexpr int kSmallDefaultPicture = 28103;
    static constexpr int kInternalPicture = 358;
    static constexpr int kSmallInternalPicture = 360;
    static constexpr int kMaxPrompt = 257;

    // Creates the window at once; the thumbnail starts as a copy of the stock picture.
    vqPictureChooser(const vqRect& rect, vqWindow* parent, int id,
                     const vqPictureChooserOptions& options = {});
    ~vqPictureChooser() override;

    // Another chooser (same drag data) is accepted, after a redraw.
    bool canAcceptDrop(vqDragCtl* source, vqEvent& event) override;
    bool onDragLeave(vqDragCtl* source, vqEvent& event) override;
    // From another chooser that has a path: its path and a copy of its thumbnail; the parent is
    // told. True when the source was a chooser.
    bool onDrop(vqDragCtl* source, vqEvent& event) override;
    bool draw(vqEvent& event) override;
    // The click: the dialog, or with Shift the path forgotten; then the parent is told.
    bool onMouseUp(vqEvent& event) override;
    // Forgets the pointers and clears both flags (nothing is deleted).
    void initialize() override;
    // Only a chooser with a thumbnail can be dragged.
    bool canStartDrag() override { return thumbnail_ != nullptr; }

    // Turning the highlight on is refused while there is no thumbnail.
    void setHighlighted(bool on);
    bool getHighlighted() const { return highlighted_; }
    vqPicture* getThumbnail() const { return thumbnail_; }
    // Replaces the path (an empty or null path leaves none) and the thumbnail: a copy of the
    // picture when one is given, else the stock picture without a path, the internal-image
    // picture for a path starting with "|", else the file read at the client size. Redraws.
    void setImage(const char* path, const vqPicture* picture);
    // The chosen file; null when none.
    const char* getPath() const { return path_ ? path_->c_str() : nullptr; }
    const APath* getImagePath() const { return path_; }
    bool getDialogDisabled() const { return dialogDisabled_; }
    void setDialogDisabled(bool on) { dialogDisabled_ = on; }
    // A flag kept for the owner (the background chooser sets it while its lock is forced); the
    // chooser itself does not read it.
    void setOption(bool on) { option_ = on; }
    bool getOption() const { return option_; }

    const char* getPrompt() const { return prompt_; }
    bool getImagesFlag() const { return imagesFlag_; }

  private:
    void notifyChanged();
    bool isSmall();
    void replaceThumbnail(vqPicture* picture);

    bool imagesFlag_ = false;
    APath* path_ = nullptr;              // owned
    vqPicture* thumbnail_ = nullptr;     // owned
    vqPicture* defaultPicture_ = nullptr;  // owned
    bool highlighted_ = false;
    bool dialogDisabled_ = false;
    bool option_ = false;
    char prompt_[kMaxPrompt + 1] = {};
};

// The image file dialog titled `title`, offering image files and, when movies can be read,
// movies; its prompt line is the prefix followed by the file name of `current` (null or empty:
// the prefix alone). True with the chosen path; false when the user cancelled.
bool vqChooseImageFile(const char* title, const char* prefix, const char* current,
                       std::string& chosen);

// The picture well's image file choice: runs the dialog
// "Select An Image" with the prompt and the current file's name as its starting text. Answers the
// chosen path, or the current one (empty when null) when the dialog was cancelled or offered no
// file types (images flag clear). When a file was chosen and *thumbnail holds a picture, the
// picture is replaced by the file read at the same size.
APath chooseImageFile(const char* prompt, bool imagesFlag, const APath* current,
                      vqPicture** thumbnail);

// The picture of an image file at the size, read by the shell's reader; an empty picture when
// it cannot be read.
vqPicture* vqPictureFromImageFile(const char* path, int width, int height);
