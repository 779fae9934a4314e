#include "document/swatch_style.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/file_names.h"
#include "core/keyword_fields.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/member_copier.h"
#include "document/scene_stream_loading.h"
#include "document/swatch_file_names.h"
#include "document/swatch_library.h"
#include "document/swatch_library_services.h"
#include "document/undo_snapshots.h"
#include "materials/material_stack.h"
#include "materials/material_stack_services.h"
#include "materials/material_x.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x_style.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/graphics/vq_thumbnail_keywords.h"

namespace {

constexpr int kTokenLimit = 256;
// The material swatch reads its "begin" and "end" tokens one byte shorter, as it always has.
constexpr int kMaterialTokenLimit = 255;
constexpr int kObjectStyleWidth = 64;
constexpr int kObjectStyleHeight = 73;
constexpr int kLightingStyleWidth = 110;
constexpr int kLightingStyleHeight = 73;

// True when a live member of the scene bears the name in any letter case: names that differ only
// in case would name one swatch file on a case-blind disk.
bool holdsNameInAnyCase(SceneX& scene, const char* name) {
    for (int type = 0; type < kMemberTypeCount; ++type) {
        if (type == kMemberTypeRoot) continue;
        for (int i = 0; i < scene.getMemberCount(type); ++i) {
            SceneMember* member = scene.getMember(type, i);
            if (member && strcasecmp(member->getName(), name) == 0) return true;
        }
    }
    return false;
}

// A lighting style's name keeps what a file name here can hold (its library file is named after
// it, quotes and letters beyond ASCII included): changing more would save the style again under
// another file's name. A separator or a control character cannot be in a file name.
void makeLightingStyleName(char* name) {
    for (char* c = name; *c; ++c)
        if (*c == '/' || static_cast<unsigned char>(*c) < 32) *c = '_';
}

// Writes the scene's block with every savable member in it, "__" names included.
int writeEveryMember(SceneX& scene, CommandIO& io) {
    EveryMemberWritten every(scene);
    return writeBlock(&scene, io);
}

// Reads one token and checks it names the class.
int readExpectedToken(CommandIO& io, const char* expected, int limit) {
    char token[kTokenLimit];
    if (io.readToken(token, limit) < 0) return -1;
    return std::strcmp(token, expected) == 0 ? 0 : -1;
}

std::unique_ptr<vqPicture> copyOfPicture(vqPicture* source) {
    if (!source) return nullptr;
    return std::make_unique<vqPicture>(source, source->getWidth(), source->getHeight());
}

// A long description is ignored rather than cut, as the bins have always shown it whole.
int readDescriptionInto(CommandIO& io, AString& description) {
    char text[kTokenLimit];
    if (io.readToken(text, kTokenLimit) < 0) return -1;
    if (std::strlen(text) <= size_t(OrvikStyle::kMaxDescription)) description = text;
    return 0;
}

}  // namespace

// ================================================================================ OrvikStyle

OrvikStyle::OrvikStyle(SceneX* ownerScene) : ownerScene_(ownerScene) {}

OrvikStyle::~OrvikStyle() = default;

const char* OrvikStyle::getName() const {
    return memberRef_.getName();
}

SceneMember* OrvikStyle::getMember() const {
    return memberRef_.getValueAs<SceneMember>();
}

bool OrvikStyle::setName(char* name, int size) {
    if (!name || size < 1) return false;
    makeLegalFileName(name, size);
    SceneMember* member = getMember();
    if (!member || !ownerScene_ || holdsNameInAnyCase(*ownerScene_, name)) return false;
    const AString oldName = getName();
    recordRenameUndo(*ownerScene_, oldName.c_str(), name, undoactions::kRename);
    member->setName(name);
    bindName(member->getName());
    return true;
}

void OrvikStyle::setMemberRef(const NameRef& ref, SceneX* scene) {
    memberRef_ = ref;
    if (scene) ownerScene_ = scene;
}

bool OrvikStyle::hasMissingImageMaps() {
    std::vector<ImageFile*> files;
    collectImageFiles(files);
    return !files.empty();
}

void OrvikStyle::setBinPosition(int row, int column) {
    binRow_ = int16_t(row);
    binColumn_ = int16_t(column);
    markMemberPermanent(binRow_ >= 0 && binColumn_ >= 0);
}

