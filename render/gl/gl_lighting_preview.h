#pragma once
// The picture of the Light Editor's lighting viewer: a grey sphere at the origin lit by the
// scene's lights, with an arrow for each light pointing at the sphere from the direction the
// light shines from, the edited light's arrow white inside a box of the selection colour, the
// others grey. Drawn into the current context through the camera the caller gives (the
// document's "lighting_cam", aimed along the main camera), over the parameters' clear colour.
//
// Which lights count: every visible light of index 1 to 7 shines as a directional light, whatever
// its type (the viewer shows directions, not places); the light of index 0 only when it is
// directional. Visible AMBIENT lights add their colour times their intensity to the sphere's
// ambient colour. Lights beyond the eighth neither light the sphere nor get an arrow. The GL
// attribute state is left as it was found.

class Camera;
class Light;
class Scene;
class ViewRenderParams;

// The lights 0 to 7 that the preview sets up.
constexpr int kPreviewLightCount = 8;

// Whether the light of that index in the scene's light list shines on the preview sphere (and
// gets an arrow).
bool isPreviewDirectionalLight(const Light& light, int index);

// Draws the picture; `selected` (null: none) is the light drawn as edited. 0.
int drawLightingPreview(Scene* scene, ViewRenderParams& params, Camera& camera,
                        const Light* selected);
