// Reading projects: the routing of top-level blocks, the line loop that shows every message the
// stream leaves, and the reads from a file and from memory. A read into a new document keeps the
// open one aside and gives it back, with the manager's settings, when the read fails.

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "core/a_file.h"
#include "core/a_file_io.h"
#include "core/busy_cursor.h"
#include "core/command_io.h"
#include "core/folders.h"
#include "core/global_mem_block.h"
#include "core/product_name.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/missing_pictures.h"
#include "core/user_messages.h"
#include "document/project_file_reading.h"
#include "document/project_file_services.h"
#include "document/scene_manager.h"
#include "document/scene_stream_loading.h"
#include "document/swatch_library_services.h"
#include "render/scene_renderer.h"

namespace {

struct BlockRoute {
    const char* className;
    ProjectBlock kind;
};

// The project classes other than SceneX, and what receives each.
constexpr BlockRoute kBlockRoutes[] = {
    {"TextAttr", ProjectBlock::textFavourite},
    {"OrvikCameraView", ProjectBlock::cameraView},
    {"OrvikMaterialStyle", ProjectBlock::materialStyle},
    {"OrvikObjectStyle", ProjectBlock::objectStyle},
    {"OrvikLightStyle", ProjectBlock::lightStyle},
    {"OrvikLightingStyle", ProjectBlock::lightingStyle},
    {"RenderItemUnit", ProjectBlock::renderItem},
    {"OrvikForcesManager", ProjectBlock::forcesManager},
    {"OrvikFrameManager", ProjectBlock::frameManager},
};

const BlockRoute* findRoute(const char* className) {
    for (const BlockRoute& route : kBlockRoutes)
        if (std::strcmp(route.className, className) == 0) return &route;
    return nullptr;
}

SceneX& documentScene(OrvikSceneManager& manager) {
    if (!manager.getDocumentScene()) {
        auto [none, lightBin] = manager.takeDocument();
        manager.setDocument(std::make_unique<SceneX>(), std::move(lightBin));
    }
    return *manager.getDocumentScene();
}

SceneX& lightBinScene(OrvikSceneManager& manager) {
    if (!manager.getLightBinScene()) {
        auto [document, none] = manager.takeDocument();
        manager.setDocument(std::move(document), std::make_unique<SceneX>(kLightBinSceneName));
    }
    return *manager.getLightBinScene();
}

// A second scene block of a project (the document already has its cameras) holds the light
// bin's lights; the preferences file's scene block is the document's.
SceneX& sceneForBlock(OrvikSceneManager& manager) {
    SceneX& document = documentScene(manager);
    if (!manager.readingPrefs && document.getMemberCount(kMemberTypeCamera) > 0)
        return lightBinScene(manager);
    return document;
}

SceneX* ownerOf(ProjectBlock kind, OrvikSceneManager& manager) {
    switch (kind) {
        case ProjectBlock::materialStyle:
        case ProjectBlock::objectStyle:
        case ProjectBlock::lightingStyle:
            return &documentScene(manager);
        case ProjectBlock::lightStyle:
            return &lightBinScene(manager);
        default:
            return nullptr;
    }
}

// A member block at a project's top level (outside any scene block: a damaged or hand-made file)
// is read into the document scene, but no "end SceneX" line comes to finish its load: the parent
// its "parent" line names would never be looked up, nor its own end-of-load mends run, so the
// first save would keep what the second read changes. The read finishes such members as that end
// line would. Projects whose members all stand in scene blocks have none left loading.
void finishMembersReadOutsideScenes(OrvikSceneManager& manager) {
    SceneX* document = manager.getDocumentScene();
    if (document && document->hasMembersBeingLoaded()) document->finishLoading();
}

}  // namespace

SceneDamage damageRule(const OrvikSceneManager& manager) {
    return manager.readingPrefs ? SceneDamage::endsTheRead : SceneDamage::costsItsBlock;
}

