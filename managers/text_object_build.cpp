// OrvikObjectManager::buildTextObjects: the character objects of a text block brought into line
// with the block after an edit.
//
// The build compares the edited block with the copy taken when the edit began. A character keeps
// its object (style, materials, transform, animation) while its OrigIndex still names the
// character it was and its mark is clear; every other character gets a new object, style and
// profile. Kept outlines are moved and rescaled in place rather than taken from the font again,
// which is what keeps typing into a long text cheap. Afterwards every object stands, in text
// order, in one run of the scene's object array after the text-block null, and on the block's
// track.
//
// One TextObjectBuild does one build, in the steps its sections are named after: survey the
// existing objects into rows, delete the changed ones, find where the objects go in the array,
// place every character's outline, centre the block, attach the objects and put them on the
// track, then re-base the track's poses on the characters (text_object_poses.h).

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "animation/anim_scene_lookup.h"
#include "animation/anim_track.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "core/bounds3d.h"
#include "core/busy_cursor.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "core/member_types.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "core/user_messages.h"
#include "document/scene_naming.h"
#include "managers/manager_services.h"
#include "managers/new_object_target.h"
#include "managers/orvik_object_manager.h"
#include "managers/text_object_poses.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/input_profile2.h"
#include "profiles/standard_shapes.h"
#include "text/font.h"
#include "text/profile_t.h"
#include "text/text_attr.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace {

constexpr const char* kProfileBaseName = "ProfileT";
constexpr char kStyleSuffix[] = "-style.1";
constexpr double kFirstPreviewSmoothness = 20.0;
constexpr double kFirstRenderSmoothness = 50.0;
constexpr const char* kMissingCharactersAlert =
    "\rOne or more objects cannot be created because their characters are missing in the font "
    "file.  Placeholder objects will be substituted.";

// A name buffer holding the base name, made unique in the scene when a live member holds it
// (compared exactly: a case-blind look-up walks the whole name table, once per character).
struct UniqueName {
    char text[Scene::kNameBufferSize] = {};
    UniqueName(SceneX& scene, const char* base) {
        // Cut to the scene's name length, as the scene would cut it.
        const size_t length = std::min(std::strlen(base), sizeof text - 1);
        std::memcpy(text, base, length);
        text[length] = '\0';
        if (sceneHasName(&scene, text, false)) scene.makeUniqueName(text);
    }
};

Matrix4 rotationZ(double degrees) {
    return makeEulerRotationMatrix(0.0, 0.0, degrees);
}

// What the survey keeps of one character of the previous state.
struct CharacterRow {
    ObjectX* object = nullptr;
    DAGNode* parent = nullptr;
    int trackIndex = -1;
    int sceneIndex = -1;
    int charIndex = -1;
    int startIndex = -1;
    ObjectXStyle* style = nullptr;
    bool animateFragments = false;
    Transform transform;
    bool changed = false;
};

// The arguments of buildTextObjects.
struct BuildOptions {
    bool resetTransforms = false;
    bool createWhitespaces = false;
    int trackIndex = -1;
    DAGNode* referenceNode = nullptr;
    bool ownTrack = false;
    bool rebuildAll = false;
    bool select = false;
    bool spreadPoseTransforms = false;
};

// A character placed by the build, for the pass that attaches it and puts it on its track.
struct PlacedCharacter {
    int index = -1;
    ObjectX* object = nullptr;
    DAGNode* parent = nullptr;
    const CharacterRow* row = nullptr;  // the row of a kept object or of a known character
    bool isNew = false;
    bool blank = false;
    Vector3 cellCentre{0.0, 0.0, 0.0};
};

class TextObjectBuild {
  public:
    TextObjectBuild(OrvikObjectManager& manager, SceneX& scene, TextBlock& block,
                    TextBlock& previous, const BuildOptions& options)
        : manager_(manager),
          block_(block),
          previous_(previous),
          options_(options),
          scene_(scene),
          tracks_(appTrackManager()),
          trackIndex_(options.trackIndex) {}

    int run() {
        survey();
        deleteChangedObjects();
        if (block_.getCharCount() == 0) {
            deleteSceneMember(&block_);
            return -1;
        }
        findInsertionPoint();
        placeCharacters();
        centreBlock();
        finishCharacters();
        if (missingCharacter_) showMessage(kMissingCharactersAlert);
        storeResults();
        if (!options_.resetTransforms && !existing_.isEmpty()) rebasePoses();
        return 0;
    }

