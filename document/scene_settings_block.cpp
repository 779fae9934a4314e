#include "document/scene_settings_block.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

#include "animation/anim_globals.h"
#include "animation/orvik_track_manager.h"
#include "core/a_path.h"
#include "core/command_io.h"
#include "core/folders.h"
#include "core/keyword_fields.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "document/default_scene.h"
#include "core/user_messages.h"
#include "document/project_file_services.h"
#include "document/scene_manager.h"
#include "document/text_variables.h"
#include "objects/base/object.h"
#include "render/scene_ray_query.h"
#include "render/scene_renderer.h"
#include "text/orvik_text_manager.h"
#include "text/text_attr.h"

// ------------------------------------------------------------------------------------ names

namespace {

constexpr const char* kBlendModeNames[] = {"Normal",  "Screen",     "Multiply",
                                           "Overlay", "SoftLight",  "Add",
                                           "MagicGlue1", "MagicGlue2", "MagicGlue3"};
constexpr int kBlendModeCount = int(std::size(kBlendModeNames));

struct NamedCode {
    const char* word;
    int32_t code;
};
constexpr NamedCode kViewerModes[] = {{"CAMERA", 0}, {"OBJECT", 1}, {"LIGHT", 3}};
constexpr NamedCode kViewerTools[] = {{"TUMBLE", 4}, {"ROLL", 5},     {"TRACK", 6},
                                      {"DOLLY", 8},  {"ZOOM", 9},     {"ZOOMOUT", 10},
                                      {"SCALE", 11}, {"PICK", 12}};

template <size_t N>
const NamedCode* findWord(const NamedCode (&table)[N], const char* word) {
    for (const NamedCode& entry : table)
        if (std::strcmp(entry.word, word) == 0) return &entry;
    return nullptr;
}

template <size_t N>
const char* wordOf(const NamedCode (&table)[N], int32_t code, const char* fallback) {
    for (const NamedCode& entry : table)
        if (entry.code == code) return entry.word;
    return fallback;
}

constexpr const char* kPlatformWord = "Win";
constexpr const char* kBitnessWord = "32-Bit";
constexpr const char* kOlderProductWord = "Orvikalunde";

}  // namespace

int reflectivityBlendModeFromName(const char* name) {
    for (int i = 0; name && i < kBlendModeCount; ++i)
        if (std::strcmp(kBlendModeNames[i], name) == 0) return i + 1;
    return 1;
}

const char* reflectivityBlendModeName(int mode) {
    return mode >= 1 && mode <= kBlendModeCount ? kBlendModeNames[mode - 1] : kBlendModeNames[0];
}

// ------------------------------------------------------------------------------ version banner

VersionRecord ownVersion() {
    VersionRecord own;
    own.productName = kProductName;
    own.platformWord = kPlatformWord;
    own.bitnessWord = kBitnessWord;
    own.major = kVersionNumber;
    own.minor = 1;
    own.revision = 0;
    return own;
}

AString makeVersionBanner() {
    const VersionRecord own = ownVersion();
    char text[256];
    std::snprintf(text, sizeof text, "%s (%s %s) v%d.%d.%d", own.productName.c_str(),
                  own.platformWord.c_str(), own.bitnessWord.c_str(), int(own.major),
                  int(own.minor), int(own.revision));
    return AString(text);
}

bool parseVersionBanner(const char* banner, VersionRecord& record) {
    record = VersionRecord{};
    if (!banner) return false;
    const std::string text(banner);
    if (text.size() > 12 && text.compare(0, 11, kOlderProductWord) == 0 &&
        std::strchr("AMVW", text[12]) != nullptr) {
        record.productName = "3D Orvikalunde";
        return true;
    }
    const size_t open = text.find('(');
    const size_t close = text.find(')');
    if (open != std::string::npos) {
        const size_t end = open > 0 ? open - 1 : 0;
        record.productName = AString(text.c_str(), int(end));
    }
    if (close != std::string::npos) {
        const size_t from = open != std::string::npos ? open + 1 : 0;
        const std::string inner = from <= close ? text.substr(from, close - from) : std::string();
        const size_t blank = inner.find(' ');
        record.platformWord = AString(inner.substr(0, blank).c_str());
        if (blank != std::string::npos) record.bitnessWord = AString(inner.substr(blank + 1).c_str());
        if (close + 3 <= text.size()) {
            int major = 0, minor = 0, revision = 0;
            const int read = std::sscanf(text.c_str() + close + 3, "%d.%d.%d", &major, &minor,
                                         &revision);
            if (read >= 1) record.major = major;
            if (read >= 2) record.minor = minor;
            if (read >= 3) record.revision = revision;
        }
    }
    return false;
}

// ------------------------------------------------------------------------------------ reading

