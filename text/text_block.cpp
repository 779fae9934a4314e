// TextBlock: construction and copying, the editor/object links, the names, and the "TextBlock"
// keyword block. Character edits are in text_block_edits.cpp, the text variables in
// text_variables.cpp, the character objects in text_block_objects.cpp.

#include "text/text_block.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/change_notices.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/scene.h"
#include "core/scene_x.h"
#include "text/font.h"
#include "text/font_catalogue.h"
#include "text/profile_t.h"
#include "text/text_services.h"

namespace {

// Copies text into a 256-byte name buffer, cut to 255 bytes.
void copyLimited(char* out, const char* text) {
    std::snprintf(out, SceneMember::kNameBufferSize, "%s", text ? text : "");
}

// True when the name ends in " Block." and one more character: the form a block's name takes
// when its official name was made unique ("Hello Block.1").
bool hasNumberedBlockSuffix(const char* name) {
    const size_t length = std::strlen(name);
    return length > 8 && std::memcmp(name + length - 8, " Block.", 7) == 0;
}

}  // namespace

// ------------------------------------------------------------------------------- construction

TextBlock::TextBlock(Scene* scene, const char* name)
    : SceneMember(scene, kMemberTypeTextBlock, name) {
    registerOncePerClass(this, &TextBlock::registerCommands);
    createEditorTextBlock(nullptr);
}

TextBlock::TextBlock(Scene* scene, const char* name, const TextBlock& source)
    : SceneMember(scene, kMemberTypeTextBlock, name) {
    registerOncePerClass(this, &TextBlock::registerCommands);
    copyContents(source);
    createEditorTextBlock(nullptr);
}

TextBlock::TextBlock(const TextBlock& source) : SceneMember(source.getScene(), source, 2) {
    registerOncePerClass(this, &TextBlock::registerCommands);
    copyContents(source);
}

TextBlock::TextBlock(Scene* target, const TextBlock& source, int copyMode)
    : SceneMember(target, source, copyMode) {
    registerOncePerClass(this, &TextBlock::registerCommands);
    if (copyMode == kCopySnapshot) {
        copyFrom(source);
    } else {
        copyContents(source);
    }
    if (TextBlock* object = source.findObjectBlock()) {
        ObjectTextBlock = nameInScene(object->getName());
    } else {
        createEditorTextBlock(copyMode != kCopyDuplicate ? &source : nullptr);
    }
}

TextBlock::~TextBlock() {
    // From here on no link resolves to this block, so nothing reached below can come back to it.
    destroying = true;
    if (TextBlock* editor = findEditorBlock()) {
        editor->ObjectTextBlock.clear();
        deleteLinkedBlock(editor);
    }
    if (TextBlock* object = findObjectBlock()) object->EditorTextBlock.clear();
    EditorTextBlock.clear();
    ObjectTextBlock.clear();
    destroyContents();
}

TextBlock& TextBlock::operator=(const TextBlock& other) {
    if (this == &other) return *this;
    copyContents(other);
    if (TextBlock* object = other.findObjectBlock()) {
        ObjectTextBlock = nameInScene(object->getName());
        EditorTextBlock.clear();
    } else {
        EditorTextBlock = other.EditorTextBlock.isEmpty()
                              ? NameRef()
                              : nameInScene(other.EditorTextBlock.getName());
        ObjectTextBlock.clear();
    }
    return *this;
}

TextBlock* TextBlock::fromMember(SceneMember* member) {
    if (!member || member->getMemberType() != kMemberTypeTextBlock) return nullptr;
    return dynamic_cast<TextBlock*>(member);
}

void TextBlock::markInUse() {
    setInUse(true);
}

void TextBlock::destroyContents() {
    attrs.deleteAll();
    chars.deleteAll();
    clearFonts();
    lines.clear();
}

// ------------------------------------------------------------------------------------ copying

