/* Draws the OpenGL views' label pictures into resources/bitmaps/: the label font (20626, a 16 x 16
 * grid of 16 x 16-pixel cells, one per character code, white glyphs on black, each glyph at its
 * cell's left edge) and the offline label (1198, 128 x 16, ">> OFFLINE <<" centred). The renderer
 * takes the alpha from the red channel and a glyph's advance from its rightmost lit column.
 *
 * Build and run from the repository root:
 *   cc scripts/draw_label_font.c $(pkg-config --cflags --libs cairo) -o /tmp/draw_label_font
 *   /tmp/draw_label_font resources/bitmaps
 */
#include <cairo.h>
#include <stdio.h>

static cairo_t* blackPicture(cairo_surface_t** surface, int width, int height) {
    *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(*surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 11);
    return cr;
}

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : "resources/bitmaps";
    char path[512];
    cairo_surface_t* surface;
    cairo_t* cr = blackPicture(&surface, 256, 256);
    for (int code = 33; code < 127; ++code) {
        const char text[2] = {(char)code, 0};
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text, &extents);
        /* The ink starts at the cell's left edge; the baseline leaves room for descenders. */
        const double x = (code % 16) * 16 - extents.x_bearing;
        const double y = (code / 16) * 16 + 12;
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, text);
    }
    snprintf(path, sizeof path, "%s/20626-label-font.png", folder);
    cairo_surface_write_to_png(surface, path);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    cr = blackPicture(&surface, 128, 16);
    const char* label = ">> OFFLINE <<";
    cairo_text_extents_t extents;
    cairo_text_extents(cr, label, &extents);
    cairo_move_to(cr, (128 - extents.width) / 2 - extents.x_bearing, 12);
    cairo_show_text(cr, label);
    snprintf(path, sizeof path, "%s/1198-offline-label.png", folder);
    cairo_surface_write_to_png(surface, path);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return 0;
}
