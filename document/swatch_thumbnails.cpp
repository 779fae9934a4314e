// Swatch thumbnails: the cache rule every swatch shares and, kind by kind, the scene each one
// renders. Rendering goes through the scene manager's frame renderer with the swatch set-up
// (software renderer, final quality, the thumbnail's size); the result becomes a 24-bit picture.
// Without a scene manager (a program that draws nothing) a swatch still gets a picture of the
// size, left blank, so bins and files keep their layout.

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/bounds3d.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "document/built_in_scene.h"
#include "document/member_copier.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "document/swatch_preview_scenes.h"
#include "document/swatch_style.h"
#include "materials/material_x.h"
#include "materials/raster_image.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "render/render_setups.h"
#include "render/scene_ray_query.h"
#include "render/scene_renderer.h"
#include "render/view_render_params.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

constexpr int kPictureBits = 24;
constexpr int kMatteResource = 1150;
constexpr int kShadowCatcherResource = 1151;
// Swatch renders bounce less than the document may, and blur with fewer rays, to stay quick; a
// draft (while a value is dragged) with one ray and one bounce, at half the picture's size each
// way, each of its pixels shown as a square of four.
constexpr int kSwatchBounces = 3;
constexpr int kSwatchBlurRays = 4;
constexpr int kDraftBounces = 1;
constexpr int kDraftBlurRays = 1;
constexpr int kDraftPixelScale = 2;
constexpr int kThirdLight = 2;
constexpr const char* kTempStyleName = "tempStyle";
constexpr ColorF kObjectStyleBackground{0.902f, 0.902f, 0.902f, 1.0f};

// A picture of the application's built-in scene, or null without one.
const RasterImage* swatchBackdropPicture(int which) {
    const BuiltInScene* builtIns = sceneManagerServices().builtInScene();
    return builtIns ? builtIns->getPicture(which) : nullptr;
}

// Purge marks: the objects and what they use.
constexpr int kPurgeObjects = 1;

std::unique_ptr<vqPicture> newPicture(int width, int height) {
    return std::make_unique<vqPicture>(width, height, kPictureBits);
}

// Fills the picture from a source of the size: rgbAt(x, y) gives the source's colour as
// 0x00RRGGBB. A picture larger than the source repeats its last column and row.
template <typename RgbAt>
void fillPicture(vqPicture& picture, int width, int height, RgbAt rgbAt) {
    if (width < 1 || height < 1) return;
    for (int y = 0; y < picture.getHeight(); ++y) {
        uint8_t* row = picture.pixelAddress(0, y);
        if (!row) continue;
        for (int x = 0; x < picture.getWidth(); ++x) {
            const int64_t rgb = rgbAt(x < width ? x : width - 1, y < height ? y : height - 1);
            row[x * 3 + 0] = uint8_t(rgb & 0xff);
            row[x * 3 + 1] = uint8_t((rgb >> 8) & 0xff);
            row[x * 3 + 2] = uint8_t((rgb >> 16) & 0xff);
        }
    }
}

// The image's pixels into the picture, each channel times 255 truncated.
void copyImageToPicture(const RasterImage& image, vqPicture& picture) {
    fillPicture(picture, image.getWidth(), image.getHeight(), [&](int x, int y) {
        float rgba[4] = {0, 0, 0, 1};
        image.getPixel(x, y, rgba);
        int64_t rgb = 0;
        for (int c = 0; c < 3; ++c)
            rgb = rgb << 8 | int64_t(uint8_t(int(rgba[c] * 255.0f)));
        return rgb;
    });
}

void copyResourceToPicture(int resourceId, vqPicture& picture) {
    const vqPicture resource(resourceId);
    fillPicture(picture, resource.getWidth(), resource.getHeight(),
                [&](int x, int y) { return resource.pixel(x, y); });
}

OrvikSceneManager* swatchManager() {
    return sceneManagerServices().sceneManager();
}

// What one rendering changes in the swatch set-up.
struct SwatchRender {
    const RasterImage* background = nullptr;  // composited under the frame when sizes match
    bool flatten = false;                     // the frame laid over the block's colour
    const ColorF* backgroundColor = nullptr;
    bool withoutDefaultScene = false;
    int pixelScale = 1;  // the picture's pixels each way to a rendered one
};

