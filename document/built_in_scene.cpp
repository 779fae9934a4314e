#include "document/built_in_scene.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "core/strings_io.h"
#include "document/built_in_texts.h"
#include "materials/raster_image.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "profiles/profile_l.h"
#include "profiles/profile_library.h"

namespace {

constexpr const char* kFallbackProfileName = "Bevel, Medium";
constexpr const char* kSceneName = "scene";

// ------------------------------------------------------------------------------ the scene

// A text as the null-ended array of lines the stream reads; the lines point into `storage`.
struct TextLines {
    std::vector<std::string> storage;
    std::vector<const char*> lines;

    explicit TextLines(const char* text) {
        for (const char* at = text; at && *at;) {
            const char* end = std::strchr(at, '\n');
            storage.emplace_back(at, end ? end - at : std::strlen(at));
            at = end ? end + 1 : at + storage.back().size();
        }
        for (const std::string& line : storage) lines.push_back(line.c_str());
        lines.push_back(nullptr);
    }
};

// Runs every command of the block; false when the block is missing or a command fails. The blocks
// hold members without a scene block around them, so each ends with the scene's end work (nodes
// linked to their parents). Each block is an input of its own: a member of the style set takes
// over the name of a library profile ("Basic, Highlight Edges") as a member read from another
// file would, where two members of one name in one input would be damage.
bool readBlock(SceneX& scene, const char* stem, std::string& firstError) {
    StringsIO io(&scene);
    const TextLines text(findBuiltInText(stem));
    if (io.attachInputLines(text.lines.data()) != 0) return false;
    bool ok = true;
    while (ok && io.hasInput()) ok = io.runOneCommand() == 0;
    scene.finishLoading();
    if (firstError.empty()) firstError = io.firstError();
    return ok;
}

// ------------------------------------------------------------------------------ the pictures

constexpr int kBackdropSize = 50;
constexpr int kDiscSize = 45;
constexpr double kByteToUnit = 0.00392156862745098;

// A soft checkerboard of two light greys in squares of ten, which shows a swatch's transparency.
constexpr std::array<unsigned char, kBackdropSize * kBackdropSize> makeCheckerTable() {
    std::array<unsigned char, kBackdropSize * kBackdropSize> bytes{};
    for (int y = 0; y < kBackdropSize; ++y)
        for (int x = 0; x < kBackdropSize; ++x)
            bytes[y * kBackdropSize + x] = ((x / 10 + y / 10) % 2) ? 200 : 160;
    return bytes;
}

// A vertical ramp from dark at the top to mid grey, against which lights show.
constexpr std::array<unsigned char, kBackdropSize * kBackdropSize> makeRampTable() {
    std::array<unsigned char, kBackdropSize * kBackdropSize> bytes{};
    for (int y = 0; y < kBackdropSize; ++y)
        for (int x = 0; x < kBackdropSize; ++x)
            bytes[y * kBackdropSize + x] = static_cast<unsigned char>(32 + y * 2);
    return bytes;
}

// A white disc on black, its edge one pixel wide in grey.
constexpr std::array<unsigned char, kDiscSize * kDiscSize> makeDiscTable() {
    std::array<unsigned char, kDiscSize * kDiscSize> bytes{};
    const int centre = kDiscSize / 2, radius = kDiscSize / 2 - 1;
    for (int y = 0; y < kDiscSize; ++y)
        for (int x = 0; x < kDiscSize; ++x) {
            const int d2 = (x - centre) * (x - centre) + (y - centre) * (y - centre);
            bytes[y * kDiscSize + x] = d2 < (radius - 1) * (radius - 1) ? 255
                                       : d2 <= radius * radius          ? 128
                                                                        : 0;
        }
    return bytes;
}

constexpr auto kCheckerTable = makeCheckerTable();
constexpr auto kRampTable = makeRampTable();
constexpr auto kDiscTable = makeDiscTable();

std::unique_ptr<RasterImage> buildPicture(int which) {
    int width = 0, height = 0;
    const unsigned char* bytes = builtInPictureBytes(which, &width, &height);
    auto image = std::make_unique<RasterImage>(width, height, RasterImage::kFloatRGBA);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float grey = static_cast<float>(bytes[y * width + x] * kByteToUnit);
            const float pixel[4] = {grey, grey, grey, 1.0f};
            image->setPixel(x, y, pixel);
        }
    return image;
}

}  // namespace

