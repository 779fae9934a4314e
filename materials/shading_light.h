#pragma once
// ShadingLight: what the material shading asks of a scene light for one surface point. The
// lights (objects/cameras/light.h) implement it; the shading finds them among the members of its
// scene's light list (member type 3) with ShadingLight::fromMember and loops over them.
//
// A renderer prepares every light before shading (LightX::prepareWorldDirection); after that
// these operations only read the light, so the renderers' parallel loops call them from many
// threads at once.

#include "core/ptr_array.h"
#include "core/vectors.h"

class Scene;
class SceneMember;

class ShadingLight {
  public:
    enum LightType : int { kPoint = 0, kDirectional = 1, kSpot = 2, kAmbient = 3 };

    virtual int getLightType() const = 0;
    // Red, green, blue, alpha, 0 to 1.
    virtual const float* getColor() const = 0;
    virtual double getIntensity() const = 0;
    // The unblocked fraction of the light at the point with the unit normal: 1 when nothing
    // blocks it, 1 - the light's shadow darkness in full shadow.
    virtual float computeShadow(const Vector3& point, const Vector3& normal) const = 0;
    // The diffuse amount of light reaching the point with the unit normal, with the light's
    // falloff and spot cone; 0 or more.
    virtual float computeAttenuation(const Vector3& point, const Vector3& normal) const = 0;
    // The specular highlight seen from the eye point with the exponent, as an RGBA colour: the
    // colour given (the light's own when null) scaled by the highlight's strength.
    virtual void computeHighlight(float out[4], const Vector3& eye, const Vector3& point,
                                  const Vector3& normal, double exponent,
                                  const float* color) const = 0;

    // The light of a scene member, or null when the member is none.
    static ShadingLight* fromMember(SceneMember* member);

  protected:
    ~ShadingLight() = default;
};

// The lights of the scene that shine on its surfaces: the members of its light list (member
// type 3), in list order, that are lights and are visible with all their ancestors. Appended to
// out.
void collectShadingLights(Scene& scene, PtrArray<ShadingLight*>& out);
