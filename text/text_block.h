#pragma once
// TextBlock: the scene member (type code 15) that holds one block of 3D text: its characters,
// the attribute runs they refer to by index, the fonts loaded for those runs, the line starts of
// the 3D text editor's last layout and the block's layout settings.
//
// Blocks come in linked pairs. The object block is the one the character objects show; its editor
// block (named after it with " - Editor TextBlock" appended) holds the text as the user typed it,
// text variables included. The object block names its editor in EditorTextBlock, the editor names
// its object block in ObjectTextBlock; a block never holds both links. Every constructor but the
// plain copy leaves a pair behind; deleting an object block deletes its editor, deleting an editor
// only unlinks its object block. substituteVariables rebuilds an object block from its editor,
// replacing the text variables "<<n>>" (or "<<n:description>>") by the fields of one row of a
// text-variable file.
//
// Each character of an object block is shown by an extruded object whose face is a
// text-character profile (ProfileT, text/profile_t.h) naming the block and the character's index;
// the block asks each object for its face (DAGNode::getFaceProfile) and names the profiles with
// makeCharProfileName.
//
// Persistence: the "TextBlock" block, with a nested "TextAttr" block per run, a "TextChar" block
// per character and a "Font" block per font. A nested block of any other class is passed over.
// Reading tolerates damage: a character whose run index names no run is given run 0 when the
// block ends (a default run is added when there is none), and every query answers a character
// without a valid run as having none.

#include <cstdint>

#include "core/a_string.h"
#include "core/arrays.h"
#include "core/name_ref.h"
#include "core/ptr_array.h"
#include "core/scene_member.h"
#include "core/vectors.h"
#include "text/text_attr.h"
#include "text/text_char.h"

class CommandIO;
class Scene;

namespace tolbrent {
class Font;
}

// One line of the editor's last layout. Only LineCharStart is saved; a line read from a file has
// every other value 0.
struct TextLine {
    int32_t layout[5] = {};     // kept and read by the editor's layout only
    int32_t LineCharStart = 0;  // index of the line's first character
    double maxLeading = 0.0;    // the line's largest leading
    uint8_t flag = 0;
};
using TextLineArray = PtrArray<TextLine>;
using SceneMemberList = PtrArray<SceneMember*>;

// A handle to the name in the scene's name table, entered without a member when absent, so that
// it names whichever member bears the name there (the way a link to a text block is held). Empty
// without a scene, a name table or a name.
NameRef nameRefInScene(Scene* scene, const char* name);

class TextBlock : public SceneMember {
  public:
    static constexpr const char* kClassName = "TextBlock";
    static constexpr const char* kEditorSuffix = " - Editor TextBlock";
    static constexpr const char* kNameSuffix = " Block";
    static constexpr int kMaxOfficialNameLength = 255;

    // IsLinked values.
    enum LinkState : int32_t { kLinkNeverSet = 0, kLinked = 1, kNotLinked = 2 };
    // getUniformAlignment results.
    enum UniformAlignment : int { kMixedAlignment = 0, kAllLeft = 1, kAllRight = 2 };

    // ---------------------------------------------------------------- construction
    // A new empty block of the scene with its editor companion (the member factory's form).
    TextBlock(Scene* scene, const char* name);
    // A new block copying the source's contents with fonts, with its editor companion.
    TextBlock(Scene* scene, const char* name, const TextBlock& source);
    // A copy in the source's scene (member copy mode 2, the name made unique) with the source's
    // contents and fonts, without an editor companion.
    explicit TextBlock(const TextBlock& source);
    // A member copy into the target scene under the copy mode: mode 5 copies the contents without
    // fonts, every other mode with them. A copy of an editor block names the same object block in
    // the target; any other copy is given its editor (the source's editor when it has one and the
    // mode is not 2, else a new companion).
    TextBlock(Scene* target, const TextBlock& source, int copyMode);
    // Deletes the editor block (an object block's companion) and unlinks the object block (an
    // editor's), then destroys the runs, characters and fonts.
    ~TextBlock() override;

    // copyContents (other); then this block names the other's object block when the other is an
    // editor, else the other's editor.
    TextBlock& operator=(const TextBlock& other);

    // The block a member is, or null (a null member, or one of another kind).
    static TextBlock* fromMember(SceneMember* member);
    // The block a link names when it is live (not being destroyed), or null.
    static TextBlock* liveBlock(const NameRef& ref);

