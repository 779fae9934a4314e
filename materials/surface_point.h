#pragma once
// SurfacePoint: the renderers' record of one point to shade, as the materials read and write it.
// The renderers fill one per point (one per thread in their parallel loops) and hand it to the
// material shading, the channels and the shaders; bump mapping writes the normals back.

#include <cstdint>

#include "core/ptr_array.h"
#include "core/vectors.h"

class SceneMember;

struct SurfacePoint {
    // Bit of `flags`: the four corner samples are present.
    static constexpr uint32_t kHasCorners = 4;

    int32_t traceDepth = 0;
    bool traced = false;    // the point lies on a secondary ray
    bool noShadow = false;
    // Negative: a fill sample that is not lit.
    int32_t passIndex = 0;
    int32_t partIndex = 0;
    int32_t partIndex2 = 0;
    uint32_t flags = 0;
    int32_t rendererValue = 0;

    Vector3 eye{};
    Vector3 objectPosition{};
    Vector3 objectNormal{};
    Vector3 position{};
    Vector3 normal{};
    // The texture footprint: corners (ua, va) and (ub, vb).
    double ua = 0.0, va = 0.0, ub = 0.0, vb = 0.0;
    // The point's own texture coordinates.
    double u = 0.0, v = 0.0, w = 0.0;
    // The surface's derivatives along texture u and v.
    Vector3 Pu{};
    Vector3 Pv{};
    Vector3 cornerPositions[4]{};
    Vector3 cornerNormals[4]{};
    double opacity = 1.0;
    // The most this point's colour can add to the pixel through the secondary rays that led to it
    // (1 for a point seen directly): the tracer casts no further ray whose share would be too small
    // to show.
    double rayWeight = 1.0;
    // Textures tile beyond the unit square whatever their repeat flags; one lookup per shader
    // instead of a filtered footprint.
    bool ignoreBounds = false;
    bool pointSample = false;
    // Objects a secondary ray must not hit.
    PtrArray<SceneMember*> exclusions;
};
