#include "io/dxf_import.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/a_file.h"
#include "core/c_locale_numbers.h"
#include "core/busy_cursor.h"
#include "core/scene.h"
#include "core/scene_member.h"
#include "geometry/packed_obj_db.h"
#include "io/dxf_colors.h"
#include "io/import_left_out.h"
#include "io/imported_mesh_object.h"
#include "io/model_name_table.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"

namespace {

constexpr int kLineLength = 100;
constexpr int kCodesPerCursorStep = 5000;
constexpr int kCoordinatesPerFace = 12;
constexpr const char* kMaterialPrefix = "DXF color ";
// The layer of a name that cleans to nothing: DXF's own default layer.
constexpr const char* kUnnamedLayer = "0";
constexpr const char* kLayersPastTable =
    "%lld faces on layers past the 20000 a file may hold, put on the layer before";
constexpr const char* kColoursReplaced = "%lld colours that no face keeps";
constexpr const char* kColoursPastLimit =
    "%lld colour groups without a material: 4000 is the most one import makes";

const char* skipBlanks(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    return text;
}

// A value as a coordinate: its leading number, 0 when that is not a finite float.
double coordinateOf(const char* text) {
    const double value = strtodInC(skipBlanks(text), nullptr);
    return (std::isfinite(value) && std::fabs(value) <= FLT_MAX) ? value : 0.0;
}

class DXFReader {
  public:
    DXFReader(AFile& file, DAGNode& parent) : file_(file), scene_(*parent.getScene()) {}

    // 0, or -1 for incomplete face data.
    int run() {
        BusyCursor cursor(true, false);
        for (long long codes = 1; readLine(); ++codes) {
            if (codes % kCodesPerCursorStep == 0) cursor.advance();
            if (readGroup(std::atoi(skipBlanks(line_))) != 0) return -1;
        }
        return (pending_ && expected_ > 0) || inEntities_ ? -1 : 0;
    }

    // One object per layer with faces.
    void makeObjects(const char* path, DAGNode& parent, PtrArray<Object*>& created) {
        for (size_t i = 0; i < layers_.count() && i < meshes_.size(); ++i) {
            if (!meshes_[i]) continue;
            if (created.count() >= kMaxImportedObjects) {
                leftOut.add(kObjectsPastLimit);
                continue;
            }
            const std::string& name = layers_.at(i);
            ObjectP* object = newImportedObject(parent, takeSceneName(scene_, name), name, path,
                                                ObjectP::kFileDxf);
            created.append(object);
            if (!materials_.at(i).empty())
                object->setPartMaterial(0, materials_.at(i).c_str(), Object::kFront);
            if (!fillImportedMesh(*object, std::move(*meshes_[i]))) {
                dropImportedObject(created, object);
                continue;
            }
            centreImportedPivot(*object);
        }
    }

    ImportLeftOut leftOut{"DXF Import"};

  private:
    bool readLine() { return file_.readLine(line_, kLineLength) > 0; }

    int readGroup(int code) {
        const int digit = code % 10, tens = code / 10;
        if (code >= 10 && code <= 33 && digit <= 3) {
            readCoordinate(tens, digit);
            return 0;
        }
        switch (code) {
            case 0:
                return readEntity();
            case 2:
                readLine();
                if (inSection_ && std::strcmp(line_, "ENTITIES") == 0) inEntities_ = true;
                return 0;
            case 8:
                readLine();
                if (inEntities_ && pending_) selectLayer(line_);
                return 0;
            case 62:
                readLine();
                if (inEntities_ && pending_) takeColour(line_);
                return 0;
            case 999:
                readLine();
                return 0;
            default:
                skipValue();
                return 0;
        }
    }

    int readEntity() {
        readLine();
        if (!inSection_) {
            if (std::strcmp(line_, "SECTION") == 0) inSection_ = true;
            return 0;
        }
        if (std::strcmp(line_, "ENDSEC") == 0) {
            inSection_ = inEntities_ = false;
            if (pending_ && expected_ <= 0) addFace();
            return 0;
        }
        if (!inEntities_ || std::strcmp(line_, "3DFACE") != 0) return 0;
        if (pending_ && expected_ > 0) return -1;
        if (pending_) addFace();
        pending_ = true;
        expected_ = kCoordinatesPerFace;
        std::memset(corners_, 0, sizeof corners_);
        return 0;
    }

    void readCoordinate(int axisCode, int corner) {
        readLine();
        if (!inEntities_ || !pending_) return;
        const double value = coordinateOf(line_);
        if (axisCode == 1) corners_[corner][0] = value;
        if (axisCode == 3) corners_[corner][1] = value;
        if (axisCode == 2) corners_[corner][2] = -value;
        --expected_;
    }

