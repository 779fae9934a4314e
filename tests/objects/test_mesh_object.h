#pragma once
// TestMeshObject: the smallest complete subclass of Object, standing in for the real object kinds
// until they exist. Its geometry is a mesh the test sets ("Mesh" port); three dynamic-geometry
// ports ("Preview2DDynGeometry", "PreviewDynGeometry", "RenderDynGeometry") warp and simulate it
// and feed the fifteen base ports. It keeps its own stack arrays and writes its saved front
// stacks as indexed blocks, the way the primitive object does.

#include <cstring>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/scene_x.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/object.h"
#include "objects/base/object_ports.h"

// A port holding a mesh given to it: each new mesh takes a new stamp.
class TestMeshPort : public OutputPort {
  public:
    TestMeshPort(const char* name, SceneMember* owner) : OutputPort(name, owner) {}
    bool compute(const Settings*) override { return true; }
    void* getResult() override { return &mesh_; }
    void clearResult() override {}
    void setMesh(const PackedObjDB& mesh) {
        mesh_ = mesh;
        markComputed();
    }
    PackedObjDB& mesh() { return mesh_; }
    const PackedObjDB& mesh() const { return mesh_; }

  private:
    PackedObjDB mesh_;
};

class TestMeshObject : public Object {
  public:
    static constexpr const char* kClassName = "TestMeshObject";
    static constexpr const char* kMeshPortName = "Mesh";

    static const char* dynPortName(int quality) {
        return quality == kQualityPreview2D ? "Preview2DDynGeometry"
               : quality == kQualityPreview ? "PreviewDynGeometry"
                                            : "RenderDynGeometry";
    }

    TestMeshObject(Scene* scene, const char* name) : Object(scene, name), ports_(this) {
        updateFlags_ = kUpdateShading | kUpdateGeometryReplaced | kUpdateRebuild;
        registerOncePerClass(this, &TestMeshObject::registerCommands);
        MaterialStack first;
        first.appendItem(MaterialStackItem(scene));
        savedFront.append(first);
        workingFront.append(first);
        finish();
    }
    TestMeshObject(Scene* scene, const char* name, const TestMeshObject& source)
        : Object(scene, name, source), ports_(this) {
        registerOncePerClass(this, &TestMeshObject::registerCommands);
        updateFlags_ = source.updateFlags_;
        savedFront = source.savedFront;
        savedBack = source.savedBack;
        workingFront = source.workingFront;
        workingBack = source.workingBack;
        ports_.mesh.setMesh(source.ports_.mesh.mesh());
        finish();
    }
    TestMeshObject(Scene* target, const TestMeshObject& source, int copyMode)
        : Object(target, source, copyMode), ports_(this) {
        registerOncePerClass(this, &TestMeshObject::registerCommands);
        updateFlags_ = source.updateFlags_;
        // The working stacks follow the saved ones (copying both would copy each material
        // twice in a duplicating mode).
        copyStacksToScene(savedFront, source.savedFront, target, copyMode);
        copyStacksToScene(savedBack, source.savedBack, target, copyMode);
        workingFront = savedFront;
        workingBack = savedBack;
        ports_.mesh.setMesh(source.ports_.mesh.mesh());
        finish();
    }

    CommandTable* getCommandTable() override { return classCommandTable<TestMeshObject>(); }
    const char* getClassName() override { return kClassName; }

    void registerCommands() override {
        Object::registerCommands();
        registerCommand(
            this, "begin", &readBegin, +[](CommandIO& io, TestMeshObject& o, const char*) {
                return writeIndexedStacks(io, o.savedFront);
            });
        registerCommand(this, "end", &readEnd);
    }

    void markInUse() override {
        SceneMember::markInUse();
        for (MaterialStackArray* stacks : {&savedFront, &savedBack})
            for (const MaterialStack& s : *stacks)
                s.markInUse();
    }

    void computeBounds(Bounds3D& out, int quality) override {
        const auto* box = static_cast<const Bounds3D*>(getBoundsPort(quality)->getOutput());
        out = box ? *box : Bounds3D();
    }

    PackedObjDB* getDynamicGeometry(int quality, uint64_t* outStamp) override {
        Object::ObjectDynPort& port = ports_.dyn(quality);
        auto* mesh = static_cast<PackedObjDB*>(port.getOutput());
        if (outStamp) *outStamp = port.getStamp();
        return mesh;
    }

