#include "io/lwo_export.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/diagnostics.h"
#include "core/matrix_ops.h"
#include "core/member_types.h"
#include "core/scene.h"
#include "geometry/packed_obj_db.h"
#include "io/binary_output.h"
#include "io/model_export_frame.h"
#include "io/section_mesh.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/base/object.h"

namespace {

constexpr size_t kLwoWriteMaxTags = 20000;
constexpr double kRadiansPerDegree = 0.01745329238474369;
constexpr int kFourByteIndex = 0xFF00;
constexpr const char* kDefaultMaterial = "defaultMtl";

// An IFF chunk whose length (of the data after the header) is set when it is closed.
class IffChunk {
  public:
    IffChunk(BinaryOutput& out, const char* id) : out_(out), start_(out.tell()) {
        out.bytes(id, 4);
        out.u32(0);
    }
    ~IffChunk() { out_.patchU32(start_ + 4, uint32_t(out_.tell() - start_ - 8)); }
    IffChunk(const IffChunk&) = delete;
    IffChunk& operator=(const IffChunk&) = delete;

  private:
    BinaryOutput& out_;
    int64_t start_;
};

SceneMember* partMaterial(Object& object, int part) {
    MaterialStack* stack = object.getMaterialStack(part, Object::kFront);
    return stack ? stack->getFirstMaterial() : nullptr;
}

void writePoint(BinaryOutput& out, const Vector3& p) {
    out.f32(float(p[0]));
    out.f32(float(p[1]));
    out.f32(float(-p[2]));
}

class LwoWriter {
  public:
    LwoWriter(BinaryOutput& out, ModelExportFrame& frame, bool bake)
        : out_(out), frame_(frame), bake_(bake) {}

    void writeTags(const PtrArray<Object*>& objects, int quality) {
        IffChunk chunk(out_, "TAGS");
        bool defaultAdded = false;
        for (Object* object : objects) {
            PackedObjDB* mesh = object ? object->getDynamicGeometry(quality, nullptr) : nullptr;
            if (!mesh || mesh->getFaceCount() == 0) continue;
            const ExportPartCounts counts(*mesh);
            for (int part = 0; part < kExportPartCount; ++part) {
                SceneMember* material = partMaterial(*object, part);
                if (!material || tagOf(material->getName()) >= 0) continue;
                const std::string name = material->getName();
                if (name == kDefaultMaterial && (counts.count(part) == 0 || defaultAdded)) continue;
                defaultAdded = defaultAdded || name == kDefaultMaterial;
                if (tags_.size() >= kLwoWriteMaxTags) continue;
                tagIndex_.emplace(name, int(tags_.size()));
                tags_.push_back(name);
                writeLwoString(out_, name);
            }
        }
    }

    int writeMesh(ExportedMesh& exported) {
        frame_.countInspected(exported.parts.total());
        const std::vector<ExportSection> sections = exported.sections();
        if (sections.empty()) {
            diagnostic("write_fact: no geometry to export!\n");
            return -1;
        }
        for (const ExportSection& section : sections)
            writeLayer(exported, section);
        return 0;
    }

    void writeSurfaces(Scene* scene, double hardShadingAngle) {
        for (const std::string& tag : tags_) {
            IffChunk chunk(out_, "SURF");
            writeLwoString(out_, tag);
            out_.u16(0);  // no source surface
            auto* material =
                scene
                    ? dynamic_cast<MaterialX*>(scene->findMember(kMemberTypeMaterial, tag.c_str()))
                    : nullptr;
            if (material) writeSurfaceValues(*material);
            out_.bytes("SMAN", 4);
            out_.u16(4);
            out_.f32(float(hardShadingAngle * kRadiansPerDegree));
        }
    }

  private:
    int tagOf(const std::string& name) const {
        const auto at = tagIndex_.find(name);
        return at == tagIndex_.end() ? -1 : at->second;
    }

    void level(const char* id, double value) {
        out_.bytes(id, 4);
        out_.u16(6);
        out_.f32(float(value));
        out_.u16(0);
    }

    void writeSurfaceValues(MaterialX& material) {
        float rgba[4];
        material.getColor(rgba);
        out_.bytes("COLR", 4);
        out_.u16(14);
        for (int i = 0; i < 3; ++i)
            out_.f32(rgba[i]);
        out_.u16(0);
        double sharpness = 0, brightness = 0;
        material.getSpecular(sharpness, brightness, true);
        level("DIFF", 1.0);
        level("TRAN", material.getTransparency(true));
        level("REFL", material.getReflectivity(true));
        level("SPEC", brightness);
        level("GLOS", sharpness / 200.0);
    }

