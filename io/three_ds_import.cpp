#include "io/three_ds_import.h"

#include <cmath>
#include <string>
#include <unordered_map>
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

constexpr int kChunkHeaderSize = 6;
constexpr int kMaxDepth = 32;
constexpr int k3dsChunksPerCursorStep = 50;
constexpr size_t k3dsReadMaxMaterials = 20000;
constexpr size_t kMaxNameBytes = 100;
constexpr double kTexCoordLimit = 1e10;
constexpr const char* kUnnamedMaterial = "unknown";
constexpr const char* kMaterialsPastTable = "%lld materials past the 20000 a file may hold";
constexpr const char* kMaterialsUnused = "%lld materials that no object made uses";

enum ChunkId : uint16_t {
    kMain = 0x4D4D,
    kEditor = 0x3D3D,
    kMaterial = 0xAFFF,
    kMaterialName = 0xA000,
    kDiffuse = 0xA020,
    kShininess = 0xA040,
    kTransparency = 0xA050,
    kColorFloat = 0x0010,
    kColorBytes = 0x0011,
    kColorFloatGamma = 0x0013,
    kPercentInt = 0x0030,
    kPercentFloat = 0x0031,
    kNamedObject = 0x4000,
    kTriangleMesh = 0x4100,
    kPoints = 0x4110,
    kFaces = 0x4120,
    kFaceMaterial = 0x4130,
    kTexCoords = 0x4140,
    kMeshMatrix = 0x4160,
};

struct ChunkHeader {
    uint16_t id = 0;
    int64_t start = 0;
    int64_t end = 0;  // held within the parent and the file
};

// A texture coordinate as the reader keeps it: far values cut to 0, then wrapped into 0..1
// (2.0 gives 1.0, -1.0 gives 0.0).
double wrapTexCoord(double value) {
    if (!std::isfinite(value) || value > kTexCoordLimit || value < -kTexCoordLimit) return 0.0;
    if (value > 1.0) return value - std::ceil(value - 1.0);
    if (value < 0.0) return value + std::ceil(-value);
    return value;
}

