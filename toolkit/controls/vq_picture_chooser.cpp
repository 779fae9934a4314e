// The image well: its thumbnail and path, the file dialog, Shift+click, drag and drop between
// choosers, and its drawing.

#include "toolkit/controls/vq_picture_chooser.h"

#include <cstring>
#include <memory>
#include <vector>

#include "core/user_messages.h"
#include "toolkit/window/vq_shell_services.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

constexpr const char* kDialogTitle = "Select An Image";
constexpr const char* kUnreadableImage = "\rUnable to open this image.\r\rPlease select another image.";
constexpr int kImageFilesType = 1;
constexpr int kMovieFilesType = 3;

// The interface colours of the well.
constexpr int kDisabledGrey = 8;
constexpr int kHighlightRed = 25;
constexpr int kEmptyGrey = 29;
constexpr int kFrameBlack = 6;

}  // namespace

vqPicture* vqPictureFromImageFile(const char* path, int width, int height) {
    auto picture = std::make_unique<vqPicture>(width, height, 24);
    if (picture->isEmpty() || !path ||
        !vqShell().loadPictureFromImageFile(path, width, height, *picture))
        return new vqPicture(0, 0, 24);
    return picture.release();
}

bool vqChooseImageFile(const char* title, const char* prefix, const char* current,
                       std::string& chosen) {
    std::string startText = prefix ? prefix : "";
    if (current && *current) {
        char name[APath::kBufferSize];
        APath(current).getFileName(name, sizeof name);
        startText += name;
    }
    std::vector<int> types{kImageFilesType};
    if (vqShell().moviesAvailable()) types.push_back(kMovieFilesType);
    return vqShell().chooseFileOfTypes(int(types.size()), types.data(), startText.c_str(), title,
                                       chosen);
}

APath chooseImageFile(const char* prompt, bool imagesFlag, const APath* current,
                      vqPicture** thumbnail) {
    APath result = current ? *current : APath();
    // Without file types there is nothing to offer: the choice stays as it was.
    std::string chosen;
    if (!imagesFlag ||
        !vqChooseImageFile(kDialogTitle, prompt, current ? current->c_str() : nullptr, chosen))
        return result;
    result = chosen.c_str();
    if (thumbnail && *thumbnail) {
        vqPicture* read = vqPictureFromImageFile(result.c_str(), (*thumbnail)->getWidth(),
                                                 (*thumbnail)->getHeight());
        delete *thumbnail;
        *thumbnail = read;
    }
    return result;
}

// ---- Life ----

vqPictureChooser::vqPictureChooser(const vqRect& rect, vqWindow* parent, int id,
                                   const vqPictureChooserOptions& options)
    : vqDragCtl(rect, parent, "", id, kDragData) {
    vqPictureChooser::initialize();
    create();
    imagesFlag_ = options.imagesFlag;
    if (const char* prompt = options.prompt) {
        std::strncpy(prompt_, prompt, kMaxPrompt);
        prompt_[kMaxPrompt] = '\0';
    }
    defaultPicture_ = new vqPicture(rect.width() < kSmallWidth ? kSmallDefaultPicture
                                                               : kDefaultPicture);
    thumbnail_ = new vqPicture(defaultPicture_, 0, 0);
}

vqPictureChooser::~vqPictureChooser() {
    delete thumbnail_;
    delete defaultPicture_;
    delete path_;
}

void vqPictureChooser::initialize() {
    path_ = nullptr;
    thumbnail_ = nullptr;
    defaultPicture_ = nullptr;
    highlighted_ = false;
    dialogDisabled_ = false;
}

bool vqPictureChooser::isSmall() {
    vqRect client;
    getClientRect(client);
    return client.width() < kSmallWidth;
}

void vqPictureChooser::notifyChanged() {
    notifyChange(std::string(path_ ? path_->c_str() : ""));
}

void vqPictureChooser::replaceThumbnail(vqPicture* picture) {
    if (picture == thumbnail_) return;
    delete thumbnail_;
    thumbnail_ = picture;
}

