#include "materials/texture_sampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/errors.h"
#include "materials/raster_image.h"

namespace {

void clearTexel(float* out) {
    std::fill(out, out + 4, 0.0f);
}

// Brings a coordinate into [0, size] the way repeated steps of one tile would: values below 0 end
// in [0, size), values above size end in (0, size], and size itself stays.
double wrap(double v, double size) {
    if (v < 0.0) {
        v += std::ceil(-v / size) * size;
        if (v > size) v = size;
    } else if (v > size) {
        v -= (std::ceil(v / size) - 1.0) * size;
        if (v > size) v -= size;
        if (v < 0.0) v = 0.0;
    }
    return v;
}

}  // namespace

TextureSampler::TextureSampler(RasterImage* image, const char* name, bool keepSource,
                               bool premultiply) {
    if (image && premultiply) image->premultiplyAlpha();
    premultiplied_ = premultiply;
    if (image) {
        width_ = std::max(0, image->getWidth());
        height_ = std::max(0, image->getHeight());
        alphaChannel_ = image->hasAlpha();
        transparent_ = alphaChannel_ && image->hasTransparency();
    }
    name_ = name ? name : image ? image->name() : "";
    if (keepSource) {
        source_.reset(image);
    } else {
        buildTable(image);
    }
}

TextureSampler::TextureSampler(const RasterImage& image, const char* name)
    : width_(std::max(0, image.getWidth())),
      height_(std::max(0, image.getHeight())),
      alphaChannel_(image.hasAlpha()),
      transparent_(image.hasAlpha() && image.hasTransparency()) {
    name_ = name ? name : image.name();
    buildTable(&image);
}

TextureSampler::~TextureSampler() = default;

std::unique_ptr<TextureSampler> TextureSampler::fromFile(const char* path, bool keepSource,
                                                         bool premultiply) {
    std::unique_ptr<RasterImage> image = RasterImage::fromFile(path, false);
    if (keepSource) {
        return std::make_unique<TextureSampler>(image.release(), nullptr, true, premultiply);
    }
    // The image goes once its table is built.
    return std::make_unique<TextureSampler>(image.get(), nullptr, false, premultiply);
}

int TextureSampler::getSize(int* width, int* height) const {
    if (!table_ && !source_) return -1;
    if (source_) {
        *width = std::max(0, source_->getWidth());
        *height = std::max(0, source_->getHeight());
    } else {
        *width = width_;
        *height = height_;
    }
    return 0;
}

void TextureSampler::buildTable(const RasterImage* image) {
    width_ = image ? std::max(0, image->getWidth()) : 0;
    height_ = image ? std::max(0, image->getHeight()) : 0;
    makeTable(image);
}

void TextureSampler::makeTable(const RasterImage* image) const {
    memory_.free();
    table_ = nullptr;
    const int w = image ? image->getWidth() : 0;
    const int h = image ? image->getHeight() : 0;
    if (w > 0 && h > 0 && w == width_ && h == height_) {
        void* block = memory_.allocZeroed(size_t(w) * size_t(h), 4 * sizeof(double));
        if (!block) throwAllocationFailure();
        double* table = static_cast<double*>(block);
        std::vector<float> row(size_t(w) * 4);
        for (int y = 0; y < h; ++y) {
            image->readRow(y, row.data());
            double* cells = table + size_t(y) * size_t(w) * 4;
            const double* below = y > 0 ? cells - size_t(w) * 4 : nullptr;
            double run[4] = {0, 0, 0, 0};
            for (int x = 0; x < w; ++x) {
                const float* p = &row[4 * size_t(x)];
                const double a = p[3];
                run[0] += p[0] * a;
                run[1] += p[1] * a;
                run[2] += p[2] * a;
                run[3] += a;
                for (int i = 0; i < 4; ++i)
                    cells[4 * x + i] = run[i] + (below ? below[4 * x + i] : 0.0);
            }
        }
        table_ = table;
    }
    // The kept source has served its purpose.
    source_.reset();
}

void TextureSampler::dropSource() {
    ensureTable();
    source_.reset();
}

void TextureSampler::ensureTable() const {
    if (!table_ && source_) makeTable(source_.get());
}