namespace {

using Manager = OrvikSceneManager;

ViewRenderParams& params(Manager& manager) {
    return manager.getRenderer().params;
}
// A preference line changes the record of the file being read (see preferencesBeingRead), which
// is applied when the read's lines end; a line run on the manager outside a file's read is
// applied at once.
template <class Change>
void changePreferences(Manager& manager, Change change) {
    if (manager.isReadingPreferences()) {
        change(manager.preferencesBeingRead());
        return;
    }
    Preferences record = manager.preferences();
    change(record);
    if (!(record == static_cast<const Preferences&>(manager.preferences())))
        manager.applyPreferences(record);
}

template <class Value>
void setPreference(Manager& manager, Value Preferences::*field, Value value) {
    changePreferences(manager, [&](Preferences& p) { p.*field = value; });
}
AnimGlobals* animGlobals(Manager& manager) {
    SceneX* scene = manager.getDocumentScene();
    return scene ? dynamic_cast<AnimGlobals*>(scene->getAnimGlobals()) : nullptr;
}
// The document a project's lines are read into, made when the read comes first: the motion-blur
// lines are the only place the document's animation globals keep those values.
SceneX& documentToRead(Manager& manager) {
    if (!manager.getDocumentScene()) manager.setDocument(std::make_unique<SceneX>(), nullptr);
    return *manager.getDocumentScene();
}

// The value readers: true when the value was read (the setting is left as it was otherwise).
bool readInt(CommandIO& io, int32_t& value) {
    return readField(io, value) == 0;
}
bool readOnOff(CommandIO& io, bool& value) {
    return readFlag(io, value) == 0;
}
bool readOnOff(CommandIO& io, uint8_t& value) {
    return readFlag(io, value) == 0;
}
bool readNumber(CommandIO& io, double& value) {
    return readField(io, value) == 0;
}
// One token of at most `capacity` - 1 bytes (longer ones are cut).
bool readText(CommandIO& io, char* buffer, int capacity) {
    return io.readToken(buffer, capacity) >= 0;
}

// A number of a window placement truncated to an integer; false for a value no int32 holds.
bool truncateToInt(double value, int32_t& out) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return false;
    out = int32_t(value);
    return true;
}

// Two numbers truncated to integers; false unless both were read and fit.
bool readIntPair(CommandIO& io, int32_t& first, int32_t& second) {
    double a = 0, b = 0;
    if (!readNumber(io, a) || !readNumber(io, b)) return false;
    int32_t x = 0, y = 0;
    if (!truncateToInt(a, x) || !truncateToInt(b, y)) return false;
    first = x;
    second = y;
    return true;
}

// A value read and thrown away: keywords of older files that no longer set anything.
int ignoreInt(CommandIO& io, Manager&) {
    int32_t value = 0;
    readInt(io, value);
    return 0;
}
int ignoreDouble(CommandIO& io, Manager&) {
    double value = 0;
    readNumber(io, value);
    return 0;
}
int ignoreTwoDoubles(CommandIO& io, Manager& manager) {
    ignoreDouble(io, manager);
    return ignoreDouble(io, manager);
}

// A window placement: each coordinate kept only above -10000 (a window parked off the screens).
constexpr int32_t kLowestPlacement = -10000;
int readOuterPlacement(CommandIO& io, int32_t& first, int32_t& second, Manager& manager) {
    int32_t x = 0, y = 0;
    if (!readIntPair(io, x, y)) return 0;
    if (x > kLowestPlacement) first = x;
    if (y > kLowestPlacement) second = y;
    manager.restoreOuterWindow = true;
    return 0;
}

int readVersion(CommandIO& io, Manager& manager) {
    char banner[256];
    if (!readText(io, banner, sizeof banner)) return 0;
    manager.legacyBanner = parseVersionBanner(banner, manager.version);
    manager.legacyBannerText = manager.legacyBanner ? AString(banner) : AString();
    const VersionRecord own = ownVersion();
    if (manager.version.major < own.major) manager.olderFile = true;
    if (manager.version.major > own.major &&
        std::strcmp(manager.version.productName.c_str(), own.productName.c_str()) == 0) {
        char message[512];
        if (manager.readingPrefs) {
            std::snprintf(message, sizeof message,
                          "\rPrefs file version error. The '%s' file was created with a newer "
                          "version of the software.",
                          makeVersionedFolderName(kProductName, "Prefs").c_str());
        } else {
            std::snprintf(message, sizeof message,
                          "\rFile version error. This file was created with a newer version of "
                          "the software.");
        }
        showMessage(message);
    }
    return 0;
}

template <const auto& Table>
int readNamedCode(CommandIO& io, int32_t& field) {
    char word[256];
    if (!readText(io, word, sizeof word)) return 0;
    const NamedCode* entry = findWord(Table, word);
    if (!entry) return -1;
    field = entry->code;
    return 0;
}

int readRenderSize(CommandIO& io, Manager& manager) {
    double width = 0, height = 0;
    if (!readNumber(io, width) || !readNumber(io, height)) return 0;
    ViewRenderParams& p = params(manager);
    p.outputWidth = p.frameWidth = width;
    p.outputHeight = p.frameHeight = height;
    return 0;
}

// An integer whose values below 1 become `floor`.
int readCodeAtLeastOne(CommandIO& io, int32_t& field, int32_t floor) {
    int32_t value = 0;
    if (readInt(io, value)) field = value < 1 ? floor : value;
    return 0;
}

int readPixelAspect(CommandIO& io, Manager& manager) {
    int32_t preset = 0;
    if (readInt(io, preset)) manager.getRenderer().setPixelAspectPreset(preset < 1 ? 1 : preset);
    return 0;
}

// The motion-blur values travel in these lines, not in the globals' own block: taking them leaves
// the globals' modified mark (which writes that block) as it was, so a project read and saved
// again writes the globals' block only where the first save did.
template <typename Set>
void keepingModifiedMark(AnimGlobals& globals, const Set& set) {
    const bool modified = globals.isModified();
    set();
    globals.setModified(modified);
}

