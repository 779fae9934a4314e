#include "objects/primitives/primitive_meshes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/packed_obj_db.h"

namespace {

// The angle factors of the stored meshes: single-precision pi and two pi.
constexpr double kHalfTurn = 3.1415927;
constexpr double kFullTurn = 6.2831854;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

struct Vec {
    double x, y, z;
};

// The unit vector, or zero for a vector without length (or one that is not finite), so that a
// degenerate size never puts a value that is not a number into the mesh.
Vec unitOrZero(Vec v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 0.0) || !std::isfinite(length)) return {0.0, 0.0, 0.0};
    return {v.x / length, v.y / length, v.z / length};
}

struct Vertex {
    Vec position;
    double u, v;
    Vec normal;
};

class Builder {
  public:
    Builder(const PrimitiveShape& shape, PackedObjDB& mesh, const PartImageAspect& fit)
        : s_(shape), mesh_(mesh), fit_(fit) {}

    double flip(double v) const { return s_.flagPart ? 1.0 - v : v; }
    bool on(int face) const { return s_.faceOn[size_t(face - 1)] != 0; }

    // Positions of zero are stored as +0, so that a point reached through a factor of zero
    // (a cone's apex, a pole) is the very same point from every side.
    int add(const Vertex& v) {
        return mesh_.addPackedVertex(float(v.position.x + 0.0), float(v.position.y + 0.0),
                                     float(v.position.z + 0.0), float(v.u), float(v.v),
                                     float(v.normal.x), float(v.normal.y), float(v.normal.z));
    }

    // A grid of (rows + 1) x (cols + 1) vertices made by vertexAt (j, i), row by row; its first
    // index.
    template <typename F>
    int grid(int rows, int cols, F vertexAt) {
        const int base = mesh_.getVertexCount();
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= cols; ++i)
                add(vertexAt(j, i));
        return base;
    }

    // One element per cell (j, i >= 1) of a grid starting at base with cols + 1 columns; the
    // corner pattern gives the four corners as (row offset, column offset) pairs, 0 or -1.
    void quads(int base, int rows, int cols, const int (&pattern)[4][2], int part) {
        const int C = cols + 1;
        for (int j = 1; j <= rows; ++j) {
            for (int i = 1; i <= cols; ++i) {
                int c[4];
                for (int k = 0; k < 4; ++k)
                    c[k] = base + (j + pattern[k][0]) * C + (i + pattern[k][1]);
                mesh_.addElement(4, c, part, part, -1);
            }
        }
    }

    // One square grid face of the segment count when its switch is on: vertices, quads of the
    // pattern and the fit of its coordinates.
    template <typename F>
    void face(int switchNumber, int part, double aspect, const int (&pattern)[4][2], F vertexAt) {
        if (!on(switchNumber)) return;
        const int n = s_.segments;
        const int first = mesh_.getVertexCount();
        quads(grid(n, n, vertexAt), n, n, pattern, part);
        fitAspect(first, part, aspect);
    }

    void triangle(int a, int b, int c, int part) {
        const int corners[3] = {a, b, c};
        mesh_.addElement(3, corners, part, part, -1);
    }

    void quad(int a, int b, int c, int d, int part) {
        const int corners[4] = {a, b, c, d};
        mesh_.addElement(4, corners, part, part, -1);
    }

    // Fits the texture coordinates of the vertices from first on to the part's image: the
    // direction that is too long for the image is squeezed about the middle.
    void fitAspect(int first, int part, double faceAspect) {
        if (!fit_) return;
        double image = 0.0;
        if (!fit_(part, image)) return;
        const double r = faceAspect / image;
        // A face or image without extent has no aspect to keep.
        if (!std::isfinite(r) || !(r > 0.0)) return;
        for (int k = first; k < mesh_.getVertexCount(); ++k) {
            PackedVertex& pv = mesh_.vertices[k];
            if (r >= 1.0) {
                pv.v = float((double(pv.v) - 0.5) / r + 0.5);
            } else {
                pv.u = float((double(pv.u) - 0.5) * r + 0.5);
            }
        }
    }

    void sphere();
    void grid2D();
    void box();
    void cylinder(bool cone);
    void torus();
    void pyramid3();
    void pyramid4();

  private:
    // A cap disc at height y: a centre and the rim at the side's angles, as a fan.
    void cap(int steps, double y, bool top, int part);

    const PrimitiveShape& s_;
    PackedObjDB& mesh_;
    const PartImageAspect& fit_;
};