void TextBlock::copyFrom(const TextBlock& source) {
    if (this == &source) return;
    if (!source.OfficialName.isEmpty()) {
        char official[kNameBufferSize];
        copyLimited(official, source.OfficialName.c_str());
        Scene* scene = getScene();
        if (scene && scene == source.getScene() && scene->getNameTable() &&
            scene->getNameTable()->contains(official, NameCase::exact, NullValues::count)) {
            scene->makeUniqueName(official);
        }
        setOfficialName(official);
    }
    UniCode = source.UniCode;
    MaxWidth = source.MaxWidth;
    TopBaseline = source.TopBaseline;
    LockTopBaseline = source.LockTopBaseline;
    CenterTextBlock = source.CenterTextBlock;
    FirstCharOffset = source.FirstCharOffset;
    LastCenterOffset = source.LastCenterOffset;
    CreateWhitespaces = source.CreateWhitespaces;
    LayoutStep = source.LayoutStep;
    LayoutOffset = source.LayoutOffset;
    Origin = source.Origin;
    IsLinked = source.IsLinked;

    destroyContents();
    for (const TextAttr* run : source.attrs) {
        auto* copy = new TextAttr(*run);
        bool found = false;
        copy->Index = findInstalledFont(copy->Name.c_str(), found);
        attrs.append(copy);
    }
    for (const TextChar* character : source.chars) {
        auto* copy = new TextChar();
        copy->copyFrom(*character);
        chars.append(copy);
    }
    lines = source.lines;
}

void TextBlock::copyContents(const TextBlock& source) {
    if (this == &source) return;
    copyFrom(source);
    for (const tolbrent::Font* font : source.fonts) {
        auto* copy = new tolbrent::Font();
        *copy = *font;
        fonts.append(copy);
    }
}

// -------------------------------------------------------------------------------------- links

TextBlock* TextBlock::liveBlock(const NameRef& ref) {
    TextBlock* block = fromMember(static_cast<SceneMember*>(ref.getValue()));
    return block && !block->destroying ? block : nullptr;
}

TextBlock* TextBlock::findEditorBlock() const {
    TextBlock* block = liveBlock(EditorTextBlock);
    return block != this ? block : nullptr;
}

TextBlock* TextBlock::findObjectBlock() const {
    TextBlock* block = liveBlock(ObjectTextBlock);
    return block != this ? block : nullptr;
}

bool TextBlock::isCompanion(const TextBlock* block) const {
    return block && block != this && liveBlock(block->ObjectTextBlock) == this;
}

void TextBlock::deleteLinkedBlock(TextBlock* victim) {
    if (!victim || victim == this || victim->destroying) return;
    if (liveBlock(victim->EditorTextBlock) == this) victim->EditorTextBlock.clear();
    if (liveBlock(victim->ObjectTextBlock) == this) victim->ObjectTextBlock.clear();
    delete victim;
}

void TextBlock::createEditorTextBlock(const TextBlock* source) {
    if (source) {
        if (TextBlock* editor = source->findEditorBlock()) {
            EditorTextBlock = nameInScene(editor->getName());
            return;
        }
    }
    // A block of no scene would leave its companion owned by nobody.
    Scene* scene = getScene();
    if (!scene || !scene->getNameTable()) return;

    auto* editor = new TextBlock(*this);
    char name[kNameBufferSize];
    std::snprintf(name, sizeof name, "%s%s", getName(), kEditorSuffix);
    scene->makeUnreferencedName(name);
    editor->setName(name);
    editor->ObjectTextBlock = getNameRef();
    editor->EditorTextBlock.clear();
    EditorTextBlock = editor->getNameRef();
}

void TextBlock::takeLinksOf(const TextBlock& other) {
    if (&other == this) return;
    const std::string editor = other.EditorTextBlock.isEmpty() ? "" : other.EditorTextBlock.getName();
    const std::string object = other.ObjectTextBlock.isEmpty() ? "" : other.ObjectTextBlock.getName();
    TextBlock* current = findEditorBlock();
    if (isCompanion(current) && editor != current->getName()) deleteLinkedBlock(current);
    EditorTextBlock = editor.empty() ? NameRef() : nameInScene(editor.c_str());
    ObjectTextBlock = object.empty() ? NameRef() : nameInScene(object.c_str());
}

void TextBlock::setObjectTextBlock(TextBlock* block, bool deleteEditor) {
    ObjectTextBlock = block ? nameInScene(block->getName()) : NameRef();
    if (deleteEditor) {
        TextBlock* editor = findEditorBlock();
        if (editor && editor != block) deleteLinkedBlock(editor);
    }
    EditorTextBlock.clear();
}

