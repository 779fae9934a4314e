#include "io/c4d_export.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/matrix_ops.h"
#include "geometry/packed_obj_db.h"
#include "io/binary_output.h"
#include "io/c4d_chunks.h"
#include "io/c4d_preview_picture.h"
#include "io/model_export_frame.h"
#include "io/model_name_table.h"
#include "io/section_mesh.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/base/object.h"

namespace {

// Names longer than this are cut as written.
constexpr size_t kLongestWrittenName = 99;
constexpr uint32_t kVersion = 5190;
constexpr int kC4DMaxCorners = 4;
constexpr uint32_t kIndices32From = 65536;

void chunkHead(BinaryOutput& out, uint32_t id, uint32_t size) {
    out.u32(id & 0xFFFFFFu);
    out.u32(size);
}

void string16(BinaryOutput& out, const std::string& text) {
    out.u16(uint16_t(text.size()));
    out.text(text);
}

void floats(BinaryOutput& out, std::initializer_list<float> values) {
    for (float v : values)
        out.f32(v);
}

void words(BinaryOutput& out, std::initializer_list<int32_t> values) {
    for (int32_t v : values)
        out.u32(uint32_t(v));
}

void vector3(BinaryOutput& out, float x, float y, float z) {
    floats(out, {x, y, z});
}

// The colour channel block both material colour chunks begin with.
void colourBlock(BinaryOutput& out, float r, float g, float b) {
    floats(out, {r, g, b, 1.0f});
    out.u16(0);
    out.f32(0.0f);
    out.u32(2);
    floats(out, {0.5f, 0.5f, 0.5f});
    words(out, {-1, 0, 0, 0, 0, 1, 0});
}

// ----------------------------------------------------------------------------- fixed chunks

void writeCamera(BinaryOutput& out) {
    chunkHead(out, kC4DCamera, 132);
    floats(out, {600, 400, -600, 1, 1, 1, 0.7853982f, -0.4363323f, 0, 50});
    words(out, {0, 0, 3});
    floats(out, {1, 0, 0, 0});
    words(out, {5});
    for (int b : {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1})
        out.u8(uint8_t(b));
    words(out, {25});
    floats(out, {0, 1});
    words(out, {0, 0, 0, 5});
    for (int i = 0; i < 5; ++i)
        for (int b : {1, 1, 1, 0})
            out.u8(uint8_t(b));
}

void writeSettings(BinaryOutput& out) {
    chunkHead(out, kC4DSettings, 163);
    words(out, {3, 320, 240, 3, 1, 6, 2, 2, 2, 0, 6, 6, 0, 0, 25});
    out.u16(0);
    out.u16(0);
    words(out, {0, 3, 0, 0, 0, 0, 0});
    out.u8(0);
    out.u8(1);
    words(out, {4});
    floats(out, {1.0f});
    for (int b : {1, 1, 1, 1, 1, 0, 0, 0, 0})
        out.u8(uint8_t(b));
    floats(out, {4, 3, 1, 1, 1, 0.15f, 0, 1, 0, 1});
    words(out, {0, 36, 3});
}

// ----------------------------------------------------------------------------- sections

// One section's mesh: one vertex per distinct corner, its quadrangles and triangles.
// A section's points and its quadrangles and triangles, numbered within the section.
struct C4DSectionMesh {
    SectionMesh mesh;
    std::vector<std::array<uint32_t, 4>> quads;
    std::vector<std::array<uint32_t, 3>> triangles;

