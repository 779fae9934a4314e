#pragma once
// Member classes of the scene tests: a node, a group, a material that objects name, and a member
// with counting ports. They stand in for the kinds that later subsystems build, and are
// registered with the scene's member factory by registerTestMemberClasses.

#include <cstdio>
#include <string>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/dag_node.h"
#include "core/mem_cmd_io.h"
#include "core/output_port.h"
#include "core/scene_x.h"

// A node of any node type; "material" names a TestMaterial that the node uses.
class TestNode : public DAGNode {
  public:
    // The keywords are registered by the first node, as the program's own classes do: scenes of
    // many thousand test nodes then cost what the program's scenes cost.
    TestNode(Scene* scene, const char* name, int type = kMemberTypeObject)
        : DAGNode(scene, type, name) {
        registerOncePerClass(this, &TestNode::registerCommands);
    }
    TestNode(Scene* target, const TestNode& source, int mode) : DAGNode(target, source, mode) {
        registerOncePerClass(this, &TestNode::registerCommands);
        value = source.value;
    }
    ~TestNode() override { ++destroyed; }

    CommandTable* getCommandTable() override { return classCommandTable<TestNode>(); }
    const char* getClassName() override {
        switch (getMemberType()) {
            case kMemberTypeGroup:
                return "TestGroup";
            case kMemberTypeCamera:
                return "TestCamera";
            default:
                return "TestNode";
        }
    }
    int writeCommands(CommandIO& io) override {
        int result = DAGNode::writeCommands(io);
        if (result != 0) return result;
        io.writeFormatted("value %d\n", value);
        if (!material.isEmpty()) {
            io.writeFormatted("material \"%s\"\n", escapeQuotes(material.getName()).c_str());
        }
        return 0;
    }
    void registerCommands() override {
        DAGNode::registerCommands();
        registerCommand(
            this, "value", +[](CommandIO& io, TestNode& n) { return io.readOnOff(n.value); });
        registerCommand(
            this, "material", +[](CommandIO& io, TestNode& n) {
                char name[256];
                int r = io.readToken(name, sizeof name);
                if (r < 0) return r;
                n.material.set(n.getScene()->getNameTable(), name);
                return 0;
            });
        registerCommand(this, "end", &readBlockEnd);
    }
    // A node whose material names the node itself, or a ring of nodes naming each other, is
    // marked once: a walk that comes back to a node still marking ends there. (Without the guard
    // the walk recurses for ever, which an optimising compiler may turn into an endless loop.)
    void markInUse() override {
        if (marking_) return;
        marking_ = true;
        DAGNode::markInUse();
        if (auto* used = static_cast<SceneMember*>(material.getValue())) used->markInUse();
        marking_ = false;
    }

    int value = 0;
    NameRef material;
    static inline int destroyed = 0;

  private:
    bool marking_ = false;
};

class TestMaterial : public SceneMember {
  public:
    TestMaterial(Scene* scene, const char* name) : SceneMember(scene, kMemberTypeMaterial, name) {
        registerOncePerClass(this, &TestMaterial::registerKeywords);
    }
    TestMaterial(Scene* target, const TestMaterial& source, int mode)
        : SceneMember(target, source, mode), shine(source.shine) {
        registerOncePerClass(this, &TestMaterial::registerKeywords);
    }

    CommandTable* getCommandTable() override { return classCommandTable<TestMaterial>(); }
    const char* getClassName() override { return "TestMaterial"; }
    int writeCommands(CommandIO& io) override {
        SceneMember::writeCommands(io);
        io.writeFormatted("shine %.17g\n", shine);
        return 0;
    }

    double shine = 0;

  private:
    void registerKeywords() {
        registerCommands();
        registerCommand(
            this, "shine", +[](CommandIO& io, TestMaterial& m) { return io.readDouble(m.shine); });
        registerCommand(this, "end", &readBlockEnd);
    }
};

// ------------------------------------------------------------------------------------ ports

struct NumberSettings : Settings {
    explicit NumberSettings(int value = 0) : value(value) {}
    bool differs(const Settings& other) const override {
        return static_cast<const NumberSettings&>(other).value != value;
    }
    Settings* clone() const override { return new NumberSettings(value); }
    int value;
};

