#pragma once
// RasterTile: one rectangle of the software rasterizer's image (512 by 16 pixels, see
// scene_rasterizer.h). While the rasterizer is set up a tile only collects the triangles that
// touch it. When the sampling pass asks for it, the tile scan-converts them into one depth-sorted
// list of fragments per sample (an A-buffer), drawing the Wireframe and HiddenLine material
// styles as bands along the polygon edges. Then, pixel by pixel, the pass resolves the n x n
// sample lists of a pixel into a coverage tree: for each triangle seen in the pixel, the fraction
// of the pixel it covers, front to back, with the barycentric coordinates that shade it.
//
// Coordinates are in samples (n per pixel along each axis), y growing upwards with the camera's
// y; a sample (x, y) has its centre at (x + 0.5, y + 0.5). Depth is z' = -z in camera space,
// positive in front of the camera.
//
// Threads: a tile is prepared, resolved and released by one thread of the pass's parallel loop;
// tiles share no writable state. The one step that asks objects for their display geometry
// (building the edge bands of line materials) runs inside a critical section common to all
// tiles, since it may make an object's port compute.

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "core/matrix4.h"

class MaterialStack;
class Object;
class SceneRasterizer;
struct ScreenPoint;

// A sample coordinate as a tile, row or column bound: its floor, taken within [-1, limit] so
// that a coordinate far outside the image (or not a number) never overflows an int. Inside the
// image floor and truncation agree; below 0 floor keeps a triangle just outside the bottom or
// left edge from reaching row or column 0.
inline int rasterSampleBound(double v, int limit) {
    if (!(v >= -1.0)) return -1;
    if (v > limit) return limit;
    return int(std::floor(v));
}

// The value p0 x + p1 y + p2 of a screen plane, in doubles.
inline double rasterPlaneAt(const float p[3], double x, double y) {
    return double(p[0]) * x + double(p[1]) * y + double(p[2]);
}

// One node of a sample's fragment list, nearest first.
struct RasterFragment {
    // The index of the triangle in the tile; -1 for a hidden-line fill fragment; -2 - index for a
    // hidden-line fill fragment that uses the material's hidden fill colour.
    int32_t id = 0;
    float depth = 0.0f;
    // Nothing behind this fragment is kept.
    uint8_t opaque = 0;
    // Only the nearest fragment of the same object is kept in the list.
    uint8_t perObject = 0;
    uint16_t objectIndex = 0;
    RasterFragment* next = nullptr;
};

// The projected corners of a triangle, in samples, in vertex order.
struct ScreenTriangle {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Where a triangle comes from and its depth plane: p0 x + p1 y + p2 is 1 / z' for a perspective
// camera and z' for an orthographic one.
struct RasterFace {
    static constexpr uint8_t kOpaque = 1;
    // The camera lies on the positive side of the triangle's plane: it sees its front.
    static constexpr uint8_t kCameraOnPositiveSide = 2;
    // One fragment per object (defined for the lists; the rasterizer never sets it).
    static constexpr uint8_t kPerObject = 4;

    uint32_t polygon = 0;  // the mesh element
    uint8_t fan = 0;       // triangle j of the element's fan (corners 0, j + 1, j + 2)
    uint8_t flags = 0;
    uint16_t objectIndex = 0;  // in the scene's object list
    float depthPlane[3] = {0, 0, 0};
};

// Two screen planes whose values are the barycentric weights of vertex 0 (s) and vertex 1 (t);
// for a perspective camera once divided by the depth plane's value at the same point.
struct BaryPlanes {
    float s[3] = {0, 0, 0};
    float t[3] = {0, 0, 0};
};

// A capsule of radius halfWidth around the segment from origin along the unit direction for the
// length: the band a line material draws along one polygon edge.
struct EdgeBand {
    EdgeBand() = default;
    // From a to b: direction (b - a) / |b - a| (zero when a and b coincide in x and y).
    EdgeBand(double ax, double ay, double bx, double by, double halfWidth);

    bool contains(double x, double y) const;
    // True when all the points lie beyond one side of the band's rectangle (true for none).
    bool polygonOutside(int count, const double* xy) const;

