#include "materials/material_layer_shading.h"

#include <cmath>

#include "core/parallel_chunks.h"
#include "materials/inline_list.h"
#include "materials/material_stack.h"
#include "materials/pixel_compositing.h"
#include "materials/raster_image.h"

namespace {

void clearColor(float out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0.0f;
}

void shadeFootprint(SceneMember& material, float out[4], MappingPoint& point,
                    const LayerShadingOptions& options, uint8_t usesMesh) {
    clearColor(out);
    Service<LayerMaterialShading>::get().shade(material, out, point, options, usesMesh);
}

double clampUnit(double value) {
    return value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
}

// Where a footprint running from lo to hi crosses a tile seam: false when it does not.
bool seamOf(double lo, double hi, double& seam) {
    if (lo < 0.0 && 0.0 <= hi) {
        seam = 0.0;
        return true;
    }
    const double t0 = std::trunc(lo), t1 = std::trunc(hi);
    if (t0 == t1) return false;
    seam = hi >= 0.0 ? t1 : t0;
    return true;
}

// The request value the baking hands the material for a channel.
int bakeRequest(int channel) {
    switch (channel) {
        case 0:
            return 9;
        case 1:
            return 2;
        case 2:
            return 4;
        case 4:
            return 24;
        case 5:
            return 2304;
        case 6:
            return 512;
        case 7:
            return 1024;
        case 9:
            return 6144;
        default:
            return channel;
    }
}

}  // namespace

void shadeMaterialLayer(const MaterialStackItem& layer, float out[4], MappingPoint& p,
                        const LayerShadingOptions& options, bool usesMeshCoordinates) {
    clearColor(out);
    SceneMember* material = layer.getMaterial();
    if (!material) return;
    if (!usesMeshCoordinates) {
        copyLayerPlacement(layer, p);
        computeMappingCoordinate(layer, p, true);
    } else {
        p.uvMin = p.meshUVMin;
        p.uvMax = p.meshUVMax;
    }
    double* values[4] = {&p.uvMin[0], &p.uvMin[1], &p.uvMax[0], &p.uvMax[1]};
    switch (layer.tilingStyle) {
        case kTilingNone:
            for (double* v : values)
                *v = clampUnit(*v);
            break;
        case kTilingRepeat:
        case kTilingMirror:
            break;
        case kTilingNoneClip: {
            const double u0 = p.uvMin[0], u1 = p.uvMax[0], v0 = p.uvMin[1], v1 = p.uvMax[1];
            if ((u0 < 0 && u1 < 0) || (u0 > 1 && u1 > 1) || (v0 < 0 && v1 < 0) ||
                (v0 > 1 && v1 > 1))
                return;
            if (u0 < 0 && 0 < u1) p.uvMin[0] = 0.0;
            if (u0 < 1 && 1 < u1) p.uvMax[0] = 1.0;
            if (v0 < 0 && 0 < v1) p.uvMin[1] = 0.0;
            if (v0 < 1 && 1 < v1) p.uvMax[1] = 1.0;
            for (double* v : values)
                *v = wrapUnit(*v);
            break;
        }
        default:
            for (double* v : values)
                *v = wrapUnit(*v);
            break;
    }
    if (!usesMeshCoordinates) {
        if (p.uvMax[0] < p.uvMin[0]) std::swap(p.uvMin[0], p.uvMax[0]);
        if (p.uvMax[1] < p.uvMin[1]) std::swap(p.uvMin[1], p.uvMax[1]);
    }
    p.usesMeshCoordinates = usesMeshCoordinates ? 1 : 0;
    const uint8_t m = p.usesMeshCoordinates;

    const double umin = p.uvMin[0], umax = p.uvMax[0], vmin = p.uvMin[1], vmax = p.uvMax[1];
    double su = 0.0, sv = 0.0;
    const bool splitU = seamOf(umin, umax, su);
    const bool splitV = seamOf(vmin, vmax, sv);
    if (!splitU && !splitV) {
        shadeFootprint(*material, out, p, options, m);
        return;
    }
    // Each side of a seam is shaded on its own and weighted by its share of the footprint.
    struct Piece {
        double u0, u1, v0, v1, weight;
    };
    Piece pieces[4];
    int count = 0;
    const double du0 = std::fabs(umin - su), du1 = std::fabs(umax - su);
    const double dv0 = std::fabs(vmin - sv), dv1 = std::fabs(vmax - sv);
    if (splitU && splitV) {
        pieces[count++] = {umin, su, vmin, sv, du0 * dv0};
        pieces[count++] = {umin, su, sv, vmax, du0 * dv1};
        pieces[count++] = {su, umax, vmin, sv, du1 * dv0};
        pieces[count++] = {su, umax, sv, vmax, du1 * dv1};
    } else if (splitU) {
        pieces[count++] = {umin, su, vmin, vmax, du0};
        pieces[count++] = {su, umax, vmin, vmax, du1};
    } else {
        pieces[count++] = {umin, umax, vmin, sv, dv0};
        pieces[count++] = {umin, umax, sv, vmax, dv1};
    }
    double total = 0.0;
    for (int i = 0; i < count; ++i)
        total += pieces[i].weight;
    for (int i = 0; i < count; ++i) {
        p.uvMin[0] = pieces[i].u0;
        p.uvMax[0] = pieces[i].u1;
        p.uvMin[1] = pieces[i].v0;
        p.uvMax[1] = pieces[i].v1;
        float color[4];
        shadeFootprint(*material, color, p, options, m);
        const double w = total > 0.0 ? pieces[i].weight / total : 1.0 / count;
        for (int k = 0; k < 4; ++k)
            out[k] += float(color[k] * w);
    }
}

