#pragma once
// The model export frame: how every model writer walks the objects the export command gathered.
//
// For each object in list order the frame decides which meshes are written and how each is cut
// into sections, and a writer only turns what it is handed into its bytes:
//  - Frames. An extruded object whose face is an animated cycle (ProfileM) is written once per
//    frame of the program-wide cycle (0 .. count - 1), the frame selected before its geometry is
//    taken; the current cycle frame is put back after the object's last frame. Every other object
//    is written once, unframed (frame -1).
//  - Geometry. The object's dynamic geometry at the export's quality (1 Render, 0 Preview); an
//    object-frame without it, or without elements, is passed over. Writers that cut faces ask for
//    a working copy whose polygons are fans of at most maxCorners corners (quadrangulateMesh).
//  - Parts. The polygons (kind 0) are counted by part, 0 to 5 and no part; other elements are
//    not counted and never belong to a section.
//  - Sections. The lowest part 0..5 with polygons comes first and every higher part with polygons
//    follows; polygons without a part form the one no-part section only when no part 0..5 has
//    any. Each section carries its name, the number of sections after it (for the first one),
//    the object's world and local matrices and a copy of its transform, and the colour and
//    material of its part (the first layer of an extruded object's front stack; grey and no
//    material for every other section).
//
// Nothing in the scene changes but the cycle frame, which comes back; the working copies are the
// frame's own. Progress: one busy cursor for the whole export, advanced every 5000 polygons a
// writer reports inspected.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/busy_cursor.h"
#include "core/matrix4.h"
#include "core/ptr_array.h"
#include "core/transform.h"
#include "geometry/packed_obj_db.h"

class Object;
class SceneMember;

// The part of the sections that hold the polygons without a part.
inline constexpr int kExportNoPart = -1;
// Parts 0 to 5 have sections of their own.
inline constexpr int kExportPartCount = 6;
inline constexpr const char* kExportNoPartSectionName = "Orvik Export";
inline constexpr std::array<float, 4> kExportGrey{0.5f, 0.5f, 0.5f, 1.0f};

// The polygons of a mesh counted by part.
class ExportPartCounts {
  public:
    explicit ExportPartCounts(const PackedObjDB& mesh);
    // The count of a part 0..5 or of kExportNoPart; 0 for any other part.
    int count(int part) const;
    // The parts that form sections, in writing order: parts 0..5 with polygons, or
    // {kExportNoPart} when only polygons without a part exist; empty when there are none.
    std::vector<int> sectionParts() const;
    // All polygons counted (the faces a writer inspected).
    int total() const;

  private:
    std::array<int, kExportPartCount + 1> counts_{};  // [0] no part, [p + 1] part p
};

// One section as a writer receives it.
struct ExportSection {
    int part = kExportNoPart;
    std::string name;
    // How many sections follow: the section count - 1 for the first one, 0 for the others.
    int following = 0;
    Matrix4 world;
    Matrix4 local;
    Transform transform;
    std::array<float, 4> colour = kExportGrey;
    SceneMember* material = nullptr;  // a MaterialX, or null
};

// One object in one frame, with the mesh its sections come from.
struct ExportedMesh {
    Object* object = nullptr;
    int frame = -1;  // -1 when the object is not written per frame
    const PackedObjDB* mesh = nullptr;
    ExportPartCounts parts;

    // The object's member name with "-Frm<frame + 1>" appended for a framed object.
    std::string baseName() const;
    // The sections in writing order, part sections named baseName() + the suffix format with
    // the part number + 1 ("-Section %d"; the DXF writer's "-Sec %d"). The one section of a
    // mesh whose name already ends so ("Box-Section 2", "Box-Sec_2") keeps the name as it is.
    std::vector<ExportSection> sections(const char* partSuffixFormat = "-Section %d") const;
};

class ModelExportFrame {
  public:
    // quality: 1 Render, 0 Preview. maxCorners: 0 hands the geometry as it is, 3 or more hands a
    // working copy with polygons of at most that many corners.
    ModelExportFrame(int quality, int maxCorners);
    ~ModelExportFrame();
    ModelExportFrame(const ModelExportFrame&) = delete;
    ModelExportFrame& operator=(const ModelExportFrame&) = delete;

    // Calls visit for every object-frame with geometry, in list order. A visit returning other
    // than 0 ends the walk (the cycle frame is still put back) and walk returns that value;
    // otherwise 0.
    int walk(const PtrArray<Object*>& objects, const std::function<int(ExportedMesh&)>& visit);

    // Counts polygons a writer inspected; the busy cursor moves once every 5000.
    void countInspected(int polygons);
    const BusyCursor& cursor() const { return cursor_; }

    // True for an object written once per frame of the profile cycle.
    static bool isFramed(Object& object);

  private:
    int visitFrame(Object& object, int frame, const std::function<int(ExportedMesh&)>& visit);

    int quality_;
    int maxCorners_;
    BusyCursor cursor_;
    int64_t inspected_ = 0;
};