    double dirX = 0, dirY = 0;
    double normalX = 0, normalY = 0;
    double originX = 0, originY = 0;
    double length = 0;
    double halfWidth = 0;
};

// One node of a pixel's coverage tree: the samples of the pixel whose fragment at this layer has
// the node's id.
struct CoverageNode {
    int32_t id = 0;
    // The node's samples / (n x n).
    double coverage = 0.0;
    // Barycentric weights of vertices 0 and 1 at the centroid of the node's samples, and at the
    // pixel corners (ox, oy), (ox, oy + n), (ox + n, oy + n), (ox + n, oy) where (ox, oy) is the
    // pixel's first sample. Not set for a negative id.
    double s = 0.0, t = 0.0;
    double sCorner[4] = {0, 0, 0, 0};
    double tCorner[4] = {0, 0, 0, 0};
    // Positions in the node array: the node of the fragments of other ids at the same layer,
    // and the node built from the next fragments of this node's samples; -1 when none.
    int32_t other = -1;
    int32_t behind = -1;
};
using CoverageNodeArray = std::vector<CoverageNode>;

// Memory that the tiles one thread prepares, one after the other, hand on to each other: the
// blocks of their fragment pools and their arrays of list heads. A tile borrows it when it is
// prepared and gives it back when it goes, so that a pass touches fresh memory only for its first
// tiles. Used by one thread at a time.
class RasterTileMemory {
  public:
    RasterTileMemory() = default;
    RasterTileMemory(const RasterTileMemory&) = delete;
    RasterTileMemory& operator=(const RasterTileMemory&) = delete;
    ~RasterTileMemory();

    // A block of the size (all blocks handed on here have one size), fresh when none is kept.
    void* takeBlock(size_t bytes);
    void giveBlock(void* block);
    std::vector<struct RasterFragment*> takeHeads();
    void giveHeads(std::vector<struct RasterFragment*>&& heads);

  private:
    std::vector<void*> blocks_;
    size_t blockBytes_ = 0;
    std::vector<struct RasterFragment*> heads_;
};

// Records of one size in blocks of 4096 that are never freed one by one: record i lies in block
// i / 4096 at slot i % 4096, and a whole tile's records go at once. A block's memory is taken
// as it is and each record made only when it is handed out, so a tile with few triangles or
// fragments touches little of its blocks. With a memory to borrow from, blocks come from it and
// go back to it.
template <typename T>
class ChunkPool {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "pool records are plain values");

  public:
    static constexpr int kBlockSize = 4096;

    ChunkPool() = default;
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;
    ~ChunkPool() {
        for (T* block : blocks_) {
            if (memory_) {
                memory_->giveBlock(block);
            } else {
                ::operator delete(block);
            }
        }
    }
    // Where further blocks come from and where all of them go (set before the first record).
    void borrowFrom(RasterTileMemory* memory) { memory_ = memory; }

    // A new record holding a copy of the given one.
    T* allocate(const T& record) {
        if (left_ == 0) {
            void* block = memory_ ? memory_->takeBlock(sizeof(T) * kBlockSize)
                                  : ::operator new(sizeof(T) * kBlockSize);
            blocks_.push_back(static_cast<T*>(block));
            nextFree_ = blocks_.back();
            left_ = kBlockSize;
        }
        T* slot = new (nextFree_++) T(record);
        --left_;
        return slot;
    }
    int count() const { return int(blocks_.size()) * kBlockSize - left_; }
    bool empty() const { return count() == 0; }
    T& operator[](int i) { return blocks_[size_t(i / kBlockSize)][i % kBlockSize]; }
    const T& operator[](int i) const { return blocks_[size_t(i / kBlockSize)][i % kBlockSize]; }

  private:
    std::vector<T*> blocks_;
    T* nextFree_ = nullptr;
    int left_ = 0;
    RasterTileMemory* memory_ = nullptr;
};

class RasterTile {
  public:
    // Fragment lists are cut after this many nodes when a pixel is resolved.
    static constexpr int kMaxResolvedFragments = 257;

    // The tile over the inclusive sample rectangle, n samples per pixel along each axis.
    RasterTile(const SceneRasterizer& rasterizer, int sampleX0, int sampleX1, int sampleY0,
               int sampleY1, int n);
    ~RasterTile();
    RasterTile(const RasterTile&) = delete;
    RasterTile& operator=(const RasterTile&) = delete;

