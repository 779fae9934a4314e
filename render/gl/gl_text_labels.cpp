#include "render/gl/gl_text_labels.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "core/matrix_ops.h"
#include "core/transform.h"
#include "platform/gl/gl_context.h"
#include "render/gl/gl_frame_state.h"
#include "render/gl/gl_screen_space.h"
#include "render/gl/gl_shared_textures.h"
#include "render/view_render_params.h"

namespace {

constexpr double kLabelCell = 16;           // pixels a character cell and a line
constexpr double kWorldCellWidth = 13;  // pixels of a cell a world label shows
constexpr double kLabelGap = 2;              // pixels between characters
constexpr double kVerticalTextLine = 12.8;  // pixels between a vertical text's characters
constexpr double kVerticalTextAxis = 8;             // the axis a vertical text's characters centre on

int glyphWidth(unsigned char code) {
    const IntArray& widths = sharedTextures().hudGlyphWidths;
    return code < widths.count() ? widths[code] : 0;
}

// A vertical text's character sits centred on the axis.
double verticalOffset(unsigned char code) {
    return kVerticalTextAxis - glyphWidth(code) / 2.0;
}

// The font's texture coordinates of a character's cell corner (texture row 0 at the top).
struct CellCorner {
    double u, v;
};
CellCorner cellOf(unsigned char code) {
    return {(code % 16) / 16.0, (code / 16) / 16.0};
}

// The width table is filled when the font texture is made; a text measured before anything was
// drawn still needs it.
void ensureFontMeasured() {
    if (sharedTextures().hudFont != 0 || !platform::gl::currentContext()) return;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    hudFontTexture();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

// The label state: the font bound with trilinear filtering, the only texture target enabled;
// source-alpha blending; no depth test or writes, lighting or alpha test. Pushed with the
// attributes, which the destructor pops. False without the font.
class LabelState {
  public:
    explicit LabelState(const ColorF* color) {
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT |
                     GL_TEXTURE_BIT);
        // Making the font sets the pixel unpacking.
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        font_ = hudFontTexture();
        if (!font_) return;
        disableTextureTargets();
        glEnable(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_ALPHA_TEST);
        glDepthMask(GL_FALSE);
        const ColorF c = color ? *color : ColorF{1, 1, 1, 1};
        glColor4f(c[0], c[1], c[2], c[3]);
    }
    ~LabelState() {
        glPopClientAttrib();
        glPopAttrib();
    }
    LabelState(const LabelState&) = delete;
    LabelState& operator=(const LabelState&) = delete;
    bool ready() const { return font_ != 0; }

  private:
    GLuint font_ = 0;
};

void texturedVertex(double u, double v, const Vector3& p) {
    glTexCoord2d(u, v);
    glVertex3d(p[0], p[1], p[2]);
}

}  // namespace

double measureLabel(const ViewRenderParams& params, const AString& text, bool worldUnits) {
    if (text.isEmpty()) return 0;
    ensureFontMeasured();
    double width = kLabelGap * (text.length() - 1);
    for (int i = 0; i < text.length(); ++i)
        width += glyphWidth(static_cast<unsigned char>(text.c_str()[i]));
    return worldUnits ? width * params.orthoPixelSize : width;
}

void drawWorldLabel(const ViewRenderParams& params, const AString& text, double x, double y,
                    double z, bool vertical, const Matrix4* placement, const ColorF* color,
                    double scale) {
    if (text.isEmpty()) return;
    LabelState state(color);
    if (!state.ready()) return;
    const double p = params.orthoPixelSize;
    // The cells turn with the placement's rotation only; its translation places the start.
    Matrix4 cellMatrix = makeScaleMatrix(scale, scale, scale);
    Vector3 point{x, y, z};
    if (placement) {
        const Transform placed(*placement, Vector3{0, 0, 0}, "trs", "xyz");
        cellMatrix = multiplyMatrices(cellMatrix, placed.getRotationMatrix());
        point = transformPoint(*placement, point);
    }
    const double du = kWorldCellWidth / 256.0, dv = 1.0 / 16.0;
    glBegin(GL_QUADS);
    for (int i = 0; i < text.length(); ++i) {
        const unsigned char code = static_cast<unsigned char>(text.c_str()[i]);
        const double o = vertical ? verticalOffset(code) * p : 0.0;
        auto corner = [&](double cx, double cy) {
            const Vector3 c = transformPoint(cellMatrix, Vector3{cx, cy, 0});
            return Vector3{point[0] + c[0], point[1] + c[1], point[2] + c[2]};
        };
        const CellCorner cell = cellOf(code);
        texturedVertex(cell.u, cell.v + dv, corner(o, 0));
        texturedVertex(cell.u + du, cell.v + dv, corner(o + kWorldCellWidth * p, 0));
        texturedVertex(cell.u + du, cell.v, corner(o + kWorldCellWidth * p, kLabelCell * p));
        texturedVertex(cell.u, cell.v, corner(o, kLabelCell * p));
        if (vertical)
            point[1] -= kVerticalTextLine * p * scale;
        else
            point[0] += (glyphWidth(code) + kLabelGap) * p * scale;
    }
    glEnd();
}

void drawScreenLabel(const ViewRenderParams&, const AString& text, double x, double y,
                     bool vertical, const ColorF* color) {
    if (text.isEmpty()) return;
    ScreenSpace screen;
    LabelState state(color);
    if (!state.ready()) return;
    const double d = 1.0 / 16.0;
    double across = x, down = y;
    glBegin(GL_QUADS);
    for (int i = 0; i < text.length(); ++i) {
        const unsigned char code = static_cast<unsigned char>(text.c_str()[i]);
        const double left = across + (vertical ? verticalOffset(code) : 0.0);
        const double bottom = screen.height() - kLabelCell - down;
        const CellCorner cell = cellOf(code);
        texturedVertex(cell.u, cell.v + d, {left, bottom, 0});
        texturedVertex(cell.u + d, cell.v + d, {left + kLabelCell, bottom, 0});
        texturedVertex(cell.u + d, cell.v, {left + kLabelCell, bottom + kLabelCell, 0});
        texturedVertex(cell.u, cell.v, {left, bottom + kLabelCell, 0});
        if (vertical)
            down += kVerticalTextLine;
        else
            across += glyphWidth(code) + kLabelGap;
    }
    glEnd();
}
