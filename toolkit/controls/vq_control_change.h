#pragma once
// vqControlChange: what a control tells its parent. One record says what changed, as a value of
// its own type (a number for a slider, a colour for a swatch, the chosen item for a menu, the
// text for a field...), and in which phase: a change on its own, or a step of a drag.
//
// A drag reaches the parent as one `begins` (the value at the press), any number of
// `continues` (the values on the way, when the control reports them while dragging) and one
// `ends` (the value the drag settled on). vqControl::notifyParent keeps that order whatever the
// control does, so a parent may open one undo step at `begins` and close it at `ends`, and
// applies each value as it comes.
//
// Each control reports the value types its header names, and nothing else; a parent reads the
// one it expects with get<T>() and finds null for any other. A composite control passes on its
// parts' changes as its own with `part` naming the part.

#include <cstdint>
#include <string>
#include <variant>

#include "core/vectors.h"
#include "core/vq_color.h"

enum class vqChangePhase : uint8_t {
    single,     // a change complete in itself: a click, a toggle, a choice, a typed value
    begins,     // a drag began (the value at the press)
    continues,  // a drag moved the value
    ends,       // the drag ended (the value it settled on)
};

// Pressed and released over the control; 2 for a double click.
struct vqClick {
    int count = 1;
    bool operator==(const vqClick&) const = default;
};

// The pointer entered (true) or left a control that tracks it.
struct vqHover {
    bool inside = false;
    bool operator==(const vqHover&) const = default;
};

// Tab typed in a field, after its text was taken: the focus moves on (backwards with Shift).
struct vqTabOut {
    bool backwards = false;
    bool operator==(const vqTabOut&) const = default;
};

// The item chosen in a menu: its place among the items it was chosen from and its value.
struct vqMenuChoice {
    int index = 0;
    int value = 0;
    bool operator==(const vqMenuChoice&) const = default;
};

// What a scroll bar asks its parent to do, and the bar's value at the time.
enum class vqScrollAction : uint8_t {
    lineBack,
    lineForward,
    pageBack,
    pageForward,
    position,
    jump
};
struct vqScrollStep {
    vqScrollAction action = vqScrollAction::position;
    int position = 0;
    bool operator==(const vqScrollStep&) const = default;
};

// While a control of a column is held, how many of its own heights the pointer is below it
// (negative: above).
struct vqRowSweep {
    int rows = 0;
    bool operator==(const vqRowSweep&) const = default;
};

// A step arrow of a colour or opacity field was clicked: the component it steps and by how
// much. The control leaves the step to its parent, which knows the units of what it edits.
struct vqComponentStep {
    int component = 0;
    double step = 0;
    bool operator==(const vqComponentStep&) const = default;
};

using vqChangeValue =
    std::variant<vqClick, vqHover, vqTabOut, bool, int, double, Vector2, Vector3, vqColor,
                 std::string, vqMenuChoice, vqScrollStep, vqRowSweep, vqComponentStep>;

struct vqControlChange {
    vqChangeValue value{};
    vqChangePhase phase = vqChangePhase::single;
    // The id the parent knows the control by (an edit field's is its window id); set by
    // vqControl::notifyParent.
    int id = 0;
    // For a composite control: the part whose change this is (the part's id); 0 for the control
    // as a whole.
    int part = 0;

    // The value when it is a T; null otherwise.
    template <typename T>
    const T* get() const {
        return std::get_if<T>(&value);
    }
    template <typename T>
    bool holds() const {
        return std::holds_alternative<T>(value);
    }
    bool isDragStep() const { return phase != vqChangePhase::single; }
};
