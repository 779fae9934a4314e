// Material stacks and layers: their keyword blocks, the texture transform, the queries over a
// stack, and copies of stacks into other scenes under each copy mode.

#include "materials/material_stack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "tests/support/fake_materials.h"
#include "tests/support/keyword_blocks.h"

namespace {

class MaterialStackTest : public ::testing::Test {
  protected:
    ScopedFakeMaterials materials;
};

FakeMaterial* material(SceneX& scene, const char* name, int32_t style = 0) {
    auto* m = new FakeMaterial(&scene, name);
    m->style = style;
    return m;
}

MaterialStackItem* layer(MaterialStack& stack, SceneX& scene, const char* name) {
    MaterialStackItem* item = stack.appendItem();
    item->setMaterialName(scene.getNameTable(), name);
    return item;
}

Vector2 mapTexCoord(const MaterialStackItem& item, double u, double v) {
    const Vector3 p = transformPoint(item.getTextureMatrix(), Vector3{u, v, 0.0});
    return {p[0], p[1]};
}

// Written by hand: older spellings ("PlanarZLocal", "Soft Light"), every line of a layer, a
// layer naming a material the scene lacks, and a layer with nothing but its material.
const char* const kHandWrittenStack =
    "begin MaterialStack\n"
    "  begin MaterialStackItem\n"
    "    material \"Gold\"\n"
    "    applySpread on\n"
    "    applyWidth 250\n"
    "    applyHeight 80.5\n"
    "    applyCenter 1 -2 3.25\n"
    "    applyObjectMatrix\n"
    "      2 0 0 0  0 2 0 0  0 0 2 0  10 20 30 1\n"
    "    mappingStyle \"PlanarZLocal\"\n"
    "    blendingAmount 0.5\n"
    "    blendingStyle \"Soft Light\"\n"
    "    tilingStyle Mirror\n"
    "    tilingX 3\n"
    "    tilingY 0.25\n"
    "    transform 0 0 0  10 0 0  0 0 90  2 2 1\n"
    "  end MaterialStackItem\n"
    "  begin MaterialStackItem\n"
    "    material \"Missing\"\n"
    "  end MaterialStackItem\n"
    "end MaterialStack\n";

}  // namespace