// -------------------------------------------------------------------------------- loading

BuiltInScene::BuiltInScene() = default;

BuiltInScene::~BuiltInScene() = default;

int BuiltInScene::loadScenes() {
    if (scene_) return -1;
    scene_ = std::make_unique<SceneX>(kSceneName);
    profileCount_ = 0;
    loadError_.clear();
    // The style set's library profiles load their outline from the profiles read before them.
    const ScopedService<ProfileLibrary> readingLibrary(*this);
    bool ok = true;
    for (const char* stem : kBuiltInBlocks) {
        ok = readBlock(*scene_, stem, loadError_);
        if (!ok) break;
        if (std::strcmp(stem, "profiles") == 0) profileCount_ = ::getProfileCount(*scene_);
    }
    if (!ok) {
        scene_.reset();
        profileCount_ = 0;
        return -1;
    }
    return 0;
}

int BuiltInScene::initResources() {
    if (loadScenes() != 0) return -1;
    for (int which = kMaterialSwatchBackdrop; which <= kDiscPicture; ++which) {
        if (!pictures_[which]) pictures_[which] = buildPicture(which);
    }
    return 0;
}

void BuiltInScene::releaseResources() {
    scene_.reset();
    profileCount_ = 0;
    for (int which : {kLightSwatchBackdrop, kMaterialSwatchBackdrop, kDiscPicture})
        pictures_[which].reset();
}

// -------------------------------------------------------------------------------- access

int BuiltInScene::getProfileCount() const {
    return scene_ ? profileCount_ : 0;
}

Profile* BuiltInScene::getProfile(int index) const {
    if (index < 0 || index >= getProfileCount()) return nullptr;
    return ::getProfile(*scene_, index);
}

const char* BuiltInScene::getProfileName(int index) const {
    Profile* profile = getProfile(index);
    return profile ? profile->getName() : nullptr;
}

SceneMember* BuiltInScene::findObject(const char* name) const {
    return scene_ && name ? scene_->findMember(kMemberTypeObject, name) : nullptr;
}

int BuiltInScene::findProfileIndex(const char* name) const {
    const int count = getProfileCount();
    for (const char* wanted : {name, kFallbackProfileName}) {
        if (!wanted) continue;
        for (int i = 0; i < count; ++i) {
            if (std::strcmp(getProfileName(i), wanted) == 0) return i;
        }
    }
    return -1;
}

Profile* BuiltInScene::addProfile(Scene* scene, int index) const {
    Profile* source = getProfile(index);
    if (!source || !scene) return nullptr;
    if (Profile* existing = findProfile(*scene, source->getName())) return existing;
    auto* profile = new ProfileL(scene, source->getName());
    profile->setLibIdx(index);
    *profile->getOutline() = *source->getOutline();
    return profile;
}

// -------------------------------------------------------------------------------- pictures

const RasterImage* BuiltInScene::getPicture(int which) const {
    return which >= kMaterialSwatchBackdrop && which <= kDiscPicture ? pictures_[which].get()
                                                                     : nullptr;
}

const unsigned char* builtInPictureBytes(int which, int* width, int* height) {
    const unsigned char* bytes = nullptr;
    int size = kBackdropSize;
    switch (which) {
        case kMaterialSwatchBackdrop: bytes = kCheckerTable.data(); break;
        case kLightSwatchBackdrop: bytes = kRampTable.data(); break;
        case kDiscPicture:
            bytes = kDiscTable.data();
            size = kDiscSize;
            break;
        default: return nullptr;
    }
    if (width) *width = size;
    if (height) *height = size;
    return bytes;
}