    void writeLayer(const ExportedMesh& exported, const ExportSection& section) {
        const Matrix4& world = section.world;
        const SectionMesh mesh(*exported.mesh, section.part);
        const bool withTexCoords = exported.mesh->getTexCoordCount() > 0;
        {
            IffChunk layer(out_, "LAYR");
            out_.u16(uint16_t(layerNumber_++));
            out_.u16(0);
            writePoint(out_, transformPoint(world, section.transform.getOrigin()));
            writeLwoString(out_, section.name);
            out_.u16(0xFFFF);
        }
        writePointsAndBox(mesh, world);
        const size_t faceCount = writePolygons(mesh);
        // Every object's part takes its material, so imported meshes keep theirs.
        SceneMember* material =
            section.part >= 0 ? partMaterial(*exported.object, section.part) : nullptr;
        writePolygonTags(faceCount, material);
        IffChunk map(out_, "VMAP");
        out_.bytes("TXUV", 4);
        out_.u16(2);
        writeLwoString(out_, section.name + ".UVs");
        for (int i = 0; withTexCoords && i < mesh.vertexCount(); ++i) {
            float u = 0, v = 0;
            mesh.texCoord(i, u, v);
            writeLwoIndex(out_, i);
            out_.f32(u);
            out_.f32(v);
        }
    }

    void writePointsAndBox(const SectionMesh& mesh, const Matrix4& world) {
        Vector3 low{1e20, 1e20, 1e20}, high{-1e20, -1e20, -1e20};
        {
            IffChunk points(out_, "PNTS");
            for (int i = 0; i < mesh.vertexCount(); ++i) {
                const Vector3 v = mesh.vertex(i);
                const Vector3 p = bake_ ? transformPoint(world, v) : v;
                for (size_t a = 0; a < 3; ++a) {
                    low[a] = std::min(low[a], p[a]);
                    high[a] = std::max(high[a], p[a]);
                }
                writePoint(out_, p);
            }
        }
        IffChunk box(out_, "BBOX");
        writePoint(out_, {low[0], low[1], high[2]});
        writePoint(out_, {high[0], high[1], low[2]});
    }

    // The section's faces, their corners in the reverse order; how many were written.
    size_t writePolygons(const SectionMesh& mesh) {
        IffChunk polygons(out_, "POLS");
        out_.bytes("FACE", 4);
        size_t written = 0;
        for (const SectionMesh::Element& e : mesh.elements()) {
            if (e.kind != kElementFace) continue;
            out_.u16(uint16_t(e.count));
            for (uint32_t c = e.count; c-- > 0;)
                writeLwoIndex(out_, int(mesh.corners()[e.first + c]));
            ++written;
        }
        return written;
    }

    // Each written polygon's tag: its material's, 0 without a material.
    void writePolygonTags(size_t faceCount, SceneMember* material) {
        IffChunk tags(out_, "PTAG");
        out_.bytes("SURF", 4);
        const int tag = material ? tagOf(material->getName()) : 0;
        for (size_t i = 0; i < faceCount; ++i) {
            writeLwoIndex(out_, int(i));
            out_.u16(uint16_t(tag));
        }
    }

    BinaryOutput& out_;
    ModelExportFrame& frame_;
    bool bake_;
    std::vector<std::string> tags_;
    std::unordered_map<std::string, int> tagIndex_;  // each tag's place in tags_
    int layerNumber_ = 0;
};

}  // namespace

void writeLwoString(BinaryOutput& out, const std::string& text) {
    out.bytes(text.data(), text.size());
    out.u8(0);
    if (text.size() % 2 == 0) out.u8(0);
}

void writeLwoIndex(BinaryOutput& out, int index) {
    if (index < kFourByteIndex) {
        out.u16(uint16_t(index));
    } else {
        out.u32(uint32_t(index) | 0xFF000000u);
    }
}

int writeLwoFile(const char* path, PtrArray<Object*> objects, double hardShadingAngle, bool bake,
                 int quality) {
    ModelExportFrame frame(quality, 0);
    BinaryOutput out(path, BinaryOutput::ByteOrder::Big);
    if (!out.isOpen()) {
        diagnostic("Cannot open '%s'.\n", path);
        return -1;
    }
    LwoWriter writer(out, frame, bake);
    int result = 0;
    {
        IffChunk form(out, "FORM");
        out.bytes("LWO2", 4);
        writer.writeTags(objects, quality);
        result = frame.walk(objects, [&writer](ExportedMesh& m) { return writer.writeMesh(m); });
        Scene* scene = objects.count() > 0 && objects[0] ? objects[0]->getScene() : nullptr;
        if (result == 0) writer.writeSurfaces(scene, hardShadingAngle);
    }
    if (result != 0) return -1;  // the temporary file goes; nothing under the final name
    return out.finish();
}
