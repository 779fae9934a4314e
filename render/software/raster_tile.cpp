#include "render/software/raster_tile.h"

#include <algorithm>
#include <cmath>

#include "core/matrix_ops.h"
#include "core/member_types.h"
#include "core/progress.h"
#include "core/scene.h"
#include "geometry/packed_obj_db.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "objects/base/object_ports.h"
#include "render/software/scene_rasterizer.h"

namespace {

constexpr float kNoSpanMin = 1e20f;
constexpr float kNoSpanMax = -1e20f;
// How many triangles a tile scans between two looks at the cancel flag.
constexpr int kTrianglesPerCancelPoll = 256;

uint64_t edgeKey(int a, int b) {
    return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

}  // namespace

// The line settings of the material stack of the triangle being scanned.
struct RasterTile::LineMode {
    const MaterialStack* stack = nullptr;
    bool known = false;
    bool hidden = false;
    bool hiddenFill = false;
    bool solid = false;
    bool wire = false;
    double halfWidth = 0.0;
};

// What the edge bands of one object are built from, kept while consecutive triangles share the
// object: its camera placement, its render mesh, its display geometry and that geometry's
// outline edges (as pairs of standing vertices).
struct RasterTile::BandSource {
    Object* object = nullptr;
    Matrix4 toCamera;
    const PackedObjDB* mesh = nullptr;
    const Object::DisplayGeometry* display = nullptr;
    std::unordered_set<uint64_t> edgeSet;