    C4DSectionMesh(const PackedObjDB& working, int part) : mesh(working, part) {
        const std::vector<uint32_t>& corners = mesh.corners();
        for (const SectionMesh::Element& e : mesh.elements()) {
            if (e.kind != kElementFace) continue;
            const uint32_t* c = corners.data() + e.first;
            if (e.count == 4) quads.push_back({c[0], c[1], c[2], c[3]});
            if (e.count == 3) triangles.push_back({c[0], c[1], c[2]});
        }
    }
    uint32_t vertexCount() const { return uint32_t(mesh.vertexCount()); }
    bool wideIndices() const { return vertexCount() >= kIndices32From; }
};

template <size_t N>
void writePolygons(BinaryOutput& out, const std::vector<std::array<uint32_t, N>>& polygons,
                   uint32_t id16, uint32_t id32, bool wide) {
    if (polygons.empty()) return;
    const uint32_t width = wide ? 4 : 2;
    chunkHead(out, wide ? id32 : id16, uint32_t(polygons.size() * N * width + 8));
    out.u32(uint32_t(polygons.size()));
    out.u32(0);
    for (const auto& polygon : polygons) {
        for (uint32_t index : polygon) {
            if (wide) {
                out.u32(index);
            } else {
                out.u16(uint16_t(index));
            }
        }
    }
}

template <size_t N>
uint32_t polygonChunkBytes(const std::vector<std::array<uint32_t, N>>& polygons, bool wide) {
    return polygons.empty() ? 0 : uint32_t(polygons.size() * N * (wide ? 4 : 2) + 16);
}

// The seven placement vectors, brought into the file's frame.
void writePlacement(BinaryOutput& out, const ExportSection& section) {
    const Transform& transform = section.transform;
    const Vector3 origin = transform.getOrigin();
    const Vector3 position = transformPoint(section.world, origin);
    const Vector3 x = section.world.getAxis(0), y = section.world.getAxis(1),
                  z = section.world.getAxis(2);
    const Vector3 scale = transform.getScale(), rotate = transform.getRotate();
    vector3(out, float(position[0]), float(position[1]), -float(position[2]));
    vector3(out, float(x[0]), float(x[1]), -float(x[2]));
    vector3(out, float(y[0]), float(y[1]), -float(y[2]));
    vector3(out, -float(z[0]), -float(z[1]), float(z[2]));
    vector3(out, float(origin[0]), float(origin[1]), -float(origin[2]));
    vector3(out, float(scale[0]), float(scale[1]), float(scale[2]));
    vector3(out, float(rotate[0]), float(rotate[1]), -float(rotate[2]));
}

void writePoints(BinaryOutput& out, const SectionMesh& mesh, const Vector3& origin) {
    const uint32_t count = uint32_t(mesh.vertexCount());
    chunkHead(out, kC4DTexCoords, 8 * count + 10);
    out.u32(count);
    out.u32(0);
    out.u16(0);
    for (uint32_t i = 0; i < count; ++i) {
        float u = 0, v = 0;
        mesh.texCoord(int(i), u, v);
        floats(out, {u, v});
    }
    chunkHead(out, kC4DPoints, 12 * count + 8);
    out.u32(count);
    out.u32(0);
    for (uint32_t i = 0; i < count; ++i) {
        const Vector3 p = mesh.vertex(int(i));
        vector3(out, float(p[0] - origin[0]), float(p[1] - origin[1]), -float(p[2] - origin[2]));
    }
}

// The crease angle as the file keeps it: radians in single precision, times five.
float phongValue(double degrees) {
    const float radians = float(degrees) * 0.017453292f;
    return radians * 5.0f;
}

class C4DWriter {
  public:
    C4DWriter(BinaryOutput& out, double hardShadingAngle)
        : out_(out), hardShadingAngle_(hardShadingAngle) {
        materials_.append(Object::kDefaultMaterialName);
    }

    // The first materials of the extruded objects' parts, each once.
    void writeMaterials(const PtrArray<Object*>& objects) {
        for (Object* object : objects) {
            if (!object || object->getObjectKind() != Object::kKindExtruded) continue;
            for (int part = 0; part < kExportPartCount; ++part) {
                const MaterialStack* stack = object->getMaterialStack(part, Object::kFront);
                auto* material =
                    stack ? dynamic_cast<MaterialX*>(stack->getFirstMaterial()) : nullptr;
                if (!material || materials_.find(material->getName()) >= 0) continue;
                if (materials_.append(material->getName()) < 0) continue;  // table full
                total_ += writeC4DMaterial(out_, *material);
            }
        }
    }

    int writeMesh(ExportedMesh& exported, ModelExportFrame& frame) {
        std::vector<ExportSection> sections = exported.sections();
        if (sections.empty()) {
            diagnostic("write_c4d: no geometry to export!\r\n");
            return -1;
        }
        frame.countInspected(exported.parts.total());
        for (size_t i = 0; i < sections.size(); ++i) {
            if (i > 0) sections[i].world = sections[i].local = makeIdentityMatrix();
            total_ += writeObject(*exported.mesh, sections[i]);
        }
        return 0;
    }

