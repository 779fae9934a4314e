// Materials: the keyword block (every style, channel and shader kind, older files), settings,
// comparisons, copies into other scenes with their image maps, and the stack services.

#include "materials/material_x.h"

#include <gtest/gtest.h>

#include <string>

#include "core/scene_x.h"
#include "materials/image_cache.h"
#include "materials/image_map.h"
#include "materials/raster_image.h"
#include "materials/material_classes.h"
#include "materials/shader_block.h"
#include "materials/shader_color.h"
#include "materials/shader_grid.h"
#include "materials/shader_image.h"
#include "materials/shader_layer_map.h"
#include "tests/materials/material_test_support.h"
#include "tests/support/fake_materials.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/material_x_services.h"

namespace {

class MaterialXTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }
    ScopedMaterialXServices materialX_;
    void SetUp() override { services.scene = &scene; }

    // The material's block read into a new material of the scene, with the result.
    MaterialX* reread(MaterialX& m, const char* name, LoadResult* result = nullptr) {
        auto* loaded = new MaterialX(&scene, name);
        const LoadResult r = readBlockInto(blockText(m), *loaded);
        if (result) *result = r;
        return loaded;
    }

    TestMaterialServices services;
    ScopedService<MaterialServices> installed{services};
    SceneX scene;
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string withoutName(std::string text) {
    const size_t at = text.find("name ");
    return at == std::string::npos ? text : text.erase(at, text.find('\n', at) - at);
}

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

}  // namespace

TEST_F(MaterialXTest, NewAndFresnelMaterialsWriteTheirStyleChannels) {
    auto* plain = new MaterialX(&scene, "Plain");
    const std::string text = blockText(*plain);
    EXPECT_TRUE(contains(text, "materialStyle \"Standard\""));
    EXPECT_TRUE(contains(text, "shaderTextureWidth -1"));
    EXPECT_TRUE(contains(text, "shaderTextureHeight -1"));
    EXPECT_EQ(countOf(text, "begin MaterialChannel"), 5);
    EXPECT_EQ(countOf(text, "MaterialChannel") , 10);
    EXPECT_EQ(countOf(text, "begin MaterialChannelColor 0"), 1);
    EXPECT_EQ(countOf(text, "begin MaterialChannelColor 1"), 0);
    for (const char* option : {"lineWidth", "respondToLighting", "fresnel", "hiddenFill"})
        EXPECT_FALSE(contains(text, option)) << option;

    auto* fresnel = new MaterialX(&scene, "Fresnel");
    fresnel->setStyle(MaterialX::kFresnel);
    fresnel->setFresnelStart(0.2);
    const std::string f = blockText(*fresnel);
    EXPECT_EQ(countOf(f, "begin MaterialChannel"), 10);
    EXPECT_EQ(countOf(f, "begin MaterialChannelReflectivity 1"), 1);
    EXPECT_LT(f.find("fresnelBlend"), f.find("begin MaterialChannel"));

    auto* matte = new MaterialX(&scene, "Matte");
    matte->setStyle(MaterialX::kMatte);
    EXPECT_EQ(countOf(blockText(*matte), "begin MaterialChannel"), 0);
}

