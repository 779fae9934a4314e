#pragma once
// Drawing a large object in bands of rows, so that a frame that hears a cancel is never behind
// by more than a band of one object's pixels.
//
// Between objects the frame waits for the driver and polls the cancel state (gl_cancel_pacing.h),
// but one object that fills much of the frame (a floor, a backdrop) holds most of the frame's
// pixels by itself. Such an object is drawn once per band of the viewport's rows with the scissor
// set to the band, the cancel polled between bands. The bands together cover the whole viewport,
// so what is drawn never depends on how the object's size was judged; the judgement (its world
// box seen through the current matrices) only decides whether the object is split, and a small
// object is drawn once, as usual.

#include <functional>

struct Bounds3D;

// Draws through draw() in bands when the box covers a good part of the current viewport, asking
// cancelled() between bands; false as soon as it answers true (the scissor state put back).
bool drawInBands(const Bounds3D& worldBox, const std::function<void()>& draw,
                 const std::function<bool()>& cancelled);
