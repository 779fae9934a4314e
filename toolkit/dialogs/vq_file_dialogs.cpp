#include "toolkit/dialogs/vq_file_dialogs.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/a_path.h"
#include "core/file_kind.h"
#include "platform/ui/window_focus.h"
#include "platform/utf8.h"
#include "toolkit/dialogs/artwork_thumbnail.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

void copyField(char* field, const char* text) {
    platform::copyUtf8(field, vqFileSpec::kFieldSize, text ? text : "");
}

// The relink dialog's check box.
constexpr const char* kSkipAllLabel = "Skip All";

using Item = platform::ChooserItem;

std::string percentText(float scale) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", double(scale) * 100.0);
    return buf;
}

// The scale field's text (its first 31 characters) as a scale; the previous one when it holds no
// number.
float scaleFromPercent(const std::string& text, float previous) {
    std::string head = text.substr(0, 31);
    char* end = nullptr;
    double percent = std::strtod(head.c_str(), &end);
    if (end == head.c_str()) return previous;
    return float(percent * 0.01);
}

const Item* findItem(const std::vector<Item>& items, int id) {
    for (const Item& item : items) {
        if (item.id == id) return &item;
    }
    return nullptr;
}

bool itemChecked(const std::vector<Item>& items, int id) {
    const Item* item = findItem(items, id);
    return item && item->checked;
}

Item makeItem(int id, Item::Kind kind, const char* label) {
    Item item;
    item.id = id;
    item.kind = kind;
    item.label = label;
    return item;
}

Item text(const char* label) {
    return makeItem(0, Item::Kind::Text, label);
}

Item check(int id, const char* label, bool checked) {
    Item item = makeItem(id, Item::Kind::Check, label);
    item.checked = checked;
    return item;
}

Item radio(int id, const char* label, int group, bool checked) {
    Item item = makeItem(id, Item::Kind::Radio, label);
    item.group = group;
    item.checked = checked;
    return item;
}

Item scaleField(float scale) {
    Item item = makeItem(vqFileSpec::kScaleItem, Item::Kind::Edit, "Scale:");
    item.text = percentText(scale);
    return item;
}

float chosenScale(const std::vector<Item>& items, float previous) {
    const Item* field = findItem(items, vqFileSpec::kScaleItem);
    return field ? scaleFromPercent(field->text, previous) : previous;
}

void setItemChecked(std::vector<Item>& items, int id, bool checked) {
    for (Item& item : items) {
        if (item.id == id) item.checked = checked;
    }
}

// The artwork dialog's options below its explanation. Locked options are all disabled, the layer
// boxes unchecked; the cycle box is there only where cycles are allowed.
std::vector<Item> artworkOptionItems(bool locked, bool allowCycle, bool layers, bool cycle) {
    std::vector<Item> items;
    items.push_back(text("Please select an Illustrator format vector file to open."));
    items.push_back(check(vqFileSpec::kOpenAsLayersItem, "Open as Layers", !locked && layers));
    if (allowCycle) {
        items.push_back(
            check(vqFileSpec::kLayerCycleItem, "Open as Layer Cycle Object", !locked && cycle));
    }
    items.push_back(check(vqFileSpec::kIllustratorColorsItem, "Use Illustrator Colors", false));
    items.push_back(check(vqFileSpec::kDismantleGroupsItem, "Dismantle Incoming Groups", false));
    items.push_back(check(vqFileSpec::kCenterItem, "Move Objects to Center", true));
    for (Item& item : items) {
        if (locked && item.kind == Item::Kind::Check) item.enabled = false;
    }
    return items;
}

// The entry of the model table list (first..kModelTypeCount-1) to preselect: the last one of the
// format, else the list's first.
int preselectedModelEntry(int first, const int* typeCode) {
    int found = 0;
    for (int i = first; typeCode && i < vqFileSpec::kModelTypeCount; ++i) {
        if (vqFileSpec::kModelTypes[i].typeCode == *typeCode) found = i - first;
    }
    return found;
}

}  // namespace