int readMotionBlurPasses(CommandIO& io, Manager& manager) {
    int32_t passes = 0;
    if (!readInt(io, passes)) return 0;
    documentToRead(manager);
    if (AnimGlobals* globals = animGlobals(manager)) {
        keepingModifiedMark(*globals, [&] { globals->setMotionBlurPasses(passes); });
    }
    params(manager).motionBlurPasses = passes;
    return 0;
}

int readMotionBlurShutter(CommandIO& io, Manager& manager) {
    double degrees = 0;
    if (!readNumber(io, degrees)) return 0;
    documentToRead(manager);
    if (AnimGlobals* globals = animGlobals(manager)) {
        keepingModifiedMark(*globals, [&] { globals->setMotionBlurShutter(degrees); });
    }
    params(manager).motionBlurShutter = degrees / 360.0;
    return 0;
}

int readAntiAlias(CommandIO& io, Manager& manager) {
    int32_t preset = 0;
    if (readInt(io, preset)) manager.getRenderer().setAntiAliasPreset(preset);
    return 0;
}

int readUseAlphaMask(CommandIO& io, Manager& manager) {
    bool on = false;
    if (readOnOff(io, on)) params(manager).flattenOnBackground = on ? 0 : 1;
    return 0;
}

int readRenderShadows(CommandIO& io, Manager& manager) {
    bool on = false;
    if (!readOnOff(io, on)) return 0;
    params(manager).castShadows = on;
    return 0;
}

int readShadowsHaveTransparency(CommandIO& io, Manager& manager) {
    bool on = false;
    if (!readOnOff(io, on)) return 0;
    params(manager).transparentShadows = on;
    return 0;
}

int readRayTraceShadows(CommandIO& io, Manager& manager) {
    bool on = false;
    if (!readOnOff(io, on)) return 0;
    params(manager).rayTraceShadows = on;
    return 0;
}

int readNumShadowRays(CommandIO& io, Manager& manager) {
    int32_t rays = 0;
    if (!readInt(io, rays)) return 0;
    params(manager).shadowRays = rays;
    return 0;
}

int readReflectivityBlending(CommandIO& io, Manager& manager) {
    char name[255];
    if (readText(io, name, sizeof name))
        manager.switches.reflectivityBlendMode = reflectivityBlendModeFromName(name);
    return 0;
}

// The limits of the preferences dialog's controls, applied to values read from a file too: a
// hand-edited or damaged file must not give the renderers a bounce depth or a buffer size no
// user could have chosen.
constexpr int32_t kMaxBounceLimit = 10;
constexpr int32_t kShadowQualityLimits[2] = {256, 4096};
constexpr int32_t kShaderTextureLimits[2] = {8, 4096};

int readMaxBounces(CommandIO& io, Manager& manager) {
    int32_t bounces = 0;
    if (readInt(io, bounces)) setPreference(manager, &Preferences::maxBounces, std::clamp(bounces, 0, kMaxBounceLimit));
    return 0;
}

int readMaxShadowBounces(CommandIO& io, Manager& manager) {
    int32_t bounces = 0;
    if (readInt(io, bounces)) setPreference(manager, &Preferences::maxShadowBounces, std::clamp(bounces, 0, kMaxBounceLimit));
    return 0;
}

int readBackgroundColor(CommandIO& io, Manager& manager) {
    float rgb[3] = {0, 0, 0};
    if (io.readFloats(rgb, 3) != 0) return 0;
    params(manager).backgroundColor = ColorF{rgb[0], rgb[1], rgb[2], 1.0f};
    return 0;
}

int readBackgroundMedia(CommandIO& io, Manager& manager) {
    char ignored[256];
    readText(io, ignored, sizeof ignored);
    manager.relinkDefaultBackgroundImage();
    return 0;
}

int readCompBackgroundMedia(CommandIO& io, Manager& manager) {
    bool on = false;
    if (readOnOff(io, on) && on) params(manager).useBackgroundImage = 1;
    return 0;
}

int readShadowQuality(CommandIO& io, Manager& manager) {
    int32_t size = 0;
    if (!readInt(io, size)) return 0;
    size = std::clamp(size, kShadowQualityLimits[0], kShadowQualityLimits[1]);
    setPreference(manager, &Preferences::shadowQuality, size);
    params(manager).shadowMapSize = size;
    return 0;
}

int readDuplicationOffset(CommandIO& io, Manager& manager) {
    Vector3 offset{};
    if (readField(io, offset) == 0 && std::isfinite(offset[0]) && std::isfinite(offset[1]) &&
        std::isfinite(offset[2]))
        setPreference(manager, &Preferences::duplicationOffset, offset);
    return 0;
}

int readGroundPlane(CommandIO& io, Manager& manager) {
    bool on = false;
    if (readOnOff(io, on)) {
        setPreference(manager, &Preferences::groundPlane, on);
        params(manager).showGroundGrid = on;
    }
    int32_t level = 0;
    if (readInt(io, level)) {
        setPreference(manager, &Preferences::groundPlaneLevel, level);
        params(manager).groundGridHeight = double(level);
    }
    return 0;
}

template <int32_t Preferences::*Size>
int readShaderTextureSize(CommandIO& io, Manager& manager) {
    int32_t size = 0;
    if (readInt(io, size))
        setPreference(manager, Size, std::clamp(size, kShaderTextureLimits[0], kShaderTextureLimits[1]));
    return 0;
}