// ---- The image ----

void vqPictureChooser::setImage(const char* path, const vqPicture* picture) {
    // The arguments may be this chooser's own path and thumbnail: both are read before the old
    // ones go.
    std::string newPath = path ? path : "";
    vqPicture* newThumbnail = nullptr;
    if (picture)
        newThumbnail = new vqPicture(picture, 0, 0);
    else if (newPath.empty())
        newThumbnail = new vqPicture(defaultPicture_, 0, 0);
    else if (newPath[0] == '|')
        newThumbnail = new vqPicture(isSmall() ? kSmallInternalPicture : kInternalPicture);
    else {
        vqRect client;
        getClientRect(client);
        newThumbnail = vqPictureFromImageFile(newPath.c_str(), client.width(), client.height());
    }
    delete path_;
    path_ = newPath.empty() ? nullptr : new APath(newPath.c_str());
    replaceThumbnail(newThumbnail);
    redraw();
}

void vqPictureChooser::setHighlighted(bool on) {
    if (on && !thumbnail_) return;
    highlighted_ = on;
    redraw();
}

// ---- The mouse ----

bool vqPictureChooser::onMouseUp(vqEvent& event) {
    std::shared_ptr<const bool> alive = lifeToken();
    bool suppressed = suppressClick_;
    suppressClick_ = true;
    vqDragCtl::onMouseUp(event);
    if (!*alive) return false;
    suppressClick_ = suppressed;
    if (isDisabled() || !hitTest(event.point) || dialogDisabled_) return false;

    if (event.shiftDown) {
        delete path_;
        path_ = nullptr;
    } else {
        if (!path_) path_ = new APath();
        *path_ = chooseImageFile(prompt_, imagesFlag_, path_, &thumbnail_);
        if (!*alive) return false;
        if (!path_->isEmpty() && !vqShell().canReadImageFile(path_->c_str())) {
            showMessage(kUnreadableImage);
            if (!*alive) return false;
            delete path_;
            path_ = nullptr;
        } else if (path_->isEmpty()) {
            delete path_;
            path_ = nullptr;
        }
        redraw();
    }
    notifyChanged();
    return false;
}

// ---- Drag and drop ----

bool vqPictureChooser::canAcceptDrop(vqDragCtl* source, vqEvent&) {
    if (!source || source->getDragData() != getDragData()) return false;
    redraw();
    return true;
}

bool vqPictureChooser::onDragLeave(vqDragCtl*, vqEvent&) {
    redraw();
    return true;
}

bool vqPictureChooser::onDrop(vqDragCtl* source, vqEvent&) {
    if (!source || source->getDragData() != getDragData()) {
        redraw();
        return false;
    }
    // Only choosers carry this drag data; anything else posing as one brings no image.
    auto* other = dynamic_cast<vqPictureChooser*>(source);
    if (other && other != this && other->getPath())
        setImage(other->getPath(), other->getThumbnail());
    source->redraw();
    redraw();
    notifyChanged();
    return true;
}

// ---- Drawing ----

bool vqPictureChooser::draw(vqEvent&) {
    vqPaintDevice device(this);
    vqRect client;
    getClientRect(client);
    client.moveToOrigin();
    vqRect inner = client;
    inner.inset(1, 1);
    if (isDisabled()) {
        device.fillRect(inner, vqBrush(vqColor(kDisabledGrey)));
    } else if (vqPicture* shown = thumbnail_ ? thumbnail_ : defaultPicture_) {
        if (shown->draw(device, 0, 0, shown->getWidth()) && highlighted_) {
            vqBrush red{vqColor(kHighlightRed)};
            device.frameRect(inner, red);
            vqRect second = client;
            second.inset(2, 2);
            device.frameRect(second, red);
        }
    } else {
        device.fillRect(inner, vqBrush(vqColor(kEmptyGrey)));
    }
    device.frameRect(client, vqBrush(vqColor(kFrameBlack)));
    return true;
}