void OrvikStyle::markMemberPermanent(bool on) {
    if (SceneMember* member = getMember()) member->setPermanent(on);
}

void OrvikStyle::addToLibrary(SwatchKind kind) {
    if (listed_) return;
    listed_ = swatchLibraryServices().addSwatch(kind, this, kUnplaced, kUnplaced);
}

void OrvikStyle::bindName(const char* name) {
    if (ownerScene_) memberRef_.set(ownerScene_->getNameTable(), name);
}

AString OrvikStyle::uniqueDefaultName(const char* base) const {
    char name[256] = {};
    if (makeUniqueSceneName(ownerScene_, base, name) < 0) std::strncpy(name, base, sizeof name - 1);
    makeLegalFileName(name, sizeof name);
    if (ownerScene_ && holdsNameInAnyCase(*ownerScene_, name)) ownerScene_->makeUniqueName(name);
    return AString(name);
}

void OrvikStyle::copyThumbnailOf(OrvikStyle& other) {
    thumbnail_ = copyOfPicture(other.getThumbnail(-1, -1, nullptr));
    thumbnailStale_ = thumbnail_ == nullptr;
}

// ---------------------------------------------------------------- keywords

int OrvikStyle::readThumbnailSizeLine(CommandIO& io, OrvikStyle& style) {
    const int result = ::readThumbnailSize(io, style.thumbnail_);
    if (result == 0) style.thumbnailStale_ = false;
    return result;
}

// A picture whose data cannot be read is dropped and drawn again when next shown.
int OrvikStyle::readThumbnailData(CommandIO& io, OrvikStyle& style, bool binary) {
    if (!style.thumbnail_) return 0;
    const int result = ::readThumbnailData(io, style.thumbnail_, binary);
    if (!style.thumbnail_) style.thumbnailStale_ = true;
    return result;
}

void OrvikStyle::registerBaseCommands(CommandTable* table) {
    registerCommand(
        table, "BinPosition", +[](CommandIO& io, OrvikStyle&) {
            int row = 0, column = 0;
            return io.readOnOff(row) == 0 && io.readOnOff(column) == 0 ? 0 : -1;
        });
    registerCommand(
        table, "ThumbnailSize", &OrvikStyle::readThumbnailSizeLine,
        +[](CommandIO& io, OrvikStyle& style, const char*) {
            return style.writeThumbnailLines(io);
        });
    registerCommand(
        table, "JPEGThumbnail",
        +[](CommandIO& io, OrvikStyle& style) { return readThumbnailData(io, style, false); });
    registerCommand(
        table, "JPEGBinaryThumbnail",
        +[](CommandIO& io, OrvikStyle& style) { return readThumbnailData(io, style, true); });
}

// Swatches always keep their pictures in the binary form.
int OrvikStyle::writeThumbnailLines(CommandIO& io) {
    return thumbnail_ ? thumbnail_->writeThumbnail(io, true) : 0;
}

int OrvikStyle::writeMemberScene(CommandIO& io, const char* sceneName) {
    SceneMember* member = getMember();
    if (!member) return -1;
    SceneX scratch(sceneName);
    if (!copyMember(scratch, *member, kCopyShare)) return -1;
    return writeEveryMember(scratch, io);
}

int OrvikStyle::readMemberName(CommandIO& io, int memberType, SwatchKind kind) {
    char name[kTokenLimit];
    if (io.readToken(name, kTokenLimit) < 0 || !ownerScene_) return -1;
    SceneMember* member = ownerScene_->findMember(memberType, name);
    if (!member) return -1;
    bindName(member->getName());
    addToLibrary(kind);
    return 0;
}

int OrvikStyle::readOwnerSceneBegin(CommandIO& io, int tokenLimit, int memberType) {
    if (readExpectedToken(io, "SceneX", tokenLimit) != 0 || !ownerScene_) return -1;
    embeddedType_ = memberType;
    membersBeforeBlock_ = ownerScene_->getMemberCount(memberType);
    return io.pushTarget(ownerScene_);
}