int readNumberUndos(CommandIO& io, Manager& manager) {
    int32_t levels = 0;
    if (!readInt(io, levels)) return 0;
    setPreference(manager, &Preferences::numberUndos, levels);
    // A file cannot make the history take more slots than a user could ever step back through.
    if (SceneX* scene = manager.getDocumentScene())
        scene->getUndoHistory()->setDepth(std::min(levels, kMaxUndoLevels));
    return 0;
}

int readHighQualityGLTextures(CommandIO& io, Manager& manager) {
    ignoreInt(io, manager);
    setPreference(manager, &Preferences::highQualityGLTextures, true);
    params(manager).highQualityGLTextures = 1;
    return 0;
}

int readGLSLShadowOffset(CommandIO& io, Manager& manager) {
    double offset = 0;
    if (readNumber(io, offset)) params(manager).glShading.GLSLShadowOffset = float(offset);
    return 0;
}

template <bool GLShadingSettings::*Switch>
int readGLSwitch(CommandIO& io, Manager& manager) {
    bool on = false;
    if (readOnOff(io, on)) params(manager).glShading.*Switch = on;
    return 0;
}

template <bool Preferences::*Preference>
int readPreference(CommandIO& io, Manager& manager) {
    bool on = false;
    if (readOnOff(io, on)) setPreference(manager, Preference, on);
    return 0;
}

int readDefaultGroup(CommandIO& io, Manager& manager) {
    int32_t group = 0;
    if (readInt(io, group)) setPreference(manager, &Preferences::defaultGroup, group);
    return 0;
}

int readSaveMode(CommandIO& io, Manager& manager) {
    bool on = false;
    if (!readOnOff(io, on)) return 0;
    // The project writer hands it to each stream it writes (thumbnails as text or binary).
    setPreference(manager, &Preferences::saveMode, on);
    return 0;
}

int readHardShadingAngle(CommandIO& io, Manager& manager) {
    double degrees = 0;
    // An angle outside a half turn (or no number at all) is no shading angle a user could set.
    if (!readNumber(io, degrees) || !(degrees >= 0.0 && degrees <= 180.0)) return 0;
    setPreference(manager, &Preferences::hardShadingAngle, degrees);
    setDefaultHardShadingAngle(degrees);
    return 0;
}

int readInnerWindowState(CommandIO& io, Manager& manager) {
    char word[255];
    if (readText(io, word, sizeof word)) manager.innerWindowMaximized = true;
    return 0;
}

int readTextDialogPos(CommandIO& io, Manager&) {
    int32_t x = 0, y = 0;
    OrvikTextManager* text = sceneManagerServices().textManager();
    if (readIntPair(io, x, y) && text) text->setTextDialogPos(x, y);
    return 0;
}

int readTextDialogSize(CommandIO& io, Manager&) {
    int32_t width = 0, height = 0;
    OrvikTextManager* text = sceneManagerServices().textManager();
    if (readIntPair(io, width, height) && text) text->setTextDialogSize(width, height);
    return 0;
}

int readTextDialogFont(CommandIO& io, Manager& manager) {
    char font[255];
    if (readText(io, font, sizeof font)) manager.textDialogLastFontUsed = font;
    return 0;
}

int readSimulationOn(CommandIO& io, Manager&) {
    bool on = false;
    OrvikTrackManager* tracks = sceneManagerServices().trackManager();
    if (readOnOff(io, on) && tracks) tracks->setSimulationOn(on);
    return 0;
}

int readRecentProject(CommandIO& io, Manager& manager) {
    char text[256];
    if (!readText(io, text, sizeof text)) return -1;
    APath path;
    path.setPath(text, true);
    changePreferences(manager, [&](Preferences& p) { appendRecentProject(p, path.c_str()); });
    return 0;
}

int readLastVersionCheck(CommandIO& io, Manager&) {
    char token[64];
    for (int i = 0; i < 3; ++i)
        if (!readText(io, token, sizeof token)) return -1;
    return 0;
}

int readTextVariableFile(CommandIO& io, Manager& manager) {
    char text[APath::kBufferSize];
    if (!readText(io, text, sizeof text)) return 0;
    manager.textVariableFile.setPath(text, true);
    manager.textVariableBatches.clear();
    return 0;
}

// A batch split by the line rule of the text-variable files; a comment adds none.
int readTextVariableFileBatch(CommandIO& io, Manager& manager) {
    std::vector<char> text(size_t(kMaxTextVariableLine) + 1);
    const int length = io.readToken(text.data(), int(text.size()));
    if (length < 0) return 0;
    std::vector<AString> fields;
    if (splitTextVariableLine(text.data(), length, fields))
        manager.textVariableBatches.push_back(std::move(fields));
    return 0;
}

// A nested block at the top level: the project reader routes it (document/project_file.h). A
// text favourite the application does not receive itself becomes a new favourite of the
// preferences, read in place.
int readBegin(CommandIO& io, Manager& manager) {
    char className[256];
    if (io.readToken(className, sizeof className) < 0) return -3;
    if (std::strcmp(className, "TextAttr") == 0) {
        CommandEnabler* receiver =
            projectFileServices().projectBlockReceiver(ProjectBlock::textFavourite, nullptr);
        return io.pushTarget(receiver ? receiver : manager.preferences().addTextFavourite(TextAttr()));
    }
    return readProjectBlock(io, manager, className);
}