void TextBlock::setEditorTextBlock(TextBlock* block, bool deleteObject) {
    EditorTextBlock = block ? nameInScene(block->getName()) : NameRef();
    if (deleteObject) {
        TextBlock* object = findObjectBlock();
        if (object && object != block) {
            // The object block's destructor deletes its editor: not the block named now.
            if (liveBlock(object->EditorTextBlock) == block) object->EditorTextBlock.clear();
            deleteLinkedBlock(object);
        }
    }
    ObjectTextBlock.clear();
}

// -------------------------------------------------------------------------------------- names

void TextBlock::setOfficialName(const char* text) {
    char official[kNameBufferSize];
    copyLimited(official, text);
    const char* name = getName();
    if (hasNumberedBlockSuffix(name)) {
        const size_t length = std::strlen(name) - 8;
        std::memcpy(official, name, length);
        official[length] = '\0';
    }
    OfficialName = official;
}

AString TextBlock::getOfficialName(bool useStored) const {
    if (!useStored) {
        const char* name = getName();
        if (std::strncmp(name, "TextBlock", 9) != 0 && hasNumberedBlockSuffix(name)) {
            return AString(name, int(std::strlen(name)) - 8);
        }
    }
    return OfficialName;
}

void TextBlock::setOfficialNameAndName(const char* text) {
    // Renamed first: under a numbered name ("Hello Block.1") the official name would be taken
    // from the old name instead of the text.
    char name[kNameBufferSize];
    std::snprintf(name, sizeof name, "%s%s", text ? text : "", kNameSuffix);
    setName(name);
    setOfficialName(text);
}

bool TextBlock::makeCharProfileName(int code, char* name, bool makeUnique) const {
    if (!name) return false;
    if (code == '\\') code = '/';
    const char* official = OfficialName.c_str();
    char composed[kNameBufferSize];
    if (PlaceholderAdded) {
        std::snprintf(composed, sizeof composed, "%s Empty Placeholder", official);
    } else if (code < 32 || code > 126) {
        std::snprintf(composed, sizeof composed, "%s Char", official);
    } else if (code == ' ') {
        std::snprintf(composed, sizeof composed, "%s space", official);
    } else if (code == '"') {
        std::snprintf(composed, sizeof composed, "%s ''", official);
    } else {
        std::snprintf(composed, sizeof composed, "%s %c", official, static_cast<char>(code));
    }
    if (std::strncmp(name, composed, std::strlen(composed)) == 0) return false;
    std::memcpy(name, composed, sizeof composed);
    Scene* scene = getScene();
    if (makeUnique && scene && scene->isNameHeld(name)) scene->makeUniqueName(name);
    return true;
}

// ---------------------------------------------------------------------------- lists and fonts

TextAttr* TextBlock::addAttr(TextAttr* attr) {
    if (!attr) attr = new TextAttr();
    attrs.append(attr);
    return attr;
}

TextChar* TextBlock::addChar(TextChar* character) {
    if (!character) character = new TextChar();
    chars.append(character);
    announceChange(ChangeKind::appearance);
    return character;
}

tolbrent::Font* TextBlock::addFont(tolbrent::Font* font) {
    if (!font) font = new tolbrent::Font();
    fonts.append(font);
    return font;
}

const char* TextBlock::getLastFontName() const {
    return fonts.isEmpty() ? "" : (*fonts.fromEnd(0))->fontName.c_str();
}

tolbrent::Font* TextBlock::findFont(const char* name) const {
    if (!name) return nullptr;
    for (tolbrent::Font* font : fonts) {
        if (font && font->fontName == name) return font;
    }
    return nullptr;
}

void TextBlock::clearFonts() {
    for (int i = fonts.count() - 1; i >= 0; --i) {
        delete fonts[i];
        fonts[i] = nullptr;
    }
    fonts.removeAll();
}

void TextBlock::appendLine(int start) {
    TextLine line;
    line.LineCharStart = start;
    lines.append(line);
}

// ----------------------------------------------------------------------------- keyword block

namespace {

int readLinkName(CommandIO& io, char* name) {
    return io.readToken(name, SceneMember::kNameBufferSize) < 0 ? -1 : 0;
}

}  // namespace

CommandTable* TextBlock::getCommandTable() {
    return classCommandTable<TextBlock>();
}

