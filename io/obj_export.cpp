#include "io/obj_export.h"

#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/diagnostics.h"
#include "core/keyword_fields.h"
#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "geometry/geometry_interface.h"
#include "io/model_export_frame.h"
#include "objects/base/object.h"
#include "platform/temp_file.h"

namespace {

constexpr size_t kFlushBytes = 1 << 20;

// Text written through a buffer into a file beside the destination, which takes the
// destination's place only once everything was written.
class ObjTextOut {
  public:
    explicit ObjTextOut(const char* path)
        : path_(path), temp_(platform::TempFile::beside(path_, ".tolbrent-obj-")) {
        buffer_.reserve(kFlushBytes + 4096);
    }

    bool isOpen() const { return temp_.isValid(); }

    ObjTextOut& operator<<(std::string_view text) {
        buffer_.append(text);
        if (buffer_.size() >= kFlushBytes) flush();
        return *this;
    }
    ObjTextOut& operator<<(long long value) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return *this << std::string_view(digits, size_t(end - digits));
    }
    ObjTextOut& operator<<(int value) { return *this << static_cast<long long>(value); }
    // The shortest text that reads back as the same value. A value that is a float (what the
    // meshes hold, and what the reader stores) is written as the float's shortest text, which
    // the reader takes back to the same float; any other (a baked position) as the double's.
    void number(double value) {
        const bool fitsFloat = std::fabs(value) <= double(FLT_MAX);
        if (fitsFloat && static_cast<double>(static_cast<float>(value)) == value) {
            *this << ShortestText(static_cast<float>(value)).c_str();
        } else {
            *this << ShortestText(value).c_str();
        }
    }
    // "<keyword> x y z<lineEnd>".
    void item(const char* keyword, const Vector3& v, const char* lineEnd) {
        *this << keyword;
        for (double c : v) {
            *this << " ";
            number(c);
        }
        *this << lineEnd;
    }

    // Puts the file in the destination's place. 0, or -1 when some write failed.
    int finish() {
        flush();
        if (failed_ || temp_.replace(path_) != 0) return -1;
        return 0;
    }

  private:
    void flush() {
        const char* p = buffer_.data();
        size_t left = buffer_.size();
        while (left > 0 && !failed_) {
            const ssize_t n = ::write(temp_.fd(), p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failed_ = true;
                break;
            }
            p += n;
            left -= size_t(n);
        }
        buffer_.clear();
    }

    std::string path_;
    platform::TempFile temp_;
    std::string buffer_;
    bool failed_ = false;
};

const char* elementKeyword(int kind) {
    switch (kind) {
        case kElementFace:
            return "f";
        case kElementPolyline:
            return "l";
        case kElementPointSet:
            return "p";
        default:
            return nullptr;
    }
}

// One element line: the keyword, then per corner the vertex index, "/t" when the element has
// texture indices, and "/n" (with an empty texture field when it has none) for normals.
struct ElementLine {
    int kind = 0, part = 0, extra = 0;
    IntArray vertices, texCoords, normals;

    bool read(const GeometryInterface& mesh, int i) {
        return mesh.getFace(i, kind, part, vertices, texCoords, normals, extra) == 0 &&
               elementKeyword(kind) != nullptr;
    }

    // Each index through the renumbering (which gives the written number) plus the base.
    template <typename VertexNumber, typename TexNumber, typename NormalNumber>
    void write(ObjTextOut& out, VertexNumber vertexNumber, TexNumber texNumber,
               NormalNumber normalNumber, const char* lineEnd) const {
        const bool withTex = texCoords.count() == vertices.count();
        const bool withNormals = normals.count() == vertices.count();
        out << elementKeyword(kind);
        for (int c = 0; c < vertices.count(); ++c) {
            out << " " << vertexNumber(vertices[c]);
            if (withTex) out << "/" << texNumber(texCoords[c]);
            if (withNormals) out << (withTex ? "/" : "//") << normalNumber(normals[c]);
        }
        out << lineEnd;
    }
};

