#pragma once
// Tab order through the one or two numeric fields of a control (the slider's, the direction
// knob's): Tab enters at the first field and goes on to the second, Shift+Tab enters at the
// second (the first when there is one only) and goes back to the first; past the last one the
// focus leaves the control.

#include <optional>

#include "toolkit/controls/vq_edit_field.h"

// True when a field took the focus, false when the focus leaves the control; none when no field
// has the focus and there is no field to enter (the control decides).
inline std::optional<bool> vqTabThroughFieldPair(vqEditField* first, vqEditField* second,
                                                 bool backwards) {
    bool inFirst = first && first->hasFocus();
    bool inSecond = second && second->hasFocus();
    if (!inFirst && !inSecond) {
        vqEditField* entry = backwards ? (second ? second : first) : (first ? first : second);
        if (!entry) return std::nullopt;
        entry->setFocus(0);
        return true;
    }
    vqEditField* next = backwards ? (inSecond ? first : nullptr) : (inFirst ? second : nullptr);
    if (!next) return false;
    next->setFocus(0);
    return true;
}
