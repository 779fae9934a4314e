#pragma once
// The "end" lines of the outline blocks ("Curve2", "CompositeCurve2", "InputProfile2") and of the
// profile members' blocks, and the check of the coordinates their point lines read.
//
// These blocks nest four deep inside a scene file, so a damaged file that lost an "end" line
// would otherwise leave a curve as the reader's target for the rest of the file, and the next
// profile's points would land in it. An "end" line that names an enclosing block of this family
// therefore closes the blocks whose own "end" lines are missing as well.

class CommandEnabler;
class CommandIO;

// Reads the class name (at most 256 bytes). The block's own name closes it: its end work is done
// and the target popped; 0. The name of an enclosing block of this family (found down the target
// stack without passing another kind of target) closes every block above it and then that block,
// each with its end work; the missing lines are recorded as the stream's error; 0. Any other name,
// or none, fails (-1) and leaves the block open.
int readProfileBlockEnd(CommandIO& io, CommandEnabler& target);

// A nested block whose class the owner block does not hold ("begin" read, the class name given):
// passed over and recorded as the stream's error, so that its lines are not read as the owner's
// own. -3 when the stream ends inside it, else -1.
int refuseNestedBlock(CommandIO& io, const char* className, const char* owner);

// The work a block of this family does when it is closed (a curve's length, a parametric shape's
// rebuild, a profile's normalising); nothing for targets of other kinds.
void finishProfileBlock(CommandEnabler* target);

// A point read from an outline line: true when both coordinates are usable
// (cubic::isUsableCoordinate); otherwise the line is refused with a message that names its place,
// so that no curve is measured or flattened through a value that is not a number or that
// overflows its arithmetic.
bool acceptCoordinates(CommandIO& io, double x, double y);