    // Whether the edge between mesh vertices a and b, either way round, is an outline edge.
    bool isEdgeInSet(int a, int b) const {
        if (!display || edgeSet.empty()) return false;
        const int ra = display->silhouette.standingVertex(a);
        const int rb = display->silhouette.standingVertex(b);
        return edgeSet.count(edgeKey(ra, rb)) != 0 || edgeSet.count(edgeKey(rb, ra)) != 0;
    }
};

// ------------------------------------------------------------------------------ edge bands

EdgeBand::EdgeBand(double ax, double ay, double bx, double by, double width) {
    const double dx = bx - ax, dy = by - ay;
    const double len = std::sqrt(dx * dx + dy * dy);
    dirX = len > 0.0 ? dx / len : 0.0;
    dirY = len > 0.0 ? dy / len : 0.0;
    normalX = -dirY;
    normalY = dirX;
    originX = ax;
    originY = ay;
    length = len;
    halfWidth = width;
}

bool EdgeBand::contains(double x, double y) const {
    const double dx = x - originX, dy = y - originY;
    // An edge seen end-on has no direction: its band is the disk around its one point.
    if (length == 0.0) return dx * dx + dy * dy <= halfWidth * halfWidth;
    const double a = dirX * dx + dirY * dy;
    const double b = normalX * dx + normalY * dy;
    const double hw = halfWidth;
    if (a < -hw || a > length + hw || b < -hw || b > hw) return false;
    if (a >= 0.0 && a <= length) return true;
    // The round caps.
    const double r2 = hw * hw - b * b;
    return a * a <= r2 || (a - length) * (a - length) <= r2;
}

bool EdgeBand::polygonOutside(int count, const double* xy) const {
    if (count <= 0) return true;
    bool allBefore = true, allAfter = true, allRight = true, allLeft = true;
    for (int i = 0; i < count; ++i) {
        const double dx = xy[2 * i] - originX, dy = xy[2 * i + 1] - originY;
        const double a = dirX * dx + dirY * dy;
        const double b = normalX * dx + normalY * dy;
        allBefore = allBefore && a < -halfWidth;
        allAfter = allAfter && a > length + halfWidth;
        allRight = allRight && b < -halfWidth;
        allLeft = allLeft && b > halfWidth;
    }
    return allBefore || allAfter || allRight || allLeft;
}

// ------------------------------------------------------------------------------ the tile

RasterTile::RasterTile(const SceneRasterizer& rasterizer, int sampleX0, int sampleX1,
                       int sampleY0, int sampleY1, int n)
    : rasterizer_(rasterizer),
      pixelX0_(sampleX0 / n),
      pixelX1_(sampleX1 / n),
      pixelY0_(sampleY0 / n),
      pixelY1_(sampleY1 / n),
      sampleX0_(sampleX0),
      sampleX1_(sampleX1),
      sampleY0_(sampleY0),
      sampleY1_(sampleY1),
      n_(n) {}

RasterTile::~RasterTile() {
    if (memory_) memory_->giveHeads(std::move(heads_));
}

// ------------------------------------------------------------------------------ memory

RasterTileMemory::~RasterTileMemory() {
    for (void* block : blocks_)
        ::operator delete(block);
}

void* RasterTileMemory::takeBlock(size_t bytes) {
    if (blockBytes_ != bytes) {
        for (void* block : blocks_)
            ::operator delete(block);
        blocks_.clear();
        blockBytes_ = bytes;
    }
    if (blocks_.empty()) return ::operator new(bytes);
    void* block = blocks_.back();
    blocks_.pop_back();
    return block;
}

void RasterTileMemory::giveBlock(void* block) {
    blocks_.push_back(block);
}

std::vector<RasterFragment*> RasterTileMemory::takeHeads() {
    return std::move(heads_);
}

void RasterTileMemory::giveHeads(std::vector<RasterFragment*>&& heads) {
    if (heads.capacity() > heads_.capacity()) heads_ = std::move(heads);
}

void RasterTile::addTriangle(const ScreenTriangle& triangle, const RasterFace& face,
                             const BaryPlanes* planes) {
    triangles_.allocate(triangle);
    faces_.allocate(face);
    if (planes) planes_.allocate(*planes);
}

RasterFragment* RasterTile::getSampleList(int x, int y) const {
    if (heads_.empty() || x < sampleX0_ || x > sampleX1_ || y < sampleY0_ || y > sampleY1_)
        return nullptr;
    return heads_[size_t(sampleIndex(x, y))];
}

void RasterTile::prepare(RasterTileMemory* memory) {
    const size_t columns = size_t(sampleX1_ - sampleX0_ + 1);
    const size_t rows = size_t(sampleY1_ - sampleY0_ + 1);
    memory_ = memory;
    lineMode_ = std::make_unique<LineMode>();
    bandSource_ = std::make_unique<BandSource>();
    prepared_ = false;
    // A cancelled render prepares nothing more: the tile stays unprepared.
    if (isCancelRequested()) return;
    if (memory_) {
        fragments_.borrowFrom(memory_);
        heads_ = memory_->takeHeads();
    }
    heads_.assign(columns * rows, nullptr);
    spanMin_.assign(rows, kNoSpanMin);
    spanMax_.assign(rows, kNoSpanMax);

    Scene& scene = rasterizer_.getScene();
    const int quality = rasterizer_.getRenderQuality();
    for (int t = 0; t < getTriangleCount(); ++t) {
        // A tile of many triangles takes long to scan: a cancelled render leaves it unfinished
        // (nothing of it is shaded then).
        if (t % kTrianglesPerCancelPoll == 0 && isCancelRequested()) return;
        const RasterFace& face = faces_[t];
        Object* object = Object::fromMember(scene.getMember(kMemberTypeObject, face.objectIndex));
        const MaterialStack* stack =
            object ? object->getElementMaterial(int(face.polygon), true, quality) : nullptr;
        if (!lineMode_->known || stack != lineMode_->stack) setLineMode(stack);
        if (lineMode_->wire || lineMode_->hidden) {
            // Asking an object for its display geometry may make its port compute: one tile
            // at a time.
#pragma omp critical(rasterTileEdgeBands)
            buildEdgeBands(face);
        }
        rasterizeTriangle(t);
    }
    prepared_ = true;
}

void RasterTile::setLineMode(const MaterialStack* stack) {
    LineMode& m = *lineMode_;
    m.known = true;
    m.stack = stack;
    SceneMember* lineMaterial = nullptr;
    if (stack) {
        lineMaterial = stack->findMaterialWithStyle(MaterialX::kWireframe);
        if (!lineMaterial) lineMaterial = stack->findMaterialWithStyle(MaterialX::kHiddenLine);
        if (!lineMaterial) lineMaterial = stack->getFirstMaterial();
    }
    const auto* material = dynamic_cast<const MaterialX*>(lineMaterial);
    m.wire = stack && stack->usesMaterialStyle(MaterialX::kWireframe);
    m.hidden = stack && stack->usesMaterialStyle(MaterialX::kHiddenLine);
    m.hiddenFill = m.hidden && material && material->getUseHiddenFillMaterial();
    m.halfWidth = n_ * 0.5 * (material ? material->getLineWidth() : 1.0);
    // The materials carry no solid-line setting: lines are never solid.
    m.solid = false;
}

void RasterTile::buildEdgeBands(const RasterFace& face) {
    bands_.clear();
    Object* object = Object::fromMember(
        rasterizer_.getScene().getMember(kMemberTypeObject, face.objectIndex));
    if (!object) return;
    BandSource& source = *bandSource_;
    if (object != source.object) {
        const int quality = rasterizer_.getRenderQuality();
        source.object = object;
        source.toCamera = rasterizer_.objectToCameraOf(face.objectIndex);
        source.mesh = object->getDynamicGeometry(quality, nullptr);
        source.display = object->getDisplayGeometry(quality, nullptr);
        source.edgeSet.clear();
        if (source.display) {
            PtrArray<std::array<int, 2>> edges;
            source.display->silhouette.collectEdges(edges);
            for (const auto& e : edges)
                source.edgeSet.insert(edgeKey(e[0], e[1]));
        }
    }
    const PackedObjDB* mesh = source.mesh;
    if (!mesh || int(face.polygon) >= mesh->elements.count()) return;
    const PackedElement& element = mesh->elements[int(face.polygon)];
    if (int64_t(element.first) + element.count > mesh->corners.count()) return;
    const int* corners = &mesh->corners[int(element.first)];
    const int vertexCount = mesh->getVertexCount();
    auto screenOf = [&](int v) {
        const PackedVertex& pv = mesh->vertices[v];
        const Vector3 p = transformPoint(source.toCamera, {pv.x, pv.y, pv.z});
        return rasterizer_.project(p[0], p[1], p[2]);
    };
    for (int c = 0; c < element.count; ++c)
        if (corners[c] < 0 || corners[c] >= vertexCount) return;

    if (element.extra < 0) {
        // Every edge of the polygon, from the corner before each corner to it.
        for (int c = 0; c < element.count; ++c) {
            const int from = corners[(c + element.count - 1) % element.count];
            const int to = corners[c];
            addBand(screenOf(from), screenOf(to), source.isEdgeInSet(from, to), nullptr);
        }
        return;
    }
    // The outline of the element group the polygon belongs to, less the edges far from it.
    const Object::DisplayGeometry::EdgeList* outline =
        source.display ? source.display->getElementOutline(element.extra) : nullptr;
    if (!outline) return;
    std::vector<double> polygon;
    polygon.reserve(size_t(element.count) * 2);
    for (int c = 0; c < element.count; ++c) {
        const ScreenPoint p = screenOf(corners[c]);
        polygon.push_back(p.x);
        polygon.push_back(p.y);
    }
    for (const auto& edge : *outline) {
        if (edge[0] < 0 || edge[0] >= vertexCount || edge[1] < 0 || edge[1] >= vertexCount)
            continue;
        addBand(screenOf(edge[0]), screenOf(edge[1]), source.isEdgeInSet(edge[0], edge[1]),
                &polygon);
    }
}

void RasterTile::addBand(const ScreenPoint& a, const ScreenPoint& b, bool inEdgeSet,
                         const std::vector<double>* polygon) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, dz = double(b.z) - a.z;
    if (!(dx * dx + dy * dy + dz * dz > 0.0)) return;
    EdgeBand band(a.x, a.y, b.x, b.y, lineMode_->halfWidth);
    // An outline edge is drawn wholly on its normal side, so that it does not spill past the
    // silhouette onto what lies behind.
    if (inEdgeSet) {
        band.originX += band.normalX * band.halfWidth;
        band.originY += band.normalY * band.halfWidth;
    }
    if (polygon && band.polygonOutside(int(polygon->size() / 2), polygon->data())) return;
    bands_.push_back(band);
}

