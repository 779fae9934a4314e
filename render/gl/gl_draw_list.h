#pragma once
// Which objects an OpenGL frame draws, in which passes and in which order.
//
// The draw list holds the frame's objects in the order they were collected, clusters expanded
// into their members followed by the cluster itself. Pass lists hold indexes into it:
//   P  the depth pre-pass (near to far): objects that must lay down depth before the colour
//      passes (HiddenLine fills, Matte hold-outs at final quality), or every object of a
//      depth-only frame;
//   Q  the opaque pass (near to far): every object of a colour frame;
//   R  the blended pass (far to near): see-through objects, drawn again over the opaque ones.
// An index may stand in several lists. Distances are from the render parameters' eye position to
// the centre of each object's box; equal distances keep the draw-list order (and are reversed
// with the rest of R). In 2D drawing no distance is taken: P and Q keep draw-list order, R the
// reverse.

#include "core/arrays.h"
#include "core/ptr_array.h"

class Camera;
class Object;
class Scene;
class ViewRenderParams;

using DrawList = PtrArray<Object*>;

// Appends the object to each list given (null lists are passed over); a cluster appends its
// members in member order and then itself. Members that resolve to no object are left out.
void collectDrawObjects(Object* object, DrawList* a, DrawList* b, DrawList* c);

// True when the object lies wholly outside the camera's view volume (its box at level b, own box
// with identity placement or world box, grown to hold its pivot). A text-block null is never
// outside. Level a serves animated-cycle faces, whose world box is brought up to date first.
bool isOutsideView(Camera& camera, Object& object, const ViewRenderParams& params, int levelA,
                   int levelB);

// A NULL or GROUP_NULL primitive: a place in the scene without a surface.
bool isNullPrimitive(const Object& object);

// Empties the three pass lists and fills them from the draw list. While shader shading is on,
// null primitives join no list.
void sortDrawPasses(const DrawList& list, IntArray& depthPass, IntArray& opaquePass,
                    IntArray& blendPass, Scene* scene, const ViewRenderParams& params);

// The material tests, over the object's front working stacks in part order (false for an object
// with no parts):
// a stack uses the Wireframe or HiddenLine style;
bool usesLineStyles(Object& object);
// a stack uses the Cartoon style;
bool usesCartoonStyle(Object& object);
// a stack uses HiddenLine, or Matte at final quality;
bool needsDepthPrepass(Object& object, const ViewRenderParams& params);
// the object is faded or a stack has transparency (ShadowCatcher, Wireframe and HiddenLine
// count as transparent);
bool isSeeThrough(Object& object, const ViewRenderParams& params);
// a stack uses ShadowCatcher under shader shading, or the object is faded or a stack has
// transparency without a Matte or ShadowCatcher material.
bool needsBlendPass(Object& object, const ViewRenderParams& params);