int OrvikStyle::readRecordEnd(CommandIO& io, int tokenLimit, SwatchKind kind) {
    if (readExpectedToken(io, getClassName(), tokenLimit) != 0) return -1;
    bindEmbeddedMember(kind);
    io.popTarget();
    return 0;
}

// Written records carry no "Name" line: the member their scene block brought in is theirs.
void OrvikStyle::bindEmbeddedMember(SwatchKind kind) {
    if (getMember() || embeddedType_ < 0 || !ownerScene_) return;
    if (ownerScene_->getMemberCount(embeddedType_) <= membersBeforeBlock_) return;
    SceneMember* member = ownerScene_->getMember(embeddedType_, membersBeforeBlock_);
    if (!member) return;
    bindName(member->getName());
    addToLibrary(kind);
}

// ================================================================================ helpers of kinds

namespace {

// The holder's member copied into the target under the name, permanent; null when the holder has
// none or the copy cannot be made.
SceneMember* copyHolderMember(SceneX& target, OrvikStyle& holder, const char* name, int copyMode) {
    SceneMember* source = holder.getMember();
    SceneMember* copy = source ? copyMember(target, *source, copyMode, name) : nullptr;
    if (copy) copy->setPermanent(true);
    return copy;
}

// The member itself when it lives in the target, else its copy there (no new name); permanent.
// Null when the copy cannot be made.
SceneMember* adoptMember(SceneX& target, SceneMember& member, int copyMode) {
    SceneMember* used = &member;
    if (member.getScene() != &target) used = copyMember(target, member, copyMode);
    if (used) used->setPermanent(true);
    return used;
}

const char* nameOrDefault(const char* name, const char* fallback) {
    return name && *name ? name : fallback;
}

// A library swatch of the member's name makes way for the new one.
void removeListedSwatch(SwatchKind kind, const char* name) {
    if (OrvikStyle* old = swatchLibraryServices().findSwatch(kind, name)) swatchLibraryServices().removeSwatch(kind, old);
}

}  // namespace

// ================================================================================ materials

OrvikMaterialStyle::OrvikMaterialStyle(SceneX* ownerScene) : OrvikStyle(ownerScene) {
    registerOncePerClass(this, &OrvikMaterialStyle::registerCommands);
    bindName(uniqueDefaultName(kDefaultName).c_str());
}

OrvikMaterialStyle::OrvikMaterialStyle(SceneX* target, OrvikMaterialStyle& holder, const char* name,
                                       int copyMode)
    : OrvikStyle(target) {
    registerOncePerClass(this, &OrvikMaterialStyle::registerCommands);
    copyThumbnailOf(holder);
    // Without its member's copy the style holds none, as a style being read does.
    SceneMember* copy =
        copyHolderMember(*target, holder, nameOrDefault(name, kDefaultName), copyMode);
    bindName(copy ? copy->getName() : uniqueDefaultName(kDefaultName).c_str());
}

OrvikMaterialStyle::OrvikMaterialStyle(SceneX* target, MaterialX& material, int copyMode)
    : OrvikStyle(target) {
    registerOncePerClass(this, &OrvikMaterialStyle::registerCommands);
    removeListedSwatch(SwatchKind::material, material.getName());
    SceneMember* adopted = adoptMember(*target, material, copyMode);
    bindName(adopted ? adopted->getName() : uniqueDefaultName(kDefaultName).c_str());
}

OrvikMaterialStyle::~OrvikMaterialStyle() {
    markMemberPermanent(false);
}

void OrvikMaterialStyle::registerCommands() {
    registerBaseCommands(getCommandTable());
    registerCommand(
        this, "Name", +[](CommandIO& io, OrvikMaterialStyle& style) {
            return style.readMemberName(io, kMemberTypeMaterial, SwatchKind::material);
        });
    registerCommand(
        this, "begin", +[](CommandIO& io, OrvikMaterialStyle& style) {
            return style.readOwnerSceneBegin(io, kMaterialTokenLimit, kMemberTypeMaterial);
        });
    registerCommand(
        this, "end", +[](CommandIO& io, OrvikMaterialStyle& style) {
            return style.readRecordEnd(io, kMaterialTokenLimit, SwatchKind::material);
        });
}

int OrvikMaterialStyle::writeCommands(CommandIO& io) {
    if (!getMember()) return -1;
    if (const int result = writeFields(io, *this); result != 0) return result;
    return writeMemberScene(io, "Material Swatch");
}

