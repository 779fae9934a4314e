#pragma once
// What a material swatch dropped on a 3D view does: the object part under the point takes the
// material; a part of a selected object gives it to that part of every selected object. Unless
// the drop keeps the swatch's own material (Alt), the material comes into the document under a
// name of its own first (OrvikMaterialManager::DroppedMaterial). The objects changed are placed
// again at their tracks, and the change is one undo step. UI thread only.

class Camera;
class NameRefArray;
class OrvikMaterialManager;
class OrvikMaterialStyle;
class ViewRenderParams;
class vqPoint;
class vqRect;

// The swatch dropped at a point of a view of the rectangle's size (rows counted from the bottom,
// as the camera's image has them), seen through the camera (null: the document's "dflt_cam");
// pickList (may be null) limits the objects the pick considers.
void dropMaterialOnView(OrvikMaterialManager& materials, const ViewRenderParams& params,
                        OrvikMaterialStyle& swatch, const vqRect& viewRect,
                        const vqPoint& dropPoint, bool keep, Camera* camera,
                        const NameRefArray* pickList);