    // An unhandled group's value: up to the next carriage return, line feeds dropped.
    void skipValue() {
        int kept = 0;
        for (char c; file_.read(&c, 1) == 1 && c != '\r';) {
            if (c != '\n' && kept < kLineLength) ++kept;
        }
    }

    void selectLayer(const char* text) {
        const std::string name = cleanImportedName(text, kModelNameLength, kUnnamedLayer);
        int index = layers_.find(name);
        if (index < 0) index = layers_.append(name);
        if (index >= 0) {
            layer_ = size_t(index);
            pastTable_ = false;
        } else {
            pastTable_ = true;
        }
    }

    // The colour makes the layer's material: one already made that the search finds, or a new
    // one. A material that no layer keeps any more, since its layer took another colour, is
    // removed again: a file makes no more materials than its layers keep.
    void takeColour(const char* value) {
        float rgba[4] = {0, 0, 0, 1};
        dxfColorToRGBA(std::atoi(value), rgba);
        rgba[3] = 1.0f;
        const std::string name = cleanImportedName(kMaterialPrefix + std::string(skipBlanks(value)),
                                                   kModelNameLength, "");
        const int found = materials_.findIgnoringSuffix(name);
        if (found >= 0) {
            setLayerMaterial(materials_.at(size_t(found)));
            return;
        }
        const std::string taken = takeSceneName(scene_, name);
        // The layer's own material, which no other layer keeps, takes the new name and colour:
        // making one and removing the other would cost a material's set-up for every group.
        const auto own = made_.find(materials_.at(layer_));
        if (own != made_.end() && own->second.layers == 1) {
            MaterialX* material = own->second.material;
            made_.erase(own);
            material->setName(taken.c_str());
            material->setColor(rgba);
            made_[taken] = {material, 1};
            materials_.set(layer_, taken);
            leftOut.addUnseen(kColoursReplaced);
            return;
        }
        if (made_.size() >= size_t(kMaxImportedMaterials)) {
            leftOut.add(kColoursPastLimit);
            return;
        }
        auto* material = new MaterialX(&scene_, taken.c_str());
        material->setColor(rgba);
        made_[taken] = {material, 0};
        setLayerMaterial(taken);
    }

    void setLayerMaterial(std::string taken) {  // a copy: it may name an entry that moves
        const std::string before = materials_.at(layer_);
        if (before == taken) return;
        if (!materials_.set(layer_, taken)) return;
        if (const auto now = made_.find(taken); now != made_.end()) ++now->second.layers;
        const auto old = made_.find(before);
        if (old == made_.end() || --old->second.layers > 0) return;
        delete old->second.material;
        made_.erase(old);
        leftOut.addUnseen(kColoursReplaced);
    }

    // Every face has four vertices of its own, also when the file repeats the third corner as
    // the fourth: corners are never shared, so they go straight into the packed mesh.
    void addFace() {
        pending_ = false;
        if (pastTable_) leftOut.add(kLayersPastTable);
        if (meshes_.size() <= layer_) meshes_.resize(layer_ + 1);
        if (!meshes_[layer_]) meshes_[layer_] = std::make_unique<PackedObjDB>();
        PackedObjDB& mesh = *meshes_[layer_];
        int indices[4];
        for (int c = 0; c < 4; ++c) {
            const Vector3& p = corners_[c];
            indices[c] = mesh.addPackedVertex(float(p[0]), float(p[1]), float(p[2]), 0, 0, 0, 0, 0);
        }
        mesh.addElement(4, indices, 0, 0, -1);
    }

    AFile& file_;
    Scene& scene_;
    char line_[kLineLength + 1] = {};
    bool inSection_ = false, inEntities_ = false, pending_ = false;
    int expected_ = 0;
    Vector3 corners_[4] = {};
    size_t layer_ = 0;
    bool pastTable_ = false;  // the face's layer was one too many: it goes to layer_
    ModelNameTable layers_;
    // One entry per layer: the name of its material, whole as the material holds it.
    ModelNameTable materials_{SceneMember::kMaxNameLength};
    // The materials this import made, with the count of layers that keep each.
    struct MadeMaterial {
        MaterialX* material = nullptr;
        int layers = 0;
    };
    std::unordered_map<std::string, MadeMaterial> made_;
    std::vector<std::unique_ptr<PackedObjDB>> meshes_;  // the faces of each layer, null for none
};

}  // namespace

int importDXFFile(const char* path, DAGNode* parent, PtrArray<Object*>& created) {
    if (!parent || !parent->getScene()) return -1;
    AFile file(path);
    if (file.openRead() != 0) return -1;
    DXFReader reader(file, *parent);
    if (reader.run() != 0) return -1;
    reader.makeObjects(path, *parent, created);
    reader.leftOut.tell();
    return 0;
}