  private:
    // ------------------------------------------------------------ step 1: survey
    void survey() {
        textNull_ = DAGNode::fromMember(
            scene_.findMember(kMemberTypeObject, block_.getOfficialName(false).c_str()));
        block_.computeTopBaseline();
        alignShift_ = alignmentShift(block_, 1.0);
        reverseShift_ = alignmentShift(previous_, -1.0);
        chooseTargetTrack();
        // One object per character index of the previous state, in character order.
        PtrArray<Object*> found(0, 10);
        manager_.collectTextBlockObjects(block_, previous_, found);
        for (Object* object : found)
            existing_.append(static_cast<ObjectX*>(object));
        correctWhitespaceFlag();
        if (!existing_.isEmpty() && trackIndex_ < 0 && tracks_)
            trackIndex_ = tracks_->findTrackIndexOfNode(existing_[0]);
        if (tracks_ && trackIndex_ == -1) makeTrack();
        outlineAngle_ = firstOutlineAngle();
        countsDiffer_ = existing_.count() != previous_.getCharCount();
        if (countsDiffer_) {
            for (int i = 0; i < block_.getCharCount(); ++i)
                if (block_.getChar(i)->isWhitespace()) block_.getChar(i)->OrigIndex = -1;
        }
        if (options_.select) scene_.clearSelection(true);
        buildRows();
        if (!existing_.isEmpty() && tracks_) {
            if (AnimTrack* track = tracks_->findTrackOfNode(existing_[0]))
                poses_ = rememberTextPoses(*track, existing_[0]);
        }
    }

    // +MaxWidth/2 (times the sign) when every run aligns left, the opposite when every one
    // aligns right, else 0.
    static double alignmentShift(const TextBlock& block, double sign) {
        switch (block.getUniformAlignment()) {
            case TextBlock::kAllLeft:
                return sign * block.getMaxWidth() / 2.0;
            case TextBlock::kAllRight:
                return -sign * block.getMaxWidth() / 2.0;
            default:
                return 0.0;
        }
    }

    void chooseTargetTrack() {
        if (!tracks_ || trackIndex_ >= 0) return;
        int row = -1;
        DAGNode* reference = nullptr;
        tracks_->findTargetRowForNewObject(&row, &reference, false, false);
        if (!options_.ownTrack) trackIndex_ = row;
    }

    // The objects tell whether blanks had objects of their own last time.
    void correctWhitespaceFlag() {
        if (existing_.count() == block_.countVisible()) {
            block_.CreateWhitespaces = previous_.CreateWhitespaces = 0;
        } else if (existing_.count() == block_.getCharCount()) {
            block_.CreateWhitespaces = previous_.CreateWhitespaces = 1;
        }
    }

    void makeTrack() {
        const PtrArray<DAGNode*> none(0, 1);
        tracks_->createTrack(kNewObjectTrackName, none, 0, true, true, true, false, -1, true);
        trackIndex_ = getSceneTrackCount() - 1;
    }

    double firstOutlineAngle() const {
        if (existing_.isEmpty()) return 0.0;
        auto* profile = ProfileT::fromMember(existing_[0]->getOutlineProfile());
        InputProfile2* outline = profile ? profile->getOutline() : nullptr;
        return outline ? outline->rotAngle : 0.0;
    }