std::string withUnderscores(std::string name) {
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

// ----------------------------------------------------------------------------- the export

// The running numbers of the first vertex, texture coordinate and normal of the next mesh.
struct IndexBases {
    long long vertices = 1, texCoords = 1, normals = 1;
};

class ObjExport {
  public:
    ObjExport(ObjTextOut& out, ModelExportFrame& frame, bool bake, const char* lineEnd)
        : out_(out), frame_(frame), bake_(bake), end_(lineEnd) {}

    void writeFileHeader() {
        out_ << "#" << end_ << "# *** Tolbrent Orvikalunde generated OBJ file ***" << end_ << "#"
             << end_;
    }

    int writeMesh(ExportedMesh& exported) {
        const PackedObjDB& mesh = *exported.mesh;
        writeObjectHeader(exported);
        writeItems(exported);
        frame_.countInspected(mesh.getFaceCount());
        writeGroups(exported);
        bases_.vertices += mesh.getVertexCount();
        bases_.texCoords += mesh.getTexCoordCount();
        bases_.normals += mesh.getNormalCount();
        return 0;
    }

  private:
    void writeObjectHeader(const ExportedMesh& exported) {
        const PackedObjDB& mesh = *exported.mesh;
        out_ << "# Object '" << exported.object->getName() << "'" << end_ << "#" << end_;
        out_ << "# " << mesh.getVertexCount() << " vertices." << end_;
        out_ << "# " << mesh.getTexCoordCount() << " texture vertices." << end_;
        out_ << "# " << mesh.getNormalCount() << " normals." << end_;
        out_ << "# " << mesh.getFaceCount() << " polygons." << end_ << "#" << end_;
    }

    void writeItems(const ExportedMesh& exported) {
        const PackedObjDB& mesh = *exported.mesh;
        const Matrix4 world = exported.object->getWorldMatrix();
        // Normals go through the inverse transpose, so they stay normal to a scaled surface.
        const Matrix4 normalMatrix = transposeMatrix(invertMatrix(world));
        for (int i = 0; i < mesh.getVertexCount(); ++i) {
            const Vector3 p = mesh.getVertex(i);
            out_.item("v", bake_ ? transformPoint(world, p) : p, end_);
        }
        for (int i = 0; i < mesh.getTexCoordCount(); ++i)
            out_.item("vt", mesh.getTexCoord(i), end_);
        for (int i = 0; i < mesh.getNormalCount(); ++i) {
            const Vector3 n = mesh.getNormal(i);
            out_.item("vn", bake_ ? normalizeVector3(transformVector(normalMatrix, n)) : n, end_);
        }
    }

    void writeGroups(const ExportedMesh& exported) {
        const std::vector<int> parts = exported.parts.sectionParts();
        if (parts.empty()) {
            diagnostic("write_obj: no geometry to export!\n");
            return;
        }
        if (parts.front() == kExportNoPart) {
            std::string name = exported.object->getName();
            if (exported.frame >= 0) name += "-Frame " + std::to_string(exported.frame + 1);
            writeGroup(exported, withUnderscores(name), nullptr);
            return;
        }
        for (const ExportSection& section : exported.sections())
            writeGroup(exported, withUnderscores(section.name), &section.part);
    }

    // The group header and its elements: those of the part, or all of them without one.
    void writeGroup(const ExportedMesh& exported, const std::string& name, const int* part) {
        out_ << "#" << end_ << "g " << name << end_ << "#" << end_;
        const PackedObjDB& mesh = *exported.mesh;
        const auto vertex = [this](int i) { return i + bases_.vertices; };
        const auto tex = [this](int i) { return i + bases_.texCoords; };
        const auto normal = [this](int i) { return i + bases_.normals; };
        for (int i = 0; i < mesh.getFaceCount(); ++i) {
            if (!line_.read(mesh, i)) continue;
            if (part && line_.part != *part) continue;
            line_.write(out_, vertex, tex, normal, end_);
        }
    }

    ObjTextOut& out_;
    ModelExportFrame& frame_;
    const bool bake_;
    const char* end_;
    IndexBases bases_;
    ElementLine line_;
};

// ----------------------------------------------------------------------------- the mesh dump

// Numbers the items of one list in the order the elements first use them.
class FirstUseNumbers {
  public:
    explicit FirstUseNumbers(int count) : numbers_(size_t(count), -1) {}
    bool inRange(int i) const { return i >= 0 && size_t(i) < numbers_.size(); }
    // True the first time the item is met.
    bool meet(int i) {
        if (numbers_[size_t(i)] >= 0) return false;
        numbers_[size_t(i)] = written_++;
        return true;
    }
    long long number(int i) const { return numbers_[size_t(i)] + 1; }
    int written() const { return written_; }

  private:
    std::vector<int> numbers_;
    int written_ = 0;
};

bool indicesInRange(const ElementLine& line, const FirstUseNumbers& v, const FirstUseNumbers& t,
                    const FirstUseNumbers& n) {
    for (int i : line.vertices)
        if (!v.inRange(i)) return false;
    for (int i : line.texCoords)
        if (!t.inRange(i)) return false;
    for (int i : line.normals)
        if (!n.inRange(i)) return false;
    return true;
}

}  // namespace