void TextBlock::registerCommands() {
    SceneMember::registerCommands();
    registerField<&TextBlock::OfficialName>(
        this, "OfficialName", +[](CommandIO& io, TextBlock& b) {
            char text[kMaxOfficialNameLength + 1];
            if (io.readToken(text, sizeof text) < 0) return -1;
            b.setOfficialName(text);
            return 0;
        });
    registerCommand(
        this, "EditorTextBlock",
        +[](CommandIO& io, TextBlock& b) {
            char name[kNameBufferSize];
            if (readLinkName(io, name) != 0) return -1;
            // The companion the constructor made gives way to the editor the file names; a live
            // block that is not this block's companion is only unlinked.
            TextBlock* current = b.findEditorBlock();
            if (b.isCompanion(current)) b.deleteLinkedBlock(current);
            b.EditorTextBlock = b.nameInScene(name);
            return 0;
        },
        +[](CommandIO& io, TextBlock& b, const char* keyword) {
            TextBlock* editor = b.findEditorBlock();
            return editor ? writeField(io, keyword, editor->getName()) : 0;
        });
    registerCommand(
        this, "ObjectTextBlock",
        +[](CommandIO& io, TextBlock& b) {
            char name[kNameBufferSize];
            if (readLinkName(io, name) != 0) return -1;
            TextBlock* companion = b.findEditorBlock();
            if (b.isCompanion(companion)) b.deleteLinkedBlock(companion);
            b.EditorTextBlock.clear();
            b.ObjectTextBlock = b.nameInScene(name);
            return 0;
        },
        +[](CommandIO& io, TextBlock& b, const char* keyword) {
            TextBlock* object = b.findObjectBlock();
            return object ? writeField(io, keyword, object->getName()) : 0;
        });
    registerFlag<&TextBlock::HasVariables>(this, "HasVariables");
    registerCommand(
        this, "IsLinked",
        +[](CommandIO& io, TextBlock& b) {
            int value = 0;
            if (io.readOnOff(value) != 0) return -1;
            b.IsLinked = value != 0 ? kLinked : kNotLinked;
            return 0;
        },
        // Written as a flag: "never set" reads back as linked.
        +[](CommandIO& io, TextBlock& b, const char* keyword) {
            return writeField(io, keyword, b.IsLinked == kNotLinked ? 0 : 1);
        });
    registerFlag<&TextBlock::UniCode>(this, "UniCode");
    registerField<&TextBlock::MaxWidth>(
        this, "MaxWidth", +[](CommandIO& io, TextBlock& b) {
            textServices().ensureFontCatalogue();
            int value = 0;
            if (io.readOnOff(value) != 0) return -1;
            b.MaxWidth = value;
            return 0;
        });
    registerField<&TextBlock::TopBaseline>(this, "TopBaseline");
    registerFlag<&TextBlock::CenterTextBlock>(this, "CenterTextBlock");
    registerField<&TextBlock::FirstCharOffset>(this, "FirstCharOffset");
    registerField<&TextBlock::LastCenterOffset>(this, "LastCenterOffset");
    registerFlag<&TextBlock::CreateWhitespaces>(this, "CreateWhitespaces");
    registerField<&TextBlock::Origin>(this, "Origin");
    // One line per text line, each read as a new line.
    registerCommand(
        this, "LineCharStart",
        +[](CommandIO& io, TextBlock& b) {
            int start = 0;
            if (io.readOnOff(start) != 0) return -1;
            b.appendLine(start);
            return 0;
        },
        +[](CommandIO& io, TextBlock& b, const char* keyword) {
            int first = 0;
            for (const TextLine& line : b.lines) {
                const int result = writeField(io, keyword, line.LineCharStart);
                if (result != 0 && first == 0) first = result;
            }
            return first;
        });
    registerCommand(
        this, "LockTopBaseline", +[](CommandIO& io, TextBlock& b) {
            int value = 0;
            if (io.readOnOff(value) != 0) return -1;
            b.LockTopBaseline = 1;
            return 0;
        });
    registerCommand(this, "begin", &TextBlock::readBegin);
    registerCommand(this, "end", &TextBlock::readEnd);
}

int TextBlock::writeCommands(CommandIO& io) {
    int first = writeFields(io, *this);
    auto note = [&first](int blockResult) {
        if (blockResult != 0 && first == 0) first = blockResult;
    };
    for (TextAttr* run : attrs)
        note(writeBlock(run, io));
    for (TextChar* character : chars)
        note(writeBlock(character, io));
    for (tolbrent::Font* font : fonts)
        note(writeBlock(font, io));
    if (first == 0 && io.hasWriteError()) first = -1;
    return first;
}

