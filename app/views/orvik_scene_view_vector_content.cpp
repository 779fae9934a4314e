// The vector view's operations on what it shows as a whole: framing the view on the drawing or
// on the selected points, and carrying a text's block along when the frame moves or turns the
// outline of its first character.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/views/orvik_scene_view_vector.h"
#include "geometry/bounds2d.h"
#include "objects/extrusion/object_x.h"
#include "profiles/composite_curve2.h"
#include "profiles/profile.h"
#include "profiles/profile_geometry.h"
#include "text/profile_t.h"
#include "text/text_block.h"

namespace {

// The share of the content's size kept free around it when the view is framed on it.
constexpr double kContentMargin = 0.3;

// Every point of the outline selected: the character's whole glyph is what the frame moves.
bool isWhollySelected(InputProfile2& outline) {
    bool any = false;
    for (const CompositeCurve2& path : outline.composites())
        for (const Curve2& curve : path.curves())
            for (const Curve2Point& point : curve.points()) {
                if (!point.selected) return false;
                any = true;
            }
    return any;
}

}  // namespace

void OrvikSceneViewVector::fitViewToContent(bool selectedOnly, const Vector3Array* extraPoints) {
    Bounds2D box;
    for (int i = 0; extraPoints && i < extraPoints->count(); ++i)
        extendRange2D(box, (*extraPoints)[i][0], (*extraPoints)[i][1]);
    if (selectedOnly) {
        std::vector<Curve2Point> selected;
        collectSelectedPointCopies(selected);
        for (const Curve2Point& point : selected)
            extendRange2D(box, point.x, point.y);
    } else if (Profile* profile = getShownProfile()) {
        Bounds2D drawn;
        if (ProfileGeometry* flat = profile->getFlattenedProfile(kQualityPreview2D))
            for (int i = 0; i < flat->getPointCount(); ++i)
                extendRange2D(drawn, (*flat->getPoint(i))[0], (*flat->getPoint(i))[1]);
        extendRange2D(box, drawn);
        // A lathe turns its outline about the y axis: both sides of it are seen.
        ObjectX* object = getShownObject();
        if (object && object->isLathe() && !drawn.isEmpty())
            extendRange2D(box, Bounds2D(-drawn.maxX, -drawn.minX, drawn.minY, drawn.maxY));
    }
    if (box.isEmpty()) return;
    centre_ = {0.5 * (box.minX + box.maxX), 0.5 * (box.minY + box.maxY)};
    const int width = std::max(viewWidth(), 1), height = std::max(viewHeight(), 1);
    const double fit =
        std::max(box.width() / width, box.height() / height) * (1.0 + kContentMargin);
    // Content without extent (one point) is centred at the zoom the view has.
    if (fit > 0.0) unitsPerPixel_ = fit;
    invalidate();
}

void OrvikSceneViewVector::moveTextBlocks(std::span<ObjectX* const> objects, const Vector2& from,
                                          const Vector2& to, const Vector3& origin, bool translate,
                                          double turnDegrees) {
    const double turn = turnDegrees * std::numbers::pi / 180.0;
    const double c = std::cos(turn), s = std::sin(turn);
    for (ObjectX* object : objects) {
        TextBlock* block = nullptr;
        if (!object || !object->isSelected() || !isTextObject(object, &block) || !block) continue;
        // The block follows its first character, and only when all of that glyph moved.
        ProfileT* face = ProfileT::fromMember(object->getOutlineProfile());
        InputProfile2* outline = face ? face->getOutline() : nullptr;
        if (!outline || face->getCharIndex() != 0 || !isWhollySelected(*outline)) continue;
        Vector3 at = block->Origin;
        if (turnDegrees != 0.0) {
            const double dx = at[0] - origin[0], dy = at[1] - origin[1];
            at = {origin[0] + c * dx - s * dy, origin[1] + s * dx + c * dy, at[2]};
        }
        if (translate) at = {at[0] + to[0] - from[0], at[1] + to[1] - from[1], at[2]};
        // The characters are laid out from the block's origin, so they come along with it.
        block->Origin = at;
    }
}