int exportOBJFile(const char* path, PtrArray<Object*> objects, int quality, bool bake,
                  const char* lineEnd) {
    ModelExportFrame frame(quality, 0);
    ObjTextOut out(path);
    if (!out.isOpen()) {
        diagnostic("Cannot open '%s'.\n", path);
        return -1;
    }
    ObjExport writer(out, frame, bake, lineEnd ? lineEnd : "\r\n");
    writer.writeFileHeader();
    frame.walk(objects, [&writer](ExportedMesh& exported) { return writer.writeMesh(exported); });
    if (out.finish() != 0) {
        diagnostic("Cannot write '%s'.\n", path);
        return -1;
    }
    return 0;
}

int writeOBJMesh(const GeometryInterface& mesh, const char* path) {
    ObjTextOut out(path);
    if (!out.isOpen()) return -1;
    FirstUseNumbers vertices(mesh.getVertexCount());
    FirstUseNumbers texCoords(mesh.getTexCoordCount());
    FirstUseNumbers normals(mesh.getNormalCount());
    // Elements naming items the mesh lacks (a damaged mesh) are left out.
    std::vector<char> usable(size_t(mesh.getFaceCount()), 0);
    ElementLine line;
    for (int i = 0; i < mesh.getFaceCount(); ++i)
        usable[size_t(i)] =
            line.read(mesh, i) && indicesInRange(line, vertices, texCoords, normals);

    // Three passes: each list's items in the order the elements first use them.
    const auto pass = [&](FirstUseNumbers& numbers, const IntArray ElementLine::*list,
                          const char* keyword, Vector3 (GeometryInterface::*value)(int) const) {
        for (int i = 0; i < mesh.getFaceCount(); ++i) {
            if (!usable[size_t(i)]) continue;
            line.read(mesh, i);
            for (int item : line.*list)
                if (numbers.meet(item)) out.item(keyword, (mesh.*value)(item), "\n");
        }
    };
    pass(vertices, &ElementLine::vertices, "v", &GeometryInterface::getVertex);
    pass(texCoords, &ElementLine::texCoords, "vt", &GeometryInterface::getTexCoord);
    pass(normals, &ElementLine::normals, "vn", &GeometryInterface::getNormal);
    out << "# " << vertices.written() << " vertices\n\n";
    out << "# " << texCoords.written() << " texture vertices\n\n";
    out << "# " << normals.written() << " normals\n\n";

    int written = 0;
    for (int i = 0; i < mesh.getFaceCount(); ++i) {
        if (!usable[size_t(i)]) continue;
        line.read(mesh, i);
        line.write(
            out, [&](int v) { return vertices.number(v); },
            [&](int t) { return texCoords.number(t); }, [&](int n) { return normals.number(n); },
            "\n");
        ++written;
    }
    out << "# " << written << " elements\n";
    return out.finish();
}
