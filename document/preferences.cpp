#include "document/preferences.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/a_file.h"
#include "core/a_file_io.h"
#include "core/command_io.h"
#include "core/folders.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "document/preferences_file.h"
#include "document/project_file_services.h"
#include "document/swatch_preview_scenes.h"
#include "document/undo_snapshots.h"
#include "platform/temp_file.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"
#include "render/scene_ray_query.h"
#include "text/text_attr.h"

OrvikPrefs::OrvikPrefs() : userDrawnBevels_(std::make_unique<SceneX>(kUserDrawnBevelsSceneName)) {
    applyProgramWideOptions();
}

OrvikPrefs::~OrvikPrefs() = default;

void OrvikPrefs::resetOptions() {
    assignOptions(Preferences{});
}

void OrvikPrefs::assignOptions(const Preferences& values) {
    std::vector<AString> recent = std::move(recentProjects);
    assign(values);
    recentProjects = std::move(recent);
}

void OrvikPrefs::assign(const Preferences& values) {
    static_cast<Preferences&>(*this) = values;
    applyProgramWideOptions();
}

void OrvikPrefs::applyProgramWideOptions() {
    setShaderTextureWidth(shaderTextureWidth);
    setShaderTextureHeight(shaderTextureHeight);
    setMaxBounces(maxBounces);
    setMaxShadowBounces(maxShadowBounces);
    setRealtimeSliders(realtimeSliders);
}

// ------------------------------------------------------------------------------------ scenes

bool OrvikPrefs::createPreviewScenes() {
    getMaterialPreviewScene();
    getLightPreviewScene();
    getObjectStylePreviewScene();
    loadCustomEdges();
    loadUserDrawnBevels();
    return true;
}

namespace {

// A preview scene the builders could not make stays null: the thumbnails that draw in it are left
// blank, and the next call tries again.
SceneX* keepBuilt(std::unique_ptr<SceneX>& held, std::unique_ptr<SceneX> built) {
    held = std::move(built);
    return held.get();
}

}  // namespace

SceneX* OrvikPrefs::getMaterialPreviewScene() {
    if (materialPreview_) return materialPreview_.get();
    return keepBuilt(materialPreview_,
                     buildSwatchPreviewScene(kMaterialPreviewSceneName, nullptr, true));
}

SceneX* OrvikPrefs::getLightPreviewScene() {
    if (lightPreview_) return lightPreview_.get();
    return keepBuilt(lightPreview_, buildLightPreviewScene(kLightPreviewSceneName, nullptr));
}

SceneX* OrvikPrefs::getObjectStylePreviewScene() {
    if (objectStylePreview_) return objectStylePreview_.get();
    return keepBuilt(objectStylePreview_,
                     buildObjectStylePreviewScene(kObjectStylePreviewSceneName, nullptr));
}

// ------------------------------------------------------------------------------------ options

void OrvikPrefs::setShaderTextureWidth(int width) {
    shaderTextureWidth = width;
}

void OrvikPrefs::setShaderTextureHeight(int height) {
    shaderTextureHeight = height;
}

void OrvikPrefs::setMaxBounces(int bounces) {
    maxBounces = bounces;
    setMaxRayDepth(bounces);
}

void OrvikPrefs::setMaxShadowBounces(int bounces) {
    maxShadowBounces = bounces;
}

// ----------------------------------------------------------------------------- recent projects

void OrvikPrefs::addRecentFromPrefs(const char* path) {
    appendRecentProject(*this, path);
}

void OrvikPrefs::pushRecent(const char* path) {
    const AString entry(path);
    const auto found = std::find(recentProjects.begin(), recentProjects.end(), entry);
    if (found != recentProjects.end()) recentProjects.erase(found);
    recentProjects.insert(recentProjects.begin(), entry);
    if (getRecentCount() >= kMaxRecentProjects) recentProjects.resize(kMaxRecentAfterPush);
}

void OrvikPrefs::removeRecent(int index) {
    if (index >= 0 && index < getRecentCount()) recentProjects.erase(recentProjects.begin() + index);
}

// ---------------------------------------------------------------------------- text favourites

TextAttr* OrvikPrefs::getTextFavourite(int index) const {
    if (index < 0 || index >= getTextFavouriteCount()) return nullptr;
    return textFavourites_[size_t(index)].get();
}

void OrvikPrefs::clearTextFavourites() {
    textFavourites_.clear();
}

bool OrvikPrefs::hasTextFavourite(const char* name) const {
    return std::any_of(textFavourites_.begin(), textFavourites_.end(),
                       [name](const auto& favourite) { return favourite->DisplayName == name; });
}

TextAttr* OrvikPrefs::addTextFavourite(const TextAttr& attributes) {
    auto favourite = std::make_unique<TextAttr>(attributes);
    favourite->DisplayName = attributes.DisplayName;
    favourite->Index = -1;
    textFavourites_.push_back(std::move(favourite));
    return textFavourites_.back().get();
}