float finiteOrZero(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

struct MaterialRecord {
    std::string name = kUnnamedMaterial;
    float rgba[4] = {0, 0, 0, 1};
    double shininess = 0;
    double transparency = 0;
};

class ThreeDSReader {
  public:
    ThreeDSReader(BinaryInput& input, DAGNode& parent) : in_(input), parent_(parent) {}

    void readFile() {
        const ChunkHeader first = readHeader(in_.size());
        in_.seek(0);
        if (first.id == kMain || first.id == kEditor) parseChunk(in_.size(), 0);
    }

    // Makes the materials that some face of the records uses, in file order; the others are
    // counted as left out.
    void makeUsedMaterials() {
        const std::vector<bool> used = partsWithFaces(records, int(materials_.size()));
        Scene& scene = *parent_.getScene();
        for (size_t i = 0; i < materials_.size(); ++i) {
            if (!used[i]) {
                leftOut.addUnseen(kMaterialsUnused);
                continue;
            }
            const MaterialRecord& record = materials_[i];
            auto* material = new MaterialX(&scene, takeSceneName(scene, record.name).c_str());
            material->setColor(record.rgba);
            material->setTransparency(record.transparency);
            material->setSpecular(50.0, record.shininess);
        }
    }

    std::vector<ImportMeshRecord> records;
    std::vector<std::string> materialNames;  // as the faces name them: cleaned and cut
    ImportLeftOut leftOut{"3DS Import"};

  private:
    // The header at the current position, its end held within `limit`; id 0 when it cannot be
    // read or its length is below the header's.
    ChunkHeader readHeader(int64_t limit) {
        ChunkHeader h;
        h.start = in_.tell();
        if (limit - h.start < kChunkHeaderSize) return h;
        h.id = in_.u16();
        const uint32_t length = in_.u32();
        if (in_.failed() || length < kChunkHeaderSize) {
            h.id = 0;
            return h;
        }
        h.end = std::min<int64_t>(h.start + int64_t(length), limit);
        return h;
    }

    // Reads the chunk at the position and moves to its end. False when no chunk can be read
    // there: the parent's children end.
    bool parseChunk(int64_t limit, int depth) {
        const ChunkHeader h = readHeader(limit);
        if (h.id == 0 && h.end == 0) return false;
        if (++parsed_ % k3dsChunksPerCursorStep == 0) cursor_.advance();
        if (depth < kMaxDepth) dispatch(h, depth);
        in_.seek(h.end);
        return h.end > h.start;
    }

    void dispatch(const ChunkHeader& h, int depth) {
        switch (h.id) {
            case kMain:
            case kEditor:
                readChildren(h, depth, [&](const ChunkHeader&) { return false; });
                break;
            case kNamedObject:
                readNamedObject(h, depth);
                break;
            case kMaterial:
                readMaterial(h);
                break;
            default:
                break;
        }
    }

    // Reads the children up to the chunk's end; each goes to `handle` (true when it took the
    // child), else is parsed as a chunk of its own.
    template <typename Handle>
    void readChildren(const ChunkHeader& parent, int depth, Handle handle) {
        while (in_.tell() + kChunkHeaderSize <= parent.end) {
            const int64_t at = in_.tell();
            const ChunkHeader child = readHeader(parent.end);
            if (child.id == 0 || child.end <= at) break;
            in_.seek(at);
            if (handle(child)) {
                in_.seek(child.end);
                continue;
            }
            if (!parseChunk(parent.end, depth + 1)) break;
        }
        in_.seek(parent.end);
    }

    // A name as the reader keeps it: cleaned as a member's, cut to the record's 31 bytes.
    std::string readName(int64_t end, const char* defaultName) {
        return cleanImportedName(readString(end), kModelNameLength, defaultName);
    }

    std::string readString(int64_t end) {
        std::string text;
        while (in_.tell() < end && text.size() < kMaxNameBytes) {
            const uint8_t c = in_.u8();
            if (c == 0 || in_.failed()) break;
            text.push_back(char(c));
        }
        return text;
    }

    void readNamedObject(const ChunkHeader& h, int depth) {
        const std::string name = readName(h.end, "");
        Scene& scene = *parent_.getScene();
        readChildren(h, depth, [&](const ChunkHeader& child) {
            if (child.id != kTriangleMesh) return true;  // lights, cameras: skipped
            ImportMeshRecord& record = records.emplace_back();
            record.name = name.empty() ? std::string() : takeSceneName(scene, name);
            in_.seek(child.start + kChunkHeaderSize);
            readMeshChildren(child, record);
            // Nothing reaches a mesh after its chunk: one without faces makes nothing.
            if (record.mesh->getFaceCount() == 0) records.pop_back();
            return true;
        });
    }

    void readMeshChildren(const ChunkHeader& mesh, ImportMeshRecord& record) {
        readChildren(mesh, 0, [&](const ChunkHeader& child) {
            in_.seek(child.start + kChunkHeaderSize);
            if (child.id == kPoints) readPoints(child, *record.mesh);
            if (child.id == kFaces) readFaces(child, *record.mesh);
            if (child.id == kTexCoords) readTexCoords(child, *record.mesh);
            ++parsed_;
            return true;
        });
    }

    // A 16-bit count, held to the items of `itemSize` bytes that fit before the end.
    int readCount(int64_t end, int itemSize) {
        const int count = in_.u16();
        const int64_t fit = std::max<int64_t>(0, (end - in_.tell()) / itemSize);
        return int(std::min<int64_t>(count, fit));
    }

    void readPoints(const ChunkHeader& h, ObjDB& mesh) {
        const int n = readCount(h.end, 12);
        for (int i = 0; i < n; ++i) {
            const float x = in_.f32(), y = in_.f32(), z = in_.f32();
            mesh.addVertex({finiteOrZero(x), finiteOrZero(z), -double(finiteOrZero(y))});
        }
    }

    void readFaces(const ChunkHeader& h, ObjDB& mesh) {
        const int n = readCount(h.end, 8);
        const int firstFace = mesh.getFaceCount();
        for (int i = 0; i < n; ++i) {
            int corners[3];
            for (int& c : corners)
                c = in_.u16();
            in_.u16();  // edge flags
            mesh.addFace(kElementFace, 0, 3, corners, 3, corners, 0, nullptr, -1);
        }
        readChildren(h, 0, [&](const ChunkHeader& child) {
            if (child.id != kFaceMaterial) return true;
            in_.seek(child.start + kChunkHeaderSize);
            readFaceMaterial(child, mesh, firstFace);
            return true;
        });
    }

    void readFaceMaterial(const ChunkHeader& h, ObjDB& mesh, int firstFace) {
        const int part = findMaterialIndex(readName(h.end, kUnnamedMaterial));
        const int n = readCount(h.end, 2);
        for (int i = 0; i < n; ++i) {
            const int face = firstFace + in_.u16();
            if (face < mesh.elements.count()) mesh.elements[face].part = part;
        }
    }

    void readTexCoords(const ChunkHeader& h, ObjDB& mesh) {
        if (mesh.texCoords.count() > 0) return;
        const int n = readCount(h.end, 8);
        for (int i = 0; i < n; ++i) {
            const double u = wrapTexCoord(in_.f32());
            const double v = wrapTexCoord(in_.f32());
            mesh.addTexCoord({u, v, 0});
        }
    }

    int findMaterialIndex(const std::string& name) const {
        const auto found = materialIndex_.find(name);
        return found == materialIndex_.end() ? 0 : found->second;
    }

    void readMaterial(const ChunkHeader& h) {
        MaterialRecord record;
        readChildren(h, 0, [&](const ChunkHeader& child) {
            in_.seek(child.start + kChunkHeaderSize);
            if (child.id == kMaterialName) record.name = readName(child.end, kUnnamedMaterial);
            if (child.id == kDiffuse) readColour(child, record.rgba);
            if (child.id == kShininess) record.shininess = readPercent(child);
            if (child.id == kTransparency) record.transparency = readPercent(child);
            return true;
        });
        if (materials_.size() >= k3dsReadMaxMaterials) {
            leftOut.add(kMaterialsPastTable);
            return;
        }
        materialIndex_.emplace(record.name, int(materialNames.size()));  // the first one wins
        materialNames.push_back(record.name);
        materials_.push_back(std::move(record));
    }

    void readColour(const ChunkHeader& h, float rgba[4]) {
        readChildren(h, 0, [&](const ChunkHeader& child) {
            in_.seek(child.start + kChunkHeaderSize);
            if (child.id == kColorFloat || child.id == kColorFloatGamma) {
                for (int i = 0; i < 3; ++i)
                    rgba[i] = finiteOrZero(in_.f32());
            } else if (child.id == kColorBytes) {
                for (int i = 0; i < 3; ++i)
                    rgba[i] = float(in_.u8()) / 255.0f;
            }
            return true;
        });
    }

    double readPercent(const ChunkHeader& h) {
        double value = 0;
        readChildren(h, 0, [&](const ChunkHeader& child) {
            in_.seek(child.start + kChunkHeaderSize);
            if (child.id == kPercentInt) value = in_.i16() / 100.0;
            if (child.id == kPercentFloat) value = finiteOrZero(in_.f32());
            return true;
        });
        return value;
    }

    BinaryInput& in_;
    DAGNode& parent_;
    BusyCursor cursor_{true, false};
    int parsed_ = 0;
    std::vector<MaterialRecord> materials_;  // made once the faces tell which are used
    std::unordered_map<std::string, int> materialIndex_;
};

}  // namespace

int import3DSInput(BinaryInput& input, const char* path, DAGNode* parent,
                   PtrArray<Object*>& created) {
    if (!input.isOpen() || !parent || !parent->getScene()) return -1;
    ThreeDSReader reader(input, *parent);
    reader.readFile();
    reader.makeUsedMaterials();
    int nameCounter = 1;
    const ImportedObjectSettings settings{path, ObjectP::kFile3ds, &nameCounter, &reader.leftOut};
    makeImportedObjects(reader.records, reader.materialNames, *parent, settings, created);
    reader.leftOut.tell();
    return 0;
}

int import3DSFile(const char* path, DAGNode* parent, PtrArray<Object*>& created) {
    BinaryInput input(path, BinaryInput::ByteOrder::Little);
    return import3DSInput(input, path, parent, created);
}