// Corner patterns (row offset, column offset) of the quads.
constexpr int kLowFirst[4][2] = {{-1, -1}, {-1, 0}, {0, 0}, {0, -1}};  // sphere, cylinder sides
constexpr int kHighFirst[4][2] = {{0, 0}, {0, -1}, {-1, -1}, {-1, 0}};  // box faces, pyramids
constexpr int kMirrored[4][2] = {{-1, 0}, {-1, -1}, {0, -1}, {0, 0}};   // mirrored pyramid sides
constexpr int kTorus[4][2] = {{0, -1}, {0, 0}, {-1, 0}, {-1, -1}};

void Builder::sphere() {
    const double P1 = s_.p1, P2 = s_.p2, P3 = s_.p3;
    const int L = 2 * (s_.segments / 2) + 2;
    const int M = 2 * L;
    const int first = mesh_.getVertexCount();
    const int base = grid(L, M, [&](int j, int i) {
        const double t = double(j) / L;
        const double theta = t * kHalfTurn;
        // Both poles are single points (the single-precision half turn is a little past pi).
        const double ring = j == 0 || j == L ? 0.0 : std::sin(theta);
        const double u = double(i) / M;
        // The seam column repeats the first column's positions exactly.
        const double phi = (i == M ? 0.0 : u) * kFullTurn;
        const Vec p{-std::sin(phi) * P1 * ring, -std::cos(theta) * P2,
                    -std::cos(phi) * P3 * ring};
        return Vertex{p, u, flip(t), unitOrZero(p)};
    });
    quads(base, L, M, kLowFirst, 0);
    fitAspect(first, 0, 2.0);
}

void Builder::grid2D() {
    const bool floor = s_.kind == kPrimitiveFloor;
    const double P1 = s_.p1, P2 = s_.p2;
    const int nx = s_.gridColumns > 0 ? s_.gridColumns : s_.segments;
    const int ny = s_.gridRows > 0 ? s_.gridRows : s_.segments;
    const int first = mesh_.getVertexCount();
    const int base = grid(ny, nx, [&](int j, int i) {
        const double f = double(j) / ny;
        const double along = P2 * f - P2 / 2;
        const double v = flip(f);
        const double u = double(i) / nx;
        const double x = P1 * u - P1 / 2;
        if (floor) return Vertex{{x, 0.0, along}, u, 1.0 - v, {0.0, 1.0, 0.0}};
        return Vertex{{x, along, 0.0}, u, v, {0.0, 0.0, 1.0}};
    });
    const int C = nx + 1;
    for (int j = 1; j <= ny; ++j) {
        for (int i = 1; i <= nx; ++i) {
            const int P = base + j * C + i;
            const int R = base + (j - 1) * C + (i - 1);
            const int Q = floor ? base + (j - 1) * C + i : base + j * C + (i - 1);
            const int S = floor ? base + j * C + (i - 1) : base + (j - 1) * C + i;
            int type = s_.meshType;
            if (type == 4) type = 2;
            if (type == 6) type = 0;
            if (type == 5) type = (i + j) % 2 == 0 ? 1 : 2;
            switch (type) {
                case 0:
                    quad(P, Q, R, S, 0);
                    break;
                case 1:
                    triangle(P, Q, R, 0);
                    triangle(P, R, S, 0);
                    break;
                case 2:
                    triangle(P, Q, S, 0);
                    triangle(Q, R, S, 0);
                    break;
                default:  // 3 and unknown layouts: the vertices only
                    break;
            }
        }
    }
    fitAspect(first, 0, P1 / P2);
}