TEST_F(MaterialStackTest, HandWrittenStackReadsBackAndWritesInItsOwnForm) {
    SceneX scene;
    FakeMaterial* gold = material(scene, "Gold");
    MaterialStack stack;
    LoadResult load = readBlockInto(kHandWrittenStack, stack);
    EXPECT_EQ(load.failures, 0) << load.errors;
    EXPECT_EQ(load.finalDepth, 1);
    ASSERT_EQ(stack.getItemCount(), 2);

    // Names wait until the owner resolves them against its scene.
    const MaterialStackItem& top = *stack.getItem(0);
    EXPECT_STREQ(top.pendingMaterialName.c_str(), "Gold");
    EXPECT_EQ(top.getMaterial(), nullptr);
    stack.resolvePendingNames(&scene);
    EXPECT_EQ(top.getMaterial(), gold);
    EXPECT_TRUE(top.pendingMaterialName.isEmpty());
    // A name the scene lacks stays a dangling reference that binds once the material appears.
    EXPECT_STREQ(stack.getItem(1)->getMaterialName(), "Missing");
    EXPECT_EQ(stack.getItem(1)->getMaterial(), nullptr);
    FakeMaterial* late = material(scene, "Missing");
    EXPECT_EQ(stack.getItem(1)->getMaterial(), late);

    EXPECT_EQ(top.applySpread, 1);
    EXPECT_EQ(top.applyWidth, 250.0);
    EXPECT_EQ(top.applyHeight, 80.5);
    EXPECT_EQ(top.applyCenter, (Vector3{1.0, -2.0, 3.25}));
    EXPECT_EQ(top.applyObjectMatrix[0], 2.0);
    EXPECT_EQ(top.applyObjectMatrix[13], 20.0);
    EXPECT_EQ(top.mappingStyle, kMappingPlanarZ);
    EXPECT_EQ(top.blendingAmount, 0.5);
    EXPECT_EQ(top.blendingStyle, 5);
    EXPECT_EQ(top.tilingStyle, kTilingMirror);
    EXPECT_EQ(top.tilingX, 3.0);
    EXPECT_EQ(top.tilingY, 0.25);
    EXPECT_TRUE(top.hasTextureTransform());
    EXPECT_EQ(top.getTextureTransform().getRotate(), (Vector3{0.0, 0.0, 90.0}));
    // A layer with only its material keeps the defaults.
    const MaterialStackItem& plain = *stack.getItem(1);
    EXPECT_EQ(plain.mappingStyle, kMappingUVP);
    EXPECT_EQ(plain.tilingStyle, kTilingRepeat);
    EXPECT_FALSE(plain.hasTextureTransform());

    // Written in the program's own spellings; the optional lines only where they differ from
    // the defaults.
    const std::string written = blockText(stack);
    EXPECT_EQ(written,
              "begin MaterialStack\n"
              " begin MaterialStackItem\n"
              "  material \"Gold\"\n"
              "  applySpread 1\n"
              "  applyWidth 250\n"
              "  applyHeight 80.5\n"
              "  applyCenter 1 -2 3.25\n"
              "  applyObjectMatrix\n"
              "\t2 0 0 0\n\t0 2 0 0\n\t0 0 2 0\n\t10 20 30 1\n"
              "  mappingStyle \"PlanarZ\"\n"
              "  blendingAmount 0.5\n"
              "  blendingStyle \"SoftLight\"\n"
              "  tilingStyle \"Mirror\"\n"
              "  tilingX 3\n"
              "  tilingY 0.25\n"
              "  transform\n"
              "\t0 0 0\n\t10 0 0\n\t0 0 90\n\t2 2 1\n"
              " end MaterialStackItem\n"
              " begin MaterialStackItem\n"
              "  material \"Missing\"\n"
              "  applySpread 0\n"
              "  applyWidth 100\n"
              "  applyHeight 100\n"
              "  applyCenter 0 0 0\n"
              "  mappingStyle \"UVP\"\n"
              "  blendingAmount 1\n"
              "  blendingStyle \"Normal\"\n"
              "  tilingStyle \"Repeat\"\n"
              "  tilingX 1\n"
              "  tilingY 1\n"
              " end MaterialStackItem\n"
              "end MaterialStack\n");

    // Read back, the stack equals the one written and writes the same bytes again.
    MaterialStack again;
    EXPECT_EQ(readBlockInto(written, again).failures, 0);
    again.resolvePendingNames(&scene);
    EXPECT_EQ(again, stack);
    EXPECT_EQ(blockText(again), written);
}

TEST_F(MaterialStackTest, StyleNamesReadAndWriteThroughTheirTables) {
    struct Case {
        const char* read;
        int code;
        const char* written;
    };
    const Case mappings[] = {{"UV", 1, "UV"},
                             {"UVP", 2, "UVP"},
                             {"PlanarZLocal", 6, "PlanarZ"},
                             {"SphericalLocal", 3, "Spherical"},
                             {"Drawing", 15, "Drawing"},
                             {"planarz", 2, "UVP"},
                             {"Unknown", 2, "UVP"}};
    for (const Case& c : mappings) {
        EXPECT_EQ(mappingStyleFromName(c.read), c.code) << c.read;
        EXPECT_STREQ(mappingStyleName(c.code), c.written) << c.read;
    }
    // Codes outside the written range.
    for (int code : {0, 16, -3})
        EXPECT_STREQ(mappingStyleName(code), "UV") << code;
    const Case tilings[] = {
        {"None", 1, "None"}, {"NoneClip", 4, "NoneClip"}, {"Bogus", 2, "Repeat"}};
    for (const Case& c : tilings) {
        EXPECT_EQ(tilingStyleFromName(c.read), c.code) << c.read;
        EXPECT_STREQ(tilingStyleName(c.code), c.written) << c.read;
    }
    EXPECT_STREQ(tilingStyleName(9), "Repeat");
}

