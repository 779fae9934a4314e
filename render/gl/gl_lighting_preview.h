#pragma once
// The picture of the Light Editor's lighting viewer: the built-in library's sphere lit by the
// lights of the lighting scene, with the built-in light icon at each light that lights it, the
// edited light's icon white inside a wire box of the selection colour, the others grey. Drawn
// into the current context through the camera the caller gives (the document's
// "lighting_cam"), over the parameters' clear colour.
//
// Which lights count: the light of index 0 only when it is directional; a visible POINT or SPOT
// light of index 1 to 7 counts as directional for the choice (the viewer shows where light
// comes from), though it is set up as what it is. Visible AMBIENT lights add their colour times
// their intensity to the sphere's ambient colour. Lights beyond the eighth neither light the
// sphere nor get an icon. The GL attribute state and the matrices are left as they were found.
//
// The sphere, the icon and the icon's selection box are display lists made on the first draw
// in the current context (shared by every view) and kept until releaseLightingLists.

#include <GL/gl.h>

class Camera;
class Light;
class Scene;
class ViewRenderParams;

// The lights 0 to 7 that the preview sets up.
constexpr int kPreviewLightCount = 8;

// The type the light at that index counts as when the preview chooses its lights.
int previewLightType(const Light& light, int index);

// Whether the light of that index in the scene's light list lights the preview sphere (and gets
// an icon): visible, below kPreviewLightCount and directional by its preview type.
bool isPreviewDirectionalLight(const Light& light, int index);

// GL light `glIndex` from the light, in the light's frame (the model-view holds the light's
// world matrix): at (0, 0, 1), at infinity for a directional light; a spot looks down -z with
// its cone's exponent and cut-off; the light's colour times its intensity for diffuse and
// specular, no ambient. An ambient light sets nothing.
void setupPreviewLight(const Light& light, int glIndex);

// The three display lists, 0 when not made.
struct LightingLists {
    GLuint lightIcon = 0;
    GLuint sphere = 0;
    GLuint selectionBox = 0;
};
const LightingLists& lightingLists();
// Makes the lists in the current context from the built-in objects "lightIcon" and "sphere" (a
// missing object leaves its list empty) and the box 1.5 times the icon's bounds.
void buildLightingLists();
// Deletes the lists in the current context and forgets them.
void releaseLightingLists();

// Draws the picture; `selected` (null: none) is the light drawn as edited. 0.
int drawLightingPreview(Scene* scene, ViewRenderParams& params, Camera& camera,
                        const Light* selected);