void Builder::box() {
    const double P1 = s_.p1, P2 = s_.p2, P3 = s_.p3;
    const double w = P1 / 2, h = P2 / 2, d = P3 / 2;
    const int n = s_.segments;
    struct Face {
        int switchNumber;
        int part;
        double aspect;
        Vec normal;
        Vec (*position)(double fc, double fr, double P1, double P2, double P3, double w,
                        double h, double d);
    };
    const Face faces[] = {
        {1, 0, P1 / P2, {0, 0, 1},
         [](double fc, double fr, double P1, double P2, double, double w, double h, double d) {
             return Vec{P1 * fc - w, P2 * fr - h, d};
         }},
        {4, 1, P1 / P2, {0, 0, -1},
         [](double fc, double fr, double P1, double P2, double, double w, double h, double d) {
             return Vec{-(P1 * fc - w), P2 * fr - h, -d};
         }},
        {2, 2, P1 / P3, {0, 1, 0},
         [](double fc, double fr, double P1, double, double P3, double w, double h, double d) {
             return Vec{P1 * fc - w, h, -(P3 * fr - d)};
         }},
        {5, 3, P1 / P3, {0, -1, 0},
         [](double fc, double fr, double P1, double, double P3, double w, double h, double d) {
             return Vec{P1 * fc - w, -h, P3 * fr - d};
         }},
        {6, 5, P3 / P2, {1, 0, 0},
         [](double fc, double fr, double, double P2, double P3, double w, double h, double d) {
             return Vec{w, P2 * fr - h, -(P3 * fc - d)};
         }},
        {3, 4, P3 / P2, {-1, 0, 0},
         [](double fc, double fr, double, double P2, double P3, double w, double h, double d) {
             return Vec{-w, P2 * fr - h, P3 * fc - d};
         }},
    };
    for (const Face& f : faces) {
        face(f.switchNumber, f.part, f.aspect, kHighFirst, [&](int j, int i) {
            const double fr = double(j) / n, fc = double(i) / n;
            return Vertex{f.position(fc, fr, P1, P2, P3, w, h, d), fc, flip(fr), f.normal};
        });
    }
}

void Builder::cap(int steps, double y, bool top, int part) {
    const double P1 = s_.p1, P3 = s_.p3;
    const Vec normal{0.0, top ? 1.0 : -1.0, 0.0};
    const int first = mesh_.getVertexCount();
    const int centre = add({{0.0, y, 0.0}, 0.5, 0.5, normal});
    for (int i = 0; i <= steps; ++i) {
        // The last rim point closes the rim on the first one exactly.
        const double phi = (i == steps ? 0.0 : double(i) / steps) * kFullTurn;
        // x / (2 P1) + 0.5 and z / (2 P3) + 0.5 without the division, so a radius of 0 still
        // gives coordinates.
        const double cu = -std::sin(phi) / 2 + 0.5;
        const double cv = -std::cos(phi) / 2 + 0.5;
        add({{-std::sin(phi) * P1, y, -std::cos(phi) * P3}, cu, flip(top ? 1.0 - cv : cv),
             normal});
    }
    for (int i = 1; i <= steps; ++i) {
        const int previous = centre + i, current = centre + 1 + i;
        if (top) {
            triangle(centre, previous, current, part);
        } else {
            triangle(centre, current, previous, part);
        }
    }
    fitAspect(first, part, 1.0);
}