TEST_F(MaterialXTest, EveryStyleChannelAndShaderKindRoundTrips) {
    for (int style = 0; style <= MaterialX::kFresnel; ++style) {
        SCOPED_TRACE(MaterialX::styleName(style));
        auto* m = new MaterialX(&scene, ("Source" + std::to_string(style)).c_str());
        m->setStyle(style);
        m->setShaderTextureSize(64, 32);
        m->setLineWidth(2.5);
        m->setNoLighting(true);
        m->setUseHiddenFillMaterial(true);
        m->setHiddenFillColor(ColorF{0.25f, 0.5f, 0.75f, 1.0f});
        m->setFresnelStart(0.25);
        m->setFresnelEnd(0.75);
        m->setFresnelBlend(0.125);
        const float red[4] = {1, 0, 0, 1};
        m->setColor(red);
        m->setSpecular(40, 0.5);
        m->setBumpAmount(0.75);
        m->setTransparency(0.25);
        m->transparencyChannel()->setRefraction(1.33);
        m->transparencyChannel()->setNumRays(16);
        m->transparencyChannel()->setSpread(20);
        m->setReflectivity(0.5);
        m->reflectivityChannel()->setRaytraceAmount(0.25);
        m->reflectivityChannel()->setFalloffEnd(40);
        ShaderBlock* colour = m->colorChannel()->addLayer();
        colour->setColorShader(std::make_unique<ShaderColor>(ColorF{0.1f, 0.2f, 0.3f, 1}));
        auto grid = std::make_unique<ShaderGrid>();
        grid->applyPreset(ShaderGrid::presets()[8]);
        m->colorChannel()->addLayer()->setColorShader(std::move(grid));
        auto image = std::make_unique<ShaderImage>();
        image->setImagePath("/pictures/wood.tpic");
        m->bumpChannel()->addLayer()->setColorShader(std::move(image));
        auto layerMap = std::make_unique<ShaderLayerMap>();
        layerMap->setLayer(2);
        m->reflectivityChannel()->addLayer()->setColorShader(std::move(layerMap));
        m->colorChannel(1)->addLayer()->setColorShader(std::make_unique<ShaderGrid>());

        LoadResult r;
        MaterialX* loaded = reread(*m, ("Loaded" + std::to_string(style)).c_str(), &r);
        EXPECT_EQ(r.failures, 0) << r.errors;
        EXPECT_EQ(r.finalDepth, 1);
        EXPECT_TRUE(loaded->isEqual(*m));
        EXPECT_EQ(loaded->getStyle(), style);
        EXPECT_EQ(loaded->getShaderTextureWidth(), 64);
        // The written text reads back to the same text (the name line aside).
        EXPECT_EQ(withoutName(blockText(*loaded)), withoutName(blockText(*m)));
        if (style == MaterialX::kWireframe || style == MaterialX::kHiddenLine) {
            EXPECT_TRUE(loaded->getNoLighting());
            EXPECT_DOUBLE_EQ(loaded->getLineWidth(), 2.5);
        }
        if (style == MaterialX::kFresnel) {
            EXPECT_DOUBLE_EQ(loaded->getFresnelScale(), 2.0);
            EXPECT_EQ(loaded->colorChannel(1)->getLayerCount(), 1);
        }
        if (style == MaterialX::kStandard) {
            EXPECT_EQ(loaded->colorChannel()->getLayer(1)->getColorShader()->getKind(),
                      Shader::kKindGrid);
            EXPECT_EQ(loaded->reflectivityChannel()->getLayer(0)->getColorShader()->getKind(),
                      Shader::kKindLayerMap + 2);
            auto* shader = dynamic_cast<ShaderImage*>(
                loaded->bumpChannel()->getLayer(0)->getColorShader());
            ASSERT_NE(shader, nullptr);
            EXPECT_STREQ(shader->getImagePath().c_str(), "/pictures/wood.tpic");
            // The end of the block bound the shader to an image map of the scene.
            ASSERT_NE(shader->getImageMap(), nullptr);
            EXPECT_STREQ(shader->getImageMap()->getImagePath(), "/pictures/wood.tpic");
        }
    }
}

TEST_F(MaterialXTest, LightingAndFresnelOptionsFollowTheirOrder) {
    struct Case {
        const char* text;
        bool noLighting;
    };
    const Case cases[] = {
        {"respondToLighting 0\nmaterialStyle \"Wireframe\"\n", false},
        {"materialStyle \"Wireframe\"\nrespondToLighting 0\n", true},
        {"materialStyle \"HiddenLine\"\nrespondToLighting 0\n", true},
        {"materialStyle \"Standard\"\nrespondToLighting 0\n", false},
    };
    for (const Case& c : cases) {
        auto* m = new MaterialX(&scene, "Order");
        const std::string block = std::string("begin MaterialX\n") + c.text + "end MaterialX\n";
        EXPECT_EQ(readBlockInto(block, *m).failures, 0);
        EXPECT_EQ(m->getNoLighting(), c.noLighting) << c.text;
        deleteSceneMember(m);
    }
    MaterialX m(&scene, "Fresnel");
    m.setFresnelStart(0.3);
    m.setFresnelEnd(0.3);
    EXPECT_DOUBLE_EQ(m.getFresnelScale(), 1.0);
    m.setFresnelStart(0.2);
    m.setFresnelEnd(0.7);
    EXPECT_DOUBLE_EQ(m.getFresnelScale(), 2.0);
    m.setFresnelStart(0.5);
    m.setFresnelEnd(1.5);
    EXPECT_DOUBLE_EQ(m.getFresnelScale(), 1.0);
    EXPECT_EQ(MaterialX::styleFromName("cartoon"), MaterialX::kStandard);
    EXPECT_EQ(MaterialX::styleFromName("Cartoon"), MaterialX::kCartoon);
    EXPECT_STREQ(MaterialX::styleName(42), "Standard");
}

