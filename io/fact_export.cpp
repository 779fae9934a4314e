#include "io/fact_export.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "core/diagnostics.h"
#include "core/matrix_ops.h"
#include "core/transform.h"
#include "geometry/geometry_interface.h"
#include "io/binary_output.h"
#include "io/fact_numbers.h"
#include "io/model_export_frame.h"
#include "io/model_name_table.h"
#include "materials/material_x.h"
#include "objects/base/object.h"

namespace {

constexpr uint32_t kGroupInfoFlags = 0x24600007;
constexpr uint32_t kLinkWord = 0xC0000001;
constexpr double kColourScale = 255.99;

// The key of one face corner: its vertex, texture-coordinate and normal indices (-1 for none).
struct ComboVertex {
    int vertex = -1, texCoord = -1, normal = -1;
    int compare(const ComboVertex& other) const {
        const auto a = std::tie(vertex, texCoord, normal);
        const auto b = std::tie(other.vertex, other.texCoord, other.normal);
        return a < b ? -1 : (b < a ? 1 : 0);
    }
};

uint8_t colourByte(double value) {
    return uint8_t(std::clamp(value, 0.0, 1.0) * kColourScale);
}

void extended(BinaryOutput& out, double value) {
    const FactExtended bytes = doubleToExtended(value);
    out.bytes(bytes);
}

void extendedVector(BinaryOutput& out, double x, double y, double z) {
    extended(out, x);
    extended(out, y);
    extended(out, z);
}

void extendedMatrix(BinaryOutput& out, const Matrix4& m) {
    for (int i = 0; i < 16; ++i)
        extended(out, m[i]);
}

// Begins a chunk: its identifier and a length field to patch; the field's offset.
int64_t beginChunk(BinaryOutput& out, const char* id) {
    out.text(std::string_view(id, 4));
    const int64_t field = out.tell();
    out.u32(0);
    return field;
}

int64_t beginForm(BinaryOutput& out, const char* type) {
    const int64_t field = beginChunk(out, "FORM");
    out.text(std::string_view(type, 4));
    return field;
}

void fixedChunk(BinaryOutput& out, const char* id, uint32_t length) {
    out.text(std::string_view(id, 4));
    out.u32(length);
}

void colourField(BinaryOutput& out, uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    for (uint8_t v : {a, r, g, b})
        out.u8(uint8_t(v));
}

// The distinct corners of a section and, per face, its corners as indices into them.
struct FactGroupCorners {
    std::vector<ComboVertex> distinct;
    std::vector<std::vector<int>> faces;
    Bounds3D box;

    FactGroupCorners(const PackedObjDB& mesh, int part) {
        std::vector<ComboVertex> corners;
        std::vector<size_t> starts;
        IntArray v, t, n;
        int kind = 0, facePart = 0, extra = 0;
        for (int i = 0; i < mesh.getFaceCount(); ++i) {
            if (mesh.getFace(i, kind, facePart, v, t, n, extra) != 0 || kind != kElementFace)
                continue;
            if (part < 0 ? facePart >= 0 : facePart != part) continue;
            starts.push_back(corners.size());
            for (int c = 0; c < v.count(); ++c) {
                corners.push_back({v[c], c < t.count() ? t[c] : -1, c < n.count() ? n[c] : -1});
                box.extend(mesh.getVertex(v[c]));
            }
        }
        starts.push_back(corners.size());
        // One sort of all corners, then one pass numbering the distinct keys.
        std::vector<int> order(corners.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return corners[size_t(a)].compare(corners[size_t(b)]) < 0; });
        std::vector<int> number(corners.size());
        for (size_t i = 0; i < order.size(); ++i) {
            const ComboVertex& key = corners[size_t(order[i])];
            if (distinct.empty() || distinct.back().compare(key) != 0) distinct.push_back(key);
            number[size_t(order[i])] = int(distinct.size()) - 1;
        }
        for (size_t f = 0; f + 1 < starts.size(); ++f)
            faces.emplace_back(number.begin() + long(starts[f]),
                               number.begin() + long(starts[f + 1]));
    }
};

class FactWriter {
  public:
    FactWriter(BinaryOutput& out, ModelExportFrame& frame) : out_(out), frame_(frame) {}

    void writeStart() {
        fileLength_ = beginForm(out_, "3DFL");
        const int64_t header = beginForm(out_, "FHDR");
        fixedChunk(out_, "TVER", 8);
        out_.u32(0);
        for (int b : {0xB6, 0x63, 0xF2, 0x2F})
            out_.u8(uint8_t(b));
        patchChunkSize(out_, header);
    }
    void writeEnd() { patchChunkSize(out_, fileLength_); }

