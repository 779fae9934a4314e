#include "io/fact_import.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/busy_cursor.h"
#include "core/diagnostics.h"
#include "core/matrix_ops.h"
#include "core/scene.h"
#include "core/transform.h"
#include "core/vector_ops.h"
#include "geometry/obj_db.h"
#include "io/binary_input.h"
#include "io/fact_numbers.h"
#include "io/import_left_out.h"
#include "io/imported_mesh_object.h"
#include "io/model_name_table.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"

namespace {

constexpr int kFactChunksPerCursorStep = 1000;
constexpr int kGroupLinkBytes = 522;
constexpr int kGroupAttributeBytes = 58;
constexpr uint32_t kNoParentLimit = 0x7FFFFFFF;

uint32_t tag(const char* text) {
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
           (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

double finite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

double readExtended(BinaryInput& in) {
    uint8_t bytes[kFactExtendedBytes];
    in.bytes(bytes, kFactExtendedBytes);
    return finite(extendedToDouble(bytes));
}

Matrix4 readExtendedMatrix(BinaryInput& in) {
    Matrix4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = readExtended(in);
    return m;
}

constexpr const char* kGroupsWithoutPolygons = "%lld groups without polygons";

// The group being read: every chunk goes to the group last begun, so a group is complete when
// the next one begins (or the file ends), and only then is its object made, when it has faces.
struct FactGroup {
    std::string name;      // the "GINF" name, cleaned and cut; empty until it comes
    std::string origName;  // "FACT group<n>", the name it was numbered with
    Transform transform;
    bool hasAttributes = false;
    uint16_t attributeFlags = 0;
    uint8_t colours[8][4] = {};
    ObjDB mesh;
};

class FactReader {
  public:
    FactReader(BinaryInput& in, const char* path, DAGNode& parent, PtrArray<Object*>& created)
        : in_(in), path_(path), parent_(parent), scene_(*parent.getScene()), created_(created) {
        // The bottom of the group tree: geometry outside any group has no group to receive it.
        stack_.push_back(kNoParentLimit);
    }

    void read() {
        BusyCursor cursor(true, false);
        int chunks = 0;
        while (in_.tell() < in_.size() && !in_.failed()) {
            if (++chunks % kFactChunksPerCursorStep == 0) cursor.advance();
            const uint32_t id = in_.u32();
            int64_t length = in_.u32();
            if (in_.failed()) break;
            uint32_t formType = 0;
            if (id == tag("FORM")) {
                formType = in_.u32();
                if (in_.failed()) break;
                length -= 4;
            }
            if (length > 0) dispatch(id, formType, length);
        }
        finishGroup();
        if (dropped_ > 0)
            diagnostic("FACT Import: %d polygons name missing vertices, left out !\n", dropped_);
        leftOut_.tell();
    }

  private:
    void dispatch(uint32_t id, uint32_t formType, int64_t length) {
        const int64_t end = in_.tell() + length;
        if (id == tag("FORM")) {
            if (formType == tag("GRUP")) newGroup();
            const bool entered =
                formType == tag("3DFL") || formType == tag("GHDR") || formType == tag("GRUP");
            if (!entered) in_.seek(end);
            return;
        }
        if (id == tag("GINF")) return readGroupInfo();
        if (id == tag("GLNK")) return in_.skip(kGroupLinkBytes);
        if (id == tag("GSTR")) return readGroupPlacement();
        if (id == tag("GATR")) {
            readGroupAttributes();
            if (length > kGroupAttributeBytes) in_.seek(end);
            return;
        }
        if (id == tag("CORD")) return readCoordinates(length, 12);
        if (id == tag("DCOR")) return readCoordinates(length, 24);
        if (id == tag("XCOR")) return in_.seek(end);
        if (id == tag("NVRT")) return readVertexNormals(length);
        if (id == tag("ELEM")) return readElements(end);
        in_.seek(end);
    }

    void newGroup() {
        finishGroup();
        char name[Scene::kNameBufferSize];
        std::snprintf(name, sizeof name, "FACT group%d", groupCounter_++);
        group_ = std::make_unique<FactGroup>();
        group_->origName = name;
        while (stack_.size() > 1 && stack_.back() == 0)
            stack_.pop_back();
        if (stack_.back() > 0) --stack_.back();
        stack_.push_back(0);
    }

    // The finished group's object, with its placement, material and mesh; nothing for a group
    // without polygons.
    void finishGroup() {
        if (!group_) return;
        std::unique_ptr<FactGroup> group = std::move(group_);
        if (group->mesh.getFaceCount() == 0) {
            leftOut_.addUnseen(kGroupsWithoutPolygons);
            return;
        }
        if (created_.count() >= kMaxImportedObjects) {
            leftOut_.add(kObjectsPastLimit);
            return;
        }
        const bool named = !group->name.empty();
        const std::string name = takeSceneName(scene_, named ? group->name : group->origName);
        ObjectP* object = newImportedObject(parent_, name, named ? name : group->origName, path_,
                                            ObjectP::kFileFact);
        created_.append(object);
        object->getTransform() = group->transform;
        if (group->hasAttributes) giveMaterial(*object, *group);
        fillImportedMesh(*object, group->mesh, ImportedMeshCopy::kPartFaces);
    }

    void readGroupInfo() {
        in_.skip(8);  // vertex and face counts: the file's own lists decide
        in_.skip(4 + 24 + 4);
        const int nameLength = in_.u8();
        char text[32] = {};
        in_.bytes(text, 31);
        in_.skip(4 + 2);
        const Matrix4 world = mirrorFactMatrix(readExtendedMatrix(in_));
        in_.skip(3 * kFactMatrixBytes);
        const uint32_t children = in_.u32();
        in_.skip(8);
        stack_.back() = children;
        if (!group_) return;
        const std::string name = cleanImportedName(
            std::string_view(text, size_t(std::min(nameLength, int(kModelNameLength)))),
            kModelNameLength, "");
        if (!name.empty()) group_->name = name;
        Matrix4 placement;
        placement.setAxesAndOrigin(world.getTranslation(), world.getAxis(0), world.getAxis(1),
                                   world.getAxis(2));
        const Matrix4 parentWorld = parent_.getWorldMatrix();
        group_->transform.setMatrix(multiplyMatrices(placement, invertMatrix(parentWorld)));
    }

    void readGroupAttributes() {
        const uint16_t flags = in_.u16();
        // Eight colour fields and six floats (not used), in the record's order.
        uint8_t colours[8][4];
        const int order[14] = {0, 1, 2, -1, 3, -1, 4, 5, -1, -1, 6, 7, -1, -1};
        for (int field : order) {
            if (field >= 0) {
                in_.bytes(colours[field], 4);
            } else {
                in_.skip(4);
            }
        }
        if (!group_) return;
        group_->hasAttributes = true;
        group_->attributeFlags = flags;
        std::memcpy(group_->colours, colours, sizeof colours);
    }

    // The material "<object name> Material" of the group's colours.
    void giveMaterial(ObjectP& object, const FactGroup& group) {
        const std::string name = takeSceneName(scene_, std::string(object.getName()) + " Material");
        auto* material = new MaterialX(&scene_, name.c_str());
        const uint8_t* colour = (group.attributeFlags & 7) ? group.colours[0] : group.colours[7];
        const float rgba[4] = {colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f,
                               colour[0] / 255.0f};
        material->setColor(rgba);
        material->setTransparency(1.0 - group.colours[3][0] / 255.0);
        object.setPartMaterial(0, name.c_str(), Object::kFront);
    }

    void readGroupPlacement() {
        double numbers[12];
        for (double& n : numbers)
            n = readExtended(in_);
        if (!group_) return;
        Transform& transform = group_->transform;
        const Matrix4 kept = transform.getMatrix();
        transform.setOrigin({numbers[3], numbers[4], -numbers[5]});
        transform.setRotate({numbers[6], numbers[7], -numbers[8]});
        transform.setMatrix(kept);
    }

    void readCoordinates(int64_t length, int stride) {
        ObjDB* mesh = group_ ? &group_->mesh : nullptr;
        for (int64_t i = 0; i < length / stride && !in_.failed(); ++i) {
            double v[3];
            for (double& c : v)
                c = finite(stride == 12 ? double(in_.f32()) : in_.f64());
            if (mesh && !in_.failed()) mesh->addVertex({v[0], v[1], -v[2]});
        }
        in_.skip(length % stride);
    }

    void readVertexNormals(int64_t length) {
        ObjDB* mesh = group_ ? &group_->mesh : nullptr;
        for (int64_t i = 0; i < length / 12 && !in_.failed(); ++i) {
            Vector3 n{finite(in_.f32()), finite(in_.f32()), -finite(in_.f32())};
            const double squared = dotVector3(n, n);
            if (squared > 0) n = normalizeVector3(n);
            if (mesh && !in_.failed()) mesh->addNormal(n);
        }
        in_.skip(length % 12);
    }

    void readElements(int64_t end) {
        ObjDB* mesh = group_ ? &group_->mesh : nullptr;
        const uint32_t vertices = mesh ? uint32_t(mesh->getVertexCount()) : 0;
        const bool withNormals = mesh && mesh->getNormalCount() == int(vertices);
        const int width = vertices <= 255        ? 1
                          : vertices <= 65535    ? 2
                          : vertices <= 16777215 ? 3
                                                 : 4;
        while (in_.tell() + 2 <= end && !in_.failed()) {
            in_.u8();
            const uint8_t type = in_.u8();
            if (type != 0) {
                const uint32_t length = in_.u32();
                in_.seek(std::min<int64_t>(in_.tell() + length, end));
                continue;
            }
            in_.skip(4);  // the polygon's colour
            int corners[4], count = 0;
            bool inside = true;
            for (int c = 0; c < 4; ++c) {
                uint32_t index = 0;
                for (int b = 0; b < width; ++b)
                    index = (index << 8) | in_.u8();
                if (index == 0) continue;
                inside = inside && index <= vertices;
                corners[count++] = int(index - 1);
            }
            if (!mesh || in_.failed() || in_.tell() > end) break;
            if (!inside || count < 3) {
                ++dropped_;
                continue;
            }
            mesh->addFace(kElementFace, 0, count, corners, 0, nullptr, withNormals ? count : 0,
                          corners, -1);
        }
        in_.seek(end);
    }

    BinaryInput& in_;
    const char* path_;
    DAGNode& parent_;
    Scene& scene_;
    PtrArray<Object*>& created_;
    // The group tree as the child counts of "GINF" give it: the children still to come of each
    // group on the way down to the current one.
    std::vector<uint32_t> stack_;
    std::unique_ptr<FactGroup> group_;  // the group last begun
    ImportLeftOut leftOut_{"FACT Import"};
    int groupCounter_ = 1;
    int dropped_ = 0;
};

}  // namespace

int importFactFile(const char* path, DAGNode* parent, PtrArray<Object*>& created) {
    if (!parent || !parent->getScene()) return -1;
    BinaryInput in(path, BinaryInput::ByteOrder::Big);
    if (!in.isOpen()) return -1;
    FactReader(in, path, *parent, created).read();
    return 0;
}
