// TextBlock: the scene objects that show the characters of a block (extruded objects whose face
// is a character profile), and the element iterators the animation walks them with.

#include "core/dag_node.h"
#include "core/scene.h"
#include "text/profile_t.h"
#include "text/text_block.h"

namespace {

// The character profile an object shows: its face when that is of the text-character kind; null
// for anything else.
ProfileT* characterProfileOf(SceneMember* member) {
    if (!member || member->getMemberType() != kMemberTypeObject) return nullptr;
    DAGNode* object = DAGNode::fromMember(member);
    ProfileT* profile = object ? ProfileT::fromMember(object->getFaceProfile()) : nullptr;
    return profile && profile->getProfileKind() == Profile::kKindText ? profile : nullptr;
}

int charIndexOf(SceneMember* object) {
    ProfileT* profile = characterProfileOf(object);
    return profile ? profile->getCharIndex() : -1;
}

}  // namespace

bool isTextObject(SceneMember* member, TextBlock** block) {
    ProfileT* profile = characterProfileOf(member);
    if (!profile) return false;
    if (block) *block = profile->getTextBlock();
    return true;
}

TextBlock* getObjectTextBlock(SceneMember* member) {
    if (!member) return nullptr;
    const DAGNode* node = DAGNode::fromMember(member);
    if (member->getMemberType() == kMemberTypeObject && node && node->isTextBlockNull()) {
        return findTextBlockByText(member->getScene(), member->getName());
    }
    TextBlock* block = nullptr;
    return isTextObject(member, &block) ? block : nullptr;
}

bool TextBlock::collectObjects(SceneMemberList& list) const {
    Scene* scene = getScene();
    const int count = scene ? scene->getMemberCount(kMemberTypeObject) : 0;
    for (int i = 0; i < count; ++i) {
        SceneMember* object = scene->getMember(kMemberTypeObject, i);
        TextBlock* block = nullptr;
        if (isTextObject(object, &block) && block == this) list.append(object);
    }
    return true;
}

bool TextBlock::nextParagraphGroup(SceneMemberList& list) const {
    return nextGroup(list, GroupKind::paragraph);
}

bool TextBlock::nextLineGroup(SceneMemberList& list) const {
    return nextGroup(list, GroupKind::line);
}

bool TextBlock::nextWordGroup(SceneMemberList& list) const {
    return nextGroup(list, GroupKind::word);
}

bool TextBlock::firstParagraphGroup(SceneMemberList& list) const {
    return firstGroup(list, GroupKind::paragraph);
}

bool TextBlock::firstLineGroup(SceneMemberList& list) const {
    return firstGroup(list, GroupKind::line);
}

bool TextBlock::firstWordGroup(SceneMemberList& list) const {
    return firstGroup(list, GroupKind::word);
}

bool TextBlock::firstGroup(SceneMemberList& list, GroupKind kind) const {
    SceneMemberList objects;
    collectObjects(objects);
    list.removeAll();
    return groupFrom(objects, 0, list, kind);
}

bool TextBlock::nextGroup(SceneMemberList& list, GroupKind kind) const {
    SceneMemberList objects;
    collectObjects(objects);
    const int found = list.isEmpty() ? -1 : objects.indexOf(*list.fromEnd(0));
    list.removeAll();
    if (found < 0) return false;
    return groupFrom(objects, found + 1, list, kind);
}

bool TextBlock::groupFrom(const SceneMemberList& objects, int start, SceneMemberList& list,
                          GroupKind kind) const {
    if (start < 0 || start >= objects.count()) return false;

    auto codeAt = [this](int index) {
        const TextChar* character = getChar(index);
        return character ? int(character->Char) : -1;
    };
    auto startsLine = [this](int index) {
        for (const TextLine& line : lines) {
            if (line.LineCharStart == index) return true;
        }
        return false;
    };

    int expected = charIndexOf(objects[start]);
    bool marked = false;  // the group met its closing return or whitespace
    for (int i = start; i < objects.count(); ++i) {
        SceneMember* object = objects[i];
        const int index = charIndexOf(object);
        const int code = codeAt(index);
        const bool first = i == start;
        bool ends = false;
        switch (kind) {
            case GroupKind::paragraph:
                if (index > expected) {
                    for (int k = expected; k < index && !ends; ++k)
                        ends = codeAt(k) == TextChar::kReturn;
                }
                if (!ends && marked && code != TextChar::kReturn) ends = true;
                if (!ends && code == TextChar::kReturn) marked = true;
                break;
            case GroupKind::line:
                ends = !first && startsLine(index);
                break;
            case GroupKind::word:
                ends = index > expected;
                if (!ends && marked && !TextChar::isWhitespace(code)) ends = true;
                if (!ends && TextChar::isWhitespace(code)) marked = true;
                break;
        }
        if (ends) break;
        list.append(object);
        ++expected;
    }
    return !list.isEmpty();
}