MaterialX* OrvikMaterialStyle::getMaterial() const {
    return dynamic_cast<MaterialX*>(getMember());
}

bool OrvikMaterialStyle::hasMovie() {
    MaterialX* material = getMaterial();
    return material && materialStackServices().hasMovie(*material);
}

void OrvikMaterialStyle::collectMovies(PtrArray<SceneMember*>& movies) {
    movies.clear();
    if (MaterialX* material = getMaterial())
        materialStackServices().collectMovies(*material, movies);
}

void OrvikMaterialStyle::collectImageFiles(std::vector<ImageFile*>& files) {
    files.clear();
    MaterialX* material = getMaterial();
    if (!material) return;
    PtrArray<ImageFile*> missing(0, 4);
    material->collectMissingImages(missing);
    for (ImageFile* file : missing)
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
}

void OrvikMaterialStyle::markTexturesStale() {
    if (MaterialX* material = getMaterial()) material->markTexturesStale(true);
}

void OrvikMaterialStyle::copyBasicsTo(MaterialX& target) const {
    MaterialX* material = getMaterial();
    if (!material) return;
    float color[4];
    material->getColor(color);
    target.setColor(color);
    double sharpness = 0, brightness = 0;
    material->getSpecular(sharpness, brightness, true);
    target.setSpecular(sharpness, brightness);
    target.setTransparency(material->getTransparency(true));
    target.setReflectivity(material->getReflectivity(true));
    target.setBumpAmount(material->getBumpAmount(true));
}

void OrvikMaterialStyle::applyBasicsTo(OrvikMaterialStyle& other) {
    MaterialX* target = other.getMaterial();
    if (!target) return;
    recordUndoForMember(target, true, undoactions::kApplyMaterial);
    copyBasicsTo(*target);
    other.thumbnail_ = copyOfPicture(thumbnail_.get());
}

int OrvikMaterialStyle::getMaterialStyle() const {
    MaterialX* material = getMaterial();
    return material ? material->getStyle() : 0;
}

void OrvikMaterialStyle::setMaterialStyle(int style) {
    MaterialX* material = getMaterial();
    if (!material) return;
    recordUndoForMember(material, true, undoactions::kMaterialStyle);
    material->setStyle(style);
    thumbnailStale_ = true;
}

// ================================================================================ object styles

OrvikObjectStyle::OrvikObjectStyle(SceneX* ownerScene) : OrvikStyle(ownerScene) {
    registerOncePerClass(this, &OrvikObjectStyle::registerCommands);
    bindName(uniqueDefaultName(kDefaultName).c_str());
}

OrvikObjectStyle::OrvikObjectStyle(SceneX* target, OrvikObjectStyle& holder, const char* name,
                                   int copyMode)
    : OrvikStyle(target),
      description_(holder.description_),
      useDefaultScene_(holder.useDefaultScene_) {
    registerOncePerClass(this, &OrvikObjectStyle::registerCommands);
    copyThumbnailOf(holder);
    // Without its member's copy the style holds none, as a style being read does.
    SceneMember* copy =
        copyHolderMember(*target, holder, nameOrDefault(name, kDefaultName), copyMode);
    bindName(copy ? copy->getName() : uniqueDefaultName(kDefaultName).c_str());
}

OrvikObjectStyle::OrvikObjectStyle(SceneX* target, ObjectXStyle& style, bool useDefaultScene,
                                   int copyMode)
    : OrvikStyle(target), useDefaultScene_(useDefaultScene) {
    registerOncePerClass(this, &OrvikObjectStyle::registerCommands);
    removeListedSwatch(SwatchKind::objectStyle, style.getName());
    SceneMember* adopted = adoptMember(*target, style, copyMode);
    bindName(adopted ? adopted->getName() : uniqueDefaultName(kDefaultName).c_str());
    renderThumbnail(kObjectStyleWidth, kObjectStyleHeight);
}

OrvikObjectStyle::~OrvikObjectStyle() {
    markMemberPermanent(false);
}

bool OrvikObjectStyle::setDescription(const char* text) {
    if (!text || std::strlen(text) > size_t(kMaxDescription)) return false;
    description_ = text;
    return true;
}

