#include "io/lwo_import.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/busy_cursor.h"
#include "core/scene.h"
#include "io/binary_input.h"
#include "io/import_left_out.h"
#include "io/import_mesh_records.h"
#include "io/imported_mesh_object.h"
#include "io/model_name_table.h"
#include "materials/material_x.h"
#include "objects/primitives/object_p.h"

namespace {

constexpr int kLwoChunksPerCursorStep = 200;
constexpr size_t kLwoReadMaxTags = 20000;
constexpr int kMaxStringBytes = 100;
constexpr double kDegreesPerRadian = 57.2957763671875;
// The corner count of a current-form polygon is in the low 10 bits; the high ones are flags.
constexpr int kCornerCountMask = 0x03FF;
// The name of a surface, and of a tag, that the file left empty.
constexpr const char* kUnnamedSurface = "LWO surface";
constexpr const char* kTagsPastTable = "%lld surface tags past the 20000 a file may hold";
constexpr const char* kSurfacesPastTable = "%lld surfaces past the 20000 a file may hold";
constexpr const char* kSurfacesUnused = "%lld surfaces that no object made uses";

using Id = std::array<char, 4>;

bool is(const Id& id, const char* text) {
    return std::memcmp(id.data(), text, 4) == 0;
}

float finiteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

struct SurfaceValues {
    std::string name;
    float colour[3] = {1, 1, 1};
    double diffuse = 1.0, reflectivity = 0.0, glossiness = 50.0, specular = 0.0;
    double transparency = 0.0;
};

class LwoReader {
  public:
    LwoReader(BinaryInput& input, DAGNode& parent) : in_(input), parent_(parent) {}

    void read() {
        while (in_.remaining() >= 8) {
            if (++chunks_ % kLwoChunksPerCursorStep == 0) cursor_.advance();
            const Id id = readId();
            const int64_t length = in_.u32();
            const int64_t start = in_.tell();
            const int64_t end = std::min(start + length, in_.size());
            if (is(id, "FORM")) {
                const Id type = readId();
                if (in_.failed()) break;
                current_ = is(type, "LWO2");
                if (!current_ && !is(type, "LWOB")) in_.seek(end);
                continue;
            }
            dispatch(id, end);
            in_.seek(end + ((end - start) & 1));
        }
    }

    // Makes a material of each surface that names the tag of some polygon, in file order (the
    // first of a name; objects find their material by the tag's name); the others are counted
    // as left out.
    void makeUsedSurfaces() {
        const std::vector<bool> used = partsWithFaces(records, int(tags.size()));
        std::unordered_set<std::string> usedNames;
        for (size_t m = 0; m < tags.size(); ++m)
            if (used[m]) usedNames.insert(tags[m]);
        for (const SurfaceValues& surface : surfaces_) {
            if (usedNames.erase(surface.name) == 0) {
                leftOut.addUnseen(kSurfacesUnused);
                continue;
            }
            makeMaterial(surface);
        }
    }

    std::vector<ImportMeshRecord> records;
    std::vector<std::string> tags;  // cleaned and cut as the surfaces' names are
    ImportLeftOut leftOut{"LWO Import"};

  private:
    Id readId() {
        Id id{};
        in_.bytes(id.data(), 4);
        return id;
    }

    void dispatch(const Id& id, int64_t end) {
        if (is(id, "TAGS") || is(id, "SRFS")) readTags(end);
        else if (is(id, "LAYR")) readLayer(end);
        else if (is(id, "PNTS")) readPoints(end);
        else if (is(id, "VMAP")) readVertexMap(end);
        else if (is(id, "POLS")) readPolygons(end);
        else if (is(id, "PTAG")) readPolygonTags(end);
        else if (is(id, "SURF")) readSurface(end);
    }

    // An S0 name as the reader keeps it: cleaned as a member's, cut to 31 bytes.
    std::string readName(int64_t end, const char* defaultName) {
        return cleanImportedName(readString(end), kModelNameLength, defaultName);
    }