const double* TextureSampler::getCell(int x, int y) const {
    ensureTable();
    if (!table_ || x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
    return table_ + (size_t(y) * size_t(width_) + size_t(x)) * 4;
}

void TextureSampler::rectSum(int x0, int y0, int x1, int y1, double* sum) const {
    std::fill(sum, sum + 4, 0.0);
    // Only the part of the rectangle inside the image counts.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_ - 1);
    y1 = std::min(y1, height_ - 1);
    if (!table_ || x0 > x1 || y0 > y1) return;
    auto cell = [this](int x, int y) { return table_ + (size_t(y) * size_t(width_) + x) * 4; };
    const double* a = cell(x1, y1);
    const double* b = y0 > 0 ? cell(x1, y0 - 1) : nullptr;
    const double* c = x0 > 0 ? cell(x0 - 1, y1) : nullptr;
    const double* d = (x0 > 0 && y0 > 0) ? cell(x0 - 1, y0 - 1) : nullptr;
    for (int i = 0; i < 4; ++i)
        sum[i] = a[i] - (b ? b[i] : 0.0) - (c ? c[i] : 0.0) + (d ? d[i] : 0.0);
}

void TextureSampler::boxAverage(int x0, int y0, int x1, int y1, float* out) const {
    ensureTable();
    double sum[4];
    rectSum(x0, y0, x1, y1, sum);
    const double k = 1.0 / (double(x1 - x0 + 1) * double(y1 - y0 + 1));
    for (int i = 0; i < 4; ++i)
        out[i] = float(sum[i] * k);
}

void TextureSampler::filteredAverage(double s0, double t0, double s1, double t1, float* out) const {
    ensureTable();
    clearTexel(out);
    if (!table_) return;
    const double n = (s1 == s0 || t1 == t0) ? 1.0 : 1.0 / ((s1 - s0) * (t1 - t0));
    struct Band {
        int first, last;
        double weight;
    };
    // Up to three bands on an axis: the partly covered first texel, the whole texels between, and
    // the partly covered last texel.
    auto bands = [](double v0, double v1, Band* out) {
        const int i0 = int(std::floor(v0));
        const int i1 = int(std::floor(v1));
        if (i0 == i1) {
            out[0] = {i0, i0, v1 - v0};
            return 1;
        }
        int count = 0;
        out[count++] = {i0, i0, i0 + 1 - v0};
        if (i1 - i0 >= 2) out[count++] = {i0 + 1, i1 - 1, 1.0};
        out[count++] = {i1, i1, v1 - i1};
        return count;
    };
    Band columns[3];
    Band rows[3];
    const int columnCount = bands(s0, s1, columns);
    const int rowCount = bands(t0, t1, rows);
    double total[4] = {0, 0, 0, 0};
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            const double w = columns[c].weight * rows[r].weight * n;
            if (w == 0.0) continue;
            double sum[4];
            rectSum(columns[c].first, rows[r].first, columns[c].last, rows[r].last, sum);
            for (int i = 0; i < 4; ++i)
                total[i] += sum[i] * w;
        }
    }
    for (int i = 0; i < 4; ++i)
        out[i] = float(std::clamp(total[i], 0.0, 1.0));
}

void TextureSampler::bilinear(double s0, double t0, double ds, double dt, float* out) const {
    const int ix0 = std::clamp(int(s0), 0, width_ - 1);
    const int iy0 = std::clamp(int(t0), 0, height_ - 1);
    // The footprint's centre picks the 2 x 2 texels around it; the neighbourhood clamps at the
    // image's edge.
    auto pick = [](double v0, double dv, int i0, int size, int* a, int* b) {
        double f = (v0 - i0) + dv / 2.0;
        if (f >= 0.5) {
            *a = i0;
            *b = std::min(i0 + 1, size - 1);
            f -= 0.5;
        } else {
            *a = std::max(i0 - 1, 0);
            *b = i0;
            f += 0.5;
        }
        return std::clamp(f, 0.0, 1.0);
    };
    int c0, c1, r0, r1;
    const double fx = pick(s0, ds, ix0, width_, &c0, &c1);
    const double fy = pick(t0, dt, iy0, height_, &r0, &r1);
    double t00[4], t01[4], t10[4], t11[4];
    rectSum(c0, r0, c0, r0, t00);
    rectSum(c0, r1, c0, r1, t01);
    rectSum(c1, r0, c1, r0, t10);
    rectSum(c1, r1, c1, r1, t11);
    for (int i = 0; i < 4; ++i) {
        const double left = t00[i] * (1.0 - fy) + t01[i] * fy;
        const double right = t10[i] * (1.0 - fy) + t11[i] * fy;
        out[i] = float(std::clamp(left * (1.0 - fx) + right * fx, 0.0, 1.0));
    }
}