int readProjectBlock(CommandIO& io, OrvikSceneManager& manager, const char* className) {
    if (std::strcmp(className, "SceneX") == 0) {
        SceneX* scene = loadSceneFromStream(io, &sceneForBlock(manager), damageRule(manager));
        manager.relinkDefaultBackgroundImage();
        return scene ? 0 : -1;
    }
    const BlockRoute* route = findRoute(className);
    if (!route) {
        // Passed over whole, so that its lines are not read as the manager's.
        io.recordError("Scene error: block <<%s>> does not belong in a project; passed over.",
                       className);
        return skipBlock(io, className) == kProjectEndOfStream ? kProjectEndOfStream : -1;
    }
    SceneX* owner = ownerOf(route->kind, manager);
    if (CommandEnabler* receiver = projectFileServices().projectBlockReceiver(route->kind, owner))
        return io.pushTarget(receiver);
    // A program without the receiver (a tool, a test) passes the block over whole, so nothing
    // after it is lost.
    io.recordError("Scene error: block <<%s>> is not read here; passed over.", className);
    return skipBlock(io, className) == kProjectEndOfStream ? kProjectEndOfStream : 0;
}

namespace {

// After a later line failed: a line of a block that a "begin" line of the input opened costs the
// rest of that block (what follows it there may read wrongly), a line of the target the read
// started with costs that line alone. The message names the line and what was passed over.
// kProjectEndOfStream when the input ended inside the block.
int passOverFailedLine(CommandIO& io, int stopDepth, int lineDepth, CommandEnabler* target) {
    const bool sameBlock = io.targetDepth() == lineDepth && io.topTarget() == target;
    const bool openedBlock = sameBlock && lineDepth > stopDepth + 1;
    if (io.hasError()) showMessage(io.errorText());
    showPassedOverLine(io, target, openedBlock);
    if (openedBlock && io.skipTopBlock() == kProjectEndOfStream) return kProjectEndOfStream;
    return 0;
}

}  // namespace

int runProjectLines(CommandIO& io, int stopDepth, bool showBusyCursor, SceneDamage damage) {
    std::unique_ptr<BusyCursor> cursor;
    if (showBusyCursor) cursor = std::make_unique<BusyCursor>(true);
    int lines = 0;
    while (io.targetDepth() > stopDepth && io.hasInput()) {
        const int lineDepth = io.targetDepth();
        CommandEnabler* target = io.topTarget();
        const int result = io.runOneCommand();
        ++lines;
        // Input that ends inside its first command (blanks, or an unknown word and nothing known
        // after it) holds no line of a project.
        if (result == kProjectEndOfStream && lines == 1) {
            showNotAProjectMessage();
            return kProjectNotOpened;
        }
        if (result == kProjectEndOfStream) {
            // A line cut off by the end (or a block whose end line never came) is still told.
            if (io.hasError()) showMessage(io.errorText());
            break;
        }
        if (result != 0 &&
            (lines == 1 || io.isBroken() || damage == SceneDamage::endsTheRead)) {
            if (lines == 1) {
                showNotAProjectMessage();
            } else if (io.hasError()) {
                showMessage(io.errorText());
            }
            return result;
        }
        if (result != 0) {
            if (passOverFailedLine(io, stopDepth, lineDepth, target) == kProjectEndOfStream) break;
            continue;
        }
        if (io.hasError()) showMessage(io.errorText());
        if (cursor && lines % 10 == 0) cursor->advance();
    }
    // A file without a single line (empty, or blanks only) is no project either.
    if (lines == 0) {
        showNotAProjectMessage();
        return kProjectNotOpened;
    }
    return 0;
}

void showNotAProjectMessage() {
    char text[256];
    std::snprintf(text, sizeof text,
                  "\rThis doesn't seem to be a valid %s file.\r\rPlease check the file type and "
                  "try again.",
                  kShownProductName);
    showMessage(text);
}

// ------------------------------------------------------------------------------ kept document

KeptDocument::KeptDocument(OrvikSceneManager& manager) : manager_(manager) {
    auto [document, lightBin] = manager.takeDocument();
    document_ = std::move(document);
    lightBin_ = std::move(lightBin);
    version_ = manager.version;
    legacyBanner_ = manager.legacyBanner;
    legacyBannerText_ = manager.legacyBannerText;
    olderFile_ = manager.olderFile;
    useBackgroundImage_ = manager.getRenderer().params.useBackgroundImage;
    // The settings as the block writes them: reading them back restores every value the block
    // carries, whatever a failed read changed.
    MemCmdIO io(nullptr);
    io.setOutputBlock(&settings_);
    manager.writeCommands(io);
    settingsLength_ = io.outputEnd();
    restoreVersion();
}

KeptDocument::~KeptDocument() = default;