TEST_F(MaterialStackTest, TextureTransformMovesTurnsAndScalesAboutTheSquaresCentre) {
    struct Case {
        const char* label;
        Vector3 translate, rotate, scale;
        Vector2 from, to;
    };
    const Case cases[] = {
        {"scale 2", {0, 0, 0}, {0, 0, 0}, {2, 2, 1}, {1, 1}, {0.75, 0.75}},
        {"translate 10%", {10, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0.5, 0.5}, {0.4, 0.5}},
        {"scale 0 in x counts as 1", {0, 0, 0}, {0, 0, 0}, {0, 2, 1}, {1, 1}, {1, 0.75}},
        {"quarter turn", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0.5}, {0.5, 0.0}},
        {"x and y rotations unused", {0, 0, 0}, {45, 30, 0}, {1, 1, 1}, {0.2, 0.9}, {0.2, 0.9}},
    };
    for (const Case& c : cases) {
        MaterialStackItem item;
        Transform t;
        t.setTranslate(c.translate);
        t.setRotate(c.rotate);
        t.setScale(c.scale);
        item.setTextureTransform(t);
        const Vector2 got = mapTexCoord(item, c.from[0], c.from[1]);
        EXPECT_NEAR(got[0], c.to[0], 1e-6) << c.label;
        EXPECT_NEAR(got[1], c.to[1], 1e-6) << c.label;
    }
    // An identity transform leaves the layer without one, so it writes no transform line.
    MaterialStackItem item;
    item.setTextureTransform(Transform());
    EXPECT_FALSE(item.hasTextureTransform());
    EXPECT_EQ(blockText(item).find("transform"), std::string::npos);
}

