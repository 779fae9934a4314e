#pragma once
// SectionMesh: the faces of one part of an export working copy, numbering only the packed
// vertices they use, in the order the faces first use them. The writers that give each section
// its own point list (C4D, LWO) read the section straight from the working copy through it, with
// no copy of the positions: it holds indices only.

#include <cstdint>
#include <vector>

#include "core/vectors.h"

class PackedObjDB;

class SectionMesh {
  public:
    // One element of the part: its kind and its corners, as section vertex numbers, at
    // corners()[first] .. corners()[first + count - 1].
    struct Element {
        int kind = 0;
        uint32_t first = 0;
        uint32_t count = 0;
    };

    // The elements of the working copy whose part is `part` (those of a negative part when part
    // is negative), in order. Corners naming no packed vertex are left out; an element
    // of more corners than a face may have keeps none.
    SectionMesh(const PackedObjDB& working, int part);

    int vertexCount() const { return int(used_.size()); }
    // The position of section vertex i, as the working copy holds it.
    Vector3 vertex(int i) const;
    // Its texture coordinate (u, v), zero when the working copy has none.
    void texCoord(int i, float& u, float& v) const;

    const std::vector<Element>& elements() const { return elements_; }
    const std::vector<uint32_t>& corners() const { return corners_; }

  private:
    const PackedObjDB& working_;
    std::vector<uint32_t> used_;  // the packed vertex of each section vertex
    std::vector<Element> elements_;
    std::vector<uint32_t> corners_;
};
