#pragma once
// The camera of an OpenGL view: the projection and model-view matrices loaded for it, the letterbox
// or pillarbox pads of the view, and the view volume handed back to the camera for picking.
//
// The projection is one of the camera's own builders, chosen by the render parameters:
//  - `projectionFlag` clear: the under-scan projection at the frame aspect;
//  - `projectionFlag` set, `fitToCameraAspect` clear: the sub-rectangle of the image that a view
//    of the view aspect shows;
//  - both set: the plain projection, the camera's aspect first set to the frame's (the default
//    camera "dflt_cam" takes the view's; in the depth pass other cameras keep theirs).
// Each is shifted by the pass's sub-pixel offsets. A perspective camera is loaded as a frustum
// from its window and clip range (so the far plane clips), an orthographic one as its matrix.
//
// Frame aspect F = frameWidth x pixelAspect / frameHeight; view aspect A = outputWidth /
// outputHeight. The viewport is the caller's.

#include "objects/cameras/camera.h"

class Scene;
class ViewRenderParams;

// The camera the views look through when the parameters name no camera of the scene.
constexpr const char* kDefaultCameraName = "dflt_cam";

double frameAspect(const ViewRenderParams& params);
double viewAspect(const ViewRenderParams& params);

// The scene's camera of that name, or null (also for a null scene or name).
Camera* findCameraByName(Scene* scene, const char* name);

// The pads, in pixels, that fit a frame of the frame aspect into the view: left and right when
// the frame is narrower than the view, top and bottom when it is wider, none when the aspects
// differ by less than 0.001. Stored in the parameters' `letterboxPadX` and `letterboxPadY` and
// given back. A view or frame without a size gets no pads.
void computeLetterboxPads(Scene* scene, ViewRenderParams& params, int& padX, int& padY);

// The projection chosen for the camera (setting its aspect where the choice asks for it), with
// its window on the near plane (perspective) or in view units (orthographic).
Matrix4 chooseCameraProjection(const ViewRenderParams& params, Camera& camera,
                               Camera::Window& window);

// The view matrix: the inverse of the camera's world matrix, made affine (elements 3, 7 and 11
// zero). A world matrix that cannot be inverted prints "BAD Camera INVERT!" and gives the view
// from the camera's position looking down the world's -z axis.
Matrix4 cameraViewMatrix(Camera& camera);

// Loads the projection and model-view matrices of the camera into the current context (matrix
// mode model-view after), stores the letterbox pads, and builds the camera's view volume from the
// matrices OpenGL now holds.
void setupCameraGL(Scene* scene, ViewRenderParams& params, Camera& camera);

// The visible rectangle of an orthographic camera over the current viewport, written into the
// parameters (`orthoLeft` ... `orthoTop`, `orthoPixelSize`): the ortho width across the view's
// width in square pixels, centred on the camera's position, as setupCameraGL projects it. All 0
// for a perspective camera.
void writeOrthoRectangle(ViewRenderParams& params, Camera& camera);
