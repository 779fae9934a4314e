// The channel row's pictures: the channel thumbnail, composited from the entries' previews the
// way the channel blends its layers, the row's drawing and the tree lines that join the entries
// to the header.

#include <vector>

#include "app/materials_ui/orvik_material_channel.h"
#include "app/materials_ui/orvik_shader_block.h"
#include "app/materials_ui/shader_thumbnails.h"
#include "materials/material_channel.h"
#include "materials/pixel_compositing.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

// What the composite needs of each entry, read once before the pixel loop.
struct CompositedEntry {
    RasterImage* preview = nullptr;
    int style = kBlendNormal;
    double amount = 1.0;
    bool replacesBackground = false;
};

Rgba channelPlaceholderPixel(const vqPicture& placeholder, int x, int y) {
    Rgba pixel;
    placeholder.getPixel(x, y, pixel.data());
    return pixel;
}

}  // namespace

Rgba OrvikMaterialChannel::getThumbnailBackground(int x, int y) {
    return shaderthumbnails::checkerboard(x, y);
}

void OrvikMaterialChannel::composeThumbnail(MaterialChannel* channel) {
    const int width = kThumbnailWidth, height = kThumbnailHeight;
    const bool visible = hasVisibleContent();
    // Bottom of the stack first; an inactive entry takes no part. The bottom entry replaces the
    // background unless the channel lays its layers on a base colour.
    std::vector<CompositedEntry> stack;
    const bool onBaseColor = channel && channel->usesBaseColor();
    for (int i = int(blocks_.size()) - 1; i >= 0 && visible; --i) {
        OrvikShaderBlock& entry = *blocks_[size_t(i)];
        if (!entry.getLayer().isActive()) continue;
        // The channel's own layer blends; one the channel lacks lends the entry's.
        const ShaderBlock* layer = channel ? channel->getLayer(i) : nullptr;
        if (!layer) layer = &entry.getLayer();
        stack.push_back({entry.getPreviewImage(), layer->getBlendingStyle(),
                         layer->getBlendingAmount(),
                         i == int(blocks_.size()) - 1 && !onBaseColor});
    }
    vqPicture picture(width, height, 24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba acc = getThumbnailBackground(x, y);
            if (!visible) {
                acc = channelPlaceholderPixel(*placeholderPicture_, x, y);
                picture.setPixel(x, y, acc.data());
                continue;
            }
            for (const CompositedEntry& e : stack) {
                Rgba p;
                e.preview->getPixel(x, y, p.data());
                if (e.amount < 1.0) p[3] = float(p[3] * e.amount);
                if (e.replacesBackground) {
                    acc = p;
                } else {
                    blendPixel(p.data(), e.style, acc.data(), true);
                }
            }
            premultiply(acc.data());
            picture.setPixel(x, y, acc.data());
        }
    }
    thumbnail_->setPicture(&picture);
    thumbnail_->redraw();
}

// ---------------------------------------------------------------------------- drawing

bool OrvikMaterialChannel::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return true;
}

// ---------------------------------------------------------------------------- tree lines

namespace {

void channelTreeLine(vqDevice& device, int x0, int y0, int x1, int y1) {
    device.moveTo(x0, y0);
    device.lineTo(x1, y1);
}

}  // namespace

void OrvikMaterialChannel::drawContents(vqDevice& device) {
    if (blocks_.empty()) return;
    vqPicture* knot = getCachedPicture(kTreeKnotPicture);
    knot->draw(device, 20, 37, 0);
    const int y0 = knot->getHeight() + 37;
    const int spacing = kEntryHeight + kEntryGap;
    const int count = int(blocks_.size());
    auto elbow = [&](int i) { return y0 + spacing * i + 20 + connectorOffset_; };

    const vqColor black(0, 0, 0, vqColor::kRGB);
    vqPen blackPen(1, &black);
    blackPen.selectInto(&device);
    for (int i = 0; i < count; ++i) {
        channelTreeLine(device, 24, i == 0 ? y0 : elbow(i - 1), 24, elbow(i));
        device.lineTo(32, elbow(i));
    }
    blackPen.deselect();

    // The grey shadow runs one pixel left of the black line and under each elbow.
    const vqColor grey(0x5A59, 0x5A59, 0x5A59, vqColor::kRGB);
    vqPen greyPen(1, &grey);
    greyPen.selectInto(&device);
    for (int i = 0; i < count; ++i) {
        const bool first = i == 0, last = i == count - 1;
        if (first) {
            channelTreeLine(device, 23, y0, 23, elbow(0) + 1);
            device.lineTo(32, elbow(0) + 1);
        } else if (!last) {
            channelTreeLine(device, 23, elbow(i - 1), 23, elbow(i));
            channelTreeLine(device, 25, elbow(i) + 1, 32, elbow(i) + 1);
        } else {
            channelTreeLine(device, 23, elbow(i - 1), 23, elbow(i) + 1);
            device.lineTo(32, elbow(i) + 1);
        }
    }
    greyPen.deselect();
}