// The image enlarged to width x height, each pixel repeated `scale` times each way.
std::unique_ptr<RasterImage> enlarged(const RasterImage& image, int width, int height, int scale) {
    auto large = std::make_unique<RasterImage>(width, height, image.pixelFormat());
    large->setHasAlpha(image.hasAlpha());
    float rgba[4] = {0, 0, 0, 1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            image.getPixel(std::min(x / scale, image.getWidth() - 1),
                           std::min(y / scale, image.getHeight() - 1), rgba);
            large->setPixel(x, y, rgba);
        }
    return large;
}

// Renders the scene at the picture's size and copies the frame into it; nothing without a
// renderer or a frame.
void renderInto(SceneX* scene, vqPicture& picture, const SwatchRender& how) {
    OrvikSceneManager* manager = swatchManager();
    if (!manager || !scene) return;
    ViewRenderParams params;
    const int scale = std::max(how.pixelScale, 1);
    render_setups::setupSwatchParams(params, (picture.getWidth() + scale - 1) / scale,
                                     (picture.getHeight() + scale - 1) / scale);
    params.cameraName = kSwatchCameraName;
    if (how.backgroundColor) params.backgroundColor = *how.backgroundColor;
    params.flattenOnBackground = how.flatten ? 1 : 0;
    // Without its default scene the letter is framed by its own camera's aspect.
    if (how.withoutDefaultScene) params.fitToCameraAspect = 1;
    std::unique_ptr<RasterImage> image = manager->getRenderer().renderFrame(scene, params);
    if (!image) return;
    if (scale > 1 && image->getWidth() > 0 && image->getHeight() > 0)
        image = enlarged(*image, picture.getWidth(), picture.getHeight(), scale);
    if (how.background) image->compositeOver(how.background, true, true);
    copyImageToPicture(*image, picture);
}

// The renderers' bounce limit lowered around one swatch render. Only the renderers' copy moves:
// the user's preference stays what it is, also for a save made meanwhile.
class SwatchBounces {
  public:
    explicit SwatchBounces(int bounces = kSwatchBounces) : saved_(getMaxRayDepth()) {
        setMaxRayDepth(bounces);
    }
    ~SwatchBounces() { setMaxRayDepth(saved_); }
    SwatchBounces(const SwatchBounces&) = delete;
    SwatchBounces& operator=(const SwatchBounces&) = delete;

  private:
    int saved_;
};

void setThirdLightVisible(SceneX& scene, bool visible) {
    if (LightX* light = LightX::fromMember(scene.getMember(kMemberTypeLight, kThirdLight)))
        light->setVisible(visible);
}

// The ball's material made a copy of the swatch's, dressed for its style; the resource picture
// that stands for the style instead of a rendering, or 0.
int prepareBall(SceneX& preview, const MaterialX& source, bool draft) {
    preview.purgeUnusedMembers(kPurgeObjects, true);
    auto* ball =
        dynamic_cast<MaterialX*>(preview.findMember(kMemberTypeMaterial, kSwatchBallMaterialName));
    if (!ball) ball = new MaterialX(&preview, kSwatchBallMaterialName);
    ball->copyFrom(source);
    ball->limitRayCount(draft ? kDraftBlurRays : kSwatchBlurRays);
    switch (ball->getStyle()) {
        case MaterialX::kMatte:
            return kMatteResource;
        case MaterialX::kShadowCatcher:
            return kShadowCatcherResource;
        case MaterialX::kCartoon:
            setThirdLightVisible(preview, false);
            break;
        case MaterialX::kWireframe:
        case MaterialX::kHiddenLine:
            ball->setLineWidth(1.0);
            break;
        default:
            setThirdLightVisible(preview, true);
            break;
    }
    return 0;
}

// The style letter of the preview scene wearing a copy of the style, its box centred and pushed
// back by half its depth. The copy, or null.
ObjectXStyle* dressStyleLetter(SceneX& preview, ObjectXStyle& style) {
    ObjectX* letter =
        ObjectX::fromMember(preview.findMember(kMemberTypeObject, kObjectStyleObjectName));
    if (!letter) return nullptr;
    delete findObjectXStyle(preview, kTempStyleName);
    auto* copy = new ObjectXStyle(&preview, style, kCopyDuplicate);
    copy->setName(kTempStyleName);
    letter->setStyle(copy->getName());
    Bounds3D box;
    letter->computeBounds(box, 1);
    if (box.isEmpty()) return copy;
    const Vector3 centre = boxCenter(box);
    Transform& transform = letter->DAGNode::getTransform();
    transform.setOrigin(centre);
    transform.setTranslate(Vector3{-centre[0], -centre[1], -centre[2] - (box.maxZ - box.minZ) / 2});
    return copy;
}

}  // namespace