TEST_F(MaterialStackTest, QueriesSkipInactiveLayersWhereTheyShould) {
    SceneX scene;
    FakeMaterial* defaultMtl = material(scene, "defaultMtl");
    FakeMaterial* chrome = material(scene, "Chrome", 2);
    FakeMaterial* glass = material(scene, "Glass", 5);
    chrome->width = 512;
    chrome->height = 64;
    glass->width = 128;
    glass->height = 256;
    glass->attributes = 0x40;
    glass->movie = true;

    MaterialStack empty;
    EXPECT_EQ(empty.getItem(0), nullptr);
    EXPECT_EQ(empty.getFirstMaterial(), nullptr);
    EXPECT_EQ(empty.getMappingStyleFlags(), 0);
    EXPECT_FALSE(empty.hasOwnMaterial());
    EXPECT_EQ(blockText(empty), "begin MaterialStack\nend MaterialStack\n");

    MaterialStack stack;
    layer(stack, scene, "Chrome")->mappingStyle = kMappingCylindricalY;
    MaterialStackItem* hidden = layer(stack, scene, "Glass");
    hidden->mappingStyle = kMappingCamera;
    hidden->active = 0;
    layer(stack, scene, "Nowhere")->mappingStyle = kMappingCubic;  // names no member
    EXPECT_EQ(stack.getItem(-1), nullptr);
    EXPECT_EQ(stack.getItem(3), nullptr);
    EXPECT_EQ(stack.getFirstMaterial(), chrome);

    // Active layers with a material only.
    EXPECT_EQ(stack.getMappingStyleFlags(), 8);
    EXPECT_TRUE(stack.usesMaterial(chrome));
    EXPECT_FALSE(stack.usesMaterial(glass));
    EXPECT_TRUE(stack.usesMaterialStyle(2));
    EXPECT_FALSE(stack.usesMaterialStyle(5));
    EXPECT_EQ(stack.findMaterialWithStyle(2), chrome);
    EXPECT_FALSE(stack.needsBlendPass(0, nullptr));
    stack.getItem(0)->blendingAmount = 0.99;
    EXPECT_TRUE(stack.needsBlendPass(0, nullptr));
    hidden->active = 1;
    EXPECT_EQ(stack.getMappingStyleFlags(), 8 | 32);

    // Every layer with a material, active or not.
    AttributeRequest request;
    request.first = 7;
    request.attributeBits = 0x1000;
    stack.requiredAttributes(request);
    EXPECT_EQ(request.first, 0);
    EXPECT_EQ(request.attributeBits, AttributeRequest::kProjectedCoordinates | 0x40u);
    int width = -1, height = -1;
    stack.getResolution(3, width, height);
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 256);
    EXPECT_EQ(materials.services.lastChannel, 3);
    NameRefArray refs;
    stack.collectMaterialRefs(refs);
    ASSERT_EQ(refs.count(), 2);
    EXPECT_EQ(refs[1].getValue(), glass);
    EXPECT_TRUE(stack.hasMovie());
    PtrArray<SceneMember*> movies;
    stack.collectMovies(movies);
    ASSERT_EQ(movies.count(), 1);
    EXPECT_EQ(movies[0], glass);
    EXPECT_TRUE(stack.resetMaterialStyles());
    EXPECT_EQ(chrome->style, 0);
    EXPECT_EQ(glass->style, 0);
    EXPECT_FALSE(stack.resetMaterialStyles());

    // Own material: the default material alone does not count, any second layer does.
    MaterialStack one;
    layer(one, scene, "defaultMtl");
    EXPECT_FALSE(one.hasOwnMaterial());
    EXPECT_TRUE(one.firstIsDefaultMaterial());
    layer(one, scene, "defaultMtl");
    EXPECT_TRUE(one.hasOwnMaterial());
    MaterialStack nameless;
    nameless.appendItem();
    EXPECT_FALSE(nameless.hasOwnMaterial());
    EXPECT_FALSE(nameless.firstIsDefaultMaterial());
    EXPECT_EQ(defaultMtl->getMemberType(), kMemberTypeMaterial);

    // A name held by a member that is not a material is no material.
    MaterialStackItem item;
    item.setMaterialName(scene.getNameTable(), "root");
    EXPECT_EQ(item.getMaterial(), nullptr);
}

TEST_F(MaterialStackTest, SameMaterialNamesIgnoresTheTextAfterTheLastDot) {
    SceneX scene;
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {{"Gold.1", "Gold.12", true},
                 {"Gold", "Gold.3", true},
                 {"Gold.1", "Silver.1", false},
                 {"a.b.c", "a.b.d", true},
                 {"a.b.c", "a.c.c", false}};
    for (const Case& c : cases) {
        MaterialStack a, b;
        layer(a, scene, c.a);
        layer(b, scene, c.b);
        EXPECT_EQ(a.sameMaterialNames(b), c.same) << c.a << " / " << c.b;
    }
    MaterialStack a, b;
    layer(a, scene, "Gold");
    EXPECT_FALSE(a.sameMaterialNames(b));
}

