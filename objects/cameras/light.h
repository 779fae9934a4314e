#pragma once
// Light: a camera that emits light. It is placed, aimed and framed like a camera
// (objects/cameras/camera.h) and adds its type, colour, intensity, distance falloff, spot cone
// and shadow settings; LightX is the scene member (member type 3, block "LightX"). A light shines
// along its own -z axis.
//
// The lighting that the material shading asks of a light for a surface point (the diffuse amount,
// the highlight and the shadow, materials/shading_light.h) reads the light's world placement as
// prepareWorldDirection recorded it: a renderer prepares every light before it shades, and the
// lighting then only reads the light, from many threads at once.
//
// Shadows come from the light's shadow buffer (a depth map seen from the light, which the
// renderer makes and hands to the light for a frame) or from shadow rays traced through the
// scene (ObjectServices::traceShadowRay), by the render-wide settings
// (ObjectServices::lightShadowSettings); light_shadow.cpp.
//
// Keyword lines, after the camera's: by type, "type" (POINT, DIRECTIONAL, SPOT, AMBIENT);
// "distance" (the light's, a second "distance" line after the camera's orbit distance) and
// "falloff" (ABRUPT, LINEAR, INVERSE_SQUARE, NONE) for all but AMBIENT, "angles" (inner and outer
// half-angles in degrees) for SPOT between them; then "color" and "intensity"; then, for all but
// AMBIENT, "shadow", "shadow-softness", "shadow-darkness", "shadowmap-xres" and "shadowmap-yres".
// The two "distance" lines are told apart by the "type" line between them: one before it is the
// camera's orbit distance, one after it the light's distance (so a light keeps both, whatever
// its type). The cone angles are kept as they were given (the cosines follow from them), so they
// are written and read back exactly.

#include <cstdint>

#include "core/matrix4.h"
#include "materials/shading_light.h"
#include "objects/cameras/camera.h"

// The shadow depth map of one light for one frame, as the light reads it; the renderer's shadow
// buffer implements it.
class LightShadowMap {
  public:
    // World to the light camera's space.
    virtual const Matrix4& getLightMatrix() const = 0;
    // Left, bottom, near, right, top, far of the light's view in the light camera's space (an
    // orthographic view's window; all 0 for a perspective one).
    virtual void getProjectionBounds(double out[6]) const = 0;
    // The perspective scale: the light camera's lens for an aperture of 1.
    virtual double getFocalValue() const = 0;
    virtual int getMapWidth() const = 0;
    virtual int getMapHeight() const = 0;
    // The lit fraction, 0 to 1, of a point at the depth along the light's view that lands on the
    // pixel.
    virtual double shadowFactor(int x, int y, double depth) const = 0;

  protected:
    ~LightShadowMap() = default;
};

class Light : public Camera, public ShadingLight {
  public:
    enum Falloff : int32_t { ABRUPT = 0, LINEAR = 1, INVERSE_SQUARE = 2, NONE = 3 };
    // Bit of the shadow flags.
    static constexpr uint32_t kCastsShadows = 1;

    ~Light() override;
    int getMemberType() const override { return kMemberTypeLight; }
    // The camera reset, rotate order "zyx" and mode TRANSFORM; the light's own settings stay.
    void resetToDefaults() override;

    // ------------------------------------------------------------ settings
    int getLightType() const override { return type_; }
    // Values outside POINT..AMBIENT are ignored.
    void setType(int type);
    const float* getColor() const override { return color_; }
    // 0, or -1 (nothing stored) when a channel is not a finite number.
    int setColor(const float color[4]);
    double getIntensity() const override { return intensity_; }
    // 0, or -1 (nothing stored) for a value that is not a finite number.
    int setIntensity(double intensity);
    int getFalloff() const { return falloff_; }
    // Values outside ABRUPT..NONE are ignored.
    void setFalloff(int falloff);
    double getLightDistance() const { return lightDistance_; }
    // The spot's inner (full intensity) and outer (cut-off) half-angles: the arc cosines of the
    // stored cosines, in degrees unless inRadians.
    void getSpotAngles(bool inRadians, double& inner, double& outer) const;
    // Each angle is held to at most 90 degrees and stored as its cosine; the outer cone is never
    // narrower than the inner one.
    void setSpotAngles(double innerDegrees, double outerDegrees);
    double getInnerConeCosine() const { return innerCone_; }
    double getOuterConeCosine() const { return outerCone_; }
    bool castsShadows() const { return (shadowFlags_ & kCastsShadows) != 0; }
    void setCastsShadows(bool on);
    // Not owned; the renderer sets it for a frame and clears it afterwards.
    LightShadowMap* getShadowBuffer() const { return shadowBuffer_; }
    void setShadowBuffer(LightShadowMap* buffer) { shadowBuffer_ = buffer; }
    int getShadowSoftness() const { return shadowSoftness_; }
    void setShadowSoftness(int softness);
    double getShadowDarkness() const { return shadowDarkness_; }
    void setShadowDarkness(double darkness);
    int getShadowMapXRes() const { return shadowMapXRes_; }
    int getShadowMapYRes() const { return shadowMapYRes_; }
    void setShadowMapXRes(int resolution) { shadowMapXRes_ = resolution; }
    void setShadowMapYRes(int resolution) { shadowMapYRes_ = resolution; }