    int writeMesh(ExportedMesh& exported) {
        std::vector<ExportSection> sections = exported.sections();
        if (sections.empty()) {
            diagnostic("write_fact: no geometry to export!\n");
            return -1;
        }
        frame_.countInspected(exported.parts.total());
        for (size_t i = 0; i < sections.size(); ++i) {
            if (i > 0) sections[i].local = makeIdentityMatrix();
            writeGroup(*exported.mesh, sections[i]);
        }
        return 0;
    }

  private:
    void writeGroup(const PackedObjDB& mesh, const ExportSection& section) {
        const FactGroupCorners corners(mesh, section.part);
        auto* material = dynamic_cast<MaterialX*>(section.material);
        const int64_t group = beginForm(out_, "GRUP");
        const int64_t header = beginForm(out_, "GHDR");
        writeInfo(corners, section);
        writeLink(section);
        writePlacement(section);
        if (material) writeAttributes(*material);
        patchChunkSize(out_, header);
        writeLists(mesh, corners);
        writeElements(corners, section.colour);
        patchChunkSize(out_, group);
    }

    void writeInfo(const FactGroupCorners& corners, const ExportSection& section) {
        fixedChunk(out_, "GINF", 858);
        out_.u32(uint32_t(corners.distinct.size()));
        out_.u32(uint32_t(corners.faces.size()));
        out_.u32(0);
        const Bounds3D& b = corners.box;
        for (double v : {b.minX, b.minY, -b.maxZ, b.maxX, b.maxY, -b.minZ})
            out_.f32(corners.faces.empty() ? 0.0f : float(v));
        out_.u32(kGroupInfoFlags);
        const std::string name = cutModelName(section.name);
        out_.u8(uint8_t(name.size()));
        out_.text(name);
        out_.zeros(int(kModelNameLength - name.size()));
        out_.u32(0);
        out_.u16(0);
        const Matrix4 world = mirrorFactMatrix(section.world);
        const Matrix4 local = mirrorFactMatrix(section.local);
        extendedMatrix(out_, world);
        extendedMatrix(out_, mirrorFactMatrix(transposeMatrix(invertMatrix(world))));
        extendedMatrix(out_, local);
        extendedMatrix(out_, mirrorFactMatrix(transposeMatrix(invertMatrix(local))));
        out_.u32(uint32_t(section.following));
        out_.u32(uint32_t(section.following));
        out_.u32(0);
    }

    void writeLink(const ExportSection& section) {
        const bool first = section.part == 0;
        const Vector3 pivot = section.transform.getOrigin();
        const Vector3 scale = section.transform.getScale();
        fixedChunk(out_, "GLNK", 522);
        out_.u16(first ? 0 : 9);
        for (int i = 0; i < 12; ++i)
            extended(out_, 0);
        extendedVector(out_, pivot[0], pivot[1], -pivot[2]);
        if (first) {
            extendedVector(out_, -pivot[0], -pivot[1], pivot[2]);
        } else {
            extendedVector(out_, 0, 0, 0);
        }
        for (int i = 0; i < 6; ++i)
            extended(out_, 0);
        extendedMatrix(out_, makeIdentityMatrix());
        out_.u32(kLinkWord);
        if (first) {
            extendedVector(out_, 1, 1, 1);
        } else {
            extendedVector(out_, scale[0], scale[1], scale[2]);
        }
    }

    void writePlacement(const ExportSection& section) {
        fixedChunk(out_, "GSTR", 144);
        if (section.part != 0) {
            for (int i = 0; i < 9; ++i)
                extended(out_, 0);
            extendedVector(out_, 1, 1, 1);
            return;
        }
        const Transform& own = section.transform;
        const Vector3 translate = own.getTranslate(), origin = own.getOrigin();
        const Vector3 pivot{translate[0] + origin[0], translate[1] + origin[1],
                            translate[2] + origin[2]};
        Transform yxz("trs", "xyz");
        yxz.setRotateOrder("yxz");
        yxz.setOrigin(own.getOrigin());
        yxz.setMatrix(own.getMatrix());
        const Vector3 rotate = yxz.getRotate(), scale = own.getScale();
        extendedVector(out_, pivot[0], pivot[1], -pivot[2]);
        extendedVector(out_, 0, 0, 0);
        extendedVector(out_, -rotate[0], -rotate[1], rotate[2]);
        extendedVector(out_, scale[0], scale[1], scale[2]);
    }

