#pragma once
// Whole-path operations on the selected paths of an outline, and the small stroke and shape
// helpers of the drawing tools.
//
//   duplicateSelectedComposites  every selected path gets an unselected copy appended to the
//                                outline; the sources stay selected, so a drag that follows moves
//                                them and leaves the copies where they were
//   flipSelectedComposites       the selected paths mirrored left to right or top to bottom about
//                                the centre of their common box (flipping twice restores them)
//   alignSelectedComposites      the selected paths moved so that their boxes line up on an edge
//                                or centre line of their common box
//   thinStroke                   a freehand stroke thinned to points a minimum distance apart
//   sharesShapeType              whether paths are all parametric shapes of one kind
// Each outline operation changes the outline in place and says whether it changed anything; the
// caller refreshes the profile and records the undo step.

#include "core/arrays.h"
#include "core/ptr_array.h"
#include "core/vectors.h"

class CompositeCurve2;
class InputProfile2;

// The number of copies appended.
int duplicateSelectedComposites(InputProfile2& outline);

enum class FlipDirection { LeftToRight, TopToBottom };
bool flipSelectedComposites(InputProfile2& outline, FlipDirection direction);

enum class AlignLine { Left, Right, Bottom, Top, CentreX, CentreY };
bool alignSelectedComposites(InputProfile2& outline, AlignLine line);

// Keeps the last point and walks back to the second: a point closer than
// scale * ((1 - smoothness) * 20 + 1) to the last point kept goes, a farther one is kept and
// becomes the reference. The first point always stays; fewer than two points stay as they are.
void thinStroke(Vector2Array& stroke, double scale, double smoothness);

// True when the list is not empty and every path is a parametric shape of the same type.
bool sharesShapeType(const PtrArray<CompositeCurve2*>& paths);