void Builder::cylinder(bool cone) {
    const double P1 = s_.p1, P2 = s_.p2, P3 = s_.p3;
    const double h = P2 / 2;
    const int m = 4 * (s_.segments / 2);
    const int M = m + 4;
    const int rows = m + 1;
    const double k = P1 != 0.0 ? P2 / P1 : 1.0;
    if (on(1)) {
        const int first = mesh_.getVertexCount();
        const int base = grid(rows, M, [&](int j, int i) {
            const double t = double(j) / rows;
            const double Rx = cone ? P1 - t * P1 : P1;
            const double Rz = cone ? P3 - t * P3 : P3;
            const double u = double(i) / M;
            // The seam column repeats the first column's positions exactly.
            const double phi = (i == M ? 0.0 : u) * kFullTurn;
            const double sn = std::sin(phi), cs = std::cos(phi);
            const Vec p{-sn * Rx, P2 * t - h, -cs * Rz};
            Vec normal;
            if (!cone) {
                normal = unitOrZero({p.x, 0.0, p.z});
            } else if (Rx <= 0.0) {
                // The apex: a short normal that smooths into the side's without a direction
                // of its own.
                normal = {-0.01 * k * sn, 0.01, -0.01 * k * cs};
            } else {
                normal = unitOrZero({k * p.x, Rx, k * p.z});
            }
            return Vertex{p, u, flip(t), normal};
        });
        quads(base, rows, M, kLowFirst, 0);
        fitAspect(first, 0, P1 * kTwoPi / P2);
    }
    if (cone) {
        if (on(2)) cap(M, -h, false, 2);
        return;
    }
    if (on(2)) cap(M, h, true, 1);
    if (on(3)) cap(M, -h, false, 2);
}

void Builder::torus() {
    const double P1 = s_.p1, P2 = s_.p2, P3 = s_.p3;
    const int64_t around = 4 * ((6 * int64_t(s_.segments)) / 4) + 4;
    const int N = int(around);
    const int M = 4 * (s_.segments / 2) + 4;
    const int first = mesh_.getVertexCount();
    const int base = grid(N, M, [&](int j, int i) {
        // The last row and column repeat the first ones' positions exactly.
        const double t = double(j) / N, alpha = (j == N ? 0.0 : t) * kFullTurn;
        const double w = double(i) / M, beta = (i == M ? 0.0 : w) * kFullTurn;
        const double sa = std::sin(alpha), ca = std::cos(alpha);
        const double sb = std::sin(beta), cb = std::cos(beta);
        const Vec p{-(P1 + P3 * sb) * sa, -P3 * cb, -(P2 + P3 * sb) * ca};
        return Vertex{p, t, flip(w), unitOrZero({-sb * sa, -cb, -sb * ca})};
    });
    quads(base, N, M, kTorus, 0);
    fitAspect(first, 0, (P1 + P2) * kPi / (P3 * kTwoPi));
}

void Builder::pyramid3() {
    const double P1 = s_.p1, P2 = s_.p2, P3 = s_.p3;
    const double w = P1 / 2, h = P2 / 2, d = P3 / 2;
    const double a = w * std::sqrt(0.75);
    const int n = s_.segments;
    struct Side {
        int switchNumber;
        int part;
        double aspect;
        Vec normal;
        const int (*pattern)[4][2];
        bool mirroredU;
        Vec (*position)(double q, double f, double y, double a, double d, double h, double t);
    };
    const Side sides[] = {
        {1, 0, P1 / P2, unitOrZero({w, P2, d}), &kHighFirst, false,
         [](double q, double f, double y, double a, double d, double, double) {
             return Vec{q * f * a, y, q * d - 1.5 * q * d * f};
         }},
        {2, 1, P1 / P2, unitOrZero({-w, P2, d}), &kMirrored, true,
         [](double q, double f, double y, double a, double d, double, double) {
             return Vec{-q * f * a, y, q * d - 1.5 * q * d * f};
         }},
        {3, 2, P1 / P2, unitOrZero({0.0, P3 * P3 / (4 * P2), -P3}), &kHighFirst, false,
         [](double q, double f, double y, double a, double d, double, double) {
             return Vec{q * a * (1 - 2 * f), y, -q * d / 2};
         }},
        {4, 3, 1.0, {0.0, -1.0, 0.0}, &kHighFirst, false,
         [](double, double f, double, double a, double d, double h, double t) {
             const double q = 1.0 - t;  // from the back edge to the front corner
             return Vec{q * a * (2 * f - 1), -h, d - 1.5 * d * q};
         }},
    };
    for (const Side& side : sides) {
        face(side.switchNumber, side.part, side.aspect, *side.pattern, [&](int j, int i) {
            const double t = double(j) / n, q = 1.0 - t, f = double(i) / n;
            return Vertex{side.position(q, f, P2 * t - h, a, d, h, t),
                          side.mirroredU ? 1.0 - f : f, flip(t), side.normal};
        });
    }
}