bool RasterTile::inBands(double x, double y) const {
    for (const EdgeBand& band : bands_)
        if (band.contains(x, y)) return true;
    return false;
}

void RasterTile::rasterizeTriangle(int t) {
    const ScreenTriangle& T = triangles_[t];
    const RasterFace& F = faces_[t];
    const double xs[3] = {T.x0, T.x1, T.x2};
    const double ys[3] = {T.y0, T.y1, T.y2};
    const int height = rasterizer_.getSampleHeight(), width = rasterizer_.getSampleWidth();

    // 1. The rows whose sample centres the triangle spans.
    const double ymin = std::min({ys[0], ys[1], ys[2]}), ymax = std::max({ys[0], ys[1], ys[2]});
    const int rowFirst = std::max(sampleY0_, rasterSampleBound(ymin + 0.5, height));
    const int rowLast = std::min(sampleY1_, rasterSampleBound(ymax - 0.5, height));
    if (rowFirst > rowLast) return;
    for (int r = rowFirst; r <= rowLast; ++r) {
        spanMin_[size_t(r - sampleY0_)] = kNoSpanMin;
        spanMax_[size_t(r - sampleY0_)] = kNoSpanMax;
    }

    // 2. The edges' crossings of each row's centre line.
    static constexpr int kEdges[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& e : kEdges) {
        int lo = e[0], hi = e[1];
        if (ys[lo] == ys[hi]) continue;
        if (ys[lo] > ys[hi]) std::swap(lo, hi);
        const double slope = (xs[hi] - xs[lo]) / (ys[hi] - ys[lo]);
        const double base = xs[lo] - ys[lo] * slope;
        const int first = std::max(rowFirst, rasterSampleBound(ys[lo] + 0.5, height));
        const int last = std::min(rowLast, rasterSampleBound(ys[hi] - 0.5, height));
        for (int r = first; r <= last; ++r) {
            const float x = float((r + 0.5) * slope + base);
            float& least = spanMin_[size_t(r - sampleY0_)];
            float& greatest = spanMax_[size_t(r - sampleY0_)];
            if (x < least) least = x;
            if (x > greatest) greatest = x;
        }
    }

    // 3. The fragments this triangle leaves: its own, and a hidden-line fill.
    const LineMode& mode = *lineMode_;
    RasterFragment own;
    own.id = t;
    own.opaque = mode.solid ? 1 : (F.flags & RasterFace::kOpaque) ? 1 : 0;
    own.perObject = mode.solid ? 1 : (F.flags & RasterFace::kPerObject) ? 1 : 0;
    own.objectIndex = F.objectIndex;
    RasterFragment fill;
    fill.id = mode.hiddenFill ? -2 - t : -1;
    fill.opaque = 1;
    fill.perObject = 0;
    fill.objectIndex = F.objectIndex;
    const bool useBands = mode.wire || mode.hidden || mode.hiddenFill;
    const bool emitFill = mode.hidden || mode.hiddenFill;
    const bool perspective = rasterizer_.isPerspective();

    // 4. Every covered sample, with its depth from the face's depth plane, unless it lies
    // outside the camera's clip range.
    const double near = rasterizer_.getNearClip(), far = rasterizer_.getFarClip();
    const bool clipped = far > 0.0;
    const size_t rowLength = size_t(sampleX1_ - sampleX0_ + 1);
    for (int r = rowFirst; r <= rowLast; ++r) {
        const double least = spanMin_[size_t(r - sampleY0_)];
        const double greatest = spanMax_[size_t(r - sampleY0_)];
        const int xFirst = std::max(sampleX0_, rasterSampleBound(least + 0.5, width));
        const int xLast = std::min(sampleX1_, rasterSampleBound(greatest - 0.5, width));
        const double rowBase = double(F.depthPlane[1]) * (r + 0.5) + double(F.depthPlane[2]);
        RasterFragment** rowHeads = &heads_[size_t(r - sampleY0_) * rowLength];
        for (int x = xFirst; x <= xLast; ++x) {
            const double v = double(F.depthPlane[0]) * (x + 0.5) + rowBase;
            float depth;
            if (perspective) {
                if (!(v > 0.0)) continue;
                depth = float(1.0 / v);
            } else {
                depth = float(v);
            }
            if (clipped && (depth < near || depth > far)) continue;
            RasterFragment** head = rowHeads + (x - sampleX0_);
            if (!useBands) {
                own.depth = depth;
                insertAt(head, own);
            } else if (inBands(x + 0.5, r + 0.5)) {
                own.depth = depth;
                insertAt(head, own);
            } else if (emitFill) {
                fill.depth = depth;
                insertAt(head, fill);
            }
        }
    }
}