    // ---------------------------------------------------------------- SceneMember
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return kClassName; }
    int getMemberType() const override { return kMemberTypeTextBlock; }
    // Marks the block only: its linked block is not marked through it.
    void markInUse() override;
    // The end of the load that read the block: characters whose run index names no run get run 0
    // (also when the file ended before the block's "end" line), a link to a block the scene does
    // not hold is dropped, and a block left with neither link is given a new editor companion,
    // as the block's next load would give it.
    void finishLoad() override;
    // An editor block goes where its object block goes: a scene writing all its members passes
    // over the program's own ("__" names), and an editor written without its object block would
    // read back as an object block of its own, with a new editor.
    bool hasContentToWrite() const override;

    // ---------------------------------------------------------------- copying
    // Takes the source's official name (made unique in the scene when the scene's name table
    // holds it as a member name), its settings, runs (with their font positions looked up again),
    // characters and line records; this block's fonts are destroyed and not replaced.
    void copyFrom(const TextBlock& source);
    // copyFrom, then a copy of each of the source's fonts.
    void copyContents(const TextBlock& source);

    // ---------------------------------------------------------------- links
    // Names the source's editor when it has a live one; otherwise makes a new editor block, a copy
    // of this one named after it with " - Editor TextBlock" appended, naming this block as its
    // object block.
    void createEditorTextBlock(const TextBlock* source);
    // ObjectTextBlock names the block (none for null); with deleteEditor the live editor block is
    // deleted; EditorTextBlock is cleared.
    void setObjectTextBlock(TextBlock* block, bool deleteEditor);
    // The mirror: EditorTextBlock names the block; with deleteObject the live object block is
    // deleted; ObjectTextBlock is cleared.
    void setEditorTextBlock(TextBlock* block, bool deleteObject);
    // The links become the other block's, name for name, whether or not they resolve in the
    // other's scene: a stored state of the block (an undo record, copied apart from its pair)
    // gives back the pair it was written with. A companion made for this block goes when the
    // other names another editor.
    void takeLinksOf(const TextBlock& other);
    bool hasEditorTextBlock() const { return findEditorBlock() != nullptr; }
    // The live blocks the links name, or null.
    TextBlock* findEditorBlock() const;
    TextBlock* findObjectBlock() const;
    const NameRef& getEditorTextBlockRef() const { return EditorTextBlock; }
    const NameRef& getObjectTextBlockRef() const { return ObjectTextBlock; }

    // ---------------------------------------------------------------- names
    // Stores the text (at most 255 bytes); a member named "<text> Block.<digit>" takes "<text>"
    // from its own name instead.
    void setOfficialName(const char* text);
    // With useStored the stored official name. Otherwise the name derived from the member's name
    // ("Hello Block.2" gives "Hello") unless that name begins with "TextBlock" or has no
    // " Block.<digit>" ending, when it is the stored name too.
    AString getOfficialName(bool useStored) const;
    // setOfficialName, then the member is named "<text> Block".
    void setOfficialNameAndName(const char* text);
    // Composes the name of the profile that shows a character of the code from the stored official
    // name: "%s Empty Placeholder" for a placeholder block, "%s Char" outside 32..126, "%s space",
    // "%s ''" for a double quote, else "%s %c" (a backslash counts as a slash). When `name` (a
    // 256-byte buffer) already begins with that text it is kept and the result is false; otherwise
    // it becomes the text, made unique in the scene with makeUnique, and the result is true.
    bool makeCharProfileName(int code, char* name, bool makeUnique) const;

    // ---------------------------------------------------------------- runs, characters, fonts
    int getAttrCount() const { return attrs.count(); }
    TextAttr* getAttr(int i) const { return i >= 0 && i < attrs.count() ? attrs[i] : nullptr; }
    int getCharCount() const { return chars.count(); }
    TextChar* getChar(int i) const { return i >= 0 && i < chars.count() ? chars[i] : nullptr; }
    int getFontCount() const { return fonts.count(); }
    tolbrent::Font* getFont(int i) const {
        return i >= 0 && i < fonts.count() ? fonts[i] : nullptr;
    }
    int getLineCount() const { return lines.count(); }
    const TextLine* getLine(int i) const {
        return i >= 0 && i < lines.count() ? &lines[i] : nullptr;
    }
    TextLine* getLine(int i) { return i >= 0 && i < lines.count() ? &lines[i] : nullptr; }

    // Append the object (a new default one for null), which the block then owns; it is returned.
    TextAttr* addAttr(TextAttr* attr = nullptr);
    TextChar* addChar(TextChar* character = nullptr);
    tolbrent::Font* addFont(tolbrent::Font* font = nullptr);

    // Inserts a character of the code before position index (the count appends; other indices
    // are held to the block). It joins the neighbouring run when that equals attrs, else it gets a
    // copy of attrs as a run of its own; a run it splits goes on in a copy after it. With
    // forceNewRun it always gets a run of its own. The new character is returned.
    TextChar* insertChar(int index, int code, const TextAttr& attrs, bool forceNewRun);
    // Removes the character, and in the live editor block the character whose OrigIndex is the
    // index (the editor's larger OrigIndex values move down by one). True when the block is then
    // empty; an index out of range changes nothing.
    bool removeChar(int index);
    // Removes count characters from start on, then prunes the runs.
    void removeChars(int start, int count);
    // Removes the character before index (nothing for index 0 or below), then prunes the runs.
    void removeCharBefore(int index);
    // Removes the runs no character uses and renumbers the characters' run indices.
    void pruneAttrs();
    // Gives the characters of [start, start + count) runs of their own, so that a change of their
    // runs does not reach the characters on either side.
    void isolateRange(int start, int count);
    // The run of the character (null out of range or for a run index that names no run).
    TextAttr* getCharAttr(int index) const;
    // The same, except that a return followed by another character reports that character's run.
    TextAttr* getDisplayAttr(int index) const;
    // Position of the run in the list, 0 when absent.
    int indexOfAttr(const TextAttr* attr) const;

    int countWhitespace() const;
    int countVisible() const;
    // True when every character (or none) is whitespace.
    bool isBlank() const;
    // kAllLeft when every character's run aligns left, kAllRight when every one aligns right,
    // else kMixedAlignment (also for an empty block).
    int getUniformAlignment() const;
    // The word around index: start after the last whitespace before it, end before the first
    // whitespace at or after it; both held to [0, count - 1].
    void getWordRange(int index, int& start, int& end) const;
    // The paragraph around index: start after the last return before it (or 0), end at the first
    // return at or after it (or the count).
    void getParagraphRange(int index, int& start, int& end) const;

    // Every OrigIndex becomes -1.
    void clearOriginalIndices();
    // Every OrigIndex becomes the character's position; every NewFlag is cleared.
    void resetOriginalIndices();
    // Marks the characters of each "<<" ... ">>" (inclusive; an unclosed one to the end) with
    // InVariable and clears the rest. True when a "<<" was found.
    bool markVariables();
    // TopBaseline becomes the smallest CharPosY (0 for an empty block).
    void computeTopBaseline();
    // The text as bytes, the low byte of each code, a return or line feed as 13 and a 13 before
    // each soft-wrapped line start; at most size - 1 bytes and a 0. The number of bytes written
    // before the 0.
    int getPlainText(char* buffer, int size) const;
    // The name of the last font of the list, "" when there is none.
    const char* getLastFontName() const;
    // The block's font whose fontName is the name (the catalogue's full name a run names), the
    // first of them; null when none is.
    tolbrent::Font* findFont(const char* name) const;
    // Destroys every font, from the last to the first.
    void clearFonts();
    void appendLine(int start);
    int getMaxWidth() const { return MaxWidth; }
    void setMaxWidth(int width) { MaxWidth = width; }

    // Rebuilds this object block from its editor block with the values as the fields of a row of
    // a text-variable file (see the file comment); with no values the editor's text is copied as
    // it is. False without a live editor block (nothing changes) and when a "<<" is never closed
    // (errorText receives its raw text, which is left out).
    bool substituteVariables(const AStringArray& values, AString& errorText);

    // ---------------------------------------------------------------- character objects
    // Appends the scene's objects that show characters of this block, in the scene's object
    // order. True.
    bool collectObjects(SceneMemberList& list) const;
    // The element iterators of the animation: the list ends with the last object of the current
    // group and is replaced by the objects of the next paragraph, line or word. False (and an
    // empty list) when there is no next group.
    bool nextParagraphGroup(SceneMemberList& list) const;
    bool nextLineGroup(SceneMemberList& list) const;
    bool nextWordGroup(SceneMemberList& list) const;
    // The walks' first steps: the list becomes the objects of the paragraph, line or word that
    // starts with the block's first object. False (and an empty list) without objects.
    bool firstParagraphGroup(SceneMemberList& list) const;
    bool firstLineGroup(SceneMemberList& list) const;
    bool firstWordGroup(SceneMemberList& list) const;

    // ---------------------------------------------------------------- settings
    uint8_t UniCode = 0;            // saved and copied with the block
    int32_t MaxWidth = 525;         // soft-wrap width of the layout, in layout units
    double TopBaseline = 0.0;       // smallest CharPosY of the characters
    uint8_t LockTopBaseline = 0;    // set by reading its keyword; never written
    uint8_t CenterTextBlock = 0;    // registration point: the centre, else the top baseline
    uint8_t CreateWhitespaces = 0;  // whitespace characters get objects of their own
    int32_t LayoutStep = 5;         // copied, never saved
    double LayoutOffset = 0.0;      // copied, never saved
    Vector3 Origin{0.0, 0.0, 0.0};
    Vector3 FirstCharOffset{0.0, 0.0, 0.0};   // set when the character objects are placed
    Vector3 LastCenterOffset{0.0, 0.0, 0.0};  // centring offset last applied to them
    uint8_t HasVariables = 0;      // the last rebuild from the editor met a text variable
    uint8_t PlaceholderAdded = 0;  // the last rebuild produced no character and added a space
    int32_t IsLinked = kLinkNeverSet;
    // The unit the animation moves the text by: 1 block, 2 paragraph, 3 line, 4 word, 5
    // character (0 unset). Kept by the animation's element caches, not written with the block.
    int32_t AnimateBy = 5;

    // Keyword handlers of the block.
    static int readBegin(CommandIO& io, TextBlock& block);
    static int readEnd(CommandIO& io, TextBlock& block);

  private:
    enum class GroupKind { paragraph, line, word };

    void registerCommands();
    // Deletes a linked block, after clearing its links to this block so that its destructor
    // cannot reach back.
    void deleteLinkedBlock(TextBlock* victim);
    // True when the block is this block's companion: its ObjectTextBlock names this block.
    bool isCompanion(const TextBlock* block) const;
    // A handle to the name in this block's scene (empty without a scene or name).
    NameRef nameInScene(const char* name) const { return nameRefInScene(getScene(), name); }
    void destroyContents();
    // Gives a character whose run index names no run the first run (adding a default one when
    // there is none).
    void repairRunIndices();
    // The run index a character counts with when neighbours are compared: a return followed by
    // another character counts with that character's run.
    int effectiveRunIndex(int index) const;
    bool nextGroup(SceneMemberList& list, GroupKind kind) const;
    bool firstGroup(SceneMemberList& list, GroupKind kind) const;
    // The list becomes the group of the kind that starts at objects[start].
    bool groupFrom(const SceneMemberList& objects, int start, SceneMemberList& list,
                   GroupKind kind) const;

    AString OfficialName;
    PtrArray<TextAttr*> attrs;
    PtrArray<TextChar*> chars;
    PtrArray<tolbrent::Font*> fonts;
    TextLineArray lines;
    NameRef EditorTextBlock;
    NameRef ObjectTextBlock;
    bool destroying = false;  // set while the destructor runs: the block is no longer live
};

// True when the member is an extruded object whose face is a text-character profile; block, when
// given, receives the profile's text block.
bool isTextObject(SceneMember* member, TextBlock** block = nullptr);
// The text block an object stands for: for a text-block null object, the scene's first text block
// whose official name is the object's name; for a text object, its profile's block; else null.
TextBlock* getObjectTextBlock(SceneMember* member);

// The scene's text blocks, in its order.
int getTextBlockCount(const Scene* scene);
TextBlock* getTextBlock(const Scene* scene, int index);
// The text block of that name, or null.
TextBlock* findTextBlock(const Scene* scene, const char* name);
// The first text block whose official name derived from its member name is the text, or null.
TextBlock* findTextBlockByText(const Scene* scene, const char* text);
// Every character's OrigIndex of every text block of the scene becomes -1 (after a project was
// opened or started).
void clearAllOriginalIndices(const Scene* scene);

// Registers "TextBlock" and the character profiles' "ProfileT" (text/profile_t.h) with the
// scene's member factory; the application calls it at start-up.
void registerTextBlockClass();