    // ------------------------------------------------------------ rendering
    // Records the light's world placement for the lighting; for SPOT and DIRECTIONAL lights also
    // the world direction: the unit +z axis of the world matrix (the direction from the lit scene
    // back toward the light). 0.
    int prepareWorldDirection();
    const Vector3& getWorldDirection() const { return worldDirection_; }
    const Vector3& getWorldPosition() const { return worldPosition_; }

    float computeShadow(const Vector3& point, const Vector3& normal) const override;
    float computeAttenuation(const Vector3& point, const Vector3& normal) const override;
    void computeHighlight(float out[4], const Vector3& eye, const Vector3& point,
                          const Vector3& normal, double exponent,
                          const float* color) const override;

    // Equal shadow flag, type and falloff, and colours, intensity, distance, cone cosines,
    // softness and darkness each within 0.001; placement, camera values and shadow-map sizes
    // are not compared. A member that is not a light is not equal.
    bool isEqual(const SceneMember& other) override;
    // copyFrom (node state and camera settings), then every light setting; the shadow buffer
    // becomes none.
    void copySettings(const Light& other);

  protected:
    Light(Scene* scene, const char* name);
    Light(Scene* scene, const char* name, const Light& source);
    Light(Scene* target, const Light& source, int copyMode);

    // The light's own distance field (LightX answers getDistance and setDistance with it).
    double lightDistance_ = 5000;

  private:
    void setLightDefaults();
    void copyLightFields(const Light& source);
    // The intensity after the falloff from the light's position to the point (0 or less: none).
    double fallenOffIntensity(const Vector3& point) const;
    // The spot's smoothing between the cones for c, the cosine of the angle off its axis: 1
    // inside the inner cone, 0 outside the outer cone.
    double coneFactor(double c) const;
    // The intensity that reaches the point (after the falloff and a spot light's cone) and the
    // direction toward the light (a spot light's axis with spotAlongAxis); false when none
    // reaches it, and always for an ambient light, which has no direction.
    bool incidentLight(const Vector3& point, bool spotAlongAxis, double& intensity,
                       Vector3& toLight) const;
    float shadowFromBuffer(const Vector3& point) const;
    float tracedShadow(const Vector3& point, const Vector3& normal, int rayCount,
                       bool transparent) const;

    uint32_t shadowFlags_ = 0;
    int32_t type_ = kPoint;
    float color_[4] = {1, 1, 1, 1};
    double intensity_ = 1;
    int32_t falloff_ = NONE;
    double innerCone_ = 0;
    double outerCone_ = 0;
    // The cone half-angles in degrees as setSpotAngles took them (at most 90, the outer one
    // made the inner one where its cone would be narrower): what the block stores.
    double innerDegrees_ = 15;
    double outerDegrees_ = 30;
    Vector3 worldDirection_{0, 0, 1};
    Vector3 worldPosition_{0, 0, 0};
    // The world matrix's rotation (unit axes, no translation) as prepared.
    Matrix4 worldRotation_;
    LightShadowMap* shadowBuffer_ = nullptr;
    int32_t shadowSoftness_ = 6;
    double shadowDarkness_ = 0.8;
    int32_t shadowMapXRes_ = 512;
    int32_t shadowMapYRes_ = 512;

    friend class LightX;
};

// The scene's light member.
class LightX : public Light {
  public:
    static constexpr const char* kClassName = "LightX";

    // A new light in the scene under the name, with the defaults: a white point light of
    // intensity 1 without falloff, at distance 5000, cones of 15 and 30 degrees, shadows off
    // with darkness 0.8, softness 6 and 512 x 512 maps.
    LightX(Scene* scene, const char* name);
    LightX(Scene* scene, const char* name, const LightX& source);
    LightX(Scene* target, const LightX& source, int copyMode);
    ~LightX() override;
    // copySettings.
    LightX& operator=(const LightX& other);

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }
    // A light refers to no other member.
    void markInUse() override { setInUse(true); }
    // The light's distance, not the camera's orbit distance.
    double getDistance() const override { return lightDistance_; }
    void setDistance(double distance) override { lightDistance_ = distance; }

    // The light of a member, or null.
    static LightX* fromMember(SceneMember* member);

  private:
    // The class's keywords, registered by its first object.
    void registerLightCommands();
    template <auto Field>
    void registerShadowValue(const char* keyword);
    // A type the block can name; only those write their light lines.
    bool hasKnownType() const;
    // A known type other than ambient: the distance, falloff and shadow lines are written.
    bool hasDirectedLines() const;

    // Set by the "type" line while the block is read: a "distance" line after it is the light's
    // own, one before it the camera's orbit distance.
    bool typeRead_ = false;
};

// The shared light sample tables: the one sample (0, 1, 0) for a count of 1, the disks of radius
// 0.5 of makeRayDirections for 4, 16, 36, 64, 144 and 256, and the 36-sample disk for any other
// count. Built once, by the first light made (or the first call), and only read afterwards.
const Vector3Array& getLightSampleTable(int rayCount);
void buildLightSampleTables();

// Registers the member class "LightX" with the scene's member factory.
void registerLightClass();