    MaterialStackArray* getStyleMaterialStacks(int side) override {
        return side == kFront ? &workingFront : &workingBack;
    }
    MaterialStackArray* getMaterialStacks(int side) override {
        return side == kFront ? &savedFront : &savedBack;
    }

    bool hasCompleteCaps() override { return true; }
    int chooseReadyQuality(int quality) override {
        return isDynamicGeometryStale(quality) ? kQualityPreview : quality;
    }
    NameRefArray collectReferencedMembers(int side) override {
        NameRefArray refs;
        for (const MaterialStack& s : *getMaterialStacks(side))
            s.collectMaterialRefs(refs);
        return refs;
    }
    // The same mesh object: the same stacks.
    bool isEquivalentTo(int /*aspect*/, Object& other) override {
        auto* o = dynamic_cast<TestMeshObject*>(&other);
        return o && o->savedFront.count() == savedFront.count();
    }
    void resetMaterials() override {
        for (int i = 0; i < savedFront.count(); ++i)
            setPartMaterial(i, kDefaultMaterialName, kFront);
    }
    void setPartMaterial(int part, const char* name, int side) override {
        MaterialStack* stack = getMaterialStack(part, side);
        if (stack) stack->setItemMaterial(0, NameRef(getScene()->getNameTable(), name));
    }
    bool isDynamicGeometryStale(int quality) override { return !ports_.dyn(quality).isUpToDate(); }

    void connectPorts() override {
        for (int q : {kQualityPreview2D, kQualityPreview, kQualityRender}) {
            if (ownsName()) {
                ports_.dyn(q).input().connect(getNameRef(), kMeshPortName);
            } else {
                ports_.dyn(q).input().disconnect();
            }
        }
        connectStandardPorts(dynPortName(kQualityPreview2D), dynPortName(kQualityPreview),
                             dynPortName(kQualityRender));
    }

    void updatePortSettings() override {
        ++portSettingUpdates;
        const ObjectDynSettings s = makeObjectDynSettings(false);
        for (int q : {kQualityPreview2D, kQualityPreview, kQualityRender})
            ports_.dyn(q).setSettings(&s);
        pushWorldCoordinateSettings();
    }

    void updateWorldCoordinates(int) override { pushWorldCoordinateSettings(); }

    // The geometry every quality is made from.
    void setMesh(const PackedObjDB& mesh) { ports_.mesh.setMesh(mesh); }
    Object::ObjectDynPort& dynPort(int quality) { return ports_.dyn(quality); }

    MaterialStackArray savedFront;
    MaterialStackArray savedBack;
    MaterialStackArray workingFront;
    MaterialStackArray workingBack;
    int portSettingUpdates = 0;

  private:
    struct Ports {
        explicit Ports(TestMeshObject* owner)
            : mesh(kMeshPortName, owner),
              preview2D(dynPortName(kQualityPreview2D), owner),
              preview(dynPortName(kQualityPreview), owner),
              render(dynPortName(kQualityRender), owner) {}
        Object::ObjectDynPort& dyn(int quality) {
            return quality == kQualityPreview2D ? preview2D
                   : quality == kQualityPreview ? preview
                                                : render;
        }
        TestMeshPort mesh;
        Object::ObjectDynPort preview2D;
        Object::ObjectDynPort preview;
        Object::ObjectDynPort render;
    };

    void finish() {
        connectPorts();
        updatePortSettings();
    }

    static int readBegin(CommandIO& io, TestMeshObject& o) {
        char name[64];
        if (io.readToken(name, sizeof name) < 0) return -1;
        return readIndexedStackBegin(io, name, o.savedFront, kPartCount, kClassName);
    }

    static int readEnd(CommandIO& io, TestMeshObject& o) {
        const int result = readBlockEnd(io, o);
        if (result != 0) return result;
        resolvePendingNames(o.savedFront, o.getScene());
        o.syncMaterialStacks();
        return 0;
    }

    Ports ports_;
};

inline void registerTestMeshObjectClass() {
    registerMemberClass(TestMeshObject::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        return new TestMeshObject(&scene, nullptr);
    });
}