TEST_F(MaterialXTest, OlderFlatMaterialsBecomeChannelsAndLayers) {
    (new ImageMap(&scene, "WoodMap"))->setImagePath("/pictures/wood.tpic");
    auto* m = new MaterialX(&scene, "Old");
    const LoadResult r = readBlockInto(
        "begin MaterialX\n"
        "style \"CARTOON\"\n"
        "ambient 0.1 0.1 0.1\n"
        "diffuse 1 0 0\n"
        "specular 30 0.7\n"
        "colorMap \"WoodMap\"\n"
        "colorMapFlag off\n"
        "diffuseFlag on\n"
        "bumpMap \"|ExtMap3\" 0.5\n"
        "thickenSilhouette on\n"
        "lineWidth2 3\n"
        "end MaterialX\n",
        *m);
    EXPECT_EQ(r.failures, 0) << r.errors;
    EXPECT_EQ(m->getStyle(), MaterialX::kCartoon);
    float colour[4];
    m->getColor(colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 0.0f);
    double sharpness, brightness;
    m->getSpecular(sharpness, brightness, true);
    EXPECT_EQ(sharpness, 30.0);
    EXPECT_EQ(brightness, 0.7);
    ASSERT_EQ(m->colorChannel()->getLayerCount(), 1);
    const ShaderBlock* layer = m->colorChannel()->getLayer(0);
    EXPECT_FALSE(layer->isActive());
    auto* image = dynamic_cast<ShaderImage*>(layer->getColorShader());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getImageMap(), scene.findMember(kMemberTypeImageMap, "WoodMap"));
    EXPECT_EQ(m->getBumpAmount(true), 0.5);
    ASSERT_EQ(m->bumpChannel()->getLayerCount(), 1);
    auto* layerMap = dynamic_cast<ShaderLayerMap*>(m->bumpChannel()->getLayer(0)->getColorShader());
    ASSERT_NE(layerMap, nullptr);
    EXPECT_EQ(layerMap->getLayerIndex(), 3);

    // The reflection map takes amount 0: a later "reflectivity" line wins, an earlier one not.
    struct Order {
        const char* text;
        double amount;
    };
    for (const Order& o : {Order{"reflectionMap \"WoodMap\"\nreflectivity 0.4\n", 0.4},
                           Order{"reflectivity 0.4\nreflectionMap \"WoodMap\"\n", 0.0}}) {
        auto* r2 = new MaterialX(&scene, "Reflective");
        readBlockInto(std::string("begin MaterialX\n") + o.text + "end MaterialX\n", *r2);
        EXPECT_EQ(r2->getReflectivity(true), o.amount) << o.text;
        deleteSceneMember(r2);
    }
}

TEST_F(MaterialXTest, DamagedBlocksFailTheirLineAndReadOn) {
    auto* m = new MaterialX(&scene, "Damaged");
    const LoadResult r = readBlockInto(
        "begin MaterialX\n"
        "materialStyle \"NoSuchStyle\"\n"
        "begin MaterialChannelNoise 0\n"
        "end MaterialChannelNoise\n"
        "begin MaterialChannelBump 0\n"
        "amount nan\n"
        "end MaterialChannelBump\n"
        "end ImageMap\n"
        "begin MaterialChannelColor 1\n"
        "color 0 1 0 1\n"
        "end MaterialChannelColor\n"
        "end MaterialX\n",
        *m);
    EXPECT_GE(r.failures, 2);  // the unknown channel class and the wrong end
    EXPECT_EQ(r.finalDepth, 1);
    EXPECT_EQ(m->getStyle(), MaterialX::kStandard);
    EXPECT_EQ(m->colorChannel(1)->getColor()[1], 1.0f);
}