void Builder::pyramid4() {
    const double P1 = s_.p1, P2 = s_.p2, P3 = s_.p3;
    const double w = P1 / 2, h = P2 / 2, d = P3 / 2;
    const int n = s_.segments;
    struct Side {
        int switchNumber;
        int part;
        double aspect;
        Vec normal;
        const int (*pattern)[4][2];
        bool mirroredU;
        Vec (*position)(double q, double f, double y, double t, double P1, double P3, double w,
                        double h, double d);
    };
    const Side sides[] = {
        {1, 0, P1 / P2, unitOrZero({0.0, d * d / P2, P3}), &kHighFirst, false,
         [](double q, double f, double y, double, double P1, double, double w, double, double d) {
             return Vec{q * P1 * f - q * w, y, q * d};
         }},
        {2, 1, P1 / P2, unitOrZero({0.0, d * d / P2, -P3}), &kHighFirst, false,
         [](double q, double f, double y, double, double P1, double, double w, double, double d) {
             return Vec{-(q * P1 * f - q * w), y, -q * d};
         }},
        {3, 2, P1 / P2, unitOrZero({P1, w * w / P2, 0.0}), &kMirrored, true,
         [](double q, double f, double y, double, double, double P3, double w, double, double d) {
             return Vec{q * w, y, q * P3 * f - q * d};
         }},
        {4, 3, P1 / P2, unitOrZero({-P1, w * w / P2, 0.0}), &kHighFirst, false,
         [](double q, double f, double y, double, double, double P3, double w, double, double d) {
             return Vec{-q * w, y, q * P3 * f - q * d};
         }},
        {5, 4, 1.0, {0.0, -1.0, 0.0}, &kHighFirst, false,
         [](double, double f, double, double t, double P1, double P3, double w, double h,
            double d) {
             return Vec{P1 * f - w, -h, P3 * t - d};
         }},
    };
    for (const Side& side : sides) {
        face(side.switchNumber, side.part, side.aspect, *side.pattern, [&](int j, int i) {
            const double t = double(j) / n, q = 1.0 - t, f = double(i) / n;
            return Vertex{side.position(q, f, P2 * t - h, t, P1, P3, w, h, d),
                          side.mirroredU ? 1.0 - f : f, flip(t), side.normal};
        });
    }
}

int countOn(const PrimitiveShape& shape, int switches) {
    int n = 0;
    for (int k = 0; k < switches; ++k)
        n += shape.faceOn[size_t(k)] ? 1 : 0;
    return n;
}

// Counts for segment counts far beyond any mesh are held at the largest value rather than
// wrapping, so that they still compare as too large.
constexpr int64_t kCountCeiling = std::numeric_limits<int64_t>::max();

int64_t times(int64_t a, int64_t b) {
    if (a != 0 && b > kCountCeiling / a) return kCountCeiling;
    return a * b;
}

int64_t plus(int64_t a, int64_t b) {
    return a > kCountCeiling - b ? kCountCeiling : a + b;
}

int64_t gridCount(int64_t columns, int64_t rows) {
    return times(columns + 1, rows + 1);
}

}  // namespace