// ------------------------------------------------------------------------------ fragment lists

void RasterTile::insertFragment(int x, int y, const RasterFragment& f) {
    if (x < sampleX0_ || x > sampleX1_ || y < sampleY0_ || y > sampleY1_ || heads_.empty())
        return;
    const double near = rasterizer_.getNearClip(), far = rasterizer_.getFarClip();
    if (far > 0.0 && (f.depth < near || f.depth > far)) return;
    insertAt(&heads_[size_t(sampleIndex(x, y))], f);
}

void RasterTile::insertAt(RasterFragment** head, const RasterFragment& f) {
    RasterFragment** link = head;
    if (!*link) {
        RasterFragment* node = fragments_.allocate(f);
        node->next = nullptr;
        *link = node;
        return;
    }
    // Walk to the first node farther than f (nodes of equal depth stay in front of it); a
    // fragment behind an opaque one is hidden.
    if (f.depth >= (*link)->depth) {
        if ((*link)->opaque && !(*link)->perObject && !f.perObject) return;
        link = &(*link)->next;
        while (*link && (*link)->depth <= f.depth) {
            if ((*link)->opaque && !f.perObject) return;
            link = &(*link)->next;
        }
        if (!*link) {
            RasterFragment* node = fragments_.allocate(f);
            node->next = nullptr;
            *link = node;
            if (f.perObject) dedupe(*head, f.objectIndex);
            return;
        }
    }
    // Insertion before *link.
    RasterFragment* before = *link;
    if (!f.opaque) {
        RasterFragment* node = fragments_.allocate(f);
        node->next = before;
        *link = node;
    } else if (!f.perObject) {
        // An opaque fragment ends the list: the node takes its values and nothing behind stays.
        *before = f;
        before->next = nullptr;
    } else {
        RasterFragment* node = fragments_.allocate(f);
        node->next = before;
        *link = node;
        dedupe(*head, f.objectIndex);
    }
}