TEST_F(MaterialStackTest, CopiesIntoAnotherSceneFollowTheCopyMode) {
    SceneX source;
    FakeMaterial* gold = material(source, "Gold");
    gold->shine = 0.75;
    material(source, "Jade")->shine = 0.5;
    material(source, "defaultMtl");
    MaterialStack stack;
    layer(stack, source, "Gold")->tilingX = 4;
    layer(stack, source, "Jade");
    layer(stack, source, "defaultMtl");
    layer(stack, source, "Dangling");  // names no member

    struct Case {
        int mode;
        double targetGoldShine;  // after the copy
        const char* firstName;   // the material the first layer names in the target
        bool jadeCopied;         // the target gained a "Jade"
    } cases[] = {
        {0, 0.75, "Gold", true},    // update: the target's Gold takes the source's settings
        {1, 0.25, "Gold", true},    // share: the target's Gold is used unchanged
        {2, 0.25, "Gold.1", true},  // duplicate: always a new material
        {3, 0.25, "Gold", true},   {4, 0.25, "Gold", true},
    };
    for (const Case& c : cases) {
        SceneX target;
        FakeMaterial* targetGold = material(target, "Gold");
        targetGold->shine = 0.25;
        FakeMaterial* targetDefault = material(target, "defaultMtl");
        MaterialStack copy;
        copy.copyToScene(&target, stack, c.mode);
        ASSERT_EQ(copy.getItemCount(), 4) << c.mode;
        EXPECT_EQ(targetGold->shine, c.targetGoldShine) << c.mode;
        EXPECT_STREQ(copy.getItem(0)->getMaterialName(), c.firstName) << c.mode;
        EXPECT_EQ(copy.getItem(0)->getMaterial()->getScene(), &target) << c.mode;
        EXPECT_EQ(copy.getItem(0)->tilingX, 4.0) << c.mode;
        auto* jade = dynamic_cast<FakeMaterial*>(target.findMember(kMemberTypeMaterial, "Jade"));
        EXPECT_EQ(jade != nullptr, c.jadeCopied) << c.mode;
        if (jade) {
            EXPECT_EQ(jade->shine, 0.5) << c.mode;
        }
        // The default material is never duplicated; a name bound to nothing stays a name.
        EXPECT_EQ(copy.getItem(2)->getMaterial(), targetDefault) << c.mode;
        EXPECT_STREQ(copy.getItem(3)->getMaterialName(), "Dangling") << c.mode;
        EXPECT_EQ(copy.getItem(3)->material.getTable(), target.getNameTable()) << c.mode;
        EXPECT_EQ(target.getMemberCount(kMemberTypeMaterial), c.mode == 2 ? 4 : 3) << c.mode;
    }

    // Snapshot: the names are kept, unresolved, and nothing is copied.
    SceneX snapshot;
    MaterialStack kept;
    kept.copyToScene(&snapshot, stack, 5);
    EXPECT_STREQ(kept.getItem(1)->getMaterialName(), "Jade");
    EXPECT_EQ(kept.getItem(1)->getMaterial(), nullptr);
    EXPECT_EQ(snapshot.getMemberCount(kMemberTypeMaterial), 0);
    EXPECT_EQ(kept.getItem(1)->material.getTable(), snapshot.getNameTable());

    // Mode 0 within the source's own scene changes nothing.
    MaterialStack same;
    same.copyToScene(&source, stack, 0);
    EXPECT_EQ(same.getItem(0)->getMaterial(), gold);
    EXPECT_EQ(materials.services.settingsCopies, 2);  // Gold and defaultMtl, in mode 0 above
}

TEST_F(MaterialStackTest, CopyWithoutMaterialServicesFallsBackToTheDefaultMaterial) {
    SceneX source, target;
    material(source, "Gold");
    FakeMaterial* targetDefault = material(target, "defaultMtl");
    MaterialStack stack;
    layer(stack, source, "Gold");
    MaterialStack copy;
    {
        MaterialStackServices plain;
        ScopedService<MaterialStackServices> withoutMaterialClass(plain);
        copy.copyToScene(&target, stack, 2);
    }
    EXPECT_EQ(copy.getItem(0)->getMaterial(), targetDefault);
}

TEST_F(MaterialStackTest, ManyLayersReadFromAFileKeepTheirNamesAsTheArrayGrows) {
    std::string text = "begin MaterialStack\n";
    for (int i = 0; i < 25; ++i)
        text += " begin MaterialStackItem\n  material \"M" + std::to_string(i) +
                "\"\n end MaterialStackItem\n";
    text += "end MaterialStack\n";
    SceneX scene;  // outlives the stack's handles into its name table
    MaterialStack stack;
    EXPECT_EQ(readBlockInto(text, stack).failures, 0);
    stack.resolvePendingNames(&scene);
    ASSERT_EQ(stack.getItemCount(), 25);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(std::string(stack.getItem(i)->getMaterialName()), "M" + std::to_string(i));
}

