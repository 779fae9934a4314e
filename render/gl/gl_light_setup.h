#pragma once
// One OpenGL light from a scene light, for the fixed-function lighting and for the surface
// program that reads the same GL light state.
//
// The light's values are given in its own frame: the current model-view matrix (the camera's
// view, set by setupCameraGL) times the light's world matrix carries them into eye space. A point
// or spot light sits at its origin, a directional light shines from its +z axis and a spot light
// along its -z axis.
//
// With shader shading (isShaderShadingEnabled for the frame's quality) two values change their
// meaning for the surface program: the spot exponent carries the inner cone angle in degrees,
// and the diffuse and specular colours carry the plain light colour with the intensity in alpha.

class Light;
class Scene;
class ViewRenderParams;

// OpenGL lights 0 to 7; scene lights beyond them have no effect.
constexpr int kGLLightCount = 8;

// The fixed-function spot exponent that makes the spot factor 0.9 at the middle angle of the
// cone: ln 0.9 / ln cos((inner + outer) / 2), held to 0..128. Angles in degrees.
float spotExponentForCone(double innerDegrees, double outerDegrees);

// The widest spot cut-off (degrees) the fixed-function lighting is given.
constexpr double kWidestSpotCutoff = 89.0;

// Sets up GL light `index` from the light: position, spot cone, colours, enabled. A dark light
// (zero diffuse and specular, nothing else touched) for no light, a light not visible in the
// tree, an AMBIENT light (the scene drawing adds those to the global ambient) or the outline
// display (`displayMode` 0). Nothing for an index outside 0..7. The scene is not read.
void setupLightGL(Light* light, int index, Scene* scene, const ViewRenderParams& params);