void RasterTile::dedupe(RasterFragment* head, uint16_t objectIndex) {
    bool seen = false;
    for (RasterFragment* node = head; node;) {
        if (node->objectIndex == objectIndex) seen = true;
        RasterFragment* next = node->next;
        while (seen && next && next->objectIndex == objectIndex)
            next = next->next;
        node->next = next;
        node = next;
    }
}

// ------------------------------------------------------------------------------ coverage

int RasterTile::resolvePixel(int px, int py, CoverageNodeArray& nodes, float* nearestDepth) {
    if (nearestDepth) *nearestDepth = -1.0f;
    nodes.clear();
    if (heads_.empty() || px < pixelX0_ || px > pixelX1_ || py < pixelY0_ || py > pixelY1_)
        return -1;
    const int nn = n_ * n_;
    headScratch_.assign(size_t(nn), nullptr);
    for (int r = 0; r < n_; ++r) {
        for (int c = 0; c < n_; ++c) {
            RasterFragment* head = heads_[size_t(sampleIndex(n_ * px + c, n_ * py + r))];
            int count = 0;
            for (RasterFragment* node = head; node; node = node->next) {
                if (nearestDepth && (*nearestDepth == -1.0f || node->depth < *nearestDepth))
                    *nearestDepth = node->depth;
                if (++count == kMaxResolvedFragments) node->next = nullptr;
            }
            headScratch_[size_t(r * n_ + c)] = head;
        }
    }
    return buildCoverageNode(n_ * px, n_ * py, 0, nodes);
}