TEST_F(MaterialStackTest, DamagedBlocksLoadWhatTheyCanAndSayWhatWentWrong) {
    struct Case {
        const char* label;
        const char* text;
        int items;          // read into the stack
        double firstWidth;  // applyWidth of the first item
        const char* error;  // part of the first error
    } cases[] = {
        {"foreign block inside the stack",
         "begin MaterialStack\n begin Shader\n  applyWidth 5\n end Shader\n"
         " begin MaterialStackItem\n  applyWidth 7\n end MaterialStackItem\nend MaterialStack\n",
         1, 7.0, "Shader"},
        {"unreadable number",
         "begin MaterialStack\n begin MaterialStackItem\n  applyWidth wide\n  applyHeight 3\n"
         " end MaterialStackItem\nend MaterialStack\n",
         1, 100.0, ""},
        {"unknown keyword",
         "begin MaterialStack\n begin MaterialStackItem\n  sparkle 9\n  applyWidth 4\n"
         " end MaterialStackItem\nend MaterialStack\n",
         1, 4.0, "sparkle"},
        {"short matrix",
         "begin MaterialStack\n begin MaterialStackItem\n  applyObjectMatrix 1 2 3\n"
         " end MaterialStackItem\nend MaterialStack\n",
         1, 100.0, ""},
    };
    for (const Case& c : cases) {
        MaterialStack stack;
        LoadResult load = readBlockInto(c.text, stack);
        EXPECT_GT(load.failures + int(!load.errors.empty()), 0) << c.label;
        EXPECT_NE(load.errors.find(c.error), std::string::npos) << c.label << ": " << load.errors;
        ASSERT_EQ(stack.getItemCount(), c.items) << c.label;
        EXPECT_EQ(stack.getItem(0)->applyWidth, c.firstWidth) << c.label;
        EXPECT_TRUE(stack.getItem(0)->applyObjectMatrix.isIdentity()) << c.label;
    }
}

TEST_F(MaterialStackTest, IndexedStacksOfAnOwnerAreBoundedAndReadInPlace) {
    // An owner holding stacks the way objects do.
    struct Owner : CommandEnabler {
        Owner() {
            registerCommand(
                this, "begin", +[](CommandIO& io, Owner& o) {
                    char name[64];
                    if (io.readToken(name, sizeof name) < 0) return -1;
                    return readIndexedStackBegin(io, name, o.stacks, 6, "Owner");
                });
            registerCommand(this, "end", &readBlockEnd);
        }
        int writeCommands(CommandIO& io) override { return writeIndexedStacks(io, stacks); }
        CommandTable* getCommandTable() override { return classCommandTable<Owner>(); }
        const char* getClassName() override { return "Owner"; }
        MaterialStackArray stacks;
    };
    Owner owner;
    LoadResult load = readBlockInto(
        "begin Owner\n"
        " begin MaterialStack 2\n  begin MaterialStackItem\n   tilingX 2\n"
        "  end MaterialStackItem\n end MaterialStack\n"
        " begin MaterialStack -1\n  begin MaterialStackItem\n  end MaterialStackItem\n"
        " end MaterialStack\n"
        " begin MaterialStack 2000000000\n end MaterialStack\n"
        " begin Profile 0\n end Profile\n"
        "end Owner\n",
        owner);
    EXPECT_EQ(load.failures, 3) << load.errors;
    EXPECT_EQ(load.finalDepth, 1);
    ASSERT_EQ(owner.stacks.count(), 3);
    EXPECT_EQ(owner.stacks[0].getItemCount(), 0);
    ASSERT_EQ(owner.stacks[2].getItemCount(), 1);
    EXPECT_EQ(owner.stacks[2].getItem(0)->tilingX, 2.0);
    const std::string written = blockText(owner);
    EXPECT_NE(written.find(" begin MaterialStack 2\n  begin MaterialStackItem\n"),
              std::string::npos);
    Owner again;
    EXPECT_EQ(readBlockInto(written, again).failures, 0);
    EXPECT_EQ(blockText(again), written);
}
