#pragma once
// blendColorOver: lays one RGBA colour over another by the "over" operator.

#include "core/vectors.h"

// Lays front over back, writing the result into back.
// With straight (unassociated) alpha the colour is back x backAlpha x (1 - frontAlpha) +
// front x frontAlpha; with premultiplied alpha it is back x (1 - frontAlpha) + front. The alpha is
// backAlpha x (1 - frontAlpha) + frontAlpha either way. Nothing changes when the front alpha is 0
// (or below). With unpremultiply, a result alpha strictly between 0 and 1 divides the colour by
// it, turning the premultiplied result back into a straight colour.
void blendColorOver(const ColorF& front, ColorF& back, bool straight, bool unpremultiply);
