#pragma once
// GeometryCmd: the mesh block kept inside a project ("begin GeometryCmd" ... "end GeometryCmd"),
// read into and written from a packed mesh it does not own.
//
// Two dialects share one keyword table. The packed one, which the writer writes, lists packed
// vertices and the faces that index them:
//     pv x y z u v nx ny nz          a packed vertex, in the order the faces number them
//     pf3 part a b c / pf4 part a b c d / pfn count part a b ...
//     Pf3 part part2 flagA flagB a b c (and Pf4, Pfn count ...)   all fields of a face
// The unpacked one lists positions ("v"), normals ("vn") and texture coordinates ("vt", three
// values) and elements whose corners are "vertex/texture/normal" tokens ("1/2/3", "4//5", "6/7/"),
// 0-based: faces "f3", "f4", "fn count", polylines "l2", "l3", "l4", "ln count", points "p",
// "pn count", each with its part first; equal corners share one packed vertex.
//
// The writer numbers only the packed vertices that elements use, densely in the order of first
// use, with six decimals, then writes one line per face and two comment lines with the counts.
//
// Damaged input: a line that cannot be read fails and adds nothing (indices a failing packed
// face line appended stay, unused); a value that is not a finite number is read as 0 and reported
// (the vertex keeps its place, so the numbering of the others holds); a face of more corners than
// an element holds fails. The block's end drops the faces that name a vertex the block does not
// have. An "end" line naming the owner's block instead of "GeometryCmd" (a block cut short) ends
// both, reporting the damage, so that the rest of the file reads as it should.

#include "core/command_enabler.h"

class CommandIO;
class PackedObjDB;

class GeometryCmd : public CommandEnabler {
  public:
    static constexpr const char* kClassName = "GeometryCmd";

    // What the owner's block does at its own "end" line once the name has been read (popping the
    // owner among the rest); called when the mesh block ends there.
    using OwnerEnd = int (*)(CommandIO& io, CommandEnabler& owner);

    // Bound to the mesh (not owned); with an owner, the block may end at the owner's "end".
    explicit GeometryCmd(PackedObjDB* target, CommandEnabler* owner = nullptr,
                         OwnerEnd ownerEnd = nullptr);

    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }

    PackedObjDB* getTarget() const { return target_; }

    // Drops the build lists of the unpacked dialect and the faces naming missing vertices; the
    // number of faces dropped.
    int finishReading();

  private:
    static void registerKeywords(CommandTable* table);
    static int readEnd(CommandIO& io, GeometryCmd& cmd);

    PackedObjDB* target_;
    CommandEnabler* owner_;
    OwnerEnd ownerEnd_;
};