int readEnd(CommandIO& io, Manager&) {
    char className[64];
    if (io.readToken(className, sizeof className) < 0) return -1;
    CommandEnabler* top = io.topTarget();
    if (!top || std::strcmp(top->getClassName(), className) != 0) return -1;
    popTarget(io);
    return 0;
}

// ------------------------------------------------------------------------------- registration

using Handler = int (*)(CommandIO&, Manager&);
struct Keyword {
    const char* keyword;
    Handler handler;
};

// The table in its reading order.
const Keyword kKeywords[] = {
    {"Version", &readVersion},
    {"ViewerMode", +[](CommandIO& io, Manager& m) { return readNamedCode<kViewerModes>(io, m.viewerMode); }},
    {"ViewerTool", +[](CommandIO& io, Manager& m) { return readNamedCode<kViewerTools>(io, m.viewerTool); }},
    {"ObjectAxisMode", +[](CommandIO& io, Manager& m) { readOnOff(io, m.objectAxisMode); return 0; }},
    {"GLRenderMode", +[](CommandIO& io, Manager& m) { readInt(io, params(m).displayMode); return 0; }},
    {"RenderSize", &readRenderSize},
    {"RenderResolution", +[](CommandIO& io, Manager& m) { readInt(io, m.getRenderer().resolutionPreset); return 0; }},
    {"RenderWhat", +[](CommandIO& io, Manager& m) { return readCodeAtLeastOne(io, params(m).renderWhat, 1); }},
    {"RenderFields", +[](CommandIO& io, Manager& m) { return readCodeAtLeastOne(io, params(m).fieldMode, 4); }},
    {"RenderAlphaCheckers", +[](CommandIO& io, Manager& m) { readOnOff(io, params(m).alphaCheckers); return 0; }},
    {"RenderActionSafe", +[](CommandIO& io, Manager& m) { readOnOff(io, params(m).actionSafe); return 0; }},
    {"RenderTitleSafe", +[](CommandIO& io, Manager& m) { readOnOff(io, params(m).titleSafe); return 0; }},
    {"RenderLowerThird", +[](CommandIO& io, Manager& m) { readOnOff(io, params(m).lowerThird); return 0; }},
    {"RenderUpperThird", +[](CommandIO& io, Manager& m) { readOnOff(io, params(m).upperThird); return 0; }},
    {"Render12FieldGrid", +[](CommandIO& io, Manager& m) { readOnOff(io, params(m).twelveFieldGrid); return 0; }},
    {"Render4x3Inside16x9", +[](CommandIO& io, Manager& m) { readOnOff(io, params(m).fourByThreeIn16x9); return 0; }},
    {"ShowPaths", &ignoreInt},
    {"DisplayPathType", +[](CommandIO& io, Manager& m) { readInt(io, params(m).displayPathType); return 0; }},
    {"PixelAspect", &readPixelAspect},
    {"MotionBlurPasses", &readMotionBlurPasses},
    {"MotionBlurShutter", &readMotionBlurShutter},
    {"MotionBlurOffset", &ignoreDouble},
    {"MotionBluroffset", &ignoreDouble},
    {"RenderDPI", +[](CommandIO& io, Manager& m) { readNumber(io, m.getRenderer().renderDPI); return 0; }},
    {"AntiAliasLevel", &readAntiAlias},
    {"RenderMethod", +[](CommandIO& io, Manager& m) { return readCodeAtLeastOne(io, params(m).renderMethod, 1); }},
    {"UseAlphaMask", &readUseAlphaMask},
    {"RenderShadows", &readRenderShadows},
    {"ShadowsHaveTransparency", &readShadowsHaveTransparency},
    {"RayTraceShadows", &readRayTraceShadows},
    {"NumShadowRays", &readNumShadowRays},
    {"ReflectivityBlendingStyle", &readReflectivityBlending},
    {"AmbientOcclusion", +[](CommandIO& io, Manager& m) { readInt(io, params(m).ambientOcclusion); return 0; }},
    {"NumAmbientRays", +[](CommandIO& io, Manager& m) { readInt(io, params(m).ambientRays); return 0; }},
    {"AmbientDistance", +[](CommandIO& io, Manager& m) { readNumber(io, params(m).ambientDistance); return 0; }},
    {"AmbientDarkness", +[](CommandIO& io, Manager& m) { readNumber(io, params(m).ambientDarkness); return 0; }},
    {"MaxBounces", &readMaxBounces},
    {"MaxShadowBounces", &readMaxShadowBounces},
    {"BackgroundColor", &readBackgroundColor},
    {"BackgroundMediaOpacity", +[](CommandIO& io, Manager& m) { readNumber(io, params(m).backgroundOpacity); return 0; }},
    {"BackgroundMedia", &readBackgroundMedia},
    {"UseBackgroundMedia", +[](CommandIO& io, Manager& m) { readOnOff(io, params(m).useBackgroundImage); return 0; }},
    {"CompBackgroundMedia", &readCompBackgroundMedia},
    {"DefaultGroup", &readDefaultGroup},
    {"ShadowQuality", &readShadowQuality},
    {"DuplicationOffset", &readDuplicationOffset},
    {"GroundPlane", &readGroundPlane},
    {"ShaderTextureWidth", &readShaderTextureSize<&Preferences::shaderTextureWidth>},
    {"ShaderTextureHeight", &readShaderTextureSize<&Preferences::shaderTextureHeight>},
    {"NumberUndos", &readNumberUndos},
    {"AdvancedGLLighting", &readPreference<&Preferences::advancedGLLighting>},
    {"HighQualityGLTextures", &readHighQualityGLTextures},
    {"HideGLRenderWindows", +[](CommandIO& io, Manager& m) { ignoreInt(io, m); setPreference(m, &Preferences::hideGLRenderWindows, true); return 0; }},
    {"ShowTexturesECW", &readPreference<&Preferences::showTexturesECW>},
    {"ShowTexturesComp", &readPreference<&Preferences::showTexturesComp>},
    {"ShowTexturesSetup", &readPreference<&Preferences::showTexturesSetup>},
    {"GLSLShadowOffset", &readGLSLShadowOffset},
    {"DraftGLShaders", &readGLSwitch<&GLShadingSettings::DraftGLShaders>},
    {"DraftGLShaderShadows", &readGLSwitch<&GLShadingSettings::DraftGLShaderShadows>},
    {"FinalGLShaders", &readGLSwitch<&GLShadingSettings::FinalGLShaders>},
    {"FinalGLShaderShadows", &readGLSwitch<&GLShadingSettings::FinalGLShaderShadows>},
    {"SaveMode", &readSaveMode},
    {"HardShadingAngle", &readHardShadingAngle},
    {"OptionsWindowPos", &ignoreTwoDoubles},
    {"OptionsWindowSize", &ignoreTwoDoubles},
    {"AnimationWindowPos", &ignoreTwoDoubles},
    {"AnimationWindowSize", &ignoreTwoDoubles},
    {"AnimationWindowIsAdvanced", +[](CommandIO& io, Manager& m) { readOnOff(io, m.advancedAnimationWindow); return 0; }},
    {"OuterWindowPos", +[](CommandIO& io, Manager& m) { return readOuterPlacement(io, m.outerWindowX, m.outerWindowY, m); }},
    {"OuterWindowSize", +[](CommandIO& io, Manager& m) { return readOuterPlacement(io, m.outerWindowWidth, m.outerWindowHeight, m); }},
    {"InnerWindowState", &readInnerWindowState},
    {"TextDialogPos", &readTextDialogPos},
    {"TextDialogSize", &readTextDialogSize},
    {"TextDialogLastFontUsed", &readTextDialogFont},
    {"FragDialogPos", +[](CommandIO& io, Manager& m) { readIntPair(io, m.fragDialogX, m.fragDialogY); return 0; }},
    {"GradientEditorPos", +[](CommandIO& io, Manager& m) { readInt(io, m.switches.gradientEditorPos); return 0; }},
    {"ShowObjectStyleNamesAndNotes", &ignoreInt},
    {"ObjectStyleSwatchScroll", &ignoreInt},
    {"MaterialSwatchScroll", &ignoreInt},
    {"LightingSwatchScroll", &ignoreInt},
    {"LightingStyleSwatchScroll", &ignoreInt},
    {"RetainTexturesBetweenRenders", &readPreference<&Preferences::retainTexturesBetweenRenders>},
    {"MultiThreadedRendering", +[](CommandIO& io, Manager& m) { readOnOff(io, m.multiThreadedRendering); return 0; }},
    {"RealtimeSliders", &readPreference<&Preferences::realtimeSliders>},
    {"AlertUsersOfOffscreenWindows", &readPreference<&Preferences::alertUsersOfOffscreenWindows>},
    {"DoIAlertAboutTweaks", &readPreference<&Preferences::doIAlertAboutTweaks>},
    {"TimelineSync", +[](CommandIO& io, Manager& m) { readOnOff(io, m.switches.timelineSync); return 0; }},
    {"DoIMentionWebUpdates", &ignoreInt},
    {"ShowToolTips", &readPreference<&Preferences::showToolTips>},
    {"ShowNativeFonts", &readPreference<&Preferences::showNativeFonts>},
    {"SaveRenderLogs", &readPreference<&Preferences::saveRenderLogs>},
    {"SimulationOn", &readSimulationOn},
    {"RecentProject", &readRecentProject},
    {"LastVersionCheck", &readLastVersionCheck},
    {"TextVariableBatchNumber", +[](CommandIO& io, Manager& m) { readInt(io, m.textVariableBatchNumber); return 0; }},
    {"TextVariableFile", &readTextVariableFile},
    {"TextVariableFileBatch", &readTextVariableFileBatch},
    {"begin", &readBegin},
    {"end", &readEnd},
    {"BlurOption", &ignoreInt},
    {"BlurRadius", &ignoreDouble},
    {"BlurContrast", &ignoreDouble},
};