// A port whose result is a number: its settings' value plus the results of its inputs, each
// times its position + 1. It counts its computations and can be told to fail.
class SumPort : public OutputPort {
  public:
    SumPort(const char* name, SceneMember* owner) : OutputPort(name, owner) {}

    bool compute(const Settings* settings) override {
        ++computations;
        if (fail) return false;
        long total = settings ? static_cast<const NumberSettings*>(settings)->value : 0;
        for (int i = 0; i < getInputCount(); ++i) {
            auto* part = getInput(i)->fetchAs<long>();
            if (!part) return false;
            total += *part * (i + 1);
        }
        result = total;
        hasResult = true;
        return true;
    }
    void* getResult() override { return hasResult ? &result : nullptr; }
    void clearResult() override { hasResult = false; }

    long result = 0;
    bool hasResult = false;
    bool fail = false;
    int computations = 0;
};

// A member with two ports, "PreviewOut" and "RenderOut"; the first has one input, "in".
class PortMember : public SceneMember {
  public:
    PortMember(Scene* scene, const char* name)
        : SceneMember(scene, kMemberTypeProfile, name),
          preview("PreviewOut", this),
          render("RenderOut", this),
          input("in", &preview) {
        registerCommands();
        registerCommand(this, "end", &readBlockEnd);
    }
    CommandTable* getCommandTable() override { return classCommandTable<PortMember>(); }
    const char* getClassName() override { return "PortMember"; }

    SumPort preview;
    SumPort render;
    PortInput input;
};

// Registers TestNode, TestGroup, TestCamera, TestMaterial and PortMember with the member factory.
inline void registerTestMemberClasses() {
    registerMemberClass("TestNode", [](SceneX& scene, const char*) -> SceneMember* {
        return new TestNode(&scene, nullptr);
    });
    registerMemberClass("TestGroup", [](SceneX& scene, const char*) -> SceneMember* {
        return new TestNode(&scene, nullptr, kMemberTypeGroup);
    });
    registerMemberClass("TestCamera", [](SceneX& scene, const char*) -> SceneMember* {
        return new TestNode(&scene, nullptr, kMemberTypeCamera);
    });
    registerMemberClass("TestMaterial", [](SceneX& scene, const char*) -> SceneMember* {
        return new TestMaterial(&scene, nullptr);
    });
    registerMemberClass("PortMember", [](SceneX& scene, const char*) -> SceneMember* {
        return new PortMember(&scene, nullptr);
    });
}

// --------------------------------------------------------------------------------- streams

// The scene written as its "begin SceneX" block (pictures' thumbnails as text when asked).
inline std::string writeSceneText(SceneX& scene, bool thumbnailsAsText = false) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setThumbnailsAsText(thumbnailsAsText);
    io.setOutputBlock(&block);
    writeBlock(&scene, io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// A top-level target that hands a "begin SceneX" block to a given scene.
class SceneLoader : public CommandEnabler {
  public:
    explicit SceneLoader(SceneX* scene) : scene_(scene) {
        registerOncePerClass(this, &SceneLoader::registerKeywords);
    }
    int writeCommands(CommandIO&) override { return 0; }
    CommandTable* getCommandTable() override { return classCommandTable<SceneLoader>(); }
    const char* getClassName() override { return "SceneLoader"; }

  private:
    void registerKeywords() {
        registerCommand(
            this, "begin", +[](CommandIO& io, SceneLoader& loader) {
                char name[64];
                int r = io.readToken(name, sizeof name);
                if (r < 0) return r;
                if (std::string(name) != "SceneX") return -1;
                return io.pushTarget(loader.scene_);
            });
    }

    SceneX* scene_;
};

// Reads keyword text into the scene as a loader does: every command is run until the input ends
// or a command fails; firstError receives the first message any command left. The result of the
// run (0, or the failing command's code).
inline int loadSceneText(const std::string& text, SceneX& scene, std::string* firstError) {
    SceneLoader loader(&scene);
    MemCmdIO io(&loader);
    io.setInputBytes(text.data(), int64_t(text.size()));
    int result = runCommands(io, 0, [&](const char* message) {
        if (firstError && firstError->empty()) *firstError = message;
    });
    // A file cut short never reached "end SceneX".
    if (io.targetDepth() > 1) scene.finishLoading();
    return result;
}
