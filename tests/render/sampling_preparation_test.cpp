// The sampling pass's preparation: which objects take part, and the warm-up after which the pixel
// loops create nothing: an image shader bound to its map and the map's picture in the cache with
// its sampler before the frame, and no scene member or cache entry made while it renders.

#include "render/software/sampling_preparation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/output_port.h"
#include "materials/image_cache.h"
#include "materials/image_map.h"
#include "materials/shader_block.h"
#include "materials/shader_image.h"
#include "tests/materials/material_test_support.h"
#include "tests/render/ray_trace_fixture.h"

namespace {

using raytrace::Stage;

int memberCount(const Scene& scene) {
    int count = 0;
    for (int type = 0; type < kMemberTypeCount; ++type)
        count += scene.getMemberCount(type);
    return count;
}

// The renderer's material services with the document's scene and image cache.
class ServicesWithPictures : public RenderMaterialServices {
  public:
    Scene* documentScene() override { return scene; }
    ImageCache* imageCache() override { return cache; }
    Scene* scene = nullptr;
    ImageCache* cache = nullptr;
};

}  // namespace

TEST(SamplingPreparation, TheObjectsTakingPart) {
    Stage stage;
    auto* a = ObjectP::createSphereObject(stage.scene.get(), "A", 1);
    auto* hidden = ObjectP::createSphereObject(stage.scene.get(), "Hidden", 1);
    hidden->setVisible(false);
    ObjectP::createNullObject(stage.scene.get(), "Null", ObjectP::kNull3D);
    auto* c = ObjectP::createSphereObject(stage.scene.get(), "C", 1);
    auto* fragment = ObjectP::createSphereObject(stage.scene.get(), "Piece", 1);
    fragment->setStateFlag(Object::kStateIsFragment, true);  // its parent shows no fragments
    ViewRenderParams params;
    SceneX& scene = *stage.scene;
    auto indexOf = [&](Object* o) { return scene.indexOfMember(o, kMemberTypeObject); };
    EXPECT_EQ(collectSamplingObjects(scene, params), (std::vector<int>{indexOf(a), indexOf(c)}));
    // A list of the parameters: its objects in its order, the same rules applied.
    params.objectList.append(NameRef(scene.getNameTable(), "C"));
    params.objectList.append(NameRef(scene.getNameTable(), "Hidden"));
    params.objectList.append(NameRef(scene.getNameTable(), "A"));
    EXPECT_EQ(collectSamplingObjects(scene, params), (std::vector<int>{indexOf(c), indexOf(a)}));
    EXPECT_EQ(samplingObjectsAt(scene, {indexOf(c), 99, -1}), (std::vector<Object*>{c}));
}

TEST(SamplingPreparation, ThePixelLoopsFindEveryPictureReadyAndMakeNothing) {
    Stage stage;
    ServicesWithPictures services;
    ScopedService<MaterialServices> installed(services);
    TestPictureCodec codec;
    TempFolder folder;
    const std::string path = folder.file("stripes.tpic");
    writeTestPicture(path, 4, 4, [](int x, int) -> std::array<uint8_t, 4> {
        return {uint8_t(x < 2 ? 255 : 0), 0, uint8_t(x < 2 ? 0 : 255), 255};
    });
    ImageCache cache;
    services.scene = stage.scene.get();
    services.cache = &cache;

    MaterialX* wood = stage.flatMaterial("Stripes", {1, 1, 1, 1});
    auto image = std::make_unique<ShaderImage>();
    image->setImagePath(path.c_str());
    ShaderImage* shader = image.get();
    wood->colorChannel()->addLayer()->setColorShader(std::move(image));
    ObjectP* square = raytrace::texturedSquare(stage, "Square");
    Stage::paint(*square, "Stripes");
    stage.camera({0, 0, 40}, {0, 0, 0});
    ASSERT_EQ(shader->getImageMap(), nullptr);
    ASSERT_EQ(cache.entryCount(), 0);

    // The warm-up binds the shader and loads its picture with the sampler the loops read.
    ViewRenderParams params = raytrace::frameParams(24, 24);
    prepareSceneForSampling(*stage.scene, params, false);
    warmUpObjectMaterials({square});
    ImageMap* map = shader->getImageMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(cache.entryCount(), 1);
    EXPECT_TRUE(cache.entry(0)->hasSampler());

    // The frame makes no member and no cache entry, and shows the picture's two colours.
    const int members = memberCount(*stage.scene);
    const raytrace::Frame frame = raytrace::rayTrace(*stage.scene, params);
    ASSERT_EQ(frame.result, 0);
    EXPECT_EQ(memberCount(*stage.scene), members);
    EXPECT_EQ(cache.entryCount(), 1);
    EXPECT_EQ(shader->getImageMap(), map);
    const float* left = frame.pixel(5, 12);
    const float* right = frame.pixel(19, 12);
    EXPECT_GT(left[0], 0.9f);
    EXPECT_LT(left[2], 0.1f);
    EXPECT_GT(right[2], 0.9f);
    EXPECT_LT(right[0], 0.1f);

    // While the ports are frozen (the loops run) an unbound shader shows nothing and binds
    // nothing.
    ShaderImage loose;
    loose.setImagePath(path.c_str());
    float out[4] = {1, 1, 1, 1};
    {
        PortFreeze frozen;
        loose.evaluate(out, false, 0.1, 0.1, 0.2, 0.2, 0.0, false, 0, 0);
    }
    EXPECT_EQ(out[3], 0.0f);
    EXPECT_EQ(loose.getImageMap(), nullptr);
    EXPECT_EQ(memberCount(*stage.scene), members);
}