// ------------------------------------------------------------------------------------ writing

// The line writers. Integers the block has always quoted keep their quotes ("%d" in quotes); the
// readers take either form.
class LineWriter {
  public:
    explicit LineWriter(CommandIO& io) : io_(io) {}

    void quotedInt(const char* keyword, int value) { line("%s \"%d\"\n", keyword, value); }
    void integer(const char* keyword, int value) { line("%s %d\n", keyword, value); }
    void flag(const char* keyword, bool on) { integer(keyword, on ? 1 : 0); }
    void quotedFlag(const char* keyword, bool on) { quotedInt(keyword, on ? 1 : 0); }
    void intPair(const char* keyword, int a, int b) { line("%s %d %d\n", keyword, a, b); }
    void word(const char* keyword, const char* text) { line("%s %s\n", keyword, text); }
    void text(const char* keyword, const char* text) {
        line("%s %s\n", keyword, QuotedText(text).c_str());
    }
    // Numbers in their shortest exact text, so a save never moves a value.
    void numbers(const char* keyword, std::initializer_list<double> values) {
        io_.formatLine("%s ", keyword);
        appendNumbers(io_, values);
        io_.appendLine("\n");
        io_.writeLine();
    }
    void quotedNumber(const char* keyword, double value) {
        line("%s \"%s\"\n", keyword, ShortestText(value).c_str());
    }
    void line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        char text[2048];
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        io_.formatLine("%s", text);
        io_.writeLine();
    }

  private:
    CommandIO& io_;
};

