#include "io/c4d_import.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/busy_cursor.h"
#include "core/diagnostics.h"
#include "core/matrix4.h"
#include "core/scene.h"
#include "geometry/obj_db.h"
#include "io/binary_input.h"
#include "io/c4d_chunks.h"
#include "io/import_left_out.h"
#include "io/imported_mesh_object.h"
#include "io/model_name_table.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"

namespace {

constexpr uint32_t kLowestVersion = 5000;
constexpr int kC4DChunksPerCursorStep = 20;
// The names of a chunk that gave none.
constexpr const char* kUnnamedObject = "C4D Object";
constexpr const char* kUnnamedMaterial = "C4D Material";
constexpr size_t kC4DReadMaxMaterials = 20000;
constexpr const char* kMaterialsPastTable = "%lld materials past the 20000 a file may hold";
constexpr const char* kMaterialsUnused = "%lld materials that no object uses";

struct ChunkHead {
    uint32_t id = 0;
    int64_t end = 0;  // the offset after the chunk, clamped to the file
};

// The next chunk's head; identifier 0 (the end of a list) at the end of the file or of the
// enclosing chunk.
ChunkHead readHead(BinaryInput& in, int64_t listEnd) {
    if (in.tell() + 8 > listEnd) return {};
    ChunkHead head;
    head.id = in.u32() & kC4DIdentifierMask;
    const uint32_t size = in.u32();
    if (in.failed()) return {};
    head.end = std::min<int64_t>(in.tell() + int64_t(size), listEnd);
    return head;
}

// A float as the mesh can keep it: not finite reads as 0.
float finiteFloat(BinaryInput& in) {
    const float value = in.f32();
    return std::isfinite(value) ? value : 0.0f;
}

Vector3 readVector(BinaryInput& in) {
    const float x = finiteFloat(in), y = finiteFloat(in), z = finiteFloat(in);
    return {x, y, z};
}

// One face as read, its corners indices into the object's points.
struct C4DFace {
    uint32_t corners[4];
    int count;
    bool withTexCoords;
};

// What one object chunk gave.
struct C4DObjectRecord {
    std::string name;
    bool placed = false;
    Vector3 position{}, xAxis{1, 0, 0}, yAxis{0, 1, 0}, zAxis{0, 0, 1};
    Vector3 origin{}, scale{1, 1, 1}, rotate{};
    ObjDB mesh;
    std::vector<C4DFace> faces;
    bool texCoordsRead = false;
    uint32_t material = 0;
};

// What one material chunk gave; made into a material when an object with faces first names it.
struct C4DMaterialRecord {
    std::string name;
    float rgba[4] = {0, 0, 0, 1};
    float transparency = 0, s = 0, b = 0;
    std::string taken;  // the material's name in the scene, once made
};

class C4DReader {
  public:
    C4DReader(BinaryInput& in, const char* path, DAGNode& parent, PtrArray<Object*>& created)
        : in_(in), path_(path), parent_(parent), scene_(*parent.getScene()), created_(created) {}

    void run() {
        BusyCursor cursor(true, false);
        int chunks = 0;
        for (ChunkHead head = readHead(in_, in_.size()); head.id != 0;
             head = readHead(in_, in_.size())) {
            if (++chunks % kC4DChunksPerCursorStep == 0) cursor.advance();
            if (head.id == kC4DObject) readObject(head.end);
            if (head.id == kC4DMaterial) readMaterial(head.end);
            in_.seek(head.end);
        }
        for (const C4DMaterialRecord& material : materials_)
            if (material.taken.empty()) leftOut_.addUnseen(kMaterialsUnused);
        leftOut_.tell();
    }

  private:
    // ------------------------------------------------------------------------- objects

    void readObject(int64_t end) {
        C4DObjectRecord record;
        for (ChunkHead head = readHead(in_, end); head.id != 0; head = readHead(in_, end)) {
            readObjectChunk(head, record);
            in_.seek(head.end);
        }
        makeObject(record);
    }

