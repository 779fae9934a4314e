#pragma once
// A straight (Linear) curve given Bezier handles without changing its shape.

#include "profiles/curve2.h"

// The curve becomes a Bezier curve whose every segment is a straight cubic: each pair of
// consecutive points gets two HANDLE_FIXED handles at the thirds between them.
void makeStraightCubics(Curve2& curve);