    void buildRows() {
        // The start indices that some character of the block still claims with a clear mark.
        std::vector<bool> claimed(size_t(previous_.getCharCount()), false);
        for (int k = 0; k < block_.getCharCount(); ++k) {
            const TextChar* c = block_.getChar(k);
            if (c->NewFlag == 0 && c->OrigIndex >= 0 && c->OrigIndex < int(claimed.size()))
                claimed[size_t(c->OrigIndex)] = true;
        }
        // The tracks of all the objects in one pass over the tracks' element lists.
        std::vector<int> trackOfExisting(size_t(existing_.count()), -1);
        if (tracks_) {
            PtrArray<DAGNode*> nodes(0, 10);
            for (ObjectX* object : existing_)
                nodes.append(object);
            trackOfExisting = tracks_->findTrackIndicesOfNodes(nodes);
        }
        int cursor = 0;
        for (int i = 0; i < previous_.getCharCount(); ++i) {
            const bool blank = previous_.getChar(i)->isWhitespace();
            CharacterRow row;
            if (cursor < existing_.count() && !(countsDiffer_ && blank)) {
                fillRow(row, existing_[cursor], trackOfExisting[size_t(cursor)]);
                ++cursor;
                row.changed = options_.rebuildAll || row.startIndex < 0 ||
                              row.startIndex >= int(claimed.size()) ||
                              !claimed[size_t(row.startIndex)] ||
                              (!options_.createWhitespaces && !countsDiffer_ && blank);
            } else if (!rows_.empty()) {
                const CharacterRow& before = rows_.back();
                row.sceneIndex = before.sceneIndex;
                row.trackIndex = before.trackIndex;
                row.style = before.style;
                row.transform = before.transform;
            } else {
                row.trackIndex = trackIndex_;
            }
            hadObject_.push_back(row.object != nullptr);
            rows_.push_back(row);
        }
        for (size_t r = 0; r < rows_.size(); ++r)
            if (rows_[r].object) rowOfStart_[rows_[r].startIndex] = int(r);
    }

    void fillRow(CharacterRow& row, ObjectX* object, int trackIndex) {
        row.object = object;
        row.parent = object->getParent();
        row.trackIndex = trackIndex;
        row.sceneIndex = scene_.indexOfMember(object, kMemberTypeObject);
        auto* face = ProfileT::fromMember(object->getFace());
        row.charIndex = row.startIndex = face ? face->getCharIndex() : -1;
        row.style = object->getStyle();
        row.animateFragments = object->hasStateFlag(Object::kStateAnimateFragments);
        row.transform = object->getTransform();
    }

    // ------------------------------------------------------------ step 2: changed objects go
    void deleteChangedObjects() {
        NameRefArray leaving(0, 10);
        for (const CharacterRow& row : rows_) {
            if (!row.changed || !row.object) continue;
            leaving.append(row.object->getNameRef());
            if (row.object->hasStateFlag(Object::kStateHasFragments))
                collectDescendantNodes(row.object, leaving);
        }
        if (tracks_ && leaving.count() > 0) tracks_->removeNodesFromTracks(leaving);
        for (CharacterRow& row : rows_) {
            if (!row.changed || !row.object) continue;
            deleteWithFragments(row.object);
            row.object = nullptr;
        }
    }

    static void deleteWithFragments(ObjectX* object) {
        NameRefArray fragments(0, 10);
        if (object->hasStateFlag(Object::kStateHasFragments))
            collectDescendantNodes(object, fragments, true);
        // Children first, so that no fragment outlives the node it hangs from.
        // Each is announced as it leaves, so that no view keeps it in the lists it picks from.
        for (const NameRef& handle : fragments)
            if (auto* member = handle.getValueAs<SceneMember>()) {
                member->announceChange(ChangeKind::memberRemoved);
                deleteSceneMember(member);
            }
        object->announceChange(ChangeKind::memberRemoved);
        deleteSceneMember(object);
    }

    // ------------------------------------------------------------ step 4: insertion point
    void findInsertionPoint() {
        int firstWithObject = -1;
        for (size_t r = 0; r < rows_.size() && firstWithObject < 0; ++r)
            if (hadObject(r)) firstWithObject = int(r);
        if (existing_.isEmpty()) {
            insertAfter_ = insertionOnTrack();
        } else if (firstWithObject < 0) {
            insertAfter_ = -1;
        } else if (!anyObjectLeft()) {
            insertAfter_ = std::max(-1, rows_[size_t(firstWithObject)].sceneIndex - 1);
        } else {
            const CharacterRow& first = rows_[size_t(firstWithObject)];
            const int parentIndex = scene_.indexOfMember(first.parent, kMemberTypeObject);
            // Characters hanging from the root have no parent in the array: they stay where the
            // first of them stood.
            insertAfter_ = parentIndex >= 0 ? parentIndex : std::max(-1, first.sceneIndex - 1);
        }
        for (CharacterRow& row : rows_)
            if (row.object) row.sceneIndex = scene_.indexOfMember(row.object, kMemberTypeObject);
    }

    bool hadObject(size_t r) const { return r < hadObject_.size() && hadObject_[r]; }
    bool anyObjectLeft() const {
        for (const CharacterRow& row : rows_)
            if (row.object) return true;
        return false;
    }

