// Undo and redo give back exactly what the edit changed: a text block's edits keep its character
// objects, the members every scene shares take their recorded settings back, and nothing the edit
// never touched changes or multiplies.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/undo_snapshots.h"
#include "materials/image_file.h"
#include "materials/image_map.h"
#include "materials/material_channel_kinds.h"
#include "materials/material_x.h"
#include "materials/shader_block.h"
#include "materials/shader_image.h"
#include "objects/base/object.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/groups/group.h"
#include "objects/primitives/object_p.h"
#include "profiles/profile_i.h"
#include "tests/document/text_objects.h"
#include "tests/document/undo_copy_program.h"
#include "tests/document/undo_scene_text.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace {

using undotest::expectStepwiseUndoRedo;

class UndoExactRestoreTest : public ::testing::Test {
  protected:
    undocopy::StartedDocumentProgram program;
    SceneX scene;
};

// Sixty edits of a block's text, each recorded about the block alone as the text window's working
// copy records it: every undo gives back the scene as it was, the character objects of the block
// ("Hello H", "Hello e", ...) with it, and every redo the scene after its edit.
TEST_F(UndoExactRestoreTest, TextEditsKeepTheBlocksCharacterObjects) {
    undotest::buildRichScene(scene, 2026);
    new ObjectXStyle(&scene, "Letters");
    TextBlock* block = texttest::addTextObjects(scene, "Hello", "Hello", "Letters", true);
    const int objects = scene.getMemberCount(kMemberTypeObject);
    std::mt19937_64 random(70);
    const int recorded = expectStepwiseUndoRedo(scene, 60, [&] {
        recordUndoForMember(block, false, undoactions::kEditText);
        if (block->getCharCount() > 1 && random() % 2) {
            block->removeChar(int(random() % uint64_t(block->getCharCount())));
            return std::string("remove");
        }
        block->addChar()->Char = int('a' + random() % 26);
        return std::string("add");
    });
    EXPECT_EQ(recorded, 60);
    EXPECT_EQ(scene.getMemberCount(kMemberTypeObject), objects);
    EXPECT_NE(scene.findMember(kMemberTypeObject, "Hello H"), nullptr);
}

// The default extrusion style and the default material, which every copy shares rather than
// copies, step back and forth through their values like any other member of their kind.
TEST_F(UndoExactRestoreTest, SharedDefaultsStepThroughTheirRecordedValues) {
    auto* defaultStyle = new ObjectXStyle(&scene, "defaultObjXStyle", ObjectXStyle::kAllParts);
    auto* ownStyle = new ObjectXStyle(&scene, "Own Style", ObjectXStyle::kAllParts);
    auto* defaultMaterial = new MaterialX(&scene, "defaultMtl");
    auto* ownMaterial = new MaterialX(&scene, "Own Material");
    struct Case {
        const char* name;
        std::function<void(int step)> edit;
        std::function<double()> value;
    };
    auto depthOf = [](ObjectXStyle* style) {
        return Case{style->getName(),
                    [style](int step) {
                        recordUndoForMember(style, false, undoactions::kApplyObjectStyle);
                        style->setDepth(10.0 * step);
                    },
                    [style] { return style->getDepth(); }};
    };
    auto redOf = [](MaterialX* material) {
        return Case{material->getName(),
                    [material](int step) {
                        recordUndoForMember(material, false, undoactions::kApplyMaterial);
                        const float rgba[4] = {0.25f * float(step), 0.5f, 0.5f, 1};
                        material->setColor(rgba);
                    },
                    [material] {
                        float rgba[4];
                        material->getColor(rgba);
                        return double(rgba[0]);
                    }};
    };
    defaultStyle->setDepth(8);
    ownStyle->setDepth(8);
    const float start[4] = {0.1f, 0.5f, 0.5f, 1};
    defaultMaterial->setColor(start);
    ownMaterial->setColor(start);
    for (const Case& c : {depthOf(defaultStyle), depthOf(ownStyle), redOf(defaultMaterial),
                          redOf(ownMaterial)}) {
        SCOPED_TRACE(c.name);
        clearSceneUndo(scene);
        std::vector<double> values{c.value()};
        for (int step = 1; step <= 3; ++step) {
            c.edit(step);
            values.push_back(c.value());
        }
        for (int step = 2; step >= 0; --step) {
            ASSERT_TRUE(applyUndoSnapshot(scene));
            EXPECT_EQ(c.value(), values[size_t(step)]) << "undo to step " << step;
        }
        for (int step = 1; step <= 3; ++step) {
            ASSERT_TRUE(applyRedoSnapshot(scene));
            EXPECT_EQ(c.value(), values[size_t(step)]) << "redo to step " << step;
        }
    }
}

