#pragma once
// Keeping a frame's drawing level with its calls, so that a cancel is heard while the driver
// works.
//
// A driver that rasterizes in software (Mesa's llvmpipe) takes the calls of a frame at once and
// does their pixels later, on its own threads: polled between objects, a cancel is heard long
// before the work it should stop has begun, and the frame runs on to its read-back regardless.
// A frame that hears a cancel has the driver finish each object before it polls, so that no more
// than one object's pixels stand between a cancel and its answer. The calling thread's share of
// a frame is small beside the driver's, so little is lost by not overlapping them.

// True when the program-wide cancel state is raised, once the driver has finished what the
// current context was handed.
bool drawingCancelled();