const vqFileSpec::ModelType vqFileSpec::kModelTypes[kModelTypeCount] = {
    {"All formats", "*.vqo;*.obj;*.3ds;*.lwo;*.fac;*.c4d;*.dxf", 9},
    {"Tolbrent Objects (*.vqo)", "*.vqo", 0},
    {"FBX Scenes (*.fbx)", "*.fbx", 7},
    {"Maya/Wavefront Models (*.obj)", "*.obj", 3},
    {"3D Studio Models (*.3ds)", "*.3ds", 6},
    {"Lightwave Models (*.lwo)", "*.lwo", 5},
    {"ElectricImage Models (*.fac)", "*.fac", 1},
    {"Cinema 4D Models (*.c4d)", "*.c4d", 2},
    {"Autocad Models (*.dxf)", "*.dxf", 4},
};

vqFileSpec::vqFileSpec() {
    path[0] = '\0';
    name[0] = '\0';
}

vqFileSpec::vqFileSpec(const char* fullPath) : vqFileSpec() {
    copyField(path, fullPath);
    const char* slash = std::strrchr(path, '/');
    copyField(name, slash ? slash + 1 : path);
}

vqFileSpec::vqFileSpec(const vqFileSpec& other) {
    std::memcpy(path, other.path, sizeof path);
    std::memcpy(name, other.name, sizeof name);
}

vqFileSpec& vqFileSpec::operator=(const vqFileSpec& other) {
    std::memmove(path, other.path, sizeof path);
    std::memmove(name, other.name, sizeof name);
    return *this;
}

vqFileSpec::~vqFileSpec() = default;

bool vqFileSpec::exists() {
    struct stat st {};
    return path[0] != '\0' && ::stat(path, &st) == 0;
}

bool vqFileSpec::clear() {
    path[0] = '\0';
    name[0] = '\0';
    return false;
}

void vqFileSpec::getTypeExtension(int typeCode, char* out) {
    switch (typeCode) {
        case 1:
            std::strcpy(out, ".bmp");
            break;
        case kFileKindIllustrator:
            std::strcpy(out, ".ai");
            break;
        case kFileKindAllFiles:
            std::strcpy(out, ".*");
            break;
        default:
            break;
    }
}

char* vqFileSpec::getPath(char* out) const {
    APath p;
    p.setPlain(path);
    p.copyTo(out, kFieldSize);
    return out;
}

std::vector<platform::FileFilter> vqFileSpec::filtersFor(int count, const int* typeCodes) {
    std::vector<platform::FileFilter> filters;
    for (int i = 0; typeCodes && i < count; ++i) {
        filters.push_back(
            {fileTypeDescription(typeCodes[i], false), fileTypePattern(typeCodes[i])});
    }
    return filters;
}

std::string vqFileSpec::defaultExtensionFor(int count, const int* typeCodes) {
    if (!typeCodes || count <= 0) return {};
    std::string pattern = fileTypePattern(typeCodes[count - 1]);
    size_t star = pattern.rfind("*.");
    return star == std::string::npos ? std::string() : pattern.substr(star + 2);
}

platform::Win* vqFileSpec::dialogOwner() {
    platform::Win* owner = platform::activeWin();
    return owner ? owner : vqGetDefaultOwnerWindow();
}

bool vqFileSpec::takeChoice(const platform::FileChoice& choice) {
    // A path cut to fit would name another file: refuse it as the dialog failing.
    if (!choice.chosen || choice.path.size() >= size_t(kFieldSize) ||
        choice.name.size() >= size_t(kFieldSize)) {
        return clear();
    }
    copyField(path, choice.path.c_str());
    copyField(name, choice.name.c_str());
    return true;
}

bool vqFileSpec::chooseFileOfTypes(int count, const int* typeCodes, const char* prompt,
                                   const char* title) {
    if (count <= 0 || !typeCodes) return false;
    platform::FileRequest request;
    request.kind = platform::ChooserKind::Open;
    request.owner = dialogOwner();
    request.title = title ? title : "";
    request.prompt = prompt ? prompt : "";
    request.filters = filtersFor(count, typeCodes);
    return takeChoice(platform::chooseFile(request));
}

bool vqFileSpec::chooseFileOfTypesSimple(int count, const int* typeCodes, const char* prompt) {
    return chooseFileOfTypes(count, typeCodes, prompt, nullptr);
}

