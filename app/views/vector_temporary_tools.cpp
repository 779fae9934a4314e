#include "app/views/vector_temporary_tools.h"

#include "app/views/tool_modes.h"

namespace {

using namespace toolids;

constexpr ToolPair kPointArrow{kArrow, kPointSelect};
constexpr ToolPair kPathArrow{kArrow, kCurveSelect};
constexpr ToolPair kConvertPen{kPen, kPenConvert};
constexpr ToolPair kSubtractPen{kPen, kPenSubtract};

bool isPenOrPencil(int tool) {
    return tool == kPen || tool == kPencil;
}

}  // namespace

ToolPair VectorTemporaryTools::switchTo(Holder holder, const ToolPair& current, const ToolPair& to) {
    holder_ = holder;
    saved_ = current;
    return to;
}

ToolPair VectorTemporaryTools::restore(const ToolPair& current) {
    if (!isActive()) return current;
    const ToolPair back = saved_;
    reset();
    return back;
}

ToolPair VectorTemporaryTools::update(const ToolPair& current, const HeldToolKeys& keys,
                                      bool hasFocus) {
    switch (holder_) {
        case Holder::space: return keys.space ? current : restore(current);
        case Holder::shift: return updateShift(current, keys, hasFocus);
        case Holder::alt: return updateAlt(current, keys, hasFocus);
        case Holder::ctrl: return updateCtrl(current, keys, hasFocus);
        case Holder::none: break;
    }
    if (!hasFocus) return current;
    // The Space bar's Hand comes before the modifiers' tools, which it leaves alone while held.
    if (keys.space) return switchTo(Holder::space, current, {kHand, current.subTool});
    for (auto rule : {&VectorTemporaryTools::updateShift, &VectorTemporaryTools::updateAlt,
                      &VectorTemporaryTools::updateCtrl}) {
        const ToolPair next = (this->*rule)(current, keys, hasFocus);
        if (isActive()) return next;
    }
    return current;
}

ToolPair VectorTemporaryTools::updateShift(const ToolPair& current, const HeldToolKeys& keys,
                                           bool) {
    if (holder_ == Holder::shift) return keys.shift ? current : restore(current);
    if (!keys.shift || current.tool != kPen) return current;
    if (current.subTool == kPenAdd) return switchTo(Holder::shift, current, kSubtractPen);
    if (current.subTool == kPenSubtract) return switchTo(Holder::shift, current, {kPen, kPenAdd});
    return current;
}

ToolPair VectorTemporaryTools::updateAlt(const ToolPair& current, const HeldToolKeys& keys, bool) {
    if (holder_ == Holder::alt) return keys.alt ? current : restore(current);
    if (!keys.alt || !(current == kPointArrow || isPenOrPencil(current.tool))) return current;
    return switchTo(Holder::alt, current, kConvertPen);
}

ToolPair VectorTemporaryTools::updateCtrl(const ToolPair& current, const HeldToolKeys& keys,
                                          bool) {
    if (holder_ == Holder::ctrl) {
        if (!keys.ctrl) return restore(current);
        // While Ctrl stays down Shift switches a Pen's temporary tool between the Subtract and
        // the point Arrow; a Pen saved on Add keeps the Subtract when Shift goes up.
        if (saved_.tool == kPencil) return current;
        if (keys.shift && saved_.subTool != kPenSubtract) return kSubtractPen;
        if (!keys.shift && saved_.subTool != kPenAdd) return kPointArrow;
        return current;
    }
    if (!keys.ctrl) return current;
    if (current.tool == kPencil)
        return switchTo(Holder::ctrl, current, keys.shift ? kPathArrow : kPointArrow);
    if (current.tool == kPen)
        return switchTo(Holder::ctrl, current, keys.shift ? kSubtractPen : kPointArrow);
    return current;
}
