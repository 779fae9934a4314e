#include "io/three_ds_export.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/matrix_ops.h"
#include "core/member_types.h"
#include "core/scene.h"
#include "core/user_messages.h"
#include "io/binary_output.h"
#include "io/model_export_frame.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "profiles/animated_profile_frame.h"

namespace {

constexpr size_t k3dsWriteMaxMaterials = 20000;
constexpr size_t kShortNameLength = 10;

// The name of the first layer of the part's front material stack, or "".
std::string partMaterialName(Object& object, int part) {
    MaterialStack* stack = object.getMaterialStack(part, Object::kFront);
    SceneMember* material = stack ? stack->getFirstMaterial() : nullptr;
    return material ? material->getName() : "";
}

// The triangles a mesh gives once its polygons are fans: each polygon of n corners gives n - 2,
// any other element one face entry.
int64_t triangleCount(const PackedObjDB& mesh) {
    int64_t count = 0;
    for (const PackedElement& e : mesh.elements)
        count += e.kind == kElementFace ? std::max(int(e.count) - 2, 0) : 1;
    return count;
}

bool fitsTheFormat(const PtrArray<Object*>& objects, int quality) {
    for (Object* object : objects) {
        PackedObjDB* mesh = object ? object->getDynamicGeometry(quality, nullptr) : nullptr;
        if (!mesh || mesh->getFaceCount() == 0) continue;
        if (mesh->getVertexCount() >= k3DSMaxItems || triangleCount(*mesh) >= k3DSMaxItems)
            return false;
    }
    return true;
}

// A chunk whose length is set when it is closed.
class Chunk {
  public:
    Chunk(BinaryOutput& out, uint16_t id) : out_(out), start_(out.tell()) {
        out.u16(id);
        out.u32(0);
    }
    ~Chunk() { out_.patchU32(start_ + 2, uint32_t(out_.tell() - start_)); }
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;

  private:
    BinaryOutput& out_;
    int64_t start_;
};

class ThreeDSWriter {
  public:
    ThreeDSWriter(BinaryOutput& out, ModelExportFrame& frame, bool bake)
        : out_(out), frame_(frame), bake_(bake) {}

    void writeMaterials(const PtrArray<Object*>& objects, int quality) {
        for (Object* object : objects) {
            PackedObjDB* mesh = object ? object->getDynamicGeometry(quality, nullptr) : nullptr;
            if (!mesh || mesh->getFaceCount() == 0) continue;
            for (int part = 0; part < kExportPartCount; ++part) {
                const std::string name = partMaterialName(*object, part);
                if (name.empty() || names_.size() >= k3dsWriteMaxMaterials) continue;
                if (std::find(names_.begin(), names_.end(), name) == names_.end())
                    names_.push_back(name);
            }
        }
        Scene* scene = objects.count() > 0 && objects[0] ? objects[0]->getScene() : nullptr;
        for (const std::string& name : names_) {
            auto* material = scene ? dynamic_cast<MaterialX*>(
                                         scene->findMember(kMemberTypeMaterial, name.c_str()))
                                   : nullptr;
            if (material) writeMaterial(name, *material);
        }
    }

    int writeMesh(ExportedMesh& exported) {
        const PackedObjDB& mesh = *exported.mesh;
        frame_.countInspected(exported.parts.total());
        const int frames = exported.frame >= 0 ? getAnimatedProfileFrameCount() : 1;
        const std::string name =
            threeDSObjectName(exported.object->getName(), exported.frame, frames);
        Chunk named(out_, 0x4000);
        out_.cString(name.c_str());
        Chunk triangles(out_, 0x4100);
        writePoints(mesh, exported.object->getWorldMatrix());
        if (mesh.getTexCoordCount() > 0) writeTexCoords(mesh);
        writeFaces(mesh, *exported.object);
        writeMeshMatrix();
        return 0;
    }

  private:
    void fixedHeader(uint16_t id, uint32_t length) {
        out_.u16(id);
        out_.u32(length);
    }

    void writeMaterial(const std::string& name, MaterialX& material) {
        Chunk block(out_, 0xAFFF);
        fixedHeader(0xA000, uint32_t(7 + name.size()));
        out_.cString(name.c_str());
        float rgba[4];
        material.getColor(rgba);
        const auto byte = [](float c) { return uint8_t(std::clamp(c, 0.0f, 1.0f) * 255.0f); };
        writeColour(0xA020, byte(rgba[0]), byte(rgba[1]), byte(rgba[2]));
        writeColour(0xA030, 0xFF, 0xFF, 0xFF);
        double sharpness = 0, brightness = 0;
        material.getSpecular(sharpness, brightness, true);
        writePercent(0xA040, brightness);
        writePercent(0xA050, material.getTransparency(true));
    }