    int insertionOnTrack() const {
        AnimTrack* track = trackIndex_ >= 0 ? getSceneTrack(trackIndex_) : nullptr;
        if (!track) return -1;
        PtrArray<DAGNode*> elements(0, 10);
        track->collectElements(elements, getSceneCurrentFrame());
        DAGNode* reference = options_.referenceNode;
        if (!elements.isEmpty() && reference)
            return scene_.indexOfMember(reference, kMemberTypeObject) +
                   reference->countChildren(true);
        if (!elements.isEmpty())
            return scene_.indexOfMember(elements[elements.count() - 1], kMemberTypeObject);
        return scene_.indexOfMember(track->getTrackNode(), kMemberTypeObject);
    }

    // ------------------------------------------------------------ step 5: placing
    void placeCharacters() {
        BusyCursor cursor(true);
        for (int k = 0; k < block_.getCharCount(); ++k) {
            placeCharacter(k);
            cursor.advance();
        }
    }

    struct Metrics {
        double size = 72.0, widthScale = 1.0, heightScale = 1.0;
        double advance = 0.0;
        const tolbrent::Font* font = nullptr;
        bool hasGlyph() const { return advance > 0.0; }
    };

    Metrics metricsOf(int k, int code) const {
        Metrics m;
        if (const TextAttr* attr = block_.getCharAttr(k)) {
            m.size = attr->Size;
            m.widthScale = attr->WidthScale * 0.01;
            m.heightScale = attr->HeightScale * 0.01;
            m.font = block_.findFont(attr->Name.c_str());
        }
        if (m.font) m.advance = m.font->getAdvanceWidth(code);
        return m;
    }

    void placeCharacter(int k) {
        TextChar& c = *block_.getChar(k);
        const int code = c.Char;
        if (!options_.createWhitespaces && c.isWhitespace()) {
            c.OrigIndex = -1;
            return;
        }
        const Metrics m = metricsOf(k, code);
        if (!m.hasGlyph() && code >= 32 && code <= 126) missingCharacter_ = true;

        const CharacterRow* row = nullptr;
        if (c.OrigIndex >= 0) {
            auto found = rowOfStart_.find(c.OrigIndex);
            if (found != rowOfStart_.end()) row = &rows_[size_t(found->second)];
            if (row) currentRow_ = row;
        }
        // An object goes to one character only, even when two claim the same starting index.
        const bool keep = !options_.rebuildAll && c.NewFlag == 0 && row && row->object &&
                          claimedRows_.insert(row).second;
        PlacedCharacter placed;
        placed.index = k;
        placed.row = row;
        placed.blank = c.isWhitespace();
        placed.isNew = !keep;
        placed.object = keep ? row->object : makeCharacterObject(k, c);
        placed.parent = keep ? row->parent : newParent();
        placed.cellCentre =
            keep ? placeKeptOutline(k, c, m) : placeNewOutline(placed.object, k, c, m);
        moveIntoRun(placed.object);
        placed_.push_back(placed);
    }

    DAGNode* newParent() const {
        if (textNull_) return textNull_;
        if (options_.referenceNode && options_.referenceNode->getParent())
            return options_.referenceNode->getParent();
        return scene_.getRoot();
    }

    ObjectX* makeCharacterObject(int k, const TextChar& c) {
        char name[Scene::kNameBufferSize] = {};
        block_.makeCharProfileName(c.Char, name, true);
        auto* object = new ObjectX(&scene_, name);
        object->linkParent(scene_.getRoot());
        object->setSmoothnessPreview(lastPreviewSmoothness_);
        object->setSmoothnessRender(lastRenderSmoothness_);

        char styleBase[Scene::kNameBufferSize + sizeof kStyleSuffix];
        std::snprintf(styleBase, sizeof styleBase, "%s%s", name, kStyleSuffix);
        const UniqueName styleName(scene_, styleBase);
        if (currentRow_ && currentRow_->style) {
            new ObjectXStyle(&scene_, styleName.text, *currentRow_->style);
            object->setStateFlag(Object::kStateAnimateFragments, currentRow_->animateFragments);
        } else if (ObjectXStyle* base = findObjectXStyle(scene_, ObjectXStyle::kDefaultStyleName)) {
            new ObjectXStyle(&scene_, styleName.text, *base);
        } else {
            new ObjectXStyle(&scene_, styleName.text);
        }
        const UniqueName profileName(scene_, kProfileBaseName);
        new ProfileT(&scene_, profileName.text, &block_, k);
        object->setStyle(styleName.text);
        object->setFace(profileName.text);
        return object;
    }