void shadeMaterialStack(const MaterialStack& stack, float out[4], MappingPoint& point,
                        const LayerShadingOptions& options) {
    struct Listed {
        float color[4];
        int32_t style;
        double amount;
    };
    // Every shaded sample composites its stack: the usual few layers stay off the heap.
    InlineList<Listed, 8> listed;
    LayerShadingOptions layerOptions = options;
    layerOptions.e = layerOptions.f = layerOptions.g = 0;
    for (int i = 0; i < stack.getItemCount(); ++i) {
        const MaterialStackItem* item = stack.getItem(i);
        if (item->active) {
            Listed entry{};
            shadeMaterialLayer(*item, entry.color, point, layerOptions, false);
            entry.style = item->blendingStyle;
            entry.amount = item->blendingAmount;
            listed.push(entry);
        }
        // An opaque layer laid on normally hides everything below it.
        if (!listed.empty() && listed.back().color[3] >= 1.0f && item->blendingStyle == 1) break;
    }
    clearColor(out);
    for (int i = listed.count(); i-- > 0;) {
        Listed& entry = listed[i];
        entry.color[3] = float(entry.color[3] * entry.amount);
        if (i == listed.count() - 1 && entry.style == 1) {
            for (int k = 0; k < 4; ++k)
                out[k] = entry.color[k];
        } else {
            blendPixel(entry.color, entry.style, out, true);
        }
    }
}

std::unique_ptr<RasterImage> bakeMaterialLayer(const MaterialStackItem& layer, int width,
                                               int height, int channel) {
    if (width < 2 || height < 2) return nullptr;
    auto image = std::make_unique<RasterImage>(width, height, int(RasterImage::kByteRGBA));
    const double du = 1.0 / (width - 1), dv = 1.0 / (height - 1);
    LayerShadingOptions options;
    options.b = 1;
    options.c = bakeRequest(channel);
    {
        // One shading before the rows lets the material prepare what the threads then share.
        MappingPoint first;
        float color[4];
        shadeMaterialLayer(layer, color, first, options, true);
    }
    const bool keepPremultiplied = channel == 4 || channel == 9;
    std::atomic<bool> transparent{false};
    forEachChunk(height, ChunkPlan{1, 0, 0}, [&](int64_t row, int64_t) {
        const int y = int(row);
        MappingPoint point;
        float color[4];
        for (int x = 0; x < width; ++x) {
            point.meshUVMin = point.meshUVMax = {x * du, y * dv, 0.0};
            shadeMaterialLayer(layer, color, point, options, true);
            if (!keepPremultiplied && color[3] > 0.0f && color[3] < 1.0f) {
                for (int k = 0; k < 3; ++k)
                    color[k] /= color[3];
            }
            if (color[3] < 1.0f) transparent.store(true, std::memory_order_relaxed);
            image->setPixel(x, y, color);
        }
    });
    if (transparent.load() && !image->hasTransparency()) image->setHasTransparency(true);
    return image;
}