    void writeColour(uint16_t id, uint8_t r, uint8_t g, uint8_t b) {
        fixedHeader(id, 15);
        fixedHeader(0x0011, 9);
        out_.u8(r);
        out_.u8(g);
        out_.u8(b);
    }

    void writePercent(uint16_t id, double value) {
        fixedHeader(id, 14);
        fixedHeader(0x0030, 8);
        const double percent = std::isfinite(value) ? std::trunc(value * 100.0) : 0.0;
        out_.u16(uint16_t(int16_t(std::clamp(percent, -32768.0, 32767.0))));
    }

    void writePoints(const PackedObjDB& mesh, const Matrix4& world) {
        const int n = mesh.getVertexCount();
        fixedHeader(0x4110, uint32_t(8 + 12 * n));
        out_.u16(uint16_t(n));
        for (int i = 0; i < n; ++i) {
            const Vector3 p = bake_ ? transformPoint(world, mesh.getVertex(i)) : mesh.getVertex(i);
            out_.f32(float(p[0]));
            out_.f32(float(-p[2]));
            out_.f32(float(p[1]));
        }
    }

    void writeTexCoords(const PackedObjDB& mesh) {
        const int n = mesh.getVertexCount();
        fixedHeader(0x4140, uint32_t(8 + 8 * n));
        out_.u16(uint16_t(n));
        for (const PackedVertex& v : mesh.vertices) {
            out_.f32(v.u);
            out_.f32(v.v);
        }
    }

    void writeFaces(const PackedObjDB& mesh, Object& object) {
        Chunk faces(out_, 0x4120);
        const int n = mesh.getFaceCount();
        out_.u16(uint16_t(n));
        for (const PackedElement& e : mesh.elements) {
            const bool triangle = e.kind == kElementFace && e.count == 3;
            for (uint32_t c = 0; c < 3; ++c)
                out_.u16(triangle ? uint16_t(mesh.corners[int(e.first + c)]) : 0);
            out_.u16(0xFFFF);
        }
        for (int part = 0; part < kExportPartCount; ++part)
            writeMaterialGroup(mesh, part, partMaterialName(object, part));
        fixedHeader(0x4150, uint32_t(6 + 4 * n));
        for (int i = 0; i < n; ++i)
            out_.u32(1);
    }

    // The faces of the part under its material's name; none for a part without a material.
    void writeMaterialGroup(const PackedObjDB& mesh, int part, const std::string& name) {
        std::vector<uint16_t> faces;
        for (int i = 0; i < mesh.getFaceCount(); ++i)
            if (mesh.elements[i].part == part) faces.push_back(uint16_t(i));
        if (faces.empty() || name.empty()) return;
        fixedHeader(0x4130, uint32_t(9 + name.size() + 2 * faces.size()));
        out_.cString(name.c_str());
        out_.u16(uint16_t(faces.size()));
        for (uint16_t f : faces)
            out_.u16(f);
    }

    void writeMeshMatrix() {
        fixedHeader(0x4160, 54);
        const float rows[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        for (float v : rows)
            out_.f32(v);
    }

    BinaryOutput& out_;
    ModelExportFrame& frame_;
    bool bake_;
    std::vector<std::string> names_;
};

}  // namespace

std::string threeDSObjectName(const std::string& name, int frame, int frameCount) {
    const std::string widest = "." + std::to_string(frame >= 0 ? frameCount : 1);
    std::string cut = name.substr(0, kShortNameLength - std::min(widest.size(), kShortNameLength));
    if (frame >= 0) cut += "." + std::to_string(frame + 1);
    return cut;
}

int export3DSFile(const char* path, PtrArray<Object*> objects, int quality, bool bake) {
    ModelExportFrame frame(quality, 3);
    if (!fitsTheFormat(objects, quality)) {
        showMessage(k3DSTooMuchDataMessage);
        return 0;
    }
    BinaryOutput out(path, BinaryOutput::ByteOrder::Little);
    if (!out.isOpen()) {
        diagnostic("Cannot open '%s'.\n", path);
        return -1;
    }
    ThreeDSWriter writer(out, frame, bake);
    {
        Chunk editor(out, 0x3D3D);
        writer.writeMaterials(objects, quality);
        frame.walk(objects, [&writer](ExportedMesh& exported) { return writer.writeMesh(exported); });
    }
    return out.finish();
}