    void writeAttributes(const MaterialX& material) {
        float rgba[4] = {0, 0, 0, 1};
        material.getColor(rgba);
        double sharpness = 0, brightness = 0;
        material.getSpecular(sharpness, brightness, true);
        const uint8_t shine = colourByte(brightness);
        const uint8_t clear = colourByte(material.getTransparency(true));
        fixedChunk(out_, "GATR", 58);
        out_.u16(10);
        colourField(out_, 0xFF, colourByte(rgba[0]), colourByte(rgba[1]), colourByte(rgba[2]));
        colourField(out_, 0xFF, 0xFF, 0xFF, 0xFF);
        colourField(out_, 0xFF, shine, shine, shine);
        out_.f32(float(sharpness));
        colourField(out_, 0xFF, clear, clear, clear);
        out_.f32(0);
        colourField(out_, 0xFF, shine, shine, shine);
        colourField(out_, 0, 0, 0, 0);
        out_.f32(0);
        out_.f32(0);
        colourField(out_, 0xFF, clear, clear, clear);
        colourField(out_, 0xFF, 0xFF, 0xFF, 0xFF);
        out_.f32(1);
        out_.f32(1);
    }

    // Positions, normals and texture coordinates, one of each per distinct corner.
    void writeLists(const PackedObjDB& mesh, const FactGroupCorners& corners) {
        const uint32_t length = uint32_t(12 * corners.distinct.size());
        const auto list = [&](const char* id, int ComboVertex::*index,
                              Vector3 (PackedObjDB::*value)(int) const, double zSign) {
            fixedChunk(out_, id, length);
            for (const ComboVertex& key : corners.distinct) {
                const Vector3 v = key.*index >= 0 ? (mesh.*value)(key.*index) : Vector3{};
                out_.f32(float(v[0]));
                out_.f32(float(v[1]));
                out_.f32(float(zSign * v[2]));
            }
        };
        list("CORD", &ComboVertex::vertex, &PackedObjDB::getVertex, -1.0);
        list("NVRT", &ComboVertex::normal, &PackedObjDB::getNormal, -1.0);
        list("TVRT", &ComboVertex::texCoord, &PackedObjDB::getTexCoord, 0.0);
    }

    void writeElements(const FactGroupCorners& corners, const std::array<float, 4>& colour) {
        const int64_t elements = beginChunk(out_, "ELEM");
        const size_t count = corners.distinct.size();
        const int width = count < 256 ? 1 : count < 65536 ? 2 : count <= 16777215 ? 3 : 4;
        const std::array<uint8_t, 3> rgb{colourByte(colour[0]), colourByte(colour[1]),
                                         colourByte(colour[2])};
        for (const std::vector<int>& face : corners.faces)
            writePolygon(face, width, rgb);
        patchChunkSize(out_, elements);
    }

    // Quadrangles (c0, c1, c2, c3), (c0, c3, c4, c5), ... each starting at the last corner the
    // one before used, then a triangle when two corners are left.
    void writePolygon(const std::vector<int>& face, int width, const std::array<uint8_t, 3>& rgb) {
        const size_t n = face.size();
        if (n < 3) return;
        size_t k = 1;  // the corner the next piece starts at
        for (; k + 2 < n; k += 2)
            writeRecord({face[0], face[k], face[k + 1], face[k + 2]}, 4, width, rgb);
        if (k + 1 < n) writeRecord({face[0], face[k], face[k + 1], -1}, 3, width, rgb);
    }

    void writeRecord(std::array<int, 4> corners, int count, int width,
                     const std::array<uint8_t, 3>& rgb) {
        for (int b : {0x00, 0x00, 0xFF, int(rgb[0]), int(rgb[1]), int(rgb[2])})
            out_.u8(uint8_t(b));
        for (int c = 0; c < 4; ++c) {
            const uint32_t index = c < count ? uint32_t(corners[size_t(c)] + 1) : 0;
            for (int b = width - 1; b >= 0; --b)
                out_.u8(uint8_t(index >> (8 * b)));
        }
    }

    BinaryOutput& out_;
    ModelExportFrame& frame_;
    int64_t fileLength_ = 0;
};

}  // namespace

void patchChunkSize(BinaryOutput& out, int64_t offset) {
    out.patchU32(offset, uint32_t(out.tell() - offset - 4));
}

int writeFactFile(const char* path, PtrArray<Object*> objects, int quality) {
    BinaryOutput out(path, BinaryOutput::ByteOrder::Big, ".tolbrent-fact-");
    if (!out.isOpen()) {
        diagnostic("Cannot open '%s'.\n", path);
        return -1;
    }
    ModelExportFrame frame(quality, 0);
    FactWriter writer(out, frame);
    writer.writeStart();
    if (frame.walk(objects, [&writer](ExportedMesh& m) { return writer.writeMesh(m); }) != 0)
        return -1;
    writer.writeEnd();
    return out.finish();
}