bool vqFileSpec::chooseFileOfTypes2(int count, const int* typeCodes, const char* title,
                                    bool* skipAll) {
    if (count <= 0 || !typeCodes) return false;
    platform::FileRequest request;
    request.kind = platform::ChooserKind::Open;
    request.owner = dialogOwner();
    request.title = title ? title : "";
    request.filters = filtersFor(count, typeCodes);
    request.cancelLabel = "Skip";
    request.checkLabel = kSkipAllLabel;
    request.checkState = skipAll && *skipAll;
    platform::FileChoice choice = platform::chooseFile(request);
    if (skipAll) *skipAll = choice.checkState;
    return takeChoice(choice);
}

bool vqFileSpec::chooseFileToSave(int count, const int* typeCodes, const char* prompt,
                                  const char* initialName, int* chosenType, int* typeIndex) {
    if (count <= 0 || !typeCodes) return false;
    platform::FileRequest request;
    request.kind = platform::ChooserKind::Save;
    request.owner = dialogOwner();
    request.prompt = prompt ? prompt : "";
    request.filters = filtersFor(count, typeCodes);
    request.defaultExtension = defaultExtensionFor(count, typeCodes);
    // A proposed name with a folder starts the dialog in that folder.
    const std::string proposed = initialName ? initialName : "";
    const size_t slash = proposed.rfind('/');
    if (slash != std::string::npos) {
        request.initialFolder = slash == 0 ? "/" : proposed.substr(0, slash);
        request.initialName = proposed.substr(slash + 1);
    } else {
        request.initialName = proposed;
    }
    request.confirmOverwrite = true;
    int start = typeIndex ? *typeIndex : 0;
    request.filterIndex = start >= 0 && start < count ? start : 0;

    platform::FileChoice choice = platform::chooseFile(request);
    bool chosen = takeChoice(choice);
    int selected =
        chosen && choice.filterIndex >= 0 && choice.filterIndex < count ? choice.filterIndex : 0;
    if (chosenType) *chosenType = typeCodes[selected];
    if (typeIndex) *typeIndex = selected;
    return chosen;
}

bool vqFileSpec::chooseFolder(const char* title, bool startAtPath) {
    platform::FileRequest request;
    request.kind = platform::ChooserKind::Folder;
    request.owner = dialogOwner();
    request.title = title ? title : "";
    if (startAtPath) request.initialFolder = path;
    return takeChoice(platform::chooseFolder(request));
}

bool vqFileSpec::chooseObjectFileToImport(const char* /*prompt*/, int* typeCode, float* scale,
                                          bool* moveToCenter) {
    float startScale = scale ? *scale : 1.0f;
    platform::FileRequest request;
    request.kind = platform::ChooserKind::Open;
    request.owner = dialogOwner();
    request.title = "Import file";
    for (const ModelType& t : kModelTypes)
        request.filters.push_back({t.description, t.pattern});
    request.filterIndex = preselectedModelEntry(0, typeCode);
    request.items = {
        text("Please select a file to import"),
        scaleField(startScale),
        check(kCenterItem, "Move Objects to Center", moveToCenter && *moveToCenter),
    };
    platform::FileChoice choice = platform::chooseFile(request);
    if (!takeChoice(choice)) return false;
    if (scale) *scale = chosenScale(choice.items, startScale);
    if (moveToCenter) *moveToCenter = itemChecked(choice.items, kCenterItem);
    return true;
}

