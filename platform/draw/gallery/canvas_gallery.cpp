// Draws every canvas primitive into PNG files for a person to look at: each picture once at
// its own size and once magnified four times with square pixels.
//
//   canvas_gallery [folder]     (default: screenshots/canvas in the build folder)
//
// The project's fonts.conf is used unless FONTCONFIG_FILE is already set, so the text pictures
// show the interface fonts as the tests see them.

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/draw/canvas.h"

using namespace platform;

namespace {

constexpr Rgb kBackground = Rgb::grey(140);
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{45, 98, 232};
constexpr Rgb kYellow{255, 255, 0};

bool writePng(cairo_surface_t* surface, const std::filesystem::path& path) {
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Writes the picture and its four-times enlargement.
bool writeBoth(cairo_surface_t* surface, const std::filesystem::path& folder,
               const std::string& name) {
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    cairo_surface_t* big = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w * 4, h * 4);
    cairo_t* cr = cairo_create(big);
    cairo_scale(cr, 4, 4);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    const bool ok =
        writePng(surface, folder / (name + ".png")) && writePng(big, folder / (name + "@4x.png"));
    cairo_surface_destroy(big);
    return ok;
}

void lines(Canvas& c) {
    // Sixteen directions from one centre: every octant and the axes, end points excluded.
    const int cx = 40, cy = 40;
    const int ends[][2] = {{30, 0},   {30, 12},  {30, 30},  {12, 30},   {0, 30},    {-12, 30},
                           {-30, 30}, {-30, 12}, {-30, 0},  {-30, -12}, {-30, -30}, {-12, -30},
                           {0, -30},  {12, -30}, {30, -30}, {30, -12}};
    for (auto& e : ends) {
        c.setPen(Pen::solid(1, kBlack));
        c.line(cx, cy, cx + e[0], cy + e[1]);
        c.setPixel(cx + e[0], cy + e[1], kRed);  // the excluded end point
    }
    c.setPen(Pen::solid(2, kBlue));
    const Point check[] = {{90, 43}, {92, 48}, {100, 38}};
    c.polyline(check);
    c.setPen(Pen::solid(4, kRed));
    c.line(90, 60, 120, 70);
}

void shapes(Canvas& c) {
    c.setPen(Pen::solid(1, kBlack));
    c.setBrush(Brush::solid(kWhite));
    c.rect({4, 4, 24, 20});
    c.setPen(Pen::none());
    c.rect({28, 4, 48, 20});
    c.fillRect({52, 4, 72, 20}, Brush::solid(kYellow));
    c.frameRect({76, 4, 96, 20}, Brush::solid(kRed));
    c.fillRect({100, 4, 124, 20}, Brush::solid(kWhite));
    c.invertRect({104, 8, 120, 16});
    c.fillRect({4, 26, 60, 50}, Brush::solid(kWhite));
    c.focusRect({8, 30, 56, 46});
    c.setBackgroundColor(kRed);
    c.setBackgroundMode(BackgroundMode::Opaque);
    c.frameRect({66, 26, 120, 50}, Brush::hatched(Hatch::ForwardDiagonal, kWhite));
    const Hatch hatches[] = {Hatch::Horizontal,       Hatch::Vertical, Hatch::ForwardDiagonal,
                             Hatch::BackwardDiagonal, Hatch::Cross,    Hatch::DiagonalCross};
    c.setBackgroundColor(kWhite);
    for (int i = 0; i < 6; ++i) {
        c.fillRect(Rect::fromXYWH(4 + i * 20, 56, 18, 18), Brush::hatched(hatches[i], kBlack));
    }
}

void ellipses(Canvas& c) {
    c.setPen(Pen::solid(1, kBlack));
    c.setBrush(Brush::solid(kWhite));
    c.ellipse({4, 4, 15, 15});
    c.ellipse({20, 4, 52, 20});
    c.ellipse({56, 4, 60, 30});
    c.ellipse({64, 4, 120, 7});
    c.setBrush(Brush::none());
    c.moveTo(15, 45);
    c.arc(10, 45, 5, 0, 360);  // a full circle as the interface's drawCircle does it
    c.setPen(Pen::solid(4, kBlue));
    c.moveTo(72, 45);
    c.arc(50, 45, 20, 0, 120);
    // A radio button ring: four half discs, then the interior.
    const int cx = 100, cy = 45, r = 6;
    struct Half {
        int radius;
        double start;
        Rgb color;
    } halves[] = {{r, 45, Rgb::grey(128)},
                  {r, 225, kWhite},
                  {r - 1, 225, Rgb::grey(238)},
                  {r - 1, 45, kBlack}};
    for (const Half& h : halves) {
        c.setPen(Pen::solid(1, h.color));
        c.setBrush(Brush::solid(h.color));
        c.pie(cx, cy, h.radius, h.start, 180);
    }
    c.setPen(Pen::solid(1, kWhite));
    c.setBrush(Brush::solid(kWhite));
    c.ellipse({cx - 4, cy - 4, cx + 5, cy + 5});
    c.setPen(Pen::solid(1, kBlack));
    c.setBrush(Brush::solid(kBlack));
    c.ellipse({cx - 2, cy - 2, cx + 3, cy + 3});
}

void polygons(Canvas& c) {
    c.setPen(Pen::solid(1, kBlack));
    c.setBrush(Brush::solid(kYellow));
    const Point star[] = {{30, 4}, {42, 56}, {4, 22}, {56, 22}, {18, 56}};
    c.polygon(star, FillMode::Alternate);
    const Point star2[] = {{90, 4}, {102, 56}, {64, 22}, {116, 22}, {78, 56}};
    c.polygon(star2, FillMode::Winding);
    // A slider handle as a region: filled, then framed.
    const Point handle[] = {{20, 70}, {11, 61}, {29, 61}, {20, 70}};
    const Region region = Region::polygon(handle);
    c.fillRegion(region, Brush::solid(Rgb::grey(228)));
    c.frameRegion(region, Brush::solid(kBlack), 1, 1);
    Region ring(Rect{40, 60, 70, 80});
    ring.subtract(Region(Rect{48, 66, 62, 74}));
    c.fillRegion(ring, Brush::solid(kBlue));
    c.frameRegion(ring, Brush::solid(kBlack), 2, 1);
}

Bitmap gradient(int w, int h, int bits, bool topDown) {
    Bitmap b(w, h, bits, topDown);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            b.setPixel(x, y,
                       Rgb{static_cast<uint8_t>(x * 255 / (w - 1)),
                           static_cast<uint8_t>(y * 255 / (h - 1)), 128});
        }
    }
    b.setPixel(0, 0, kWhite);  // marks the top-left corner
    return b;
}