// Whichever way the whole scene is recorded before a primitive is deleted, the undo gives back
// the scene as saved before, the primitive in its place among the objects, and the redo takes it
// away again.
TEST_F(UndoExactRestoreTest, WholeSceneStatesUndoAndRedoADeleteExactly) {
    struct Way {
        const char* name;
        void (*record)(SceneX&, bool, const UndoAction&, const UndoMergeKey&);
    };
    for (const Way& way : {Way{"scene", recordSceneUndo}, Way{"structure", recordStructureUndo}}) {
        SCOPED_TRACE(way.name);
        SceneX rich;
        undotest::buildRichScene(rich, 2026);
        std::vector<SceneMember*> primitives;
        for (SceneMember* member : undotest::membersOfType(rich, kMemberTypeObject))
            if (auto* object = dynamic_cast<Object*>(member);
                object && object->getObjectKind() == Object::kKindPrimitive &&
                object->countChildren(false) == 0)
                primitives.push_back(member);
        ASSERT_GE(primitives.size(), 3u);
        const std::string doomed = primitives[1]->getName();
        const int recorded = expectStepwiseUndoRedo(rich, 1, [&] {
            way.record(rich, true, undoactions::kDelete, {});
            delete primitives[1];
            return "delete " + doomed;
        });
        EXPECT_EQ(recorded, 1);
        EXPECT_EQ(rich.findMember(kMemberTypeObject, doomed.c_str()), nullptr);
    }
}

// An extruded object whose outline is also its style's bevel (a vector style bevelled by the face,
// a lathe turning the face as its path): moves recorded about the object alone undo and redo to
// the saved scene, and no cycle adds a copy of the profile (" 696106.1" was one).
TEST_F(UndoExactRestoreTest, MovesOfAnObjectWhoseFaceIsItsBevelAddNoProfile) {
    for (const int kind : {int(ObjectXStyle::kVectorExtrusion), int(ObjectXStyle::kLathe)}) {
        SCOPED_TRACE(kind);
        SceneX shapes;
        new ProfileI(&shapes, " 696106");
        auto* style = new ObjectXStyle(&shapes, "Bevelled");
        style->setExtrusionStyle(kind);
        style->setPerimProfile(" 696106");
        auto* object = new ObjectX(&shapes, "Outlined");
        object->setFace(" 696106");
        object->setStyle("Bevelled");
        const int profiles = shapes.getMemberCount(kMemberTypeProfile);
        int step = 0;
        const int recorded = expectStepwiseUndoRedo(shapes, 3, [&] {
            recordUndoForMember(object, false, undoactions::kMove);
            object->getTransform().setTranslate({10.0 * ++step, 0, 0});
            return std::string("move");
        });
        EXPECT_EQ(recorded, 3);
        while (applyUndoSnapshot(shapes)) {
        }
        EXPECT_EQ(shapes.getMemberCount(kMemberTypeProfile), profiles);
        EXPECT_EQ(shapes.findMemberByName(" 696106.1"), nullptr);
    }
}

