#include "objects/cameras/light.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/change_notices.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "core/vector_ops.h"
#include "objects/base/keyword_readers.h"

namespace {

constexpr const char* kTypeNames[] = {"POINT", "DIRECTIONAL", "SPOT", "AMBIENT"};
constexpr const char* kFalloffNames[] = {"ABRUPT", "LINEAR", "INVERSE_SQUARE", "NONE"};
// The light's own distance line, written after its type and read under the camera's keyword.
constexpr const char* kLightDistanceKeyword = "distance";
// The conversions of the cone angles, as the stored files were written with them.
constexpr double kDegreesPerRadian = 57.2957786667;
constexpr double kRadiansPerDegree = 0.01745329278;
// The default cones: 15 and 30 degrees.
constexpr double kDefaultInnerRadians = 0.2617993917;
constexpr double kDefaultOuterRadians = 0.5235987834;

Vector3 difference(const Vector3& a, const Vector3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

}  // namespace

// ------------------------------------------------------------------------------ construction

Light::Light(Scene* scene, const char* name) : Camera(scene, kMemberTypeLight, name) {
    Light::resetToDefaults();
    setLightDefaults();
    // Before any render reads them from its threads.
    buildLightSampleTables();
}

Light::Light(Scene* scene, const char* name, const Light& source) : Camera(scene, name, source) {
    copyLightFields(source);
}

Light::Light(Scene* target, const Light& source, int copyMode) : Camera(target, source, copyMode) {
    copyLightFields(source);
}

Light::~Light() = default;

void Light::resetToDefaults() {
    Camera::resetToDefaults();
    DAGNode::getTransform().setRotateOrder("zyx");
    setMode(TRANSFORM);
}

void Light::setLightDefaults() {
    type_ = kPoint;
    const float white[4] = {1, 1, 1, 1};
    setColor(white);
    falloff_ = NONE;
    intensity_ = 1;
    lightDistance_ = 5000;
    innerCone_ = std::cos(kDefaultInnerRadians);
    outerCone_ = std::cos(kDefaultOuterRadians);
    innerDegrees_ = 15;
    outerDegrees_ = 30;
    shadowDarkness_ = 0.8;
    shadowMapXRes_ = 512;
    shadowMapYRes_ = 512;
    shadowFlags_ = 0;
    shadowBuffer_ = nullptr;
    shadowSoftness_ = 6;
}

void Light::copyLightFields(const Light& source) {
    type_ = source.type_;
    std::memcpy(color_, source.color_, sizeof color_);
    intensity_ = source.intensity_;
    falloff_ = source.falloff_;
    lightDistance_ = source.lightDistance_;
    innerCone_ = source.innerCone_;
    outerCone_ = source.outerCone_;
    innerDegrees_ = source.innerDegrees_;
    outerDegrees_ = source.outerDegrees_;
    shadowFlags_ = source.shadowFlags_;
    shadowSoftness_ = source.shadowSoftness_;
    shadowDarkness_ = source.shadowDarkness_;
    shadowMapXRes_ = source.shadowMapXRes_;
    shadowMapYRes_ = source.shadowMapYRes_;
    worldDirection_ = source.worldDirection_;
    worldPosition_ = source.worldPosition_;
    worldRotation_ = source.worldRotation_;
    // The buffer belongs to the renderer's frame of the source.
    shadowBuffer_ = nullptr;
}

void Light::copySettings(const Light& other) {
    if (this == &other) return;
    copyFrom(other);
    copyLightFields(other);
}

bool Light::isEqual(const SceneMember& member) {
    const auto* light = dynamic_cast<const Light*>(&member);
    if (!light) return false;
    const Light& other = *light;
    auto near = [](double a, double b) { return std::fabs(a - b) <= 0.001; };
    for (int i = 0; i < 4; ++i)
        if (!near(color_[i], other.color_[i])) return false;
    return shadowFlags_ == other.shadowFlags_ && type_ == other.type_ &&
           falloff_ == other.falloff_ && near(intensity_, other.intensity_) &&
           near(lightDistance_, other.lightDistance_) && near(innerCone_, other.innerCone_) &&
           near(outerCone_, other.outerCone_) && near(shadowSoftness_, other.shadowSoftness_) &&
           near(shadowDarkness_, other.shadowDarkness_);
}

// ---------------------------------------------------------------------------------- settings

void Light::setType(int type) {
    if (type >= kPoint && type <= kAmbient) type_ = type;
    announceChange(ChangeKind::appearance);
}

int Light::setColor(const float color[4]) {
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(color[i])) return -1;
    std::memcpy(color_, color, sizeof color_);
    announceChange(ChangeKind::appearance);
    return 0;
}