TEST_F(MaterialXTest, EqualityCopiesAndQueries) {
    MaterialX a(&scene, "A"), b(&scene, "B");
    a.setStyle(MaterialX::kWireframe);
    b.setStyle(MaterialX::kWireframe);
    a.setLineWidth(1);
    b.setLineWidth(7);
    EXPECT_TRUE(a.isEqual(b));
    b.setSpecular(10, 0.9);
    EXPECT_FALSE(a.isEqual(b));

    b.setShaderTextureSize(128, 128);
    b.copyFrom(a);
    EXPECT_TRUE(b.isEqual(a));
    EXPECT_EQ(b.getShaderTextureWidth(), 128);

    a.setTransparency(0.6);
    a.transparencyChannel()->setActive(false);
    EXPECT_EQ(a.getTransparency(true), 0.0);
    a.transparencyChannel()->setActive(true);
    EXPECT_EQ(a.getTransparency(true), 0.6);

    MaterialX c(&scene, "C");
    EXPECT_FALSE(c.needsRayTracing());
    c.transparencyChannel()->setRefraction(1.5);
    EXPECT_TRUE(c.needsRayTracing());
    bool refracts = false;
    EXPECT_FALSE(c.hasTransparency(true, refracts));
    EXPECT_TRUE(refracts);
    c.setStyle(MaterialX::kMatte);
    EXPECT_FALSE(c.needsRayTracing());

    c.setStyle(MaterialX::kStandard);
    c.reflectivityChannel()->setNumRays(64);
    c.transparencyChannel()->setNumRays(36);
    c.limitRayCount(16);
    EXPECT_EQ(c.reflectivityChannel()->getNumRays(), 16);
    EXPECT_EQ(c.reflectivityChannel()->getRayDirections().count(), 16);
    EXPECT_EQ(c.transparencyChannel()->getNumRays(), 16);

    AttributeRequest request;
    c.setBumpAmount(1);
    c.bumpChannel()->addLayer()->setColorShader(std::make_unique<ShaderGrid>());
    c.requiredAttributes(request);
    EXPECT_EQ(request.attributeBits, 1u | 2u | 4u);
    c.setStyle(MaterialX::kShadowCatcher);
    AttributeRequest none;
    c.requiredAttributes(none);
    EXPECT_EQ(none.attributeBits, 0u);
}

TEST_F(MaterialXTest, CopyIntoAnotherSceneRebindsItsImageMaps) {
    auto* source = new MaterialX(&scene, "Wood");
    source->colorChannel()->addLayer();
    auto image = std::make_unique<ShaderImage>();
    image->setImagePath("/pictures/wood.tpic");
    source->colorChannel()->getLayer(0)->setColorShader(std::move(image));
    source->relinkImages();
    auto* sourceShader =
        dynamic_cast<ShaderImage*>(source->colorChannel()->getLayer(0)->getColorShader());
    ASSERT_NE(sourceShader->getImageMap(), nullptr);

    SceneX other;
    SceneMember* copy = materialXStackServices().copyIntoScene(other, *source, 2);
    auto* material = dynamic_cast<MaterialX*>(copy);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getScene(), &other);
    auto* shader =
        dynamic_cast<ShaderImage*>(material->colorChannel()->getLayer(0)->getColorShader());
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(shader->getImageMap(), nullptr);
    EXPECT_EQ(shader->getImageMap()->getScene(), &other);
    EXPECT_STREQ(shader->getImageMap()->getImagePath(), "/pictures/wood.tpic");
    EXPECT_TRUE(material->isEqual(*source));

    // A material copied over one of another scene re-binds in its own scene too.
    auto* target = new MaterialX(&other, "Target");
    target->copyFrom(*source);
    auto* copied =
        dynamic_cast<ShaderImage*>(target->colorChannel()->getLayer(0)->getColorShader());
    ASSERT_NE(copied->getImageMap(), nullptr);
    EXPECT_EQ(copied->getImageMap()->getScene(), &other);
}

TEST_F(MaterialXTest, MissingImageMapsAndPreviewSetUps) {
    auto* m = new MaterialX(&scene, "Missing");
    m->assignMap(MaterialX::kColor, "NoSuchMap");
    ASSERT_EQ(m->colorChannel()->getLayerCount(), 1);
    auto* shader = dynamic_cast<ShaderImage*>(m->colorChannel()->getLayer(0)->getColorShader());
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->getImageMap(), nullptr);
    float out[4] = {9, 9, 9, 9};
    shader->evaluate(out, false, 0.2, 0.2, 0.3, 0.3, 0, false, 0, 0);
    for (float c : out)
        EXPECT_EQ(c, 0.0f);

    m->makeGridBackground();
    auto* grid = dynamic_cast<ShaderGrid*>(m->colorChannel()->getLayer(0)->getColorShader());
    EXPECT_EQ(grid, nullptr);  // the bottom layer already had its image shader

    auto* swatch = new MaterialX(&scene, "Swatch");
    swatch->makeGridBackground();
    grid = dynamic_cast<ShaderGrid*>(swatch->colorChannel()->getLayer(0)->getColorShader());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->settings().vLineSpacing, 27.0);
    EXPECT_EQ(grid->settings().vCenter, -12.5);

    auto* picture = new MaterialX(&scene, "Picture");
    picture->makePictureMaterial();
    EXPECT_EQ(picture->getStyle(), MaterialX::kAbsolute);
    auto* pictureShader =
        dynamic_cast<ShaderImage*>(picture->colorChannel()->getLayer(0)->getColorShader());
    ASSERT_NE(pictureShader, nullptr);
    ASSERT_NE(pictureShader->getImageMap(), nullptr);
    EXPECT_STREQ(pictureShader->getImageMap()->getName(), "ImageMap.1");
}