    // ---------------------------------------------------------------- binning
    // Appends a triangle's records (the bary planes are left out in an occluder pass).
    void addTriangle(const ScreenTriangle& triangle, const RasterFace& face,
                     const BaryPlanes* planes);
    int getTriangleCount() const { return triangles_.count(); }
    bool isEmpty() const { return triangles_.empty(); }
    const ScreenTriangle& getTriangle(int i) const { return triangles_[i]; }
    const RasterFace& getFace(int i) const { return faces_[i]; }
    // Null in an occluder pass.
    const BaryPlanes* getBaryPlanes(int i) const {
        return i < planes_.count() ? &planes_[i] : nullptr;
    }

    // ---------------------------------------------------------------- scan conversion
    // Scan-converts every triangle into the sample lists, in binning order. Once. The sample
    // lists are made in the memory given (kept until the tile goes), or in memory of their own.
    // Once the program-wide cancel flag is up the scan stops part way (core/progress.h), or does
    // not start: isPrepared then says false and nothing of the tile may be read or shaded.
    void prepare(RasterTileMemory* memory = nullptr);
    bool isPrepared() const { return prepared_; }
    void rasterizeTriangle(int t);
    // Depth-sorted insertion of a copy of the fragment into the list of sample (x, y).
    void insertFragment(int x, int y, const RasterFragment& fragment);
    // The list of sample (x, y), null when empty or outside the tile.
    RasterFragment* getSampleList(int x, int y) const;

    // ---------------------------------------------------------------- resolving
    // Empties the node array and builds the pixel's coverage tree in it: the position of the root
    // node, or -1 when no sample of the pixel has a fragment. nearestDepth, when given, receives
    // the least depth of the pixel's fragments, or -1. Lists are cut after
    // kMaxResolvedFragments nodes, so a pixel resolved twice gives the same tree.
    int resolvePixel(int px, int py, CoverageNodeArray& nodes, float* nearestDepth);
    // The same into the tile's own node array.
    int resolvePixelOwn(int px, int py, float* nearestDepth);
    const CoverageNodeArray& ownNodes() const { return ownNodes_; }

    // ---------------------------------------------------------------- rectangles (inclusive)
    int pixelX0() const { return pixelX0_; }
    int pixelX1() const { return pixelX1_; }
    int pixelY0() const { return pixelY0_; }
    int pixelY1() const { return pixelY1_; }
    int sampleX0() const { return sampleX0_; }
    int sampleX1() const { return sampleX1_; }
    int sampleY0() const { return sampleY0_; }
    int sampleY1() const { return sampleY1_; }
    int samplesPerPixel() const { return n_; }

  private:
    struct LineMode;
    struct BandSource;

    int sampleIndex(int x, int y) const {
        return (y - sampleY0_) * (sampleX1_ - sampleX0_ + 1) + (x - sampleX0_);
    }
    void setLineMode(const MaterialStack* stack);
    void buildEdgeBands(const RasterFace& face);
    void addBand(const ScreenPoint& a, const ScreenPoint& b, bool inEdgeSet,
                 const std::vector<double>* polygon);
    bool inBands(double x, double y) const;
    // The insertion into the list whose head is at head, the fragment within the clip range.
    void insertAt(RasterFragment** head, const RasterFragment& fragment);
    void dedupe(RasterFragment* head, uint16_t objectIndex);
    int buildCoverageNode(int ox, int oy, size_t headsAt, CoverageNodeArray& nodes);
    void evaluateBarycentrics(CoverageNode& node, double cx, double cy, int ox, int oy) const;

    const SceneRasterizer& rasterizer_;
    RasterTileMemory* memory_ = nullptr;
    ChunkPool<RasterFragment> fragments_;
    std::vector<RasterFragment*> heads_;
    CoverageNodeArray ownNodes_;
    // Per sample row of the tile: the least and greatest x of the triangle being scanned.
    std::vector<float> spanMin_, spanMax_;
    std::vector<EdgeBand> bands_;
    std::unique_ptr<LineMode> lineMode_;
    std::unique_ptr<BandSource> bandSource_;
    // Working storage of the coverage build: a stack of n x n head slices.
    std::vector<RasterFragment*> headScratch_;
    int pixelX0_, pixelX1_, pixelY0_, pixelY1_;
    int sampleX0_, sampleX1_, sampleY0_, sampleY1_;
    int n_;
    bool prepared_ = false;
    ChunkPool<ScreenTriangle> triangles_;
    ChunkPool<RasterFace> faces_;
    ChunkPool<BaryPlanes> planes_;
};