int RasterTile::resolvePixelOwn(int px, int py, float* nearestDepth) {
    return resolvePixel(px, py, ownNodes_, nearestDepth);
}

int RasterTile::buildCoverageNode(int ox, int oy, size_t headsAt, CoverageNodeArray& nodes) {
    const size_t nn = size_t(n_) * size_t(n_);
    RasterFragment* first = nullptr;
    for (size_t k = 0; k < nn && !first; ++k)
        first = headScratch_[headsAt + k];
    if (!first) return -1;

    // Two slices on the scratch stack: the heads of other ids, and the fragments behind.
    const size_t otherAt = headScratch_.size();
    const size_t behindAt = otherAt + nn;
    headScratch_.resize(otherAt + 2 * nn, nullptr);
    CoverageNode node;
    node.id = first->id;
    int count = 0, columnSum = 0, rowSum = 0;
    bool anyOther = false, anyBehind = false;
    for (int r = 0; r < n_; ++r) {
        for (int c = 0; c < n_; ++c) {
            const size_t k = size_t(r * n_ + c);
            RasterFragment* head = headScratch_[headsAt + k];
            if (!head) continue;
            if (head->id != node.id) {
                headScratch_[otherAt + k] = head;
                anyOther = true;
                continue;
            }
            ++count;
            columnSum += c;
            rowSum += r;
            headScratch_[behindAt + k] = head->next;
            anyBehind = anyBehind || head->next;
        }
    }
    node.coverage = double(count) / double(nn);
    const double cx = double(columnSum) / count + ox + 0.5;
    const double cy = double(rowSum) / count + oy + 0.5;
    evaluateBarycentrics(node, cx, cy, ox, oy);
    node.other = anyOther ? buildCoverageNode(ox, oy, otherAt, nodes) : -1;
    node.behind = anyBehind ? buildCoverageNode(ox, oy, behindAt, nodes) : -1;
    headScratch_.resize(otherAt);
    nodes.push_back(node);
    return int(nodes.size()) - 1;
}

void RasterTile::evaluateBarycentrics(CoverageNode& node, double cx, double cy, int ox,
                                      int oy) const {
    // A hidden-line fill of the fill material shades on its triangle too.
    const int triangle = node.id >= 0 ? node.id : node.id <= -2 ? -2 - node.id : -1;
    if (triangle < 0 || triangle >= planes_.count()) return;
    const BaryPlanes& B = planes_[triangle];
    const RasterFace& F = faces_[triangle];
    const bool perspective = rasterizer_.isPerspective();
    auto weights = [&](double x, double y, double& s, double& t) {
        s = rasterPlaneAt(B.s, x, y);
        t = rasterPlaneAt(B.t, x, y);
        if (perspective) {
            const double w = rasterPlaneAt(F.depthPlane, x, y);
            if (w != 0.0) {
                s /= w;
                t /= w;
            }
        }
    };
    weights(cx, cy, node.s, node.t);
    const double n = n_;
    const double corners[4][2] = {{double(ox), double(oy)},
                                  {double(ox), oy + n},
                                  {ox + n, oy + n},
                                  {ox + n, double(oy)}};
    for (int i = 0; i < 4; ++i)
        weights(corners[i][0], corners[i][1], node.sCorner[i], node.tCorner[i]);
}