void KeptDocument::restoreVersion() {
    manager_.version = version_;
    manager_.legacyBanner = legacyBanner_;
    manager_.legacyBannerText = legacyBannerText_;
    manager_.olderFile = olderFile_;
}

void KeptDocument::giveBack() {
    manager_.setDocument(nullptr, nullptr);
    const bool readingPrefs = manager_.readingPrefs;
    manager_.readingPrefs = false;
    {
        MemCmdIO io(&manager_);
        io.setInputBytes(settings_.data(), settingsLength_);
        runCommands(io, 0);
    }
    manager_.readingPrefs = readingPrefs;
    // Lines such as the motion blur's make a scene to hold their values; the kept document
    // holds its own.
    manager_.setDocument(std::move(document_), std::move(lightBin_));
    manager_.getRenderer().params.useBackgroundImage = useBackgroundImage_;
    manager_.relinkDefaultBackgroundImage();
    restoreVersion();
}

void KeptDocument::closeKept(bool releaseTextures) {
    auto [document, lightBin] = manager_.takeDocument();
    ViewRenderParams& params = manager_.getRenderer().params;
    const uint8_t useBackgroundImage = params.useBackgroundImage;
    manager_.setDocument(std::move(document_), std::move(lightBin_));
    manager_.closeDocument(true, releaseTextures);
    manager_.setDocument(std::move(document), std::move(lightBin));
    params.useBackgroundImage = useBackgroundImage;
    manager_.relinkDefaultBackgroundImage();
}

// ------------------------------------------------------------------------------ reading

int OrvikSceneManager::readingPreferences(const std::function<int()>& readLines) {
    if (preferencesRead_) return readLines();
    // Failed or not, what the lines set stays, as each line took effect when it was read; the
    // preferences are announced only when the file changed them.
    Preferences read = preferences_;
    int result = 0;
    {
        ReadingPreferencesInto reading(*this, read);
        result = readLines();
    }
    if (!(read == static_cast<const Preferences&>(preferences_))) applyPreferences(read);
    return result;
}

int OrvikSceneManager::readProjectFile(AFile& file, const ProjectReadOptions& options) {
    std::unique_ptr<KeptDocument> kept;
    if (options.newDocument) {
        kept = std::make_unique<KeptDocument>(*this);
        setDocument(std::make_unique<SceneX>(), std::make_unique<SceneX>(kLightBinSceneName));
    }
    SceneX& document = documentScene(*this);
    int result = 0;
    {
        AFileIO io(&document);
        io.attachInputFile(&file);
        CommandEnabler* target =
            options.targetIsManager ? static_cast<CommandEnabler*>(this) : &document;
        result = io.pushTarget(target);
        if (result == 0)
            result = readingPreferences([&] { return runProjectLines(io, 1, true, damageRule(*this)); });
    }
    file.close();
    if (result != 0) {
        if (kept) kept->giveBack();
        return result;
    }
    finishMembersReadOutsideScenes(*this);
    if (kept) kept->closeKept(options.releaseTextures);
    prepareReservedScenes();
    if (options.checkImages)
        checkSceneImageFiles(getDocumentScene(), missingPictures_.locator(), nullptr, true, 0,
                             false);
    if (olderFile || !options.skipSwatchScan) swatchLibraryServices().scanSwatchFolders();
    return 0;
}

int OrvikSceneManager::readProjectFromMemory(const GlobalMemBlock& block, int64_t offset,
                                             bool refreshViews, bool checkImages, bool postLoad) {
    offscreenCheckDone = false;
    readingPrefs = false;
    KeptDocument kept(*this);
    setDocument(std::make_unique<SceneX>(), std::make_unique<SceneX>(kLightBinSceneName));
    int result = 0;
    {
        MemCmdIO io(getDocumentScene());
        result = io.setInputBlock(&block, offset);
        if (result == 0) result = io.pushTarget(this);
        if (result == 0)
            result = readingPreferences([&] { return runProjectLines(io, 1, false, damageRule(*this)); });
    }
    if (result != 0) {
        kept.giveBack();
        return result;
    }
    finishMembersReadOutsideScenes(*this);
    kept.closeKept(true);
    prepareReservedScenes();
    if (postLoad) {
        if (checkImages)
            checkSceneImageFiles(getDocumentScene(), missingPictures_.locator(), nullptr, true, 0,
                                 false);
        afterDocumentLoaded(refreshViews, false, false);
        swatchLibraryServices().mergeProjectSwatches();
    }
    return 0;
}
