#pragma once
// VectorTemporaryTools: the tools the vector drawing view switches to for as long as a key is
// held, and back when it is released. The view asks at each idle pass while the pointer is over
// it, with the keys held then; a switch only starts while the view has the keyboard focus, and a
// release always gives the tool back.
//
//   Space                       the Hand (the sub-tool kept), whatever the tool
//   Shift, with the Pen's Add   the Pen's Subtract, and the other way round
//   Alt, with the point Arrow,  the Pen's Convert
//     the Pen or the Pencil
//   Ctrl, with the Pencil       the point Arrow (the path Arrow with Shift too)
//   Ctrl, with the Pen          the point Arrow (the Pen's Subtract with Shift too); while Ctrl
//                               stays down, Shift goes on switching between the two, except that
//                               releasing Shift keeps the Subtract of a Pen that was on Add
//
// One temporary tool at a time: the state is the pair it saved and which key holds it. A tool
// chosen on the shelf meanwhile ends it (reset). UI thread only.

struct ToolPair {
    int tool = -1;
    int subTool = -1;
    bool operator==(const ToolPair&) const = default;
};

struct HeldToolKeys {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool space = false;
};

class VectorTemporaryTools {
  public:
    // One pass: the pair to make current (current itself when nothing changes).
    ToolPair update(const ToolPair& current, const HeldToolKeys& keys, bool hasFocus);
    // Ends a temporary tool without giving its pair back (the shelf chose another tool).
    void reset() { *this = VectorTemporaryTools(); }
    // Gives the saved pair back as a release of its key would; current when none is saved.
    ToolPair restore(const ToolPair& current);

    bool isActive() const { return holder_ != Holder::none; }
    // Whether the Space bar's Hand is in force (the tools then get no modifier keys).
    bool isSpaceHand() const { return holder_ == Holder::space; }
    const ToolPair& saved() const { return saved_; }

  private:
    enum class Holder { none, space, shift, alt, ctrl };

    ToolPair switchTo(Holder holder, const ToolPair& current, const ToolPair& to);
    ToolPair updateShift(const ToolPair& current, const HeldToolKeys& keys, bool hasFocus);
    ToolPair updateAlt(const ToolPair& current, const HeldToolKeys& keys, bool hasFocus);
    ToolPair updateCtrl(const ToolPair& current, const HeldToolKeys& keys, bool hasFocus);

    Holder holder_ = Holder::none;
    ToolPair saved_;
};