int TextBlock::readBegin(CommandIO& io, TextBlock& block) {
    char className[65];
    if (io.readToken(className, sizeof className) < 0) return -1;
    if (std::strcmp(className, "TextChar") == 0) return io.pushTarget(block.addChar());
    if (std::strcmp(className, "TextAttr") == 0) return io.pushTarget(block.addAttr());
    if (std::strcmp(className, "Font") == 0) return io.pushTarget(block.addFont());
    // A block of another class has nothing to read into here; read as the block's own lines,
    // its values would land on the block's settings.
    return skipBlock(io, className) == -3 ? -3 : 0;
}

int TextBlock::readEnd(CommandIO& io, TextBlock& block) {
    char className[65];
    if (io.readToken(className, sizeof className) < 0) return -1;
    if (std::strcmp(className, kClassName) != 0) return -1;
    io.popTarget();
    block.repairRunIndices();
    TextBlock* editor = block.findEditorBlock();
    if (editor && editor->chars.isEmpty() && !block.chars.isEmpty()) editor->copyContents(block);
    return 0;
}

void TextBlock::finishLoad() {
    repairRunIndices();
    if (!EditorTextBlock.isEmpty() && !findEditorBlock()) EditorTextBlock.clear();
    if (!ObjectTextBlock.isEmpty() && !findObjectBlock()) ObjectTextBlock.clear();
    if (EditorTextBlock.isEmpty() && ObjectTextBlock.isEmpty()) createEditorTextBlock(nullptr);
}

bool TextBlock::hasContentToWrite() const {
    const TextBlock* object = findObjectBlock();
    const auto* scene = dynamic_cast<const SceneX*>(getScene());
    if (!object || !scene || !scene->getWriteAllMembers()) return true;
    return std::strncmp(object->getName(), "__", 2) != 0;
}

void TextBlock::repairRunIndices() {
    bool damaged = false;
    for (const TextChar* character : chars)
        damaged = damaged || character->AttrIndex < 0 || character->AttrIndex >= attrs.count();
    if (!damaged) return;
    if (attrs.isEmpty()) addAttr();
    for (TextChar* character : chars) {
        if (character->AttrIndex < 0 || character->AttrIndex >= attrs.count()) {
            character->AttrIndex = 0;
        }
    }
}

// ----------------------------------------------------------------------------- scene helpers

NameRef nameRefInScene(Scene* scene, const char* name) {
    NameHashTable* table = scene ? scene->getNameTable() : nullptr;
    if (!table || !name || name[0] == '\0') return NameRef();
    return NameRef(table, name);
}

int getTextBlockCount(const Scene* scene) {
    return scene ? scene->getMemberCount(kMemberTypeTextBlock) : 0;
}

TextBlock* getTextBlock(const Scene* scene, int index) {
    return scene ? TextBlock::fromMember(scene->getMember(kMemberTypeTextBlock, index)) : nullptr;
}

TextBlock* findTextBlock(const Scene* scene, const char* name) {
    if (!scene || !name) return nullptr;
    return TextBlock::fromMember(scene->findMember(kMemberTypeTextBlock, name));
}

TextBlock* findTextBlockByText(const Scene* scene, const char* text) {
    if (!text) return nullptr;
    const int count = getTextBlockCount(scene);
    for (int i = 0; i < count; ++i) {
        TextBlock* block = getTextBlock(scene, i);
        if (block && block->getOfficialName(false) == text) return block;
    }
    return nullptr;
}

void clearAllOriginalIndices(const Scene* scene) {
    const int count = getTextBlockCount(scene);
    for (int i = 0; i < count; ++i) {
        if (TextBlock* block = getTextBlock(scene, i)) block->clearOriginalIndices();
    }
}

void registerTextBlockClass() {
    // The character profiles name their blocks: a scene that reads one reads the other.
    registerProfileTClass();
    // Blocks read from a file start under the class name: their editor companion is named after
    // it, and its link follows when the "name" line renames the block.
    registerMemberClass(TextBlock::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        char name[SceneMember::kNameBufferSize];
        std::snprintf(name, sizeof name, "%s", TextBlock::kClassName);
        if (scene.isNameHeld(name)) scene.makeUniqueName(name);
        return new TextBlock(&scene, name);
    });
}
