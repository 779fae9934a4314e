#include "app/workspace/vq_frame_pictures.h"

#include "toolkit/graphics/vq_picture.h"

vqFramePictures::vqFramePictures() {
    for (int i = 0; i < kCount; ++i)
        pictures_[size_t(i)] = std::make_unique<vqPicture>(kFirstId + i);
}

vqFramePictures::~vqFramePictures() = default;

vqPicture* vqFramePictures::get(int id) const {
    const int index = id - kFirstId;
    if (index < 0 || index >= kCount) return nullptr;
    vqPicture* picture = pictures_[size_t(index)].get();
    return picture && !picture->isEmpty() ? picture : nullptr;
}

int vqFramePictures::width(int id) const {
    const vqPicture* picture = get(id);
    return picture ? picture->getWidth() : 0;
}

int vqFramePictures::height(int id) const {
    const vqPicture* picture = get(id);
    return picture ? picture->getHeight() : 0;
}