int Light::setIntensity(double intensity) {
    if (!std::isfinite(intensity)) return -1;
    intensity_ = intensity;
    announceChange(ChangeKind::appearance);
    return 0;
}

void Light::setFalloff(int falloff) {
    if (falloff >= ABRUPT && falloff <= NONE) falloff_ = falloff;
    announceChange(ChangeKind::appearance);
}

void Light::getSpotAngles(bool inRadians, double& inner, double& outer) const {
    inner = std::acos(innerCone_);
    outer = std::acos(outerCone_);
    if (!inRadians) {
        inner *= kDegreesPerRadian;
        outer *= kDegreesPerRadian;
    }
}

void Light::setSpotAngles(double innerDegrees, double outerDegrees) {
    innerDegrees_ = std::min(innerDegrees, 90.0);
    outerDegrees_ = std::min(outerDegrees, 90.0);
    innerCone_ = std::cos(innerDegrees_ * kRadiansPerDegree);
    outerCone_ = std::cos(outerDegrees_ * kRadiansPerDegree);
    if (outerCone_ > innerCone_) {
        outerCone_ = innerCone_;
        outerDegrees_ = innerDegrees_;
    }
    announceChange(ChangeKind::appearance);
}

void Light::setCastsShadows(bool on) {
    shadowFlags_ = on ? shadowFlags_ | kCastsShadows : shadowFlags_ & ~kCastsShadows;
    announceChange(ChangeKind::appearance);
}

void Light::setShadowSoftness(int softness) {
    shadowSoftness_ = softness;
    announceChange(ChangeKind::appearance);
}

void Light::setShadowDarkness(double darkness) {
    shadowDarkness_ = darkness;
    announceChange(ChangeKind::appearance);
}

// ---------------------------------------------------------------------------------- lighting

int Light::prepareWorldDirection() {
    const Matrix4 world = getWorldMatrix();
    worldPosition_ = world.getTranslation();
    Matrix4 rotation;
    rotation.setAxesAndOrigin({0, 0, 0}, normalizeVector3(world.getAxis(0)),
                              normalizeVector3(world.getAxis(1)),
                              normalizeVector3(world.getAxis(2)));
    worldRotation_ = rotation;
    if (type_ == kSpot || type_ == kDirectional) {
        // The third column of the inverse: for a rigid placement, the +z axis.
        const Matrix4 inverse = invertMatrix(world);
        worldDirection_ = normalizeVector3({inverse.at(0, 2), inverse.at(1, 2), inverse.at(2, 2)});
    }
    return 0;
}

double Light::fallenOffIntensity(const Vector3& point) const {
    if (falloff_ == NONE) return intensity_;
    const Vector3 apart = difference(worldPosition_, point);
    const double d = std::sqrt(dotVector3(apart, apart));
    switch (falloff_) {
        case ABRUPT:
            return d > lightDistance_ ? 0.0 : intensity_;
        case LINEAR:
            return d > lightDistance_ ? 0.0 : (1.0 - d / lightDistance_) * intensity_;
        default:
            return intensity_ / (d * d);
    }
}

double Light::coneFactor(double c) const {
    if (c < outerCone_) return 0.0;
    if (c >= innerCone_) return 1.0;
    const double t = 1.0 - (c - innerCone_) / (outerCone_ - innerCone_);
    return 3.0 * t * t - 2.0 * t * t * t;
}