TEST_F(MaterialXTest, PreviewTexturesFollowTheirCacheEntries) {
    services.resources[ImageCache::kMissingPictureResource] = solidPicture(8, 8, {0, 0, 255});
    services.resources[ImageCache::kImagePlaceholderResource] = solidPicture(4, 4, {0, 255, 0});
    services.resources[ImageCache::kLayerMapPlaceholderResource] = solidPicture(4, 4, {255, 0, 0});
    ImageCache cache;
    services.cache = &cache;
    auto* m = new MaterialX(&scene, "Baked");
    EXPECT_TRUE(m->isSlotStale(0, true));
    auto entry = [&] {
        auto* e = new CachedTexture(new RasterImage(2, 2, RasterImage::kFloatRGBA), false, true);
        cache.addEntry(e);
        return e;
    };
    CachedTexture* specular = entry();
    m->setCachedTexture(6, specular);
    EXPECT_EQ(m->getSlotTexture(1, false), specular);
    EXPECT_FALSE(m->isSlotStale(1, false));
    m->setCachedTexture(3, entry());  // transparency has no slot
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(m->getSlotTexture(slot, true), nullptr) << slot;
    cache.removeEntry(specular);  // the cache frees it: the slot forgets it
    EXPECT_EQ(m->getSlotTexture(1, false), nullptr);
    EXPECT_FALSE(m->hasCachedTextures());

    m->setCachedTexture(0, entry());
    const int before = cache.entryCount();
    m->markTexturesStale(true);
    EXPECT_TRUE(m->isSlotStale(2, false));
    deleteSceneMember(m);  // the material releases what it holds
    EXPECT_EQ(cache.entryCount(), before - 1);
    services.cache = nullptr;
}

TEST_F(MaterialXTest, SceneWithMaterialsAndTheirMapsRoundTrips) {
    auto* map = new ImageMap(&scene, "WoodMap");
    map->setImagePath("/pictures/wood.tpic");
    auto* wood = new MaterialX(&scene, "Wood");
    wood->setStyle(MaterialX::kCartoon);
    wood->assignMap(MaterialX::kColor, "WoodMap");
    wood->assignMap(MaterialX::kBump, "|ExtMap2", 0.3);
    auto* glass = new MaterialX(&scene, "Glass");
    glass->setTransparency(0.8);
    glass->transparencyChannel()->setRefraction(1.5);

    const std::string first = blockText(scene);
    SceneX loaded;
    const LoadResult r = readBlockInto(first, loaded);
    EXPECT_EQ(r.failures, 0) << r.errors;
    auto* woodAgain = dynamic_cast<MaterialX*>(loaded.findMember(kMemberTypeMaterial, "Wood"));
    auto* glassAgain = dynamic_cast<MaterialX*>(loaded.findMember(kMemberTypeMaterial, "Glass"));
    ASSERT_NE(woodAgain, nullptr);
    ASSERT_NE(glassAgain, nullptr);
    EXPECT_TRUE(woodAgain->isEqual(*wood));
    EXPECT_TRUE(glassAgain->isEqual(*glass));
    auto* shader =
        dynamic_cast<ShaderImage*>(woodAgain->colorChannel()->getLayer(0)->getColorShader());
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->getImageMap(), loaded.findMember(kMemberTypeImageMap, "WoodMap"));
    EXPECT_EQ(blockText(loaded), first);
}

namespace {

// A material of a class derived from the program's own: its type is not the one the shading
// tells at a glance, and it is still a material.
class MaterialOfAnotherClass : public MaterialX {
  public:
    MaterialOfAnotherClass(Scene* scene, const char* name) : MaterialX(scene, name) {}
};

}  // namespace

TEST_F(MaterialXTest, TheShadingTellsMaterialsFromOtherMembersOfTheirType) {
    auto* own = new MaterialX(&scene, "Own");
    auto* other = new MaterialOfAnotherClass(&scene, "Other");
    // A member that only calls itself a material: never shaded as one.
    auto* impostor = new FakeMaterial(&scene, "Impostor");

    EXPECT_EQ(asMaterial(own), static_cast<const Material*>(own));
    EXPECT_EQ(asMaterial(other), static_cast<const Material*>(other));
    EXPECT_EQ(asMaterial(impostor), nullptr);
    EXPECT_EQ(asMaterial(nullptr), nullptr);
}