int OrvikObjectStyle::readDescription(CommandIO& io, OrvikObjectStyle& style) {
    return readDescriptionInto(io, style.description_);
}

// Older files kept a lighting-style-sized picture for object styles: its middle part is the
// object style's picture.
int OrvikObjectStyle::readEnd(CommandIO& io, OrvikObjectStyle& style) {
    const int result = style.readRecordEnd(io, kTokenLimit, SwatchKind::objectStyle);
    if (result == 0 && style.thumbnail_ && style.thumbnail_->getWidth() == kWideThumbnailWidth) {
        style.thumbnail_ = std::make_unique<vqPicture>(style.thumbnail_.get(), kObjectStyleWidth,
                                                       kObjectStyleHeight);
    }
    return result;
}

void OrvikObjectStyle::registerCommands() {
    registerBaseCommands(getCommandTable());
    registerField<&OrvikObjectStyle::description_>(this, "Description", &readDescription);
    registerFlag<&OrvikObjectStyle::useDefaultScene_>(this, "UseDefaultScene");
    registerFlag<&OrvikObjectStyle::needsUpdate_>(this, "NeedsUpdate");
    registerCommand(
        this, "Name", +[](CommandIO& io, OrvikObjectStyle& style) {
            return style.readMemberName(io, kMemberTypeObjectXStyle, SwatchKind::objectStyle);
        });
    registerCommand(
        this, "begin", +[](CommandIO& io, OrvikObjectStyle& style) {
            return style.readOwnerSceneBegin(io, kTokenLimit, kMemberTypeObjectXStyle);
        });
    registerCommand(this, "end", &OrvikObjectStyle::readEnd);
}

int OrvikObjectStyle::writeCommands(CommandIO& io) {
    if (!getMember()) return -1;
    if (const int result = writeFields(io, *this); result != 0) return result;
    return writeMemberScene(io, "Object Style Swatch");
}

ObjectXStyle* OrvikObjectStyle::getStyleMember() const {
    return dynamic_cast<ObjectXStyle*>(getMember());
}

bool OrvikObjectStyle::hasMovie() {
    ObjectXStyle* style = getStyleMember();
    return style && style->hasMovie();
}

void OrvikObjectStyle::collectMovies(PtrArray<SceneMember*>& movies) {
    movies.clear();
    if (ObjectXStyle* style = getStyleMember()) style->collectMovies(movies);
}

void OrvikObjectStyle::collectImageFiles(std::vector<ImageFile*>& files) {
    files.clear();
    ObjectXStyle* style = getStyleMember();
    if (!style) return;
    PtrArray<ImageFile*> missing(0, 4);
    for (int side : {1, 0}) {
        for (MaterialStack& stack : style->getSavedStacks(side)) {
            for (int i = 0; i < stack.getItemCount(); ++i) {
                auto* material = dynamic_cast<MaterialX*>(stack.getItem(i)->getMaterial());
                if (material) material->collectMissingImages(missing);
            }
        }
    }
    for (ImageFile* file : missing)
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
}

void OrvikObjectStyle::markTexturesStale() {
    if (ObjectXStyle* style = getStyleMember()) style->markTexturesStale(1);
}

// ================================================================================ lights

OrvikLightStyle::OrvikLightStyle(SceneX* ownerScene) : OrvikStyle(ownerScene) {
    registerOncePerClass(this, &OrvikLightStyle::registerCommands);
    bindName(uniqueDefaultName(kDefaultName).c_str());
}

OrvikLightStyle::OrvikLightStyle(SceneX* target, OrvikLightStyle& holder, const char* name,
                                 int copyMode)
    : OrvikStyle(target) {
    registerOncePerClass(this, &OrvikLightStyle::registerCommands);
    copyThumbnailOf(holder);
    // Without its member's copy the style holds none, as a style being read does.
    SceneMember* copy =
        copyHolderMember(*target, holder, nameOrDefault(name, kDefaultName), copyMode);
    bindName(copy ? copy->getName() : uniqueDefaultName(kDefaultName).c_str());
}

