#pragma once
// The shading of the software renderer's coverage trees (raster_tile.h): per triangle of a tile,
// what the triangle's object says about its surface (the object shade state it is asked with and
// the face shade record it fills), and per pixel the colour of the tree: each node's surface
// shaded by its material stack at the centroid of its samples, faded, darkened by ambient
// occlusion, laid over what its transparency lets through from behind, and weighted by the
// share of the pixel it covers.
//
// Threads: the records of a tile are made and read by the one thread that works on the tile;
// everything else they read (objects' prepared geometry, materials, lights) was prepared before
// the pass's loops and is only read.

#include <cstdint>
#include <vector>

#include "core/matrix4.h"
#include "core/vectors.h"
#include "objects/base/element_interp.h"
#include "render/software/raster_tile.h"

class Material;
class Object;
class Scene;
class SceneRasterizer;
class ViewRenderParams;

// What a triangle's object is asked with: the eye that sees it and which side of which fan
// triangle of which element.
struct ObjectShadeState {
    Vector3 cameraPosition{};
    Matrix4 cameraMatrix;
    // element: the polygon; triangle: the fan triangle; backSide: 1 when the camera sees the
    // triangle's back; attributes: what the stack of that side needs.
    ElementHit hit;
};

// What the object answers for one triangle: its surface as corner differences and a base
// (element_interp.h), with the material stack of the side seen.
struct FaceShadeRecord {
    Object* object = nullptr;
    bool filled = false;
    int part = 0;
    ElementSample sample;
};

// The shade states and records of the triangles of one tile, indexed like its face pool.
class TileShadeRecords {
  public:
    // One pair per triangle of the tile: the state copied from the template with the face's
    // polygon, fan and side, then the record the face's object fills from it. An object that
    // cannot answer (a kind without element data) gets a record made from its render mesh with
    // the face's own plane as its normal. False when the program-wide cancel flag went up part
    // way (core/progress.h): the records are then unfinished and must not be shaded from.
    bool build(const RasterTile& tile, const SceneRasterizer& rasterizer,
               const ObjectShadeState& shadeTemplate);
    int count() const { return int(records_.size()); }
    const FaceShadeRecord& record(int i) const { return records_[size_t(i)]; }
    const ObjectShadeState& state(int i) const { return states_[size_t(i)]; }

  private:
    std::vector<ObjectShadeState> states_;
    std::vector<FaceShadeRecord> records_;
};

// What shading a coverage tree reads besides the tree and the records.
struct CoverageShading {
    Scene* scene = nullptr;
    const ViewRenderParams* params = nullptr;
    Vector3 eye{};
    // The materials that shade a surface without a stack: the scene's "defaultMtl", else the
    // document scene's; null when neither exists.
    const Material* defaultMaterial = nullptr;
    bool thumbnailShading = false;
    // Shadow mode: the light's view for transparent shadows; no transparency behind, and the
    // front object reported.
    bool shadowMode = false;
};

// The result of a coverage tree.
struct CoverageResult {
    float color[4] = {0, 0, 0, 0};  // premultiplied
    double cutout = 0.0;            // the share of the pixel that shows a cut-out surface
    bool shaded = false;            // some node was shaded
    int frontObject = -1;           // shadow mode: the id of the first node with alpha above 0
};

// Shades the tree whose root is nodes[root] (the nodes linked by "other" cover disjoint samples
// of the pixel) into result. excludedParents: the fragmented objects whose faded fragments let
// what lies behind them show, shared with the nodes behind; null at the top level, which keeps
// its own list for each of its nodes.
void shadeCoverage(CoverageResult& result, const CoverageNodeArray& nodes, int root,
                   const TileShadeRecords& records, const CoverageShading& shading, int px,
                   int py, int depth, std::vector<const Object*>* excludedParents);
