#include "materials/material_mapping.h"

#include <cmath>

#include "core/matrix_ops.h"
#include "materials/fast_angles.h"
#include "materials/material_stack.h"

namespace {

constexpr double kInvTwoPi = 0.1591549;
constexpr double kInvPi = 0.3183098;
constexpr double kTwoPi = 6.2831854;
constexpr double kHalfPi = 1.5707963;
constexpr double kPole = 0.9999;

// The angle of (p, q) about the origin as a fraction of a turn, 0 up to 1.
double angleFraction(double p, double q) {
    const double length = std::sqrt(p * p + q * q);
    if (length > 0.0) {
        p /= length;
        q /= length;
    }
    double a = fastAtan2(q, p);
    if (a < 0.0) a += kTwoPi;
    return a * kInvTwoPi;
}

double clampMappingUnit(double value) {
    return value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
}

void scaleByTiling(const MaterialStackItem& layer, double* values[4]) {
    if (layer.tilingX != 0.0 && layer.tilingX != 1.0) {
        *values[0] *= layer.tilingX;
        *values[2] *= layer.tilingX;
    }
    if (layer.tilingY != 0.0 && layer.tilingY != 1.0) {
        *values[1] *= layer.tilingY;
        *values[3] *= layer.tilingY;
    }
}

void applyTiling(const MaterialStackItem& layer, MappingPoint& p, bool wrap) {
    double* values[4] = {&p.uvMin[0], &p.uvMin[1], &p.uvMax[0], &p.uvMax[1]};
    switch (layer.tilingStyle) {
        case kTilingNone:
            if (wrap) {
                for (double* v : values)
                    *v = clampMappingUnit(*v);
            }
            return;
        case kTilingRepeat:
            scaleByTiling(layer, values);
            break;
        case kTilingMirror:
            scaleByTiling(layer, values);
            if (wrap) {
                for (double* v : values) {
                    if (*v < 0.0) *v = -*v;
                    const double t = std::trunc(*v);
                    if (std::fmod(t, 2.0) != 0.0) *v = 1.0 - (*v - t);
                }
            }
            break;
        case kTilingNoneClip:
            scaleByTiling(layer, values);
            return;
        default:
            break;
    }
    for (double* v : values)
        *v = wrapUnit(*v);
}

}  // namespace

double wrapUnit(double value) {
    // Whole steps, taken at once so that a far or endless value cannot keep the caller looping.
    if (!std::isfinite(value)) return 0.0;
    if (value < 0.0) return value - std::floor(value);
    if (value > 1.0) return value - std::ceil(value) + 1.0;
    return value;
}

void copyLayerPlacement(const MaterialStackItem& layer, MappingPoint& point) {
    point.applySpread = layer.applySpread;
    point.applyWidth = layer.applyWidth;
    point.applyHeight = layer.applyHeight;
    point.invWidth = layer.applyWidth != 0.0 ? 1.0 / layer.applyWidth : 1.0;
    point.invHeight = layer.applyHeight != 0.0 ? 1.0 / layer.applyHeight : 1.0;
    point.applyCenter = layer.applyCenter;
}

void sphereCoordinates(const Vector3& d, double& u, double& v) {
    if (d[1] > kPole) {
        u = 0.0;
        v = 1.0;
        return;
    }
    if (-d[1] > kPole) {
        u = 0.0;
        v = 0.0;
        return;
    }
    u = angleFraction(-d[2], -d[0]);
    v = std::fmin((tableAsin(d[1]) + kHalfPi) * kInvPi, 1.0);
}