    // The placeholder for a glyph the font lacks: a square frame as wide as the cell.
    static InputProfile2 placeholderOutline() { return makeSquareFrameOutline(); }

    double glyphScale(const TextChar& c, const Metrics& m) const {
        return m.hasGlyph() || m.size == 0.0 ? 1.0 : c.CharWidth / m.size;
    }

    // The new character's outline from its font, placed where the layout puts it; the cell
    // centre is returned.
    Vector3 placeNewOutline(ObjectX* object, int k, TextChar& c, const Metrics& m) {
        auto* profile = ProfileT::fromMember(object->getFace());
        const double x = c.CharPosX + alignShift_;
        const double y = block_.TopBaseline - c.CharPosY;
        const double sx = glyphScale(c, m) * m.size * m.widthScale;
        const double sy = m.size * m.heightScale;
        InputProfile2 outline;
        if (c.Char != TextChar::kReturn) {
            if (m.hasGlyph()) {
                if (const InputProfile2* glyph = m.font->getGlyphOutline(c.Char)) outline = *glyph;
            } else {
                outline = placeholderOutline();
            }
        }
        const Vector3& origin = block_.Origin;
        outline.transform(
            matrixProduct({makeScaleMatrix(sx, sy, 1.0), makeTranslationMatrix(x, y, 0.0),
                     rotationZ(outlineAngle_), makeTranslationMatrix(origin[0], origin[1], 0.0)}),
            false, false);
        outline.rotAngle = outlineAngle_;
        c.ProfileOffset = {x + origin[0], y + origin[1], 0.0};
        c.ProfileScale = {sx, sy, 1.0};
        c.CharBaseY = block_.TopBaseline - c.CharPosY;
        if (profile) {
            profile->setOutline(outline);
            profile->setCharIndex(k);
        }
        return {x + c.CharWidth / 2.0 + origin[0], y + origin[1], 0.0};
    }

    // The kept character's outline moved (and rescaled about its previous placement point) to
    // where the layout now puts it; the cell centre is returned. The move is measured from the
    // previous placement (xMoved: the new position less the previous alignment shift), while the
    // record keeps where the outline now stands, alignment shift included, so that the next
    // build scales about the right point.
    Vector3 placeKeptOutline(int k, TextChar& c, const Metrics& m) {
        const TextChar& before = *previous_.getChar(c.OrigIndex);
        auto* profile = ProfileT::fromMember(placedRowObject(c)->getFace());
        const double xMoved = c.CharPosX + alignShift_ + reverseShift_;
        const double x = c.CharPosX + alignShift_;
        const double y = block_.TopBaseline - c.CharPosY;
        const double sx = glyphScale(c, m) * m.size * m.widthScale;
        const double sy = m.size * m.heightScale;
        const Vector3& origin = block_.Origin;
        if (profile) {
            if (m.hasGlyph() && c.Char != TextChar::kReturn) {
                const Matrix4 move = keptOutlineMove(before, xMoved, y, sx, sy);
                // An outline that stays put keeps its stamp, and with it its extrusion.
                if (!move.isIdentity()) {
                    InputProfile2 outline = *profile->getOutline();
                    outline.transform(move, false, false);
                    profile->setOutline(outline);
                }
            } else {
                InputProfile2 outline;
                if (c.Char != TextChar::kReturn) {
                    outline = placeholderOutline();
                    outline.scale(sx, sy);
                    outline.translate(x + origin[0], y + origin[1]);
                }
                profile->setOutline(outline);
            }
            profile->setCharIndex(k);
        }
        c.ProfileOffset = {x + origin[0], y + origin[1], 0.0};
        c.ProfileScale = {sx, sy, 1.0};
        c.CharBaseY = block_.TopBaseline - c.CharPosY;
        return {x + c.CharWidth / 2.0 + origin[0], y + origin[1], 0.0};
    }

    ObjectX* placedRowObject(const TextChar& c) const {
        return rows_[size_t(rowOfStart_.at(c.OrigIndex))].object;
    }