bool Light::incidentLight(const Vector3& point, bool spotAlongAxis, double& intensity,
                          Vector3& toLight) const {
    intensity = fallenOffIntensity(point);
    // Also a value that is not a number: no light rather than a poisoned pixel.
    if (!(intensity > 0.0)) return false;
    switch (type_) {
        case kPoint:
            toLight = normalizeVector3(difference(worldPosition_, point));
            return true;
        case kDirectional:
            toLight = worldDirection_;
            return true;
        case kSpot: {
            const Vector3 away = normalizeVector3(difference(point, worldPosition_));
            intensity *= coneFactor(-dotVector3(worldDirection_, away));
            if (!(intensity > 0.0)) return false;
            toLight = spotAlongAxis ? worldDirection_
                                    : normalizeVector3(difference(worldPosition_, point));
            return true;
        }
        default:
            // An ambient light lights every point alike; the shading adds it on its own.
            return false;
    }
}

float Light::computeAttenuation(const Vector3& point, const Vector3& normal) const {
    double intensity = 0.0;
    Vector3 toLight;
    if (!incidentLight(point, false, intensity, toLight)) return 0.0f;
    const float amount = float(dotVector3(normal, toLight) * intensity);
    return amount > 0.0f ? amount : 0.0f;
}

void Light::computeHighlight(float out[4], const Vector3& eye, const Vector3& point,
                             const Vector3& normal, double exponent, const float* color) const {
    for (int i = 0; i < 4; ++i)
        out[i] = 0.0f;
    double intensity = 0.0;
    Vector3 toLight;
    if (!incidentLight(point, true, intensity, toLight)) return;
    const Vector3 toEye = normalizeVector3(difference(eye, point));
    const Vector3 halfway =
        normalizeVector3({toEye[0] + toLight[0], toEye[1] + toLight[1], toEye[2] + toLight[2]});
    const double s = dotVector3(normalizeVector3(normal), halfway);
    if (!(s > 0.0)) return;
    // The rational approximation of s to the power of the exponent.
    const double k = s / (exponent - exponent * s + s) * intensity;
    const float* tint = color ? color : color_;
    for (int i = 0; i < 4; ++i)
        out[i] = float(tint[i] * k);
}

// ------------------------------------------------------------------------------------ LightX

LightX::LightX(Scene* scene, const char* name) : Light(scene, name) {
    registerLightCommands();
}

LightX::LightX(Scene* scene, const char* name, const LightX& source) : Light(scene, name, source) {
    registerLightCommands();
}

LightX::LightX(Scene* target, const LightX& source, int copyMode)
    : Light(target, source, copyMode) {
    registerLightCommands();
}

LightX::~LightX() = default;

LightX& LightX::operator=(const LightX& other) {
    copySettings(other);
    return *this;
}

CommandTable* LightX::getCommandTable() {
    return classCommandTable<LightX>();
}

LightX* LightX::fromMember(SceneMember* member) {
    return dynamic_cast<LightX*>(member);
}

