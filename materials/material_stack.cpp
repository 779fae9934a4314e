#include "materials/material_stack.h"

#include <cmath>
#include <cstring>

#include "core/command_io.h"
#include "core/file_names.h"
#include "core/keyword_fields.h"
#include "core/matrix_ops.h"
#include "core/member_types.h"
#include "core/scene.h"
#include "core/scene_member.h"
#include "materials/pixel_compositing.h"

namespace {

constexpr const char* kDefaultMaterialName = "defaultMtl";

struct StyleName {
    int code;
    const char* name;
};

// Written names first; the "...Local" forms are read only.
constexpr StyleName kMappingNames[] = {
    {kMappingUV, "UV"},
    {kMappingUVP, "UVP"},
    {kMappingSpherical, "Spherical"},
    {kMappingPlanarX, "PlanarX"},
    {kMappingPlanarY, "PlanarY"},
    {kMappingPlanarZ, "PlanarZ"},
    {kMappingPlanarNX, "PlanarNX"},
    {kMappingPlanarNY, "PlanarNY"},
    {kMappingPlanarNZ, "PlanarNZ"},
    {kMappingCylindricalX, "CylindricalX"},
    {kMappingCylindricalY, "CylindricalY"},
    {kMappingCylindricalZ, "CylindricalZ"},
    {kMappingCubic, "Cubic"},
    {kMappingCamera, "Camera"},
    {kMappingDrawing, "Drawing"},
    {kMappingSpherical, "SphericalLocal"},
    {kMappingPlanarX, "PlanarXLocal"},
    {kMappingPlanarY, "PlanarYLocal"},
    {kMappingPlanarZ, "PlanarZLocal"},
    {kMappingPlanarNX, "PlanarNXLocal"},
    {kMappingPlanarNY, "PlanarNYLocal"},
    {kMappingPlanarNZ, "PlanarNZLocal"},
};

constexpr StyleName kTilingNames[] = {
    {kTilingNone, "None"},
    {kTilingRepeat, "Repeat"},
    {kTilingMirror, "Mirror"},
    {kTilingNoneClip, "NoneClip"},
};

template <size_t N>
int codeOfName(const StyleName (&table)[N], const char* name, int fallback) {
    if (!name) return fallback;
    for (const StyleName& entry : table) {
        if (std::strcmp(entry.name, name) == 0) return entry.code;
    }
    return fallback;
}

bool isMaterial(const SceneMember* member) {
    return member && member->getMemberType() == kMemberTypeMaterial;
}

SceneMember* boundMember(const NameRef& ref) {
    return static_cast<SceneMember*>(ref.getValue());
}

// The name cut at its last '.', as the stack comparison by names takes it.
AString nameStem(const char* name) {
    char buffer[SceneMember::kNameBufferSize];
    std::strncpy(buffer, name ? name : "", sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    stripExtension(buffer);
    return AString(buffer);
}

NameHashTable* nameTableOf(Scene* scene) {
    return scene ? scene->getNameTable() : nullptr;
}

NameRef defaultMaterialRef(Scene* scene) {
    NameHashTable* table = nameTableOf(scene);
    return table ? NameRef(table, kDefaultMaterialName) : NameRef();
}

bool within(double a, double b, double tolerance) {
    return std::fabs(a - b) < tolerance;  // false for a NaN on either side
}

}  // namespace

// ------------------------------------------------------------------------------------ names

const char* mappingStyleName(int style) {
    if (style < kMappingUVP || style > kMappingDrawing) return "UV";
    return kMappingNames[style - 1].name;
}

const char* tilingStyleName(int style) {
    if (style < kTilingNone || style > kTilingNoneClip) return "Repeat";
    return kTilingNames[style - 1].name;
}

int mappingStyleFromName(const char* name) {
    return codeOfName(kMappingNames, name, kMappingUVP);
}

int tilingStyleFromName(const char* name) {
    return codeOfName(kTilingNames, name, kTilingRepeat);
}

// ================================================================ MaterialStackItem

MaterialStackItem::MaterialStackItem() {
    // Arrays of layers construct whole blocks of items at once, so the class's keywords are
    // entered once, not by every item.
    static const bool registered = (registerKeywords(classCommandTable<MaterialStackItem>()), true);
    (void)registered;
}

MaterialStackItem::MaterialStackItem(Scene* scene) : MaterialStackItem() {
    material = defaultMaterialRef(scene);
}

MaterialStackItem::MaterialStackItem(const MaterialStackItem& other) : MaterialStackItem() {
    copyFields(other);
    pendingMaterialName = other.pendingMaterialName;
    startTransform = other.startTransform;
}

MaterialStackItem& MaterialStackItem::operator=(const MaterialStackItem& other) {
    if (this != &other) copyFields(other);
    return *this;
}

MaterialStackItem::MaterialStackItem(MaterialStackItem&& other) noexcept : MaterialStackItem() {
    *this = std::move(other);
}

MaterialStackItem& MaterialStackItem::operator=(MaterialStackItem&& other) noexcept {
    if (this == &other) return *this;
    copyFields(other);
    material = std::move(other.material);
    pendingMaterialName = std::move(other.pendingMaterialName);
    startTransform = other.startTransform;
    return *this;
}

MaterialStackItem::~MaterialStackItem() = default;

void MaterialStackItem::copyFields(const MaterialStackItem& other) {
    material = other.material;
    active = other.active;
    applySpread = other.applySpread;
    applyWidth = other.applyWidth;
    applyHeight = other.applyHeight;
    applyCenter = other.applyCenter;
    applyObjectMatrix = other.applyObjectMatrix;
    mappingStyle = other.mappingStyle;
    blendingStyle = other.blendingStyle;
    blendingAmount = other.blendingAmount;
    hasTextureTransform_ = other.hasTextureTransform_;
    transform = other.transform;
    textureMatrix_ = other.textureMatrix_;
    tilingStyle = other.tilingStyle;
    tilingX = other.tilingX;
    tilingY = other.tilingY;
}

bool MaterialStackItem::operator==(const MaterialStackItem& other) const {
    for (int i = 0; i < 3; ++i) {
        if (!within(applyCenter[i], other.applyCenter[i], 1e-6)) return false;
    }
    return material.getValue() == other.material.getValue() && active == other.active &&
           applySpread == other.applySpread && applyWidth == other.applyWidth &&
           applyHeight == other.applyHeight && applyObjectMatrix == other.applyObjectMatrix &&
           mappingStyle == other.mappingStyle && blendingStyle == other.blendingStyle &&
           blendingAmount == other.blendingAmount &&
           hasTextureTransform_ == other.hasTextureTransform_ && transform == other.transform &&
           tilingStyle == other.tilingStyle && tilingX == other.tilingX && tilingY == other.tilingY;
}

SceneMember* MaterialStackItem::getMaterial() const {
    SceneMember* member = boundMember(material);
    return isMaterial(member) ? member : nullptr;
}

void MaterialStackItem::setMaterialName(NameHashTable* table, const char* name) {
    if (!table || !name || name[0] == '\0') {
        material.clear();
        return;
    }
    material.set(table, name);
}

void MaterialStackItem::setTextureTransform(const Transform& t) {
    transform = t;
    const Vector3 scale = t.getScale();
    const Vector3 translate = t.getTranslate();
    const double sx = scale[0] != 0.0 ? 1.0 / scale[0] : 1.0;
    const double sy = scale[1] != 0.0 ? 1.0 / scale[1] : 1.0;
    Matrix4 m = makeTranslationMatrix(-0.5, -0.5, 0.0);
    m = multiplyMatrices(m, makeTranslationMatrix(-0.01 * translate[0], -0.01 * translate[1], 0.0));
    m = multiplyMatrices(m, makeEulerRotationMatrix(0.0, 0.0, -t.getRotate()[2]));
    m = multiplyMatrices(m, makeScaleMatrix(sx, sy, 1.0));
    m = multiplyMatrices(m, makeTranslationMatrix(0.5, 0.5, 0.0));
    textureMatrix_ = m;
    hasTextureTransform_ = m.isIdentity() ? 0 : 1;
}

void MaterialStackItem::raiseToTextureResolution(int& width, int& height) const {
    if (SceneMember* m = getMaterial())
        materialStackServices().raiseToTextureSize(*m, -1, width, height);
}

// ---------------------------------------------------------------------------------- keywords

CommandTable* MaterialStackItem::getCommandTable() {
    return classCommandTable<MaterialStackItem>();
}

int MaterialStackItem::readMaterial(CommandIO& io, MaterialStackItem& item) {
    char name[256];
    if (io.readToken(name, sizeof name) < 0) return -1;
    item.pendingMaterialName = name;
    return 0;
}

int MaterialStackItem::readTransform(CommandIO& io, MaterialStackItem& item) {
    Vector3 origin, translate, rotate, scale;
    if (io.readVector3(origin) != 0 || io.readVector3(translate) != 0 ||
        io.readVector3(rotate) != 0 || io.readVector3(scale) != 0)
        return -1;
    Transform t("trs", "xyz");
    t.setOrigin(origin);
    t.setTranslate(translate);
    t.setRotate(rotate);
    t.setScale(scale);
    item.setTextureTransform(t);
    return 0;
}

void MaterialStackItem::registerKeywords(CommandTable* table) {
    registerCommand(
        table, "material", &readMaterial,
        +[](CommandIO& io, MaterialStackItem& item, const char* keyword) {
            return writeField(io, keyword, item.getMaterialName());
        });
    registerFlag<&MaterialStackItem::applySpread>(table, "applySpread");
    registerField<&MaterialStackItem::applyWidth>(table, "applyWidth");
    registerField<&MaterialStackItem::applyHeight>(table, "applyHeight");
    registerField<&MaterialStackItem::applyCenter>(table, "applyCenter");
    registerCommand(
        table, "applyObjectMatrix",
        +[](CommandIO& io, MaterialStackItem& item) {
            Matrix4 m;
            if (io.readMatrix(m) != 0) return -1;
            item.applyObjectMatrix = m;
            return 0;
        },
        +[](CommandIO& io, MaterialStackItem& item, const char* keyword) {
            const Matrix4& m = item.applyObjectMatrix;
            if (m.isIdentity()) return 0;
            io.formatLine("%s\n", keyword);
            for (int row = 0; row < 4; ++row) {
                io.appendLine("\t");
                appendNumbers(io, {m.at(row, 0), m.at(row, 1), m.at(row, 2), m.at(row, 3)});
                io.appendLine("\n");
            }
            return io.writeLine();
        });
    registerCommand(
        table, "mappingStyle",
        +[](CommandIO& io, MaterialStackItem& item) {
            char name[256];
            if (io.readToken(name, sizeof name) < 0) return -1;
            item.mappingStyle = mappingStyleFromName(name);
            return 0;
        },
        +[](CommandIO& io, MaterialStackItem& item, const char* keyword) {
            return writeField(io, keyword, mappingStyleName(item.mappingStyle));
        });
    registerField<&MaterialStackItem::blendingAmount>(table, "blendingAmount");
    registerCommand(
        table, "blendingStyle",
        +[](CommandIO& io, MaterialStackItem& item) {
            char name[256];
            if (io.readToken(name, sizeof name) < 0) return -1;
            item.blendingStyle = parseBlendMode(name);
            return 0;
        },
        +[](CommandIO& io, MaterialStackItem& item, const char* keyword) {
            return writeField(io, keyword, blendModeName(item.blendingStyle));
        });
    registerCommand(
        table, "tilingStyle",
        +[](CommandIO& io, MaterialStackItem& item) {
            char name[256];
            if (io.readToken(name, sizeof name) < 0) return -1;
            item.tilingStyle = tilingStyleFromName(name);
            return 0;
        },
        +[](CommandIO& io, MaterialStackItem& item, const char* keyword) {
            return writeField(io, keyword, tilingStyleName(item.tilingStyle));
        });
    registerField<&MaterialStackItem::tilingX>(table, "tilingX");
    registerField<&MaterialStackItem::tilingY>(table, "tilingY");
    registerCommand(
        table, "transform", &readTransform,
        +[](CommandIO& io, MaterialStackItem& item, const char* keyword) {
            if (!item.hasTextureTransform()) return 0;
            const Transform& t = item.transform;
            io.formatLine("%s\n", keyword);
            for (const Vector3& v : {t.getOrigin(), t.getTranslate(), t.getRotate(), t.getScale()}) {
                io.appendLine("\t");
                appendNumbers(io, v.data(), 3);
                io.appendLine("\n");
            }
            return io.writeLine();
        });
    registerCommand(table, "end", &readBlockEnd);
}

int MaterialStackItem::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

// ======================================================================== MaterialStack

MaterialStack::MaterialStack() {
    static const bool registered = (registerKeywords(classCommandTable<MaterialStack>()), true);
    (void)registered;
}

MaterialStack::MaterialStack(const MaterialStack& other) : MaterialStack() {
    *this = other;
}

MaterialStack& MaterialStack::operator=(const MaterialStack& other) {
    if (this == &other) return *this;
    flags = other.flags;
    const int n = other.items_.count();
    // Slots left over from a longer stack release their material handles.
    for (int i = n; i < items_.count(); ++i)
        items_[i] = MaterialStackItem();
    items_.setCount(n);
    for (int i = 0; i < n; ++i)
        items_[i] = other.items_[i];
    return *this;
}

MaterialStack::MaterialStack(MaterialStack&& other) noexcept : MaterialStack() {
    *this = std::move(other);
}

MaterialStack& MaterialStack::operator=(MaterialStack&& other) noexcept {
    if (this == &other) return *this;
    flags = other.flags;
    items_ = std::move(other.items_);
    return *this;
}

MaterialStack::~MaterialStack() = default;

bool MaterialStack::operator==(const MaterialStack& other) const {
    if (items_.count() != other.items_.count()) return false;
    for (int i = 0; i < items_.count(); ++i) {
        if (items_[i] != other.items_[i]) return false;
    }
    return true;
}

MaterialStackItem* MaterialStack::getItem(int index) {
    return index >= 0 && index < items_.count() ? &items_[index] : nullptr;
}

const MaterialStackItem* MaterialStack::getItem(int index) const {
    return index >= 0 && index < items_.count() ? &items_[index] : nullptr;
}

MaterialStackItem* MaterialStack::appendItem() {
    // A slot may hold what a removed item left; the new item starts from the defaults.
    int i = items_.append(MaterialStackItem());
    return &items_[i];
}

MaterialStackItem* MaterialStack::appendItem(const MaterialStackItem& item) {
    MaterialStackItem* added = appendItem();
    *added = item;
    return added;
}

void MaterialStack::clear() {
    items_.removeAll();
}

void MaterialStack::setItemMaterial(int index, const NameRef& material) {
    if (index < 0) return;
    while (items_.count() <= index)
        appendItem();
    items_[index].material = material;
}

SceneMember* MaterialStack::getFirstMaterial() const {
    return items_.isEmpty() ? nullptr : items_[0].getMaterial();
}

// ------------------------------------------------------------------------------------ queries

bool MaterialStack::sameMaterialNames(const MaterialStack& other) const {
    if (items_.count() != other.items_.count()) return false;
    for (int i = 0; i < items_.count(); ++i) {
        if (!(nameStem(items_[i].getMaterialName()) == nameStem(other.items_[i].getMaterialName())))
            return false;
    }
    return true;
}

bool MaterialStack::hasOwnMaterial() const {
    if (items_.isEmpty()) return false;
    if (items_.count() > 1) return true;
    SceneMember* m = items_[0].getMaterial();
    if (!m) return false;
    Scene* scene = m->getScene();
    return !scene || scene->findMember(kMemberTypeMaterial, kDefaultMaterialName) != m;
}

bool MaterialStack::firstIsDefaultMaterial() const {
    SceneMember* m = getFirstMaterial();
    return m && std::strcmp(m->getName(), kDefaultMaterialName) == 0;
}

bool MaterialStack::usesMaterial(const SceneMember* material) const {
    for (const MaterialStackItem& item : items_) {
        if (item.active && item.getMaterial() == material && material) return true;
    }
    return false;
}

bool MaterialStack::usesMaterialStyle(int style) const {
    return findMaterialWithStyle(style) != nullptr;
}

SceneMember* MaterialStack::findMaterialWithStyle(int style) const {
    for (const MaterialStackItem& item : items_) {
        if (!item.active) continue;
        SceneMember* m = item.getMaterial();
        if (m && materialStackServices().materialStyle(*m) == style) return m;
    }
    return nullptr;
}

bool MaterialStack::needsBlendPass(int flag, uint8_t* out) const {
    for (const MaterialStackItem& item : items_) {
        if (!item.active) continue;
        SceneMember* m = item.getMaterial();
        if (m && materialStackServices().needsBlendPass(*m, flag, out)) return true;
        if (item.blendingAmount < 1.0) return true;
    }
    return false;
}

bool MaterialStack::resetMaterialStyles() {
    bool changed = false;
    MaterialStackServices& services = materialStackServices();
    for (const MaterialStackItem& item : items_) {
        SceneMember* m = item.getMaterial();
        if (m && services.materialStyle(*m) != 0) {
            services.setMaterialStyle(*m, 0);
            changed = true;
        }
    }
    return changed;
}

int MaterialStack::getMappingStyleFlags() const {
    int bits = 0;
    for (const MaterialStackItem& item : items_) {
        if (!item.active || !item.getMaterial()) continue;
        const int s = item.mappingStyle;
        if (s == kMappingUV || s == kMappingUVP) {
            bits |= 1;
        } else if (s == kMappingSpherical) {
            bits |= 2;
        } else if ((s >= kMappingPlanarX && s <= kMappingPlanarNZ) || s == kMappingDrawing) {
            bits |= 4;
        } else if (s >= kMappingCylindricalX && s <= kMappingCylindricalZ) {
            bits |= 8;
        } else if (s == kMappingCubic) {
            bits |= 16;
        } else if (s == kMappingCamera) {
            bits |= 32;
        }
    }
    return bits;
}

void MaterialStack::requiredAttributes(AttributeRequest& request) const {
    request.first = 0;
    request.attributeBits = 0;
    for (const MaterialStackItem& item : items_) {
        SceneMember* m = item.getMaterial();
        if (!m) continue;
        if (item.isProjected()) request.attributeBits |= AttributeRequest::kProjectedCoordinates;
        materialStackServices().requiredAttributes(*m, request);
    }
}

void MaterialStack::getResolution(int channel, int& width, int& height) const {
    width = 0;
    height = 0;
    for (const MaterialStackItem& item : items_) {
        if (SceneMember* m = item.getMaterial())
            materialStackServices().raiseToTextureSize(*m, channel, width, height);
    }
}

void MaterialStack::collectMaterialRefs(NameRefArray& refs) const {
    for (const MaterialStackItem& item : items_) {
        if (item.getMaterial()) refs.append(item.material);
    }
}

bool MaterialStack::hasMovie() const {
    for (const MaterialStackItem& item : items_) {
        SceneMember* m = item.getMaterial();
        if (m && materialStackServices().hasMovie(*m)) return true;
    }
    return false;
}

void MaterialStack::collectMovies(PtrArray<SceneMember*>& out) const {
    for (const MaterialStackItem& item : items_) {
        if (SceneMember* m = item.getMaterial()) materialStackServices().collectMovies(*m, out);
    }
}

void MaterialStack::markInUse() const {
    for (const MaterialStackItem& item : items_) {
        if (SceneMember* m = item.getMaterial()) m->markInUse();
    }
}

// ------------------------------------------------------------------------ names and scenes

void MaterialStack::resolvePendingNames(Scene* scene) {
    NameHashTable* table = nameTableOf(scene);
    for (MaterialStackItem& item : items_) {
        if (item.pendingMaterialName.isEmpty()) continue;
        item.setMaterialName(table, item.pendingMaterialName.c_str());
        item.pendingMaterialName = "";
    }
}

NameRef resolveMaterialInScene(Scene* target, const NameRef& ref, int copyMode) {
    NameHashTable* table = nameTableOf(target);
    // A snapshot keeps the name unresolved; it is taken in the target's own table so that the
    // handle never outlives the table it points into.
    if (copyMode == 5) {
        if (ref.isEmpty() || !table) return ref;
        return NameRef(table, ref.getName());
    }
    SceneMember* source = boundMember(ref);
    if (!source || !table) return defaultMaterialRef(target);

    const char* name = ref.getName();
    NameRef existing = NameRef::adopt(table, table->findAndRetain(name));
    SceneMember* held = boundMember(existing);
    if (copyMode == 2 || !held) {
        if (!existing.isEmpty() && std::strcmp(name, kDefaultMaterialName) == 0) return existing;
        if (!isMaterial(source)) return defaultMaterialRef(target);
        SceneMember* copy = materialStackServices().copyIntoScene(*target, *source, copyMode);
        if (!copy || copy->getScene() != target) return defaultMaterialRef(target);
        return copy->getNameRef();
    }
    if (copyMode == 0) {
        if (source->getScene() == target) return ref;
        if (isMaterial(held) && isMaterial(source))
            materialStackServices().copySettings(*held, *source);
    }
    return existing;
}

void MaterialStack::copyToScene(Scene* target, const MaterialStack& source, int copyMode) {
    clear();
    flags = source.flags;
    NameHashTable* table = nameTableOf(target);
    for (const MaterialStackItem& from : source.items_) {
        MaterialStackItem* item = appendItem(from);
        if (from.getMaterial()) {
            item->material = resolveMaterialInScene(target, from.material, copyMode);
        } else {
            item->setMaterialName(table, from.getMaterialName());
        }
    }
}

void copyStacksToScene(MaterialStackArray& out, const MaterialStackArray& source, Scene* target,
                       int copyMode) {
    out.removeAll();
    out.setCount(source.count());
    for (int i = 0; i < source.count(); ++i)
        out[i].copyToScene(target, source[i], copyMode);
}

void resolvePendingNames(MaterialStackArray& stacks, Scene* scene) {
    for (MaterialStack& stack : stacks)
        stack.resolvePendingNames(scene);
}

// ---------------------------------------------------------------------------------- keywords

CommandTable* MaterialStack::getCommandTable() {
    return classCommandTable<MaterialStack>();
}

int MaterialStack::readBegin(CommandIO& io, MaterialStack& stack) {
    char name[64];
    if (io.readToken(name, sizeof name) < 0) return -1;
    if (std::strcmp(name, "MaterialStackItem") != 0) {
        // Passed over whole, so that its lines are not read as the stack's.
        io.recordError("a \"%s\" block cannot stand inside a material stack", name);
        return skipBlock(io, name) == -3 ? -3 : -1;
    }
    return io.pushTarget(stack.appendItem());
}

void MaterialStack::registerKeywords(CommandTable* table) {
    registerCommand(table, "begin", &readBegin);
    registerCommand(table, "end", &readBlockEnd);
}

int MaterialStack::writeCommands(CommandIO& io) {
    int result = 0;
    for (MaterialStackItem& item : items_) {
        const int r = writeBlock(&item, io);
        if (result == 0) result = r;
    }
    return result;
}

int writeIndexedStacks(CommandIO& io, MaterialStackArray& stacks) {
    int result = 0;
    for (int i = 0; i < stacks.count(); ++i) {
        const int r = writeIndexedBlock(&stacks[i], io, i);
        if (result == 0) result = r;
    }
    return result;
}

int readIndexedStackBegin(CommandIO& io, const char* blockName, MaterialStackArray& stacks,
                          int maxCount, const char* owner) {
    int index = -1;
    if (std::strcmp(blockName, "MaterialStack") != 0) {
        io.recordError("a \"%s\" block cannot stand inside \"%s\"", blockName, owner);
    } else if (io.readOnOff(index) != 0 || index < 0 || index >= maxCount) {
        io.recordError("\"%s\" holds no material stack %d", owner, index);
    } else {
        while (stacks.count() <= index)
            stacks.append(MaterialStack());
        stacks[index].clear();
        return io.pushTarget(&stacks[index]);
    }
    return skipBlock(io, blockName) == -3 ? -3 : -1;
}