int64_t primitiveVertexCount(const PrimitiveShape& shape) {
    const int64_t s = std::max<int64_t>(1, shape.segments);
    const int64_t half = s / 2;
    switch (shape.kind) {
        case kPrimitivePlane:
        case kPrimitiveFloor:
            return gridCount(shape.gridColumns > 0 ? shape.gridColumns : s,
                             shape.gridRows > 0 ? shape.gridRows : s);
        case kPrimitiveCube:
        case kPrimitiveSlab:
            return times(countOn(shape, 6), gridCount(s, s));
        case kPrimitiveCylinder:
        case kPrimitiveCone: {
            const int64_t m = 4 * half, around = m + 4;
            const bool cone = shape.kind == kPrimitiveCone;
            int64_t n = shape.faceOn[0] ? gridCount(around, m + 1) : 0;
            n = plus(n, shape.faceOn[1] ? around + 2 : 0);
            if (!cone) n = plus(n, shape.faceOn[2] ? around + 2 : 0);
            return n;
        }
        case kPrimitiveTorus:
            return gridCount(4 * ((6 * s) / 4) + 4, 4 * half + 4);
        case kPrimitivePyramid3:
            return times(countOn(shape, 4), gridCount(s, s));
        case kPrimitivePyramid4:
            return times(countOn(shape, 5), gridCount(s, s));
        case kPrimitiveDisk:
        case kPrimitiveNull:
        case kPrimitiveGroupNull:
            return 0;
        default:  // the sphere, also for the codes that build it
            return gridCount(4 * half + 4, 2 * half + 2);
    }
}

PrimitiveShape limitPrimitiveShape(const PrimitiveShape& shape) {
    PrimitiveShape out = shape;
    out.segments = std::max<int32_t>(1, shape.segments);
    if (out.kind == kPrimitivePlane || out.kind == kPrimitiveFloor) {
        // The explicit counts first: halve the larger until the grid fits.
        // (a count left to the segments is taken at its least, 1, which they can come down to).
        while (gridCount(std::max(out.gridColumns, 1), std::max(out.gridRows, 1)) >
               kMaxPrimitiveVertices) {
            if (out.gridColumns >= out.gridRows) {
                out.gridColumns /= 2;
            } else {
                out.gridRows /= 2;
            }
        }
    }
    if (primitiveVertexCount(out) <= kMaxPrimitiveVertices) return out;
    // The counts grow with the segments: the largest count that fits.
    int32_t lo = 1, hi = out.segments;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo + 1) / 2;
        PrimitiveShape trial = out;
        trial.segments = mid;
        if (primitiveVertexCount(trial) <= kMaxPrimitiveVertices) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    out.segments = lo;
    return out;
}

void buildPrimitiveMesh(const PrimitiveShape& requested, PackedObjDB& mesh,
                        const PartImageAspect& fitAspect) {
    mesh.clear();
    mesh.flags = PackedObjDB::kHasTexCoords | PackedObjDB::kHasNormals;
    const PrimitiveShape shape = limitPrimitiveShape(requested);
    // One block each, sized for the mesh, instead of a run of growing copies.
    const int vertices = int(primitiveVertexCount(shape));
    if (mesh.vertices.capacity() < vertices) mesh.vertices.setCapacity(vertices);
    if (mesh.elements.capacity() < vertices) mesh.elements.setCapacity(vertices);
    if (mesh.corners.capacity() < 4 * vertices) mesh.corners.setCapacity(4 * vertices);
    Builder b(shape, mesh, fitAspect);
    switch (shape.kind) {
        case kPrimitivePlane:
        case kPrimitiveFloor:
            b.grid2D();
            break;
        case kPrimitiveCube:
        case kPrimitiveSlab:
            b.box();
            break;
        case kPrimitiveCylinder:
            b.cylinder(false);
            break;
        case kPrimitiveCone:
            b.cylinder(true);
            break;
        case kPrimitiveTorus:
            b.torus();
            break;
        case kPrimitivePyramid3:
            b.pyramid3();
            break;
        case kPrimitivePyramid4:
            b.pyramid4();
            break;
        case kPrimitiveDisk:
        case kPrimitiveNull:
        case kPrimitiveGroupNull:
            break;
        default:
            b.sphere();
            break;
    }
}