// The light's lines follow the camera's in the written list, each written by the type it suits
// (an ambient light has no distance, cone, falloff or shadow); "distance" keeps the camera's
// writer (the orbit distance, among the camera's lines), so the light's own distance line is
// written with its type, and is read into the light's distance once the type has been read.
void LightX::registerLightCommands() {
    static const bool registered = [this] {
        Camera::registerCommands();
        registerCommand(
            this, "type",
            +[](CommandIO& io, LightX& light) {
                const int type = readNamedCode(
                    io, kTypeNames, {kDirectional, kPoint, kSpot, kAmbient}, "light type");
                if (type < 0) return -1;
                light.setType(type);
                light.typeRead_ = true;
                return 0;
            },
            +[](CommandIO& io, LightX& light, const char* keyword) {
                if (!light.hasKnownType()) return 0;
                const int r = io.writeFormatted("%s %s\n", keyword, kTypeNames[light.type_]);
                if (light.type_ == kAmbient) return r;
                const int d = writeField(io, kLightDistanceKeyword, light.lightDistance_);
                return r != 0 ? r : d;
            });
        registerCommand(
            this, "angles",
            +[](CommandIO& io, LightX& light) {
                Vector2 angles{};
                if (readField(io, angles) == 0) light.setSpotAngles(angles[0], angles[1]);
                return 0;
            },
            +[](CommandIO& io, LightX& light, const char* keyword) {
                if (!light.hasKnownType() || light.type_ != kSpot) return 0;
                return writeField(io, keyword, Vector2{light.innerDegrees_, light.outerDegrees_});
            });
        registerCommand(
            this, "falloff",
            +[](CommandIO& io, LightX& light) {
                const int falloff = readNamedCode(
                    io, kFalloffNames, {ABRUPT, LINEAR, INVERSE_SQUARE, NONE}, "light falloff");
                if (falloff < 0) return -1;
                light.setFalloff(falloff);
                return 0;
            },
            +[](CommandIO& io, LightX& light, const char* keyword) {
                if (!light.hasDirectedLines()) return 0;
                return io.writeFormatted("%s %s\n", keyword, kFalloffNames[light.falloff_]);
            });
        registerCommand(
            this, "color",
            +[](CommandIO& io, LightX& light) {
                float color[4] = {0, 0, 0, 0};
                io.readFloats(color, 4);
                light.setColor(color);
                return 0;
            },
            +[](CommandIO& io, LightX& light, const char* keyword) {
                return light.hasKnownType() ? writeField(io, keyword, std::to_array(light.color_))
                                            : 0;
            });
        registerCommand(
            this, "intensity",
            +[](CommandIO& io, LightX& light) {
                return readNumberInto<&Light::setIntensity>(io, light);
            },
            +[](CommandIO& io, LightX& light, const char* keyword) {
                return light.hasKnownType() ? writeField(io, keyword, light.intensity_) : 0;
            });
        registerCommand(
            this, "shadow",
            +[](CommandIO& io, LightX& light) {
                int on = 0;
                io.readOnOff(on);
                light.setCastsShadows(on == 1);
                return 0;
            },
            +[](CommandIO& io, LightX& light, const char* keyword) {
                if (!light.hasDirectedLines()) return 0;
                return io.writeFormatted("%s %d\n", keyword, light.castsShadows() ? 1 : 0);
            });
        registerShadowValue<&LightX::shadowSoftness_>("shadow-softness");
        registerShadowValue<&LightX::shadowDarkness_>("shadow-darkness");
        registerShadowValue<&LightX::shadowMapXRes_>("shadowmap-xres");
        registerShadowValue<&LightX::shadowMapYRes_>("shadowmap-yres");
        registerCommand(
            this, kLightDistanceKeyword, +[](CommandIO& io, LightX& light) {
                double distance = 0;
                if (io.readDouble(distance) != 0) return 0;
                if (light.typeRead_) {
                    light.setDistance(distance);
                } else {
                    light.Camera::setDistance(distance);
                }
                return 0;
            });
        registerCommand(
            this, "end", +[](CommandIO& io, LightX& light) {
                light.typeRead_ = false;
                return readBlockEnd(io, light);
            });
        return true;
    }();
    (void)registered;
}

// A shadow setting: a value the reader leaves as it was when the line cannot be read; written
// for the lights that cast shadows in a direction.
template <auto Field>
void LightX::registerShadowValue(const char* keyword) {
    registerCommand(
        this, keyword,
        +[](CommandIO& io, LightX& light) {
            readField(io, light.*Field);
            return 0;
        },
        +[](CommandIO& io, LightX& light, const char* keyword) {
            return light.hasDirectedLines() ? writeField(io, keyword, light.*Field) : 0;
        });
}

bool LightX::hasKnownType() const {
    return type_ >= kPoint && type_ <= kAmbient;
}

bool LightX::hasDirectedLines() const {
    return hasKnownType() && type_ != kAmbient;
}

int LightX::writeCommands(CommandIO& io) {
    const int result = writeFields(io, *this);
    if (result != 0) return result;
    if (!hasKnownType()) return -1;
    return io.hasWriteError() ? -1 : 0;
}

void registerLightClass() {
    registerMemberClass(LightX::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        return new LightX(&scene, nullptr);
    });
}