OrvikLightStyle::OrvikLightStyle(SceneX* target, LightX& light, int copyMode) : OrvikStyle(target) {
    registerOncePerClass(this, &OrvikLightStyle::registerCommands);
    SceneMember* adopted = adoptMember(*target, light, copyMode);
    bindName(adopted ? adopted->getName() : uniqueDefaultName(kDefaultName).c_str());
}

OrvikLightStyle::~OrvikLightStyle() {
    markMemberPermanent(false);
}

void OrvikLightStyle::registerCommands() {
    registerBaseCommands(getCommandTable());
    registerCommand(
        this, "Name", +[](CommandIO& io, OrvikLightStyle& style) {
            return style.readMemberName(io, kMemberTypeLight, SwatchKind::light);
        });
    registerCommand(
        this, "begin", +[](CommandIO& io, OrvikLightStyle& style) {
            return style.readOwnerSceneBegin(io, kTokenLimit, kMemberTypeLight);
        });
    registerCommand(
        this, "end", +[](CommandIO& io, OrvikLightStyle& style) {
            return style.readRecordEnd(io, kTokenLimit, SwatchKind::light);
        });
}

int OrvikLightStyle::writeCommands(CommandIO& io) {
    if (!getMember()) return -1;
    if (const int result = writeFields(io, *this); result != 0) return result;
    return writeMemberScene(io, "Light Swatch");
}

LightX* OrvikLightStyle::getLight() const {
    return LightX::fromMember(getMember());
}

void OrvikLightStyle::collectMovies(PtrArray<SceneMember*>& movies) {
    movies.clear();
}

void OrvikLightStyle::copySettingsTo(LightX& target) const {
    LightX* light = getLight();
    if (!light) return;
    const bool wasVisible = target.isVisibleInTree();
    target.copySettings(*light);
    target.setVisible(wasVisible);
}

void OrvikLightStyle::applyTo(OrvikLightStyle& holder) {
    LightX* target = holder.getLight();
    if (!target) return;
    recordUndoForMember(target, true, undoactions::kApplyLight);
    copySettingsTo(*target);
    holder.thumbnail_ = copyOfPicture(thumbnail_.get());
}

// ================================================================================ lighting styles

OrvikLightingStyle::OrvikLightingStyle(SceneX* ownerScene, SceneX* sourceScene)
    : OrvikStyle(ownerScene) {
    registerOncePerClass(this, &OrvikLightingStyle::registerCommands);
    const AString name = uniqueDefaultName(kDefaultName);
    bindName(name.c_str());
    if (!sourceScene) return;
    auto scene = std::make_unique<SceneX>(name.c_str());
    for (int i = 0; i < sourceScene->getMemberCount(kMemberTypeLight); ++i) {
        SceneMember* light = sourceScene->getMember(kMemberTypeLight, i);
        // A light the copy cannot make is left out of the style.
        if (light) copyMember(*scene, *light, kCopyDuplicate);
    }
    styleScene_ = std::move(scene);
    renderThumbnail(kLightingStyleWidth, kLightingStyleHeight);
}

OrvikLightingStyle::OrvikLightingStyle(SceneX* ownerScene, OrvikLightingStyle& holder,
                                       const char* name, int copyMode)
    : OrvikStyle(ownerScene), description_(holder.description_) {
    registerOncePerClass(this, &OrvikLightingStyle::registerCommands);
    copyThumbnailOf(holder);
    char wanted[256] = {};
    if (name && *name) {
        std::strncpy(wanted, name, sizeof wanted - 1);
        if (ownerScene && holdsNameInAnyCase(*ownerScene, wanted))
            ownerScene->makeUniqueName(wanted);
    } else {
        std::strncpy(wanted, uniqueDefaultName(kDefaultName).c_str(), sizeof wanted - 1);
    }
    makeLightingStyleName(wanted);
    if (SceneX* source = holder.getStyleScene()) {
        auto scene = std::make_unique<SceneX>(wanted);
        for (int i = 0; i < source->getMemberCount(kMemberTypeLight); ++i) {
            SceneMember* light = source->getMember(kMemberTypeLight, i);
            if (light) copyMember(*scene, *light, copyMode);
        }
        styleScene_ = std::move(scene);
    }
    if (!thumbnail_) renderThumbnail(kLightingStyleWidth, kLightingStyleHeight);
    bindName(wanted);
}