// An object whose material holds image maps in a plain and in a ray-traced channel, each layer's
// useLumForAlpha set against what a move between scenes would give it: moves of the object, edits
// of its material and of its style undo and redo to the saved scene, and no cycle adds an image
// file or map nor turns a layer's stored flag.
TEST_F(UndoExactRestoreTest, EditsOfAnImageMappedObjectKeepItsMapsAndLayers) {
    undotest::buildRichScene(scene, 2026);
    auto* file = new ImageFile(&scene, "Wood Picture");
    file->setPath("/pictures/wood.png");
    auto* map = new ImageMap(&scene, "Wood Map");
    map->setImageFile(file->getName());
    auto* material = new MaterialX(&scene, "Wood");
    const auto addImageLayer = [&](MaterialChannel* channel, bool lum) {
        auto image = std::make_unique<ShaderImage>();
        image->setImagePath("/pictures/wood.png");
        image->setImageMap(NameRef(scene.getNameTable(), map->getName()));
        ShaderBlock* layer = channel->addLayer();
        layer->setColorShader(std::move(image));
        layer->setUseLumForAlpha(lum);
    };
    addImageLayer(material->colorChannel(), true);
    addImageLayer(material->reflectivityChannel(), false);
    auto* style = new ObjectXStyle(&scene, "Wood Style", ObjectXStyle::kAllParts);
    style->setPartMaterial(0, "Wood", Object::kFront);
    ObjectP* cube = ObjectP::createCubeObject(&scene, "Wood Box", 1, 2, 3);
    cube->setPartMaterial(0, "Wood", Object::kFront);
    auto* extruded = new ObjectX(&scene, "Wood Letter");
    extruded->setStyle("Wood Style");
    extruded->setPartMaterial(0, "Wood", Object::kFront);
    const int files = scene.getMemberCount(kMemberTypeImageFile);
    const int maps = scene.getMemberCount(kMemberTypeImageMap);
    const std::string saved = undotest::undoSceneText(scene);

    int step = 0;
    const int recorded = expectStepwiseUndoRedo(scene, 12, [&] {
        switch (++step % 4) {
            case 0:
                recordUndoForMember(cube, false, undoactions::kMove);
                cube->getTransform().setTranslate({double(step), 0, 0});
                return std::string("move box");
            case 1:
                recordUndoForMember(extruded, false, undoactions::kMove);
                extruded->getTransform().setTranslate({0, double(step), 0});
                return std::string("move letter");
            case 2: {
                recordUndoForMember(material, false, undoactions::kApplyMaterial);
                const float rgba[4] = {0.05f * float(step), 0.5f, 0.5f, 1};
                material->setColor(rgba);
                return std::string("material");
            }
            default:
                recordUndoForMember(style, false, undoactions::kApplyObjectStyle);
                style->setDepth(2.0 * step);
                return std::string("style");
        }
    });
    EXPECT_EQ(recorded, 12);
    while (applyUndoSnapshot(scene)) {
    }
    EXPECT_EQ(scene.getMemberCount(kMemberTypeImageFile), files);
    EXPECT_EQ(scene.getMemberCount(kMemberTypeImageMap), maps);
    EXPECT_EQ(scene.findMemberByName("ImageFile.1"), nullptr);
    const std::string text = undotest::undoSceneText(scene);
    EXPECT_EQ(text, saved) << undotest::firstDifference(saved, text);
}

// Moves of character objects recorded about the objects (as Object Controls records a selection's
// edit): every undo and redo gives back its scene, and no redo brings a character a face of its
// own under another name ("Words o face.1").
TEST_F(UndoExactRestoreTest, MovesOfCharacterObjectsKeepTheirFaces) {
    new ObjectXStyle(&scene, "Letters");
    std::vector<ObjectX*> characters;
    texttest::addTextObjects(scene, "Words", "Words", "Letters", true, &characters);
    const int profiles = scene.getMemberCount(kMemberTypeProfile);
    int step = 0;
    const int recorded = expectStepwiseUndoRedo(scene, 4, [&] {
        ++step;
        std::vector<SceneMember*> moved{characters[size_t(step - 1)], characters[size_t(step)]};
        recordUndo(moved, false, undoactions::kMove);
        for (SceneMember* member : moved)
            dynamic_cast<ObjectX*>(member)->getTransform().setTranslate({5.0 * step, 0, 0});
        return std::string("move");
    });
    EXPECT_EQ(recorded, 4);
    EXPECT_EQ(scene.getMemberCount(kMemberTypeProfile), profiles);
    EXPECT_EQ(scene.findMemberByName("Words o face.1"), nullptr);
}

// A child deleted from a group (which a whole-scene state does not hold) or from an object comes
// back in its place among its siblings, a light among them staying where it is, whichever way the
// scene was recorded.
TEST_F(UndoExactRestoreTest, ADeletedChildComesBackInItsPlaceAmongItsSiblings) {
    struct Way {
        const char* name;
        void (*record)(SceneX&, bool, const UndoAction&, const UndoMergeKey&);
    };
    for (const Way& way : {Way{"scene", recordSceneUndo}, Way{"structure", recordStructureUndo}}) {
        for (const bool underGroup : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (underGroup ? " group" : " object"));
            SceneX rack;
            DAGNode* parent = underGroup
                                  ? static_cast<DAGNode*>(new Group(&rack, "Rack"))
                                  : ObjectP::createNullObject(&rack, "Rack", ObjectP::kNull3D);
            std::vector<DAGNode*> children;
            for (const char* name : {"Box A", "Box B", "Box C"})
                children.push_back(ObjectP::createCubeObject(&rack, name, 1, 2, 3));
            children.insert(children.begin() + 1, new LightX(&rack, "Lamp"));
            for (DAGNode* child : children)
                ASSERT_TRUE(child->linkParent(parent));
            const int recorded = expectStepwiseUndoRedo(rack, 1, [&] {
                way.record(rack, true, undoactions::kDelete, {});
                delete children[2];
                return std::string("delete Box B");
            });
            EXPECT_EQ(recorded, 1);
            ASSERT_TRUE(applyUndoSnapshot(rack));
            ASSERT_EQ(parent->countChildren(false), 4);
            EXPECT_STREQ(parent->getChild(2)->getName(), "Box B");
        }
    }
}

}  // namespace
