#pragma once
// ProfileT: the profile that supplies the outline of one character of a text block. Each
// character shown in 3D is an extruded object whose face is a ProfileT; the profile names the
// block (by name, so a renamed block is followed) and the character's index in it, and holds the
// character's glyph outline, already placed, in its "Profile" port like every profile. An
// extruded object whose face is of this kind is a text character, and getTextBlock leads from it
// to its block.
//
// The outline is given to the profile (setOutline) by whoever builds the character objects;
// loadGlyphOutline takes it from the block's font for callers that want the bare glyph at the
// run's size. Flattening goes through the standard ports, except that a glyph is never mirrored.
//
// Block "ProfileT": name, textBlock, charIndex, then the outline in a compact form, so that a
// project reloads without its fonts: "ip <composites>", and for each composite
// "cc <closed> <curves>", for each of its curves "c <type> <flags> <points>" and for each point
// "p <index> <x> <y>". Only positions are stored; the "end" line re-derives the anchors and
// handles of the Bezier curves. Each of these lines gives the outline a new stamp.

#include <cstdint>

#include "core/name_ref.h"
#include "profiles/profile.h"

class TextBlock;

class ProfileT : public Profile {
  public:
    // A curve read from the compact form holds at most this many points (the largest TrueType
    // contour raised to the cubic layout), and one reading of a profile's block at most
    // kMaxReadPoints points in all. A "c" line's count is charged against these bounds and
    // against the stream's read budget (CommandIO::chargeReadItems, with each composite and
    // curve), but the points themselves are made as their "p" lines arrive, so no count in a
    // file becomes an allocation on its own.
    static constexpr int kMaxCurvePoints = 3 * 65535 + 1;
    static constexpr int kMaxReadPoints = 1 << 20;

    // A profile of the character charIndex of the block (none for null); the scene's factory
    // makes one with no block and index 0.
    ProfileT(Scene* scene, const char* name, TextBlock* block, int charIndex);
    // A copy of the source under the name: its link, index and outline (a new stamp).
    ProfileT(Scene* scene, const char* name, const ProfileT& source);
    // A copy made into the target scene under a copy mode. The link names the source's block by
    // name in the target scene, so it shows whichever block bears that name there.
    ProfileT(Scene* target, const ProfileT& source, int copyMode);
    // Releases the link; the block is not touched.
    ~ProfileT() override;

    // Copies the other's outline and charIndex; the link stays. The outline takes a new stamp, as
    // any replaced outline does: an undo writes a character's outline back this way, and the
    // flattenings, the extrusion and the views' frames must see it as changed.
    ProfileT& operator=(const ProfileT& other);

    // The profile a member is, or null.
    static ProfileT* fromMember(SceneMember* member);

    // ---------------------------------------------------------------- SceneMember
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "ProfileT"; }
    // Marks the profile only: its block is not marked through it.
    void markInUse() override;

    // ---------------------------------------------------------------- Profile
    // Profile::refresh (automatic handles), then a new stamp for the outline.
    bool refresh() override;
    // The outline held by the "Profile" port, as it stands (the port is not fetched).
    InputProfile2* getOutline() override;
    // The standard flattenings with mirroring always off: a glyph is never mirrored, whatever
    // the request says.
    ProfileGeometry* getFlattenedWith(bool applyPointModification, bool applyMirror,
                                      bool orientUpward, double chordTolerance, double angleLimit,
                                      uint64_t* outStamp = nullptr) override;
    ProfileGeometry* getFlattenedForRender(bool applyPointModification, bool applyMirror,
                                           int segmentCount, double angleLimit, bool smoothJoin,
                                           uint64_t* outStamp = nullptr) override;
    // Normalises the Bezier points of the outline read and takes a new stamp.
    void finishReading() override;

    // ---------------------------------------------------------------- the character
    // The live text block the link names, or null when it is empty or names no live block.
    TextBlock* getTextBlock() const;
    // Links the block (its own name handle when it is of this scene; its name entered in this
    // scene otherwise); null empties the link.
    void setTextBlock(TextBlock* block);
    const NameRef& getTextBlockRef() const { return textBlock_; }
    int32_t getCharIndex() const { return charIndex_; }
    void setCharIndex(int index) { charIndex_ = index; }

    // Copies the outline into the "Profile" port and takes a new stamp.
    void setOutline(const InputProfile2& outline);
    // The glyph of the character in the block's font at the size of its run (characterGlyph in
    // text/character_glyph.h) becomes the outline, with a new stamp. -1 when there is no such glyph
    // (no block, character, run or font, or the font lacks the character): the outline is left as
    // it is.
    int loadGlyphOutline();

  private:
    void registerKeywords();
    void finishConstruction();

    // The keyword handlers.
    static int readTextBlock(CommandIO& io, ProfileT& p);
    static int readCompositeCount(CommandIO& io, ProfileT& p);
    static int readComposite(CommandIO& io, ProfileT& p);
    static int readCurve(CommandIO& io, ProfileT& p);
    static int readPoint(CommandIO& io, ProfileT& p);

    NameRef textBlock_;
    int32_t charIndex_ = 0;
    // Reading the compact form: whether the last "cc" and "c" lines opened a composite and a
    // curve for the lines after them, the open curve's point count, and how many points this
    // reading of the block has charged so far.
    bool compositeOpen_ = false;
    bool curveOpen_ = false;
    int curvePoints_ = 0;
    int64_t pointsRead_ = 0;
};

// Registers "ProfileT" with the scene's member factory (registerTextBlockClass does it too).
void registerProfileTClass();