    void writeEnd() {
        writeCamera(out_);
        writeSettings(out_);
        out_.zeros(8);
        out_.patchU32(4, uint32_t(total_ + 319));
    }

  private:
    int64_t writeObject(const PackedObjDB& working, const ExportSection& section) {
        const C4DSectionMesh s(working, section.part);
        const std::string name = section.name.substr(0, kLongestWrittenName);
        const uint32_t v = s.vertexCount();
        const bool wide = s.wideIndices();
        const uint32_t size = uint32_t(name.size()) + 20 * v + 251 +
                              polygonChunkBytes(s.quads, wide) +
                              polygonChunkBytes(s.triangles, wide) + (section.part > 0 ? 16 : 0);
        chunkHead(out_, kC4DObject, size);
        chunkHead(out_, kC4DObjectHeader, 0);
        chunkHead(out_, kC4DPlacement, uint32_t(name.size()) + 94);
        words(out_, {section.part != 0 ? 1 : 0, 4});
        writePlacement(out_, section);
        string16(out_, name);
        writePolygons(out_, s.quads, kC4DQuads16, kC4DQuads32, wide);
        writePolygons(out_, s.triangles, kC4DTriangles16, kC4DTriangles32, wide);
        writePoints(out_, s.mesh, section.transform.getOrigin());
        if (section.part > 0) {
            chunkHead(out_, kC4DPartMark, 8);
            words(out_, {0, 0});
        }
        chunkHead(out_, kC4DPhong, 12);
        words(out_, {0, 0});
        out_.f32(phongValue(hardShadingAngle_));
        chunkHead(out_, kC4DTexture, 71);
        words(out_, {0, 0});
        floats(out_, {0, 0, 0, 100, 100, 100, 0, 0, 0, 0, 0, 1, 1});
        for (int b : {1, 0, 0})
            out_.u8(uint8_t(b));
        words(out_, {2, materialNumber(section)});
        out_.zeros(8);
        return int64_t(size) + 8;
    }

    int32_t materialNumber(const ExportSection& section) const {
        if (!section.material) return 0;
        const int index = materials_.find(section.material->getName());
        return index > 0 ? index : 0;
    }

    BinaryOutput& out_;
    const double hardShadingAngle_;
    ModelNameTable materials_;
    int64_t total_ = 0;
};

}  // namespace

int64_t writeC4DMaterial(BinaryOutput& out, const MaterialX& material) {
    const std::string name = std::string(material.getName()).substr(0, kLongestWrittenName);
    const std::span<const unsigned char> picture = c4dPreviewPicture();
    const uint32_t l = uint32_t(name.size()), j = uint32_t(picture.size());
    chunkHead(out, kC4DMaterial, l + j + 195);
    chunkHead(out, kC4DMaterialName, l + j + 19);
    string16(out, name);
    for (int b : {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1})
        out.u8(uint8_t(b));
    out.u32(j);
    out.bytes(picture);
    float rgba[4] = {0, 0, 0, 1};
    material.getColor(rgba);
    chunkHead(out, kC4DMaterialColour, 66);
    colourBlock(out, rgba[0], rgba[1], rgba[2]);
    double sharpness = 0, brightness = 0;
    material.getSpecular(sharpness, brightness, true);
    chunkHead(out, kC4DMaterialSpecular, 78);
    colourBlock(out, 1.0f, 1.0f, 1.0f);
    floats(out, {float(1.0 - sharpness / 200.0), float(brightness)});
    out.u32(0);
    out.zeros(8);
    return int64_t(l) + j + 195 + 8;
}

int exportC4DFile(const char* path, PtrArray<Object*> objects, double hardShadingAngle,
                  int quality) {
    BinaryOutput out(path, BinaryOutput::ByteOrder::Big, ".tolbrent-c4d-");
    if (!out.isOpen()) {
        diagnostic("Cannot open '%s'.\n", path);
        return -1;
    }
    out.text("MC50");
    out.u32(0);
    out.text("DOK5");
    out.u32(kVersion);
    C4DWriter writer(out, hardShadingAngle);
    writer.writeMaterials(objects);
    ModelExportFrame frame(quality, kC4DMaxCorners);
    if (frame.walk(objects, [&](ExportedMesh& m) { return writer.writeMesh(m, frame); }) != 0)
        return -1;
    writer.writeEnd();
    return out.finish();
}