bool vqFileSpec::chooseObjectFileToExport(const char* prompt, int* typeCode, int* scope,
                                          int* quality, bool* bakeTransforms, float* scale,
                                          bool draftWording) {
    float startScale = scale ? *scale : 1.0f;
    int startScope = scope && *scope >= 0 && *scope <= 2 ? *scope : 0;
    int startQuality = quality && *quality == 1 ? 1 : 0;
    platform::FileRequest request;
    request.kind = platform::ChooserKind::Save;
    request.owner = dialogOwner();
    request.prompt = prompt ? prompt : "";
    for (int i = 1; i < kModelTypeCount; ++i)
        request.filters.push_back({kModelTypes[i].description, kModelTypes[i].pattern});
    request.filterIndex = preselectedModelEntry(1, typeCode);
    request.initialName = "Untitled";
    request.typeSetsExtension = true;
    request.items = {
        text("Export:"),
        radio(kScopeAllItem, "All Objects", 1, startScope == 0),
        radio(kScopeSelectedItem, "Selected Objects", 1, startScope == 1),
        radio(kScopeVisibleItem, "Visible Objects", 1, startScope == 2),
        text("Quality:"),
        radio(kQualityFinalItem, draftWording ? "Best" : "Final", 2, startQuality == 0),
        radio(kQualityPreviewItem, draftWording ? "Draft" : "Preview", 2, startQuality == 1),
        check(kBakeItem, "Bake Transforms", bakeTransforms && *bakeTransforms),
        scaleField(startScale),
    };
    // The program's own format keeps everything: quality, baking and scale do not apply.
    request.onTypeChanged = [](int filterIndex, std::vector<Item>& items) {
        for (Item& item : items) {
            if (item.id == kQualityFinalItem || item.id == kQualityPreviewItem ||
                item.id == kBakeItem || item.id == kScaleItem) {
                item.enabled = filterIndex != 0;
            }
        }
    };
    platform::FileChoice choice = platform::chooseFile(request);
    if (!takeChoice(choice)) return false;
    if (scope) {
        *scope = itemChecked(choice.items, kScopeSelectedItem)  ? 1
                 : itemChecked(choice.items, kScopeVisibleItem) ? 2
                                                                : 0;
    }
    if (quality) *quality = itemChecked(choice.items, kQualityPreviewItem) ? 1 : 0;
    if (bakeTransforms) *bakeTransforms = itemChecked(choice.items, kBakeItem);
    if (scale) *scale = chosenScale(choice.items, startScale);
    return true;
}

bool vqFileSpec::chooseFileToOpen(bool optionsLocked, bool allowLayerCycle, bool* openAsLayers,
                                  bool* layerCycle, bool* useIllustratorColors,
                                  bool* dismantleGroups, bool* moveToCenter, platform::Win* owner) {
    // The options as the boxes leave them; the layer cycle is kept here too, since its box is
    // not shown unless cycles are allowed.
    bool layers = openAsLayers && *openAsLayers;
    bool cycle = layerCycle && *layerCycle;
    if (useIllustratorColors) *useIllustratorColors = false;
    if (dismantleGroups) *dismantleGroups = false;
    if (moveToCenter) *moveToCenter = true;

    platform::FileRequest request;
    request.kind = platform::ChooserKind::Open;
    request.owner = owner ? owner : dialogOwner();
    request.title = "Open Illustrator file";
    request.filters = {{"Adobe Illustrator Files", "*.ai"}, {"All files", "*.*"}};
    request.defaultExtension = "ai";
    request.items = artworkOptionItems(optionsLocked, allowLayerCycle, layers, cycle);
    // A layer cycle is made of layers: each box keeps the other consistent.
    request.onItemChanged = [&layers, &cycle](int id, std::vector<Item>& items) {
        if (id == kOpenAsLayersItem) {
            layers = itemChecked(items, kOpenAsLayersItem);
            if (!layers && cycle) {
                cycle = false;
                setItemChecked(items, kLayerCycleItem, false);
            }
        } else if (id == kLayerCycleItem) {
            cycle = itemChecked(items, kLayerCycleItem);
            if (cycle && !layers) {
                layers = true;
                setItemChecked(items, kOpenAsLayersItem, true);
            }
        }
    };
    // One thumbnail at a time, loaded when the selection changes and gone with the dialog.
    std::unique_ptr<vqPicture> thumbnail;
    request.preview.width = kArtworkPreviewSize;
    request.preview.height = kArtworkPreviewSize;
    request.preview.onSelectionChanged = [&thumbnail](const std::string& selected) {
        thumbnail = selected.empty() ? nullptr : loadArtworkThumbnail(selected);
    };
    request.preview.paint = [&thumbnail](platform::Canvas& canvas) {
        paintArtworkPreview(canvas, thumbnail.get());
    };

    platform::FileChoice choice = platform::chooseFile(request);
    if (!takeChoice(choice)) return false;
    if (optionsLocked) return true;
    if (openAsLayers) *openAsLayers = itemChecked(choice.items, kOpenAsLayersItem);
    if (layerCycle)
        *layerCycle = allowLayerCycle ? itemChecked(choice.items, kLayerCycleItem) : cycle;
    if (useIllustratorColors)
        *useIllustratorColors = itemChecked(choice.items, kIllustratorColorsItem);
    if (dismantleGroups) *dismantleGroups = itemChecked(choice.items, kDismantleGroupsItem);
    if (moveToCenter) *moveToCenter = itemChecked(choice.items, kCenterItem);
    return true;
}
