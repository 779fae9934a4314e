#include "io/model_export_frame.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "geometry/mesh_copy.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "objects/extrusion/object_x.h"
#include "profiles/animated_profile_frame.h"
#include "profiles/profile.h"

namespace {

constexpr int kPolygonsPerCursorStep = 5000;

// The slot of a part in the counters: 0 for no part, part + 1 for 0..5, -1 for any other.
int slotOf(int part) {
    if (part < 0) return 0;
    return part < kExportPartCount ? part + 1 : -1;
}

// The colour and material of a part section: the first layer of an extruded object's front stack
// when it is a material with a colour; grey and no material otherwise.
void takePartMaterial(Object& object, int part, ExportSection& section) {
    if (part < 0 || object.getObjectKind() != Object::kKindExtruded) return;
    MaterialStack* stack = object.getMaterialStack(part, Object::kFront);
    auto* material = stack ? dynamic_cast<MaterialX*>(stack->getFirstMaterial()) : nullptr;
    if (!material) return;
    float rgba[4];
    material->getColor(rgba);
    section.colour = {rgba[0], rgba[1], rgba[2], rgba[3]};
    section.material = material;
}

// Whether the name ends as a part section's name does: the suffix format's text before its number
// (a blank in it also matching the '_' that the DXF and OBJ writers write for one), then digits.
bool endsAsSectionName(const std::string& name, const char* partSuffixFormat) {
    const char* number = std::strstr(partSuffixFormat, "%d");
    if (!number) return false;
    const std::string_view text(partSuffixFormat, size_t(number - partSuffixFormat));
    size_t end = name.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1])))
        --end;
    if (end == name.size() || end < text.size()) return false;
    const size_t start = end - text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = name[start + i];
        if (c != text[i] && !(text[i] == ' ' && c == '_')) return false;
    }
    return true;
}

}  // namespace

// ----------------------------------------------------------------------------- part counts

ExportPartCounts::ExportPartCounts(const PackedObjDB& mesh) {
    for (const PackedElement& e : mesh.elements) {
        const int slot = slotOf(e.part);
        if (e.kind == kElementFace && slot >= 0) ++counts_[size_t(slot)];
    }
}

int ExportPartCounts::count(int part) const {
    const int slot = slotOf(part);
    return slot < 0 ? 0 : counts_[size_t(slot)];
}

std::vector<int> ExportPartCounts::sectionParts() const {
    std::vector<int> parts;
    for (int p = 0; p < kExportPartCount; ++p) {
        if (count(p) > 0) parts.push_back(p);
    }
    if (parts.empty() && count(kExportNoPart) > 0) parts.push_back(kExportNoPart);
    return parts;
}

int ExportPartCounts::total() const {
    int sum = 0;
    for (int c : counts_)
        sum += c;
    return sum;
}

// ----------------------------------------------------------------------------- one mesh

std::string ExportedMesh::baseName() const {
    std::string name = object->getName();
    if (frame >= 0) name += "-Frm" + std::to_string(frame + 1);
    return name;
}

std::vector<ExportSection> ExportedMesh::sections(const char* partSuffixFormat) const {
    const std::vector<int> parts = this->parts.sectionParts();
    std::vector<ExportSection> out;
    out.reserve(parts.size());
    const Matrix4 world = object->getWorldMatrix();
    const Transform& transform = object->getTransform();
    for (size_t i = 0; i < parts.size(); ++i) {
        ExportSection& section = out.emplace_back();
        section.part = parts[i];
        section.following = i == 0 ? int(parts.size()) - 1 : 0;
        section.world = world;
        section.local = transform.getMatrix();
        section.transform = transform;
        if (section.part == kExportNoPart) {
            section.name = kExportNoPartSectionName;
            section.following = 0;
            continue;
        }
        // A mesh of one section whose name is already a section's (an object read from a file
        // the program wrote) keeps it, so that writing and reading a file again and again does
        // not lengthen the name each time.
        section.name = baseName();
        if (parts.size() != 1 || !endsAsSectionName(section.name, partSuffixFormat)) {
            char suffix[64];
            std::snprintf(suffix, sizeof suffix, partSuffixFormat, section.part + 1);
            section.name += suffix;
        }
        takePartMaterial(*object, section.part, section);
    }
    return out;
}

// ----------------------------------------------------------------------------- the walk

ModelExportFrame::ModelExportFrame(int quality, int maxCorners)
    : quality_(quality), maxCorners_(maxCorners), cursor_(true, false) {}

ModelExportFrame::~ModelExportFrame() = default;

bool ModelExportFrame::isFramed(Object& object) {
    if (object.getObjectKind() != Object::kKindExtruded) return false;
    const Profile* face = static_cast<ObjectX&>(object).getFace();
    return face && face->getProfileKind() == Profile::kKindCycle;
}

int ModelExportFrame::walk(const PtrArray<Object*>& objects,
                           const std::function<int(ExportedMesh&)>& visit) {
    for (Object* object : objects) {
        if (!object) continue;
        if (!isFramed(*object)) {
            if (const int r = visitFrame(*object, -1, visit)) return r;
            continue;
        }
        const int remembered = getAnimatedProfileFrame();
        const int frames = getAnimatedProfileFrameCount();
        int r = 0;
        for (int f = 0; f < frames && r == 0; ++f) {
            setAnimatedProfileFrame(object->getScene(), f);
            r = visitFrame(*object, f, visit);
        }
        setAnimatedProfileFrame(object->getScene(), remembered);
        if (r != 0) return r;
    }
    return 0;
}

int ModelExportFrame::visitFrame(Object& object, int frame,
                                 const std::function<int(ExportedMesh&)>& visit) {
    PackedObjDB* geometry = object.getDynamicGeometry(quality_, nullptr);
    if (!geometry || geometry->getFaceCount() == 0) return 0;
    std::unique_ptr<PackedObjDB> working;
    if (maxCorners_ >= 3) {
        working = std::make_unique<PackedObjDB>();
        quadrangulateMesh(*geometry, *working, maxCorners_);
        working->endBuild();
    }
    const PackedObjDB& mesh = working ? *working : *geometry;
    ExportedMesh exported{&object, frame, &mesh, ExportPartCounts(mesh)};
    return visit(exported);
}

void ModelExportFrame::countInspected(int polygons) {
    const int64_t before = inspected_ / kPolygonsPerCursorStep;
    inspected_ += polygons;
    for (int64_t step = before; step < inspected_ / kPolygonsPerCursorStep; ++step)
        cursor_.advance();
}