void blits(Canvas& c) {
    const bool orders[] = {true, false};
    int x = 4;
    for (int bits : {24, 32}) {
        for (bool topDown : orders) {
            Bitmap b = gradient(21, 17, bits, topDown);
            c.drawBitmap(b.view(), Rect{0, 0, 21, 17}, {x, 4});
            x += 26;
        }
    }
    // A tile strip drawn the way the interface tiles its art: the band arithmetic with the
    // picture's rows bottom-up.
    Bitmap tile = gradient(16, 8, 24, false);
    for (int tx = 4; tx < 100; tx += 16) {
        c.setDIBits(0, 0, 128, 40, -tx, 8 + 30 - 40, 0, 8, tile.view());
    }
    // An exclusive-or stretch of a white glyph-like mark on black.
    Bitmap mark(8, 8, 32, true);
    for (int i = 0; i < 8; ++i) {
        mark.setPixel(i, i, kWhite);
        mark.setPixel(7 - i, i, kWhite);
    }
    c.fillRect({4, 44, 60, 76}, Brush::solid(kYellow));
    c.stretchDIBits(Rect{8, 46, 56, 74}, Rect{0, 0, 8, 8}, mark.view(), RasterOp::Xor);
}

void text(Canvas& c) {
    c.setBackgroundMode(BackgroundMode::Transparent);
    c.setTextColor(kBlack);
    Font arial;  // Arial 11 px cell
    c.setFont(arial);
    c.frameRect({4, 4, 124, 20}, Brush::solid(kWhite));
    c.drawText("Left aligned", {4, 4, 124, 20}, TextFormat::Left | TextFormat::VCenter);
    c.frameRect({4, 24, 124, 40}, Brush::solid(kWhite));
    c.drawText("Centred", {4, 24, 124, 40}, TextFormat::Center | TextFormat::VCenter);
    c.frameRect({4, 44, 124, 60}, Brush::solid(kWhite));
    c.drawText("Right", {4, 44, 124, 60}, TextFormat::Right | TextFormat::VCenter);
    Font big{"Arial", 14, true, 700, false, true};
    c.setFont(big);
    c.frameRect({4, 64, 124, 120}, Brush::solid(kWhite));
    c.drawText("Smooth bold text that wraps inside its box", {4, 64, 124, 120},
               TextFormat::Center | TextFormat::WordBreak);
    c.setFont(Font{"Times New Roman", 16, false, 400, true, false});
    c.setBackgroundMode(BackgroundMode::Opaque);
    c.setBackgroundColor(kYellow);
    c.drawText("An ellipsis ends this long line", {4, 124, 124, 144},
               TextFormat::SingleLine | TextFormat::EndEllipsis);
    c.setBackgroundMode(BackgroundMode::Transparent);
    c.setFont(Font{"MS Sans Serif", 11, false, 400, false, false});
    c.drawText("Dialog text\rsecond line", {4, 148, 124, 180}, TextFormat::Left);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("FONTCONFIG_FILE", TOLBRENT_FONTS_CONF, 0);
    const std::filesystem::path folder = argc > 1 ? argv[1] : TOLBRENT_SCREENSHOTS;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    struct Picture {
        const char* name;
        int width;
        int height;
        std::function<void(Canvas&)> draw;
    } pictures[] = {
        {"lines", 128, 80, lines},       {"shapes", 128, 80, shapes},
        {"ellipses", 128, 70, ellipses}, {"polygons", 128, 84, polygons},
        {"blits", 128, 80, blits},       {"text", 128, 184, text},
    };
    int failures = 0;
    for (const Picture& p : pictures) {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height);
        {
            Canvas canvas(surface);
            canvas.fillRect({0, 0, p.width, p.height}, Brush::solid(kBackground));
            p.draw(canvas);
        }
        if (!writeBoth(surface, folder, p.name)) {
            std::fprintf(stderr, "canvas_gallery: cannot write %s in %s\n", p.name, folder.c_str());
            ++failures;
        }
        cairo_surface_destroy(surface);
    }
    if (failures == 0) std::printf("canvas_gallery: pictures written to %s\n", folder.c_str());
    return failures == 0 ? 0 : 1;
}
