#pragma once
// The background of an OpenGL view, drawn behind the objects: the background image (an image map
// of the scene) or, with the alpha checkers and no image, the checkerboard.
//
// The quad is either attached to the camera, filling the camera's frame just before its far clip
// (the picture stretched to the frame), or placed freely in the scene: a rectangle of the
// picture's stored pixel size at z = -9000 carried by the parameters' background transform. It is
// drawn unlit in white at the background opacity, modulated by the picture and blended over what
// the frame holds.

#include <array>

#include "core/vectors.h"

class Camera;
class ImageMap;
class Scene;
class ViewRenderParams;

// The distance of the free quad from the background transform's origin, along its -z axis.
constexpr double kFreeBackgroundDepth = 9000.0;
// The attached quad stands at this fraction of the camera's far clip.
constexpr double kAttachedBackgroundDistance = 0.95;

// The four corners of the background quad in world space, counter-clockwise from the lower left,
// for a picture of width x height pixels (used by the free placement only). False when the quad
// is attached to the camera and there is no camera.
bool backgroundQuadCorners(const ViewRenderParams& params, Camera* camera, int width, int height,
                           std::array<Vector3, 4>& corners);

// Binds the map's OpenGL texture (2D) at the current texture time, made by the image cache when
// needed. Nothing without a map, an image cache or a texture.
void bindImageMapTexture(ImageMap* map);

// Draws the background quad in the current context, when the parameters ask for it: with
// `drawBackground`, and `useBackgroundImage` or `alphaCheckers` (not the checkers alone with the
// opaque frame mask). The image map named by `backgroundImageMap` gets its in-use mark. Nothing is
// drawn without a map (and no checkers), for a map with a picture file but no stored size, or
// for a quad attached to a camera the scene lacks. A map whose texture cannot be made draws the
// quad untextured.
void drawBackgroundImageGL(Scene* scene, const ViewRenderParams& params);