namespace {

// The (u, v) a mapping style that projects the point gives it (from its position relative to the
// map's centre; the cubic style also from its normal); false for a style that does not project,
// which takes the mesh's own coordinates.
bool projectOntoMap(int style, const MappingPoint& p, double& u, double& v) {
    const double x = p.position[0], y = p.position[1], z = p.position[2];
    const double iw = p.invWidth, ih = p.invHeight;
    switch (style) {
        case kMappingSpherical: {
            Vector3 d = p.position;
            const double length = std::sqrt(x * x + y * y + z * z);
            if (length > 0.0) d = {x / length, y / length, z / length};
            sphereCoordinates(d, u, v);
            break;
        }
        case kMappingPlanarX:
        case kMappingPlanarNX:
            u = 0.5 - z * iw;
            v = y * ih + 0.5;
            break;
        case kMappingPlanarY:
        case kMappingPlanarNY:
            u = x * iw + 0.5;
            v = 0.5 - z * ih;
            break;
        case kMappingPlanarZ:
        case kMappingPlanarNZ:
        case kMappingDrawing:
            u = x * iw + 0.5;
            v = y * ih + 0.5;
            break;
        case kMappingCylindricalX:
            u = angleFraction(-z, -y);
            v = x * ih + 0.5;
            break;
        case kMappingCylindricalY:
            u = angleFraction(-z, -x);
            v = y * ih + 0.5;
            break;
        case kMappingCylindricalZ:
            u = angleFraction(-y, -x);
            v = z * ih + 0.5;
            break;
        case kMappingCubic: {
            const double ax = std::fabs(p.normal[0]), ay = std::fabs(p.normal[1]),
                         az = std::fabs(p.normal[2]);
            if (ax >= ay && ax >= az) {
                u = 0.5 - z * iw;
                v = y * ih + 0.5;
                if (p.normal[0] < 0.0) u = -u;
            } else if (ay >= ax && ay >= az) {
                u = x * iw + 0.5;
                v = 0.5 - z * ih;
                if (p.normal[1] < 0.0) v = -v;
            } else {
                u = x * iw + 0.5;
                v = y * ih + 0.5;
                if (p.normal[2] < 0.0) u = -u;
            }
            break;
        }
        case kMappingCamera: {
            const double k = p.applyCenter[0], a = p.applyCenter[1];
            if (z == 0.0) break;
            if (p.applyCenter[2] == 1.0) {
                u = 0.5 - k * x / z;
                v = 0.5 - (k * y / z) * a;
            } else {
                u = 0.5 + k * x;
                v = 0.5 + k * y * a;
            }
            break;
        }
        default:
            return false;
    }
    return true;
}

}  // namespace

void computeMappingCoordinate(const MaterialStackItem& layer, MappingPoint& p, bool wrap) {
    const int s = layer.mappingStyle;
    p.uvMin[2] = p.uvMax[2] = 0.0;
    if (p.applySpread && s >= kMappingSpherical && s <= kMappingCamera)
        p.position = transformPoint(layer.applyObjectMatrix, p.position);
    if (s >= kMappingSpherical && s <= kMappingCubic) {
        for (int i = 0; i < 3; ++i)
            p.position[i] -= p.applyCenter[i];
    }
    double u = 0.0, v = 0.0;
    if (!projectOntoMap(s, p, u, v)) {
        p.uvMin = p.meshUVMin;
        p.uvMax = p.meshUVMax;
    }
    const bool projected = s >= kMappingSpherical && s <= kMappingDrawing;
    if (projected) {
        p.uvMin = {u, v, 0.0};
        p.uvMax = p.uvMin;
    }
    applyTiling(layer, p, wrap);

    const bool negativePlanar =
        s == kMappingPlanarNX || s == kMappingPlanarNY || s == kMappingPlanarNZ;
    if (negativePlanar || layer.hasTextureTransform()) {
        const Matrix4 m = negativePlanar ? multiplyMatrices(makeScaleMatrix(-1.0, 1.0, 1.0),
                                                            layer.getTextureMatrix())
                                         : layer.getTextureMatrix();
        p.uvMin = transformPoint(m, p.uvMin);
        p.uvMax = transformPoint(m, p.uvMax);
    }
    if (p.uvMax[0] < p.uvMin[0]) std::swap(p.uvMin[0], p.uvMax[0]);
    if (p.uvMax[1] < p.uvMin[1]) std::swap(p.uvMin[1], p.uvMax[1]);
}

void getMappingExtent(int style, const double box[6], int& width, int& height) {
    const double ex = box[1] - box[0], ey = box[3] - box[2], ez = box[5] - box[4];
    double w = 0.0, h = 0.0;
    switch (style) {
        case kMappingPlanarX:
        case kMappingPlanarNX:
            w = ez;
            h = ey;
            break;
        case kMappingPlanarY:
        case kMappingPlanarNY:
        case kMappingCylindricalZ:
            w = ex;
            h = ez;
            break;
        case kMappingPlanarZ:
        case kMappingPlanarNZ:
        case kMappingCylindricalY:
        case kMappingCubic:
            w = ex;
            h = ey;
            break;
        case kMappingCylindricalX:
            w = ez;
            h = ex;
            break;
        default:
            break;
    }
    // Truncated toward zero; a side beyond the integers (an empty or damaged box) gives 0.
    auto toInt = [](double value) {
        return std::isfinite(value) && std::fabs(value) < 2e9 ? int(value) : 0;
    };
    width = toInt(w);
    height = toInt(h);
}