    void readObjectChunk(const ChunkHead& head, C4DObjectRecord& record) {
        switch (head.id) {
            case kC4DPlacement:
                readPlacement(record);
                break;
            case kC4DPoints:
                forEachCounted(head.end, 12, [&] {
                    const Vector3 p = readVector(in_);
                    record.mesh.addVertex({p[0], p[1], -p[2]});
                });
                break;
            case kC4DTriangles16:
            case kC4DQuads16:
            case kC4DTriangles32:
            case kC4DQuads32:
                readFaces(head, record);
                break;
            case kC4DTexCoords:
                readTexCoords(head.end, record);
                break;
            case kC4DTexture:
                in_.skip(8 + 13 * 4 + 3 + 4);
                record.material = in_.u32();
                break;
            default:
                break;
        }
    }

    void readPlacement(C4DObjectRecord& record) {
        in_.skip(8);
        auto flipped = [this] {
            const Vector3 v = readVector(in_);
            return Vector3{v[0], v[1], -v[2]};
        };
        record.position = flipped();
        record.xAxis = flipped();
        record.yAxis = flipped();
        const Vector3 z = readVector(in_);
        record.zAxis = {-z[0], -z[1], z[2]};
        record.origin = flipped();
        record.scale = readVector(in_);
        record.rotate = flipped();
        record.name =
            cleanImportedName(in_.string16(kModelNameLength), kModelNameLength, kUnnamedObject);
        record.placed = !in_.failed();
    }

    // Calls read once per item of a counted list (a count, an unused word, the items), as long
    // as a whole item of itemBytes remains in the chunk.
    template <typename Read>
    void forEachCounted(int64_t end, int itemBytes, Read read, int gapBytes = 0) {
        const uint32_t count = in_.u32();
        in_.skip(4 + gapBytes);
        for (uint32_t i = 0; i < count && in_.tell() + itemBytes <= end; ++i)
            read();
    }

    void readTexCoords(int64_t end, C4DObjectRecord& record) {
        forEachCounted(
            end, 8,
            [&] {
                const float u = finiteFloat(in_), v = finiteFloat(in_);
                record.mesh.addTexCoord({u, v, 0});
            },
            2);
        record.texCoordsRead = true;
    }

    void readFaces(const ChunkHead& head, C4DObjectRecord& record) {
        const bool quads = head.id == kC4DQuads16 || head.id == kC4DQuads32;
        const bool wide = head.id == kC4DTriangles32 || head.id == kC4DQuads32;
        const int corners = quads ? 4 : 3;
        forEachCounted(head.end, corners * (wide ? 4 : 2), [&] {
            C4DFace face{{}, corners, record.texCoordsRead};
            for (int c = 0; c < corners; ++c)
                face.corners[c] = wide ? in_.u32() : in_.u16();
            record.faces.push_back(face);
        });
    }

    // The faces whose corners all name a point read; texture indices only where they all name a
    // texture coordinate too.
    static void addFaces(C4DObjectRecord& record) {
        const uint32_t points = uint32_t(record.mesh.getVertexCount());
        const uint32_t texCoords = uint32_t(record.mesh.getTexCoordCount());
        int dropped = 0;
        for (const C4DFace& face : record.faces) {
            int indices[4];
            bool inside = true, texInside = face.withTexCoords;
            for (int c = 0; c < face.count; ++c) {
                indices[c] = int(face.corners[c]);
                inside = inside && face.corners[c] < points;
                texInside = texInside && face.corners[c] < texCoords;
            }
            if (!inside) {
                ++dropped;
                continue;
            }
            record.mesh.addFace(kElementFace, 0, face.count, indices, texInside ? face.count : 0,
                                indices, 0, nullptr, -1);
        }
        if (dropped > 0)
            diagnostic("C4D Import: %d faces name missing points, left out !\n", dropped);
    }