int OrvikPrefs::setTextFavourite(const char* name, const TextAttr& attributes) {
    for (size_t i = 0; i < textFavourites_.size(); ++i) {
        TextAttr& favourite = *textFavourites_[i];
        if (!(favourite.DisplayName == name)) continue;
        favourite = attributes;
        favourite.DisplayName = name;
        return int(i);
    }
    addTextFavourite(attributes)->DisplayName = name;
    return getTextFavouriteCount() - 1;
}

int OrvikPrefs::findTextFavourite(const TextAttr& attributes) const {
    // The style alone counts: TextAttr's equality leaves the name and the font index out.
    for (size_t i = 0; i < textFavourites_.size(); ++i)
        if (*textFavourites_[i] == attributes) return int(i);
    return -1;
}

void OrvikPrefs::removeTextFavourite(int index) {
    if (index >= 0 && index < getTextFavouriteCount())
        textFavourites_.erase(textFavourites_.begin() + index);
}

// --------------------------------------------------------------------------- user-drawn bevels

std::string OrvikPrefs::userDrawnBevelsPath() {
    APath path;
    getAppDataFolder(&path, kUserDrawnBevelsFileName);
    return path.c_str();
}

int OrvikPrefs::loadUserDrawnBevels() {
    userDrawnBevels_ = std::make_unique<SceneX>(kUserDrawnBevelsSceneName);
    const std::string path = userDrawnBevelsPath();
    AFile file(path.c_str());
    const int opened = file.openRead(512000);
    if (opened != 0) return opened;
    SceneX* scene = userDrawnBevels_.get();
    AFileIO io(scene);
    io.attachInputFile(&file);
    int result = 0;
    // The library is a run of profile blocks read with the scene as the root of the stack; a
    // stray "end SceneX" takes it off and ends the read.
    while (io.hasInput() && io.targetDepth() >= 1) {
        const int command = io.runOneCommand();
        if (io.hasError()) showMessage(io.errorText());
        if (command == -3) break;
        if (command != 0) {
            result = command;
            break;
        }
    }
    scene->finishLoading();
    return result;
}

int OrvikPrefs::saveUserDrawnBevels() {
    SceneX& scene = *userDrawnBevels_;
    const int count = scene.getMemberCount(kMemberTypeProfile);
    if (count == 0) return 0;
    const std::string path = userDrawnBevelsPath();
    platform::TempFile temp = platform::TempFile::beside(path, ".tolbrent-bevels-");
    AFile file(temp.path().c_str());
    if (!temp.isValid() || file.openReadWrite() != 0) {
        const int error = errno != 0 ? errno : EACCES;
        showUnwritableSettingsFile(kUserDrawnBevelsFileName);
        return -error;
    }
    int result = 0;
    {
        AFileIO io(nullptr);
        io.setThumbnailsAsText(true);
        io.attachOutputFile(&file);
        for (int i = 0; i < count && result == 0; ++i)
            result = writeBlock(scene.getMember(kMemberTypeProfile, i), io);
        if (io.flush() != 0 || io.hasWriteError()) result = -1;
    }
    file.close();
    if (result != 0 || temp.replace(path) != 0) {
        showUnwritableSettingsFile(kUserDrawnBevelsFileName);
        return result != 0 ? result : -1;
    }
    return 0;
}

// -------------------------------------------------------------------------------- custom edges

bool OrvikPrefs::loadCustomEdges() {
    customEdges_ = std::make_unique<SceneX>(kCustomEdgesSceneName);
    APath folder;
    getProgramDataPath(&folder, kCustomEdgesFolderName);
    if (folder.isEmpty()) return true;
    for (const std::string& name : listFolderEntryNames(folder)) {
        APath entry(folder);
        entry.appendName(name.c_str());
        importCustomEdgeFile(entry.c_str());
    }
    return true;
}

void OrvikPrefs::importCustomEdgeFile(const char* path) {
    if (!customEdges_) customEdges_ = std::make_unique<SceneX>(kCustomEdgesSceneName);
    for (ProfileI* profile : projectFileServices().importArtworkProfiles(path, *customEdges_))
        if (InputProfile2* outline = profile ? profile->getOutline() : nullptr)
            outline->normalizeBezierPoints();
}

ProfileI* OrvikPrefs::findCustomEdge(const char* label) const {
    if (!customEdges_ || !label) return nullptr;
    const int count = customEdges_->getMemberCount(kMemberTypeProfile);
    for (int i = 0; i < count; ++i) {
        auto* profile = dynamic_cast<ProfileI*>(customEdges_->getMember(kMemberTypeProfile, i));
        if (profile && formatIllustratorSourceLabel(*profile) == label) return profile;
    }
    return nullptr;
}

std::string formatIllustratorSourceLabel(const ProfileI& profile) {
    char fileName[APath::kBufferSize];
    profile.getFilename().getFileName(fileName, sizeof fileName);
    return std::string(fileName) + ":" + profile.getLayer();
}