void TextureSampler::sampleRect(double s0, double t0, double s1, double t1, float* out) const {
    if (s1 == s0) s1 += 0.001;
    if (t1 == t0) t1 += 0.001;
    const double ds = s1 - s0;
    const double dt = t1 - t0;
    if (ds < 1.0 && dt < 1.0) {
        bilinear(s0, t0, ds, dt, out);
    } else if (ds >= 1.0 && dt >= 1.0) {
        filteredAverage(s0, t0, s1, t1, out);
    } else {
        // Long and thin: the box average takes over as the long side grows past two texels.
        const double m = std::max(ds, dt) - 1.0;
        if (m > 1.0) {
            filteredAverage(s0, t0, s1, t1, out);
        } else {
            float box[4], lin[4];
            filteredAverage(s0, t0, s1, t1, box);
            bilinear(s0, t0, ds, dt, lin);
            for (int i = 0; i < 4; ++i)
                out[i] = float(box[i] * m + lin[i] * (1.0 - m));
        }
    }
    if (out[3] <= 0.0001f) out[0] = out[1] = out[2] = 0.0f;
}

void TextureSampler::sample(double s0, double t0, double s1, double t1, float* out) const {
    ensureTable();
    clearTexel(out);
    if (!table_) return;
    if (!std::isfinite(s0) || !std::isfinite(s1) || !std::isfinite(t0) || !std::isfinite(t1)) {
        return;
    }
    const double w = width_;
    const double h = height_;
    // A footprint a whole tile wide or more covers every column: wrapping its ends alone would
    // shrink it to whatever is left over.
    if (s1 - s0 >= w) {
        s0 = 0.0;
        s1 = w;
    }
    if (t1 - t0 >= h) {
        t0 = 0.0;
        t1 = h;
    }
    s0 = wrap(s0, w);
    s1 = wrap(s1, w);
    t0 = wrap(t0, h);
    t1 = wrap(t1, h);

    struct Piece {
        double s0, t0, s1, t1, weight;
    };
    Piece pieces[4];
    int count = 0;
    if (s0 > s1 && t1 < t0) {
        const double areas[4] = {(w - s0) * (h - t0), s1 * (h - t0), (w - s0) * t1, s1 * t1};
        const double total = areas[0] + areas[1] + areas[2] + areas[3];
        pieces[0] = {s0, t0, w, h, areas[0]};
        pieces[1] = {0, t0, s1, h, areas[1]};
        pieces[2] = {s0, 0, w, t1, areas[2]};
        pieces[3] = {0, 0, s1, t1, areas[3]};
        for (Piece& p : pieces)
            p.weight = total > 0.0 ? p.weight / total : 0.25;
        count = 4;
    } else if (s0 > s1) {
        const double span = (w - s0) + s1;
        const double t = span > 0.0 ? (w - s0) / span : 0.5;
        pieces[0] = {s0, t0, w, t1, t};
        pieces[1] = {0, t0, s1, t1, 1.0 - t};
        count = 2;
    } else if (t1 < t0) {
        const double span = (h - t0) + t1;
        const double t = span > 0.0 ? (h - t0) / span : 0.5;
        pieces[0] = {s0, t0, s1, h, t};
        pieces[1] = {s0, 0, s1, t1, 1.0 - t};
        count = 2;
    } else {
        sampleRect(s0, t0, s1, t1, out);
        return;
    }
    double total[4] = {0, 0, 0, 0};
    for (int k = 0; k < count; ++k) {
        float piece[4];
        sampleRect(pieces[k].s0, pieces[k].t0, pieces[k].s1, pieces[k].t1, piece);
        for (int i = 0; i < 4; ++i)
            total[i] += piece[i] * pieces[k].weight;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = float(total[i]);
    if (out[3] <= 0.0001f) out[0] = out[1] = out[2] = 0.0f;
}

int TextureSampler::selectChannel(const float* color, int channel, float* out) const {
    if (channel < 0 || channel > 5) return -1;
    const bool alphaShows = alphaChannel_ && transparent_;
    const float luminance = 0.299f * color[0] + 0.587f * color[1] + 0.114f * color[2];
    switch (channel) {
        case 3:
            *out = alphaChannel_ ? color[3] : 1.0f;
            break;
        case 4:
            *out = alphaShows ? color[3] : luminance;
            break;
        case 5:
            *out = alphaShows ? 1.0f - color[3] : luminance;
            break;
        default:
            *out = color[channel];
            break;
    }
    return 0;
}
