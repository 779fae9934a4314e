#pragma once
// What lies under a press of the vector drawing view: the outline point or path with its profile
// and object, and the part of the selection frame (selection_frame.h, frameparts). The view fills
// one record before each press (OrvikSceneViewVector::hitTestVector) and its tools act on it. Every
// pointer points into the shown outline and is good until the outline's structure changes.

#include "app/views/selection_frame.h"
#include "core/vectors.h"

class CompositeCurve2;
class ObjectX;
class Profile;
struct Curve2Point;

struct VectorHit {
    ObjectX* object = nullptr;
    Profile* profile = nullptr;
    // The path under the press: the one holding the point hit, the one whose line passes under
    // it or, failing both, the one whose area holds it.
    CompositeCurve2* curve = nullptr;
    // The path hit by its point or line only (null for a press inside a path's area).
    CompositeCurve2* curveDirect = nullptr;
    // The point under the press; its anchor (itself for an anchor); the end anchor of the
    // neighbouring curve lying on that anchor; the handles before and after the anchor.
    Curve2Point* point = nullptr;
    Curve2Point* anchor = nullptr;
    Curve2Point* joinedAnchor = nullptr;
    Curve2Point* handleIn = nullptr;
    Curve2Point* handleOut = nullptr;
    // The frame part under the press (frameparts; 0 none).
    int part = frameparts::kNone;
    // The press in outline coordinates, and the pick square around it (min, max).
    Vector2 position{0.0, 0.0};
    Vector2 pickMin{0.0, 0.0}, pickMax{0.0, 0.0};
};
