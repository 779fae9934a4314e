#include "io/dxf_export.h"

#include <cstdio>
#include <cstring>

#include "core/c_locale_numbers.h"
#include "core/diagnostics.h"
#include "core/matrix_ops.h"
#include "geometry/geometry_interface.h"
#include "io/binary_output.h"
#include "io/dxf_colors.h"
#include "io/model_export_frame.h"

namespace {

constexpr int kDxfMaxCorners = 4;
// The longest layer name written: a face's head line of 100 characters holds it with its line
// end.
constexpr size_t kLongestLayerName = 81;

class DXFWriter {
  public:
    DXFWriter(BinaryOutput& out, ModelExportFrame& frame, bool bake, const char* lineEnd)
        : out_(out), frame_(frame), bake_(bake), end_(lineEnd) {}

    void writeStart() {
        lines({"999", "CREATED_BY_TOLBRENT_3D-ORVIKALUNDE", "999", "DXF_FILE", "  0", "SECTION",
               "  2", "ENTITIES"});
    }
    void writeEnd() { lines({"0", "ENDSEC", "   0", "EOF"}); }

    int writeMesh(ExportedMesh& exported) {
        const std::vector<ExportSection> sections = exported.sections("-Sec %d");
        if (sections.empty()) {
            diagnostic("write_c4d: no geometry to export!%s", "\r\n");
            return -1;
        }
        frame_.countInspected(exported.parts.total());
        for (const ExportSection& section : sections)
            writeFaces(*exported.mesh, section);
        return 0;
    }

  private:
    void lines(std::initializer_list<const char*> texts) {
        for (const char* text : texts) {
            out_.text(text);
            out_.text(end_);
        }
    }

    void coordinate(int code, double value) {
        char text[64];
        const int n = snprintfInC(text, sizeof text, "%d%s%lf%s", code, end_, value, end_);
        out_.text(std::string_view(text, size_t(n > 0 ? n : 0)));
    }

    void writeFaces(const PackedObjDB& mesh, const ExportSection& section) {
        const int colour = nearestDXFColor(section.colour.data());
        std::string layer = section.name.substr(0, kLongestLayerName);
        sanitizeDXFLayerName(layer);
        char colourLine[48];
        std::snprintf(colourLine, sizeof colourLine, "62%s   %d%s", end_, colour, end_);
        IntArray corners;
        int kind = 0, part = 0;
        for (int i = 0; i < mesh.getFaceCount(); ++i) {
            corners.clear();
            mesh.getElementCorners(i, kind, part, corners);
            const bool inSection = section.part < 0 ? part < 0 : part == section.part;
            if (kind != kElementFace || !inSection || corners.count() < 3 || corners.count() > 4)
                continue;
            lines({"0", "3DFACE", "  8"});
            out_.text(layer);
            out_.text(end_);
            out_.text(colourLine);
            for (int c = 0; c < 4; ++c) {
                Vector3 p = mesh.getVertex(corners[std::min(c, corners.count() - 1)]);
                if (bake_) p = transformPoint(section.world, p);
                coordinate(10 + c, p[0]);
                coordinate(20 + c, -p[2]);
                coordinate(30 + c, p[1]);
            }
        }
    }

    BinaryOutput& out_;
    ModelExportFrame& frame_;
    const bool bake_;
    const char* end_;
};

}  // namespace

void sanitizeDXFLayerName(std::string& name) {
    for (char& c : name)
        if (std::strchr(" !.\\/(),", c) && c != '\0') c = '_';
}

int exportDXFFile(const char* path, PtrArray<Object*> objects, bool bake, int quality,
                  const char* lineEnd) {
    BinaryOutput out(path, BinaryOutput::ByteOrder::Big, ".tolbrent-dxf-");
    if (!out.isOpen()) {
        diagnostic("Cannot open '%s'.\n", path);
        return -1;
    }
    ModelExportFrame frame(quality, kDxfMaxCorners);
    DXFWriter writer(out, frame, bake, lineEnd ? lineEnd : "\r\n");
    writer.writeStart();
    if (frame.walk(objects, [&writer](ExportedMesh& m) { return writer.writeMesh(m); }) != 0)
        return -1;
    writer.writeEnd();
    return out.finish();
}