OrvikLightingStyle::~OrvikLightingStyle() = default;

bool OrvikLightingStyle::setName(char* name, int size) {
    if (!name || size < 1) return false;
    name[size - 1] = '\0';
    makeLightingStyleName(name);
    if (!ownerScene_ || holdsNameInAnyCase(*ownerScene_, name)) return false;
    if (styleScene_) styleScene_->setSceneName(name);
    bindName(name);
    return true;
}

void OrvikLightingStyle::setStyleScene(std::unique_ptr<SceneX> scene) {
    styleScene_ = std::move(scene);
    if (styleScene_) bindName(styleScene_->getSceneName());
}

bool OrvikLightingStyle::setDescription(const char* text) {
    if (!text || std::strlen(text) > size_t(kMaxDescription)) return false;
    description_ = text;
    return true;
}

int OrvikLightingStyle::readDescription(CommandIO& io, OrvikLightingStyle& style) {
    return readDescriptionInto(io, style.description_);
}

int OrvikLightingStyle::readBegin(CommandIO& io, OrvikLightingStyle& style) {
    if (readExpectedToken(io, "SceneX", kTokenLimit) != 0) return -1;
    SceneX* scene = loadSceneFromStream(io, nullptr);
    if (!scene) return -1;
    // Scene blocks carry no scene name: the style's own name stays with it.
    if (!*scene->getSceneName()) scene->setSceneName(style.getName());
    style.setStyleScene(std::unique_ptr<SceneX>(scene));
    return 0;
}

int OrvikLightingStyle::readName(CommandIO& io, OrvikLightingStyle& style) {
    char name[kTokenLimit];
    if (io.readToken(name, kTokenLimit) < 0) return -1;
    style.bindName(name);
    style.addToLibrary(SwatchKind::lightingStyle);
    return 0;
}

int OrvikLightingStyle::writeLibraryName(CommandIO& io, OrvikLightingStyle& style,
                                         const char* keyword) {
    return style.writingLibraryBlock_ ? writeField(io, keyword, style.getName()) : 0;
}

// Unlike "Name", this line lists nothing: it only names the style being read.
int OrvikLightingStyle::readFileName(CommandIO& io, OrvikLightingStyle& style) {
    char name[kTokenLimit];
    if (io.readToken(name, kTokenLimit) < 0) return -1;
    style.bindName(name);
    return 0;
}

// Only a file kept under a stand-in name needs the line: any other file's name is the style's,
// and stays as readers before this line read it.
int OrvikLightingStyle::writeFileName(CommandIO& io, OrvikLightingStyle& style,
                                      const char* keyword) {
    const char* name = style.getName();
    const size_t extensionLength =
        std::strlen(swatchLibraryKind(SwatchKind::lightingStyle).extension);
    if (style.writingLibraryBlock_ || isPlainSwatchFileName(name, extensionLength)) return 0;
    return writeField(io, keyword, name);
}

int OrvikLightingStyle::writeLibraryBlock(CommandIO& io) {
    writingLibraryBlock_ = true;
    const int result = writeBlock(this, io);
    writingLibraryBlock_ = false;
    return result;
}

void OrvikLightingStyle::registerCommands() {
    // Registered first, so a library's block names its style before the style's own lines.
    registerCommand(this, "Name", &readName, &writeLibraryName);
    // A swatch file's own: the name its file name could not hold (a stand-in keeps the file).
    registerCommand(this, "StyleName", &readFileName, &writeFileName);
    registerBaseCommands(getCommandTable());
    registerField<&OrvikLightingStyle::description_>(this, "Description", &readDescription);
    registerCommand(this, "begin", &readBegin);
    registerCommand(
        this, "end", +[](CommandIO& io, OrvikLightingStyle& style) {
            return style.readRecordEnd(io, kTokenLimit, SwatchKind::lightingStyle);
        });
}

int OrvikLightingStyle::writeCommands(CommandIO& io) {
    if (!styleScene_) return -1;
    if (const int result = writeFields(io, *this); result != 0) return result;
    writeEveryMember(*styleScene_, io);
    return 0;
}

void OrvikLightingStyle::collectMovies(PtrArray<SceneMember*>& movies) {
    movies.clear();
}