// Steps 2 to 4: what is drawn and at which size and quality.
void writeRenderSettings(LineWriter& out, Manager& manager, bool project) {
    OrvikSceneRenderer& renderer = manager.getRenderer();
    const ViewRenderParams& p = renderer.params;
    out.line("ViewerMode \"%s\"\n", wordOf(kViewerModes, manager.viewerMode, "CAMERA"));
    out.line("ViewerTool \"%s\"\n", wordOf(kViewerTools, manager.viewerTool, "TUMBLE"));
    out.quotedFlag("ObjectAxisMode", manager.objectAxisMode);
    out.quotedInt("GLRenderMode", p.displayMode);
    out.numbers("RenderSize", {p.frameWidth, p.frameHeight});
    out.quotedInt("RenderResolution", renderer.resolutionPreset);
    out.quotedInt("RenderMethod", p.renderMethod);
    out.quotedInt("RenderWhat", p.renderWhat);
    out.quotedInt("RenderFields", p.fieldMode);
    out.quotedInt("PixelAspect", renderer.getPixelAspectPreset());
    if (project) {
        const AnimGlobals* globals = animGlobals(manager);
        out.integer("MotionBlurPasses", globals ? globals->getMotionBlurPasses() : p.motionBlurPasses);
        out.numbers("MotionBlurShutter",
                    {globals ? globals->getMotionBlurShutter() : p.motionBlurShutter * 360.0});
    }
    out.numbers("RenderDPI", {renderer.renderDPI});
    out.quotedInt("AntiAliasLevel", renderer.getAntiAliasPreset());
    out.quotedFlag("RenderAlphaCheckers", p.alphaCheckers);
    out.quotedFlag("RenderActionSafe", p.actionSafe);
    out.quotedFlag("RenderTitleSafe", p.titleSafe);
    out.quotedFlag("RenderLowerThird", p.lowerThird);
    out.quotedFlag("RenderUpperThird", p.upperThird);
    out.quotedFlag("Render12FieldGrid", p.twelveFieldGrid);
    out.quotedFlag("Render4x3Inside16x9", p.fourByThreeIn16x9);
}

// Step 5: the project's render quality.
void writeRenderQuality(LineWriter& out, Manager& manager) {
    const ViewRenderParams& p = params(manager);
    const Preferences& preferences = manager.preferences();
    out.quotedFlag("UseAlphaMask", !p.flattenOnBackground);
    out.quotedFlag("RenderShadows", p.castShadows);
    out.quotedFlag("ShadowsHaveTransparency", p.transparentShadows);
    out.quotedFlag("RayTraceShadows", p.rayTraceShadows);
    out.quotedInt("NumShadowRays", p.shadowRays);
    out.quotedInt("AmbientOcclusion", p.ambientOcclusion);
    out.quotedInt("NumAmbientRays", p.ambientRays);
    out.numbers("AmbientDistance", {p.ambientDistance});
    out.numbers("AmbientDarkness", {p.ambientDarkness});
    out.integer("MaxBounces", preferences.maxBounces);
    out.integer("MaxShadowBounces", preferences.maxShadowBounces);
    out.word("ReflectivityBlendingStyle",
             reflectivityBlendModeName(manager.switches.reflectivityBlendMode));
    out.quotedInt("DisplayPathType", p.displayPathType);
}

// Steps 6 to 12: background, preferences and program-wide switches.
void writeBackgroundAndPreferences(LineWriter& out, Manager& manager, bool project) {
    const ViewRenderParams& p = params(manager);
    const Preferences& preferences = manager.preferences();
    const GLShadingSettings& gl = p.glShading;
    out.quotedNumber("HardShadingAngle", preferences.hardShadingAngle);
    out.numbers("BackgroundColor",
                {p.backgroundColor[0], p.backgroundColor[1], p.backgroundColor[2]});
    if (project) {
        SceneX* scene = manager.getDocumentScene();
        if (scene && scene->findMember(kMemberTypeImageMap, kDefaultBackgroundMapName))
            out.text("BackgroundMedia", kDefaultBackgroundMapName);
        out.flag("UseBackgroundMedia", p.useBackgroundImage);
        out.numbers("BackgroundMediaOpacity", {p.backgroundOpacity});
    } else {
        out.flag("UseBackgroundMedia", false);
        out.flag("CompBackgroundMedia", false);
    }
    out.quotedInt("DefaultGroup", preferences.defaultGroup);
    out.quotedInt("ShadowQuality", preferences.shadowQuality);
    out.numbers("DuplicationOffset", {preferences.duplicationOffset[0],
                                      preferences.duplicationOffset[1],
                                      preferences.duplicationOffset[2]});
    out.intPair("GroundPlane", preferences.groundPlane ? 1 : 0, preferences.groundPlaneLevel);
    if (!project) {
        out.integer("ShaderTextureWidth", preferences.shaderTextureWidth);
        out.integer("ShaderTextureHeight", preferences.shaderTextureHeight);
    }
    out.integer("NumberUndos", preferences.numberUndos);
    out.flag("AdvancedGLLighting", preferences.advancedGLLighting);
    out.flag("ShowTexturesSetup", preferences.showTexturesSetup);
    out.numbers("GLSLShadowOffset", {double(gl.GLSLShadowOffset)});
    out.flag("DraftGLShaders", gl.DraftGLShaders);
    out.flag("DraftGLShaderShadows", gl.DraftGLShaderShadows);
    out.flag("FinalGLShaders", gl.FinalGLShaders);
    out.flag("FinalGLShaderShadows", gl.FinalGLShaderShadows);
    out.flag("SaveMode", preferences.saveMode);
    out.flag("RealtimeSliders", preferences.realtimeSliders);
    out.flag("AlertUsersOfOffscreenWindows", preferences.alertUsersOfOffscreenWindows);
    if (!project) {
        out.flag("DoIAlertAboutTweaks", preferences.doIAlertAboutTweaks);
        out.flag("TimelineSync", manager.switches.timelineSync);
        out.flag("DoIMentionWebUpdates", preferences.doIMentionWebUpdates);
        out.flag("ShowToolTips", preferences.showToolTips);
        out.flag("ShowNativeFonts", preferences.showNativeFonts);
    }
    out.flag("SaveRenderLogs", preferences.saveRenderLogs);
}