    // Undo last build's centring, rescale about the previous placement point, move by the change
    // of layout position.
    Matrix4 keptOutlineMove(const TextChar& before, double x, double y, double sx,
                            double sy) const {
        Vector3 centring{0.0, 0.0, 0.0};
        if (previous_.CenterTextBlock) centring = previous_.LastCenterOffset;
        double rx = 1.0, ry = 1.0;
        Vector3 displacement{0.0, 0.0, 0.0};
        if (before.ProfileScale[0] > 1.0 || before.ProfileScale[1] > 1.0) {
            rx = before.ProfileScale[0] != 0.0 ? sx / before.ProfileScale[0] : 1.0;
            ry = before.ProfileScale[1] != 0.0 ? sy / before.ProfileScale[1] : 1.0;
            displacement = transformVector(
                rotationZ(outlineAngle_),
                {x - before.CharPosX, y - (block_.TopBaseline - before.CharPosY), 0.0});
        }
        // The placement point before the last centring moved it.
        const Vector3 point{before.ProfileOffset[0] - centring[0],
                            before.ProfileOffset[1] - centring[1], 0.0};
        return matrixProduct({makeTranslationMatrix(-centring[0], -centring[1], 0.0),
                        makeTranslationMatrix(-point[0], -point[1], 0.0),
                        makeScaleMatrix(rx, ry, 1.0),
                        makeTranslationMatrix(point[0], point[1], 0.0), translationMatrix(displacement)});
    }

    // The object taken out of the array and put back right after the insertion point.
    void moveIntoRun(ObjectX* object) {
        const int at = scene_.indexOfMember(object, kMemberTypeObject);
        if (at >= 0 && at <= insertAfter_) --insertAfter_;
        scene_.removeMember(object, kMemberTypeObject);
        insertAfter_ = scene_.insertMember(object, kMemberTypeObject, insertAfter_);
    }

    // ------------------------------------------------------------ step 6: centring
    void centreBlock() {
        if (!block_.CenterTextBlock) return;
        double box[4] = {1e20, -1e20, 1e20, -1e20};
        for (const PlacedCharacter& placed : placed_) {
            double b[4];
            placed.object->getFace()->get2DBounds(b);
            if (b[0] > b[1]) continue;
            box[0] = std::min(box[0], b[0]);
            box[1] = std::max(box[1], b[1]);
            box[2] = std::min(box[2], b[2]);
            box[3] = std::max(box[3], b[3]);
        }
        if (box[0] > box[1]) return;  // nothing drawn: nothing to centre
        const Vector3 shift{block_.Origin[0] - (box[0] + box[1]) / 2.0,
                            block_.Origin[1] - (box[2] + box[3]) / 2.0, block_.Origin[2]};
        block_.LastCenterOffset = shift;
        for (PlacedCharacter& placed : placed_) {
            auto* profile = ProfileT::fromMember(placed.object->getFace());
            InputProfile2 outline = *profile->getOutline();
            outline.translate(shift[0], shift[1]);
            profile->setOutline(outline);
            TextChar& c = *block_.getChar(placed.index);
            c.ProfileOffset[0] += shift[0];
            c.ProfileOffset[1] += shift[1];
            placed.cellCentre[0] += shift[0];
            placed.cellCentre[1] += shift[1];
        }
    }

    // ------------------------------------------------------------ step 5.7: attaching
    void finishCharacters() {
        for (const PlacedCharacter& placed : placed_)
            finishCharacter(placed);
    }

    void finishCharacter(const PlacedCharacter& placed) {
        ObjectX* object = placed.object;
        lastPreviewSmoothness_ = object->getSmoothnessPreview();
        lastRenderSmoothness_ = object->getSmoothnessRender();
        if (placed.row) trackIndex_ = placed.row->trackIndex;

        object->linkParent(scene_.getRoot());
        if (options_.resetTransforms || options_.spreadPoseTransforms) {
            Transform fresh("trs", "xyz");
            object->getTransform() = fresh;
            fresh.setOrigin(placed.blank ? placed.cellCentre : boxCentre(object));
            object->getTransform() = fresh;
        }
        if (options_.select) scene_.addToSelection(object, 1, true);
        if (placed.parent && placed.parent != scene_.getRoot()) object->linkParent(placed.parent);

        if (tracks_) {
            if (!placed.isNew) {
                // The tracks hear only of transforms that changed: a keystroke at the end of a
                // long text leaves the others' as they were, and each telling walks every pose.
                if (!(object->getTransform() == placed.row->transform))
                    tracks_->updateNodeInSegments(object, placed.row->transform);
            } else {
                PtrArray<DAGNode*> nodes(0, 1);
                nodes.append(object);
                // Without a track the first new character makes one; the others follow it there
                // rather than each making its own.
                const bool makesTrack = trackIndex_ < 0;
                tracks_->moveNodesToTrack(trackIndex_, nodes, precedingNode(object), true, true);
                if (makesTrack) trackIndex_ = getSceneTrackCount() - 1;
            }
        }
        block_.getChar(placed.index)->OrigIndex = placed.index;
    }