// ================================================================================ the cache rule

vqPicture* OrvikStyle::getThumbnail(int width, int height, bool* reRendered) {
    if (reRendered) *reRendered = false;
    if (width == -1 || height == -1) return thumbnail_.get();
    if (thumbnail_ && !thumbnailStale_ && thumbnail_->getWidth() == width &&
        thumbnail_->getHeight() == height)
        return thumbnail_.get();
    vqPicture* picture = renderThumbnail(width, height);
    // The bins redraw only the swatches past their first row and column.
    if (reRendered) *reRendered = binRow_ > 0 && binColumn_ > 0;
    return picture;
}

void OrvikStyle::setThumbnail(std::unique_ptr<vqPicture> picture) {
    thumbnail_ = std::move(picture);
    thumbnailStale_ = thumbnail_ == nullptr;
}

void OrvikStyle::rebuildThumbnail() {
    if (thumbnail_) getThumbnail(thumbnail_->getWidth(), thumbnail_->getHeight(), nullptr);
}

vqPicture* OrvikStyle::keepRendered(std::unique_ptr<vqPicture> picture) {
    thumbnail_ = std::move(picture);
    thumbnailStale_ = false;
    return thumbnail_.get();
}

// ================================================================================ per kind

vqPicture* OrvikMaterialStyle::renderThumbnail(int width, int height) {
    thumbnail_.reset();
    MaterialX* material = getMaterial();
    if (!material) return nullptr;
    auto picture = newPicture(width, height);
    SceneX* preview = sceneManagerServices().preferences().getMaterialPreviewScene();
    const int resource = preview ? prepareBall(*preview, *material, draftThumbnail_) : 0;
    if (resource) {
        copyResourceToPicture(resource, *picture);
    } else if (preview) {
        SwatchBounces bounces(draftThumbnail_ ? kDraftBounces : kSwatchBounces);
        SwatchRender how{swatchBackdropPicture(kMaterialSwatchBackdrop)};
        if (draftThumbnail_) how.pixelScale = kDraftPixelScale;
        renderInto(preview, *picture, how);
    }
    return keepRendered(std::move(picture));
}

vqPicture* OrvikLightStyle::renderThumbnail(int width, int height) {
    thumbnail_.reset();
    LightX* light = getLight();
    if (!light) return nullptr;
    auto picture = newPicture(width, height);
    SceneX lights("tempLightScene");
    copyMember(lights, *light, kCopyDuplicate, "renderlight");
    std::unique_ptr<SceneX> preview = buildSwatchPreviewScene("renderBalls", &lights, false);
    renderInto(preview.get(), *picture, {swatchBackdropPicture(kLightSwatchBackdrop)});
    return keepRendered(std::move(picture));
}

// The document as it is lit now: the style's own scene takes no part.
vqPicture* OrvikLightingStyle::renderThumbnail(int width, int height) {
    thumbnail_.reset();
    auto picture = newPicture(width, height);
    if (OrvikSceneManager* manager = swatchManager())
        renderInto(manager->getDocumentScene(), *picture, {nullptr, true});
    return keepRendered(std::move(picture));
}

vqPicture* OrvikObjectStyle::renderThumbnail(int width, int height) {
    thumbnail_.reset();
    auto picture = newPicture(width, height);
    SceneX* preview = sceneManagerServices().preferences().getObjectStylePreviewScene();
    ObjectXStyle* temporary = nullptr;
    {
        SwatchBounces bounces;
        ObjectXStyle* style = getStyleMember();
        if (useDefaultScene_ && preview && style) temporary = dressStyleLetter(*preview, *style);
        renderInto(preview, *picture, {nullptr, true, &kObjectStyleBackground, !useDefaultScene_});
    }
    if (temporary) {
        delete temporary;
        preview->purgeUnusedMembers(kPurgeObjects, true);
    }
    return keepRendered(std::move(picture));
}