// Steps 13 to 20: the managers' switches, text variables and window placements.
void writeManagerSettings(LineWriter& out, Manager& manager, bool project) {
    OrvikTrackManager* tracks = sceneManagerServices().trackManager();
    if (project && tracks) out.flag("SimulationOn", tracks->isSimulationOn());
    if (tracks) out.flag("AnimationWindowIsAdvanced", manager.advancedAnimationWindow);
    if (project) {
        out.flag("MultiThreadedRendering", manager.multiThreadedRendering);
        out.integer("TextVariableBatchNumber", manager.textVariableBatchNumber);
        out.text("TextVariableFile", manager.textVariableFile.c_str());
        for (const std::vector<AString>& batch : manager.textVariableBatches)
            out.text("TextVariableFileBatch", joinTextVariableBatch(batch).c_str());
    }
    if (manager.outerWindowWidth != 0 && manager.outerWindowHeight != 0) {
        out.intPair("OuterWindowPos", manager.outerWindowX, manager.outerWindowY);
        out.intPair("OuterWindowSize", manager.outerWindowWidth, manager.outerWindowHeight);
    }
    if (manager.innerWindowMaximized) out.line("InnerWindowState MAXIMIZED\n");
    if (OrvikTextManager* text = sceneManagerServices().textManager()) {
        int x = 0, y = 0, width = 0, height = 0;
        text->getTextDialogPos(x, y);
        text->getTextDialogSize(width, height);
        if (width != 0 && height != 0) {
            out.intPair("TextDialogPos", x, y);
            out.intPair("TextDialogSize", width, height);
            out.text("TextDialogLastFontUsed", manager.textDialogLastFontUsed.c_str());
        }
    }
    out.intPair("FragDialogPos", manager.fragDialogX, manager.fragDialogY);
    out.integer("GradientEditorPos", manager.switches.gradientEditorPos);
    if (!project) {
        for (const AString& path : manager.preferences().recentProjects)
            out.text("RecentProject", path.c_str());
    }
}

// Steps 21 to 25: the nested blocks.
int writeNestedBlocks(CommandIO& io, LineWriter& out, Manager& manager, bool project) {
    int result = 0;
    auto keep = [&result](int step) {
        if (step != 0 && result == 0) result = step;
    };
    SceneX* scene = manager.getDocumentScene();
    if (!project) {
        for (const auto& favourite : manager.preferences().getTextFavourites()) keep(writeBlock(favourite.get(), io));
        out.line("begin SceneX\n");
        if (scene) {
            pushTarget(io, scene);
            if (SceneMember* globals = scene->getAnimGlobals()) keep(writeBlock(globals, io));
            popTarget(io);
        }
        out.line("end SceneX\n");
    } else if (scene) {
        keep(writeBlock(scene, io));
        keep(projectFileServices().writeNamedCameraViews(io));
    }
    keep(projectFileServices().writeForcesManager(io));
    keep(projectFileServices().writeFrameManager(io));
    return result;
}

}  // namespace

void registerSceneSettingsCommands(CommandTable* table) {
    for (const Keyword& entry : kKeywords)
        registerCommand(table, entry.keyword, entry.handler);
}

int writeSceneSettings(CommandIO& io, OrvikSceneManager& manager) {
    SceneX* scene = manager.getDocumentScene();
    const bool project = !(scene && scene->isWritingPrefs());
    LineWriter out(io);
    if (project) {
        const AString banner = makeVersionBanner();
        out.text("Version", banner.c_str());
        manager.legacyBanner = parseVersionBanner(banner.c_str(), manager.version);
        manager.legacyBannerText = AString();
    }
    writeRenderSettings(out, manager, project);
    if (project) writeRenderQuality(out, manager);
    writeBackgroundAndPreferences(out, manager, project);
    writeManagerSettings(out, manager, project);
    const int nested = writeNestedBlocks(io, out, manager, project);
    if (io.hasWriteError()) return -1;
    return nested;
}