    static Vector3 boxCentre(ObjectX* object) {
        PtrArray<DAGNode*> nodes(0, 1);
        nodes.append(object);
        return animlookup::objectsCenter(nodes);
    }

    DAGNode* precedingNode(ObjectX* object) const {
        const int at = scene_.indexOfMember(object, kMemberTypeObject);
        return at > 0 ? DAGNode::fromMember(scene_.getMember(kMemberTypeObject, at - 1)) : nullptr;
    }

    // ------------------------------------------------------------ step 8: results
    void storeResults() {
        if (!placed_.empty()) {
            Bounds3D box;
            placed_.front().object->getParentSpaceBounds(box, kQualityPreview);
            if (!box.isEmpty())
                block_.FirstCharOffset = {(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2,
                                          (box.minZ + box.maxZ) / 2};
        }
        block_.CreateWhitespaces = options_.createWhitespaces ? 1 : 0;
        if (tracks_) tracks_->recenterTextBlockObjects(&block_);
    }

    // ------------------------------------------------------------ step 9: poses re-based
    void rebasePoses() {
        if (!tracks_) return;
        const double frame = getSceneCurrentFrame();
        PtrArray<Object*> objects(0, 10);
        manager_.collectTextBlockObjects(block_, block_, objects);
        AnimTrack* track = objects.isEmpty() ? nullptr : tracks_->findTrackOfNode(objects[0]);
        if (!track) return;
        rebaseTextPoses(*track, poses_, objects, options_.spreadPoseTransforms);
        int row = -1;
        tracks_->recomputeTracks(tracks_->findRowTrackOfNode(objects[0], &row));
        tracks_->goToTime(frame, true, false, true);
    }

    OrvikObjectManager& manager_;
    TextBlock& block_;
    TextBlock& previous_;
    const BuildOptions options_;
    SceneX& scene_;
    OrvikTrackManager* tracks_;
    int trackIndex_;

    DAGNode* textNull_ = nullptr;
    double alignShift_ = 0.0;
    double reverseShift_ = 0.0;
    double outlineAngle_ = 0.0;
    bool countsDiffer_ = false;
    PtrArray<ObjectX*> existing_{0, 10};
    std::vector<CharacterRow> rows_;
    std::vector<bool> hadObject_;
    std::unordered_map<int, int> rowOfStart_;
    std::unordered_set<const CharacterRow*> claimedRows_;
    std::vector<TextPoseRecord> poses_;
    int insertAfter_ = -1;
    const CharacterRow* currentRow_ = nullptr;
    std::vector<PlacedCharacter> placed_;
    bool missingCharacter_ = false;
    double lastPreviewSmoothness_ = kFirstPreviewSmoothness;
    double lastRenderSmoothness_ = kFirstRenderSmoothness;
};

}  // namespace

int OrvikObjectManager::buildTextObjects(TextBlock* block, TextBlock* previous,
                                         bool resetTransforms, bool createWhitespaces,
                                         int trackIndex, DAGNode* referenceNode, bool ownTrack,
                                         bool rebuildAll, bool select, bool spreadPoseTransforms) {
    auto* scene = block && previous ? dynamic_cast<SceneX*>(block->getScene()) : nullptr;
    if (!scene) return 0;
    BuildOptions options;
    options.resetTransforms = resetTransforms;
    options.createWhitespaces = createWhitespaces;
    options.trackIndex = trackIndex;
    options.referenceNode = referenceNode;
    options.ownTrack = ownTrack;
    options.rebuildAll = rebuildAll;
    options.select = select;
    options.spreadPoseTransforms = spreadPoseTransforms;
    return TextObjectBuild(*this, *scene, *block, *previous, options).run();
}