    // S0: up to the zero byte (at most 100 bytes looked at), then the pad byte of an odd count.
    std::string readString(int64_t end) {
        std::string text;
        int consumed = 0;
        while (in_.tell() < end && consumed < kMaxStringBytes) {
            const uint8_t c = in_.u8();
            ++consumed;
            if (c == 0) break;
            text.push_back(char(c));
        }
        if (consumed % 2 == 1 && in_.tell() < end) in_.u8();
        return text;
    }

    int readIndex() {
        const uint8_t first = in_.u8();
        if (first != 0xFF) return first << 8 | in_.u8();
        const int high = in_.u8();
        const int middle = in_.u8();
        return high << 16 | middle << 8 | in_.u8();
    }

    // A new current layer. The one before, when it holds nothing, is dropped: no chunk reaches
    // a layer once the next has begun.
    ImportMeshRecord& newLayer() {
        if (!records.empty() && records.back().mesh->getVertexCount() == 0 &&
            records.back().mesh->getFaceCount() == 0) {
            records.pop_back();
        }
        ImportMeshRecord& record = records.emplace_back();
        record.name = "LWO group";
        return record;
    }

    ImportMeshRecord& currentLayer() { return records.empty() ? newLayer() : records.back(); }

    void readTags(int64_t end) {
        while (in_.tell() < end && !in_.failed()) {
            std::string name = readName(end, kUnnamedSurface);
            if (tags.size() < kLwoReadMaxTags) {
                tags.push_back(std::move(name));
            } else {
                leftOut.add(kTagsPastTable);
            }
        }
    }

    void readLayer(int64_t end) {
        in_.u16();  // layer number
        in_.u16();  // flags
        Vector3 pivot;
        for (double& c : pivot)
            c = finiteOrZero(in_.f32());
        const std::string name = readName(end, "");
        ImportMeshRecord& record = newLayer();
        record.pivot = pivot;
        record.fromLayer = true;
        record.name = name.empty() ? name : takeSceneName(*parent_.getScene(), name);
    }

    void readPoints(int64_t end) {
        ObjDB& mesh = *(current_ ? currentLayer() : newLayer()).mesh;
        const int64_t n = (end - in_.tell()) / 12;
        for (int64_t i = 0; i < n; ++i) {
            const float x = in_.f32(), y = in_.f32(), z = in_.f32();
            mesh.addVertex({finiteOrZero(x), finiteOrZero(y), -double(finiteOrZero(z))});
        }
    }

    // Texture coordinates from the first "TXUV" map, placed at their point index; points without
    // an entry get (0, 0).
    void readVertexMap(int64_t end) {
        ObjDB& mesh = *currentLayer().mesh;
        const Id type = readId();
        const int dimension = in_.u16();
        readString(end);
        if (!is(type, "TXUV") || mesh.texCoords.count() > 0 || dimension < 2) return;
        const int points = mesh.vertices.count();
        for (int i = 0; i < points; ++i)
            mesh.addTexCoord({0, 0, 0});
        while (in_.tell() < end && !in_.failed()) {
            const int point = readIndex();
            const float u = finiteOrZero(in_.f32());
            const float v = finiteOrZero(in_.f32());
            for (int d = 2; d < dimension; ++d)
                in_.f32();
            if (point < points) mesh.texCoords[point] = Vector3{u, v, 0};
        }
    }

    void readPolygons(int64_t end) {
        ObjDB& mesh = *currentLayer().mesh;
        if (current_) readId();  // the polygon type
        firstPolygon_ = mesh.getFaceCount();
        std::vector<int> corners;
        while (in_.tell() < end && !in_.failed()) {
            const int count = current_ ? (in_.u16() & kCornerCountMask) : in_.u16();
            corners.clear();
            for (int c = 0; c < count && in_.tell() < end; ++c)
                corners.push_back(current_ ? readIndex() : in_.u16());
            const int part = current_ ? 0 : in_.i16() - 1;
            if (in_.failed() || corners.empty()) continue;
            const int n = int(corners.size());
            mesh.addFace(kElementFace, part, n, corners.data(), n, corners.data(), 0, nullptr, -1);
        }
    }