    void makeObject(C4DObjectRecord& record) {
        addFaces(record);
        if (record.mesh.getFaceCount() == 0) return;
        if (created_.count() >= kMaxImportedObjects) {
            leftOut_.add(kObjectsPastLimit);
            return;
        }
        const std::string origName = record.name.empty() ? kUnnamedObject : record.name;
        const std::string name = takeSceneName(scene_, origName);
        ObjectP* object = newImportedObject(parent_, name, origName, path_, ObjectP::kFileC4D);
        created_.append(object);
        Transform& transform = object->getTransform();
        transform.setTranslate(record.origin);
        transform.setRotate(record.rotate);
        transform.setScale(record.scale);
        Matrix4 placement;
        placement.setAxesAndOrigin(record.position, record.xAxis, record.yAxis, record.zAxis);
        transform.setMatrix(placement);
        if (record.material > 0 && record.material <= materials_.size()) {
            const std::string& material = takeMaterial(materials_[record.material - 1]);
            object->setPartMaterial(0, material.c_str(), Object::kFront);
        }
        if (!fillImportedMesh(*object, record.mesh, ImportedMeshCopy::kPartFaces))
            dropImportedObject(created_, object);
    }

    // ------------------------------------------------------------------------- materials

    void readMaterial(int64_t end) {
        C4DMaterialRecord record;
        for (ChunkHead head = readHead(in_, end); head.id != 0; head = readHead(in_, end)) {
            if (head.id == kC4DMaterialName) {
                record.name = cleanImportedName(in_.string16(kModelNameLength), kModelNameLength,
                                                kUnnamedMaterial);
            }
            if (head.id == kC4DMaterialColour) {
                record.rgba[0] = finiteFloat(in_);
                record.rgba[1] = finiteFloat(in_);
                record.rgba[2] = finiteFloat(in_);
            }
            if (head.id == kC4DMaterialTransparency) {
                in_.skip(12);
                record.transparency = finiteFloat(in_);
            }
            if (head.id == kC4DMaterialSpecular) {
                // 4 floats, an empty string at least, a float, a word, 3 floats, 7 words.
                in_.skip(16);
                in_.skip(in_.u16());
                in_.skip(4 + 4 + 12 + 28);
                record.s = finiteFloat(in_);
                record.b = finiteFloat(in_);
            }
            in_.seek(head.end);
        }
        if (materials_.size() >= kC4DReadMaxMaterials) {
            leftOut_.add(kMaterialsPastTable);
            return;
        }
        if (record.name.empty()) record.name = kUnnamedMaterial;
        materials_.push_back(std::move(record));
    }

    // The material of the record, made in the scene the first time an object takes it.
    const std::string& takeMaterial(C4DMaterialRecord& record) {
        if (!record.taken.empty()) return record.taken;
        record.taken = takeSceneName(scene_, record.name);
        auto* material = new MaterialX(&scene_, record.taken.c_str());
        material->setColor(record.rgba);
        material->setTransparency(record.transparency);
        material->setSpecular((1.0 - record.s) * 200.0, record.b);
        return record.taken;
    }

    BinaryInput& in_;
    const char* path_;
    DAGNode& parent_;
    Scene& scene_;
    PtrArray<Object*>& created_;
    std::vector<C4DMaterialRecord> materials_;
    ImportLeftOut leftOut_{"C4D Import"};
};

}  // namespace

int importC4DFile(const char* path, DAGNode* parent, PtrArray<Object*>& created) {
    if (!parent || !parent->getScene()) return -1;
    BinaryInput in(path, BinaryInput::ByteOrder::Big);
    if (!in.isOpen()) return -1;
    char magic[4], type[4];
    in.bytes(magic, 4);
    in.skip(4);
    in.bytes(type, 4);
    const uint32_t version = in.u32();
    if (in.failed() || std::memcmp(magic, "MC50", 4) != 0 || std::memcmp(type, "DOK5", 4) != 0 ||
        version < kLowestVersion) {
        return -1;
    }
    C4DReader(in, path, *parent, created).run();
    return 0;
}