    void readPolygonTags(int64_t end) {
        ObjDB& mesh = *currentLayer().mesh;
        if (!is(readId(), "SURF")) return;
        while (in_.tell() < end && !in_.failed()) {
            const int polygon = firstPolygon_ + readIndex();
            const int tag = in_.u16();
            if (!in_.failed() && polygon < mesh.elements.count())
                mesh.elements[polygon].part = tag;
        }
    }

    void readSurface(int64_t end) {
        SurfaceValues values;
        values.name = readName(end, kUnnamedSurface);
        if (current_) readString(end);  // the source surface
        while (in_.remaining() >= 6 && in_.tell() + 6 <= end) {
            const Id id = readId();
            const int64_t length = in_.u16();
            const int64_t subEnd = std::min(in_.tell() + length, end);
            readSurfaceValue(id, values);
            in_.seek(subEnd + (length & 1));
        }
        if (surfaces_.size() >= kLwoReadMaxTags) {
            leftOut.add(kSurfacesPastTable);
            return;
        }
        surfaces_.push_back(std::move(values));
    }

    void makeMaterial(const SurfaceValues& values) {
        Scene& scene = *parent_.getScene();
        auto* material = new MaterialX(&scene, takeSceneName(scene, values.name).c_str());
        const float rgba[4] = {float(values.colour[0] * values.diffuse),
                               float(values.colour[1] * values.diffuse),
                               float(values.colour[2] * values.diffuse), 1.0f};
        material->setColor(rgba);
        material->setReflectivity(values.reflectivity);
        material->setTransparency(values.transparency);
        material->setSpecular(values.glossiness, values.specular);
    }

    // One value: a float and an envelope index in the current form, a 16-bit fraction of 256 in
    // the older one.
    double readLevel() {
        if (!current_) return in_.u16() / 256.0;
        const double value = finiteOrZero(in_.f32());
        in_.u16();
        return value;
    }

    void readSurfaceValue(const Id& id, SurfaceValues& values) {
        if (is(id, "COLR")) {
            for (float& c : values.colour)
                c = current_ ? finiteOrZero(in_.f32()) : float(in_.u8()) / 255.0f;
        } else if (is(id, "DIFF")) {
            values.diffuse = readLevel();
        } else if (is(id, "REFL")) {
            values.reflectivity = readLevel();
        } else if (is(id, "TRAN")) {
            values.transparency = readLevel();
        } else if (is(id, "SPEC")) {
            values.specular = readLevel();
        } else if (is(id, "GLOS")) {
            values.glossiness = readLevel() * 198.0 + 2.0;
        } else if (is(id, "SMAN") && !records.empty()) {
            records.back().creaseAngle = float(finiteOrZero(in_.f32()) * kDegreesPerRadian);
        }
    }

    BinaryInput& in_;
    DAGNode& parent_;
    BusyCursor cursor_{true, false};
    bool current_ = true;
    std::vector<SurfaceValues> surfaces_;  // made once the polygons tell which are used
    int firstPolygon_ = 0;
    int chunks_ = 0;
};

}  // namespace

int importLwoInput(BinaryInput& input, const char* path, DAGNode* parent,
                   PtrArray<Object*>& created) {
    if (!input.isOpen() || !parent || !parent->getScene()) return -1;
    LwoReader reader(input, *parent);
    reader.read();
    reader.makeUsedSurfaces();
    if (!reader.tags.empty()) {
        int nameCounter = 1;
        const ImportedObjectSettings settings{path, ObjectP::kFileLwo, &nameCounter,
                                              &reader.leftOut};
        makeImportedObjects(reader.records, reader.tags, *parent, settings, created);
    }
    reader.leftOut.tell();
    return 0;
}

int importLwoFile(const char* path, DAGNode* parent, PtrArray<Object*>& created) {
    BinaryInput input(path, BinaryInput::ByteOrder::Big);
    return importLwoInput(input, path, parent, created);
}
