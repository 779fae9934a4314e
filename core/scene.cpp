#include "core/scene.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/core_services.h"
#include "core/dag_node.h"
#include "core/scene_member.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Moves the element at index from to the front, keeping the order of the rest.
void moveToFront(PtrArray<SceneMember*>& list, int from) {
    if (from <= 0) return;
    SceneMember* member = list[from];
    for (int i = from; i > 0; --i)
        list[i] = list[i - 1];
    list[0] = member;
}

// The length of a cut at most `keep` bytes into a text of `length` bytes that does not leave half
// a UTF-8 character behind: a cut before a continuation byte moves back to its character's start.
int wholeCharacters(const char* text, int keep, int length) {
    while (keep > 0 && keep < length && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
        --keep;
    return keep;
}

}  // namespace

Scene::Scene(const char* sceneName) : sceneName_(sceneName ? sceneName : "") {}

Scene::Scene(const char* sceneName, int nameBuckets)
    : names_(nameBuckets), sceneName_(sceneName ? sceneName : "") {}

Scene::~Scene() = default;

// ------------------------------------------------------------------------------------- names

bool Scene::isNameHeld(const char* name) const {
    return name && names_.contains(name, NameCase::exact, NullValues::skip);
}

int Scene::makeUniqueName(char* name) {
    return makeUniqueNameAcross(nullptr, name);
}

int Scene::makeUniqueNameAcross(Scene* other, char* name) {
    if (!name) return -1;
    name[kNameBufferSize - 1] = '\0';
    if (name[0] == '|') return 0;
    int length = static_cast<int>(std::strlen(name));
    // Trailing digits after a '.' are the number to replace; otherwise the number is appended.
    int digits = length;
    while (digits > 0 && isDigit(name[digits - 1]))
        --digits;
    int baseLength =
        (digits < length && digits > 0 && name[digits - 1] == '.') ? digits - 1 : length;
    char candidate[kNameBufferSize];
    // Names taken in another scene are not tracked by this one's hints.
    const uint64_t vacancies = NameHashTable::vacancies();
    std::unique_lock<std::mutex> hintGuard(numberedNameHintsLock_, std::defer_lock);
    NumberedNameHint* hint = nullptr;
    long number = 1;
    if (!other) {
        hintGuard.lock();
        hint = &numberedNameHints_[std::string(name, size_t(baseLength))];
        if (hint->vacancies == vacancies) number = hint->next;
    }
    for (;; ++number) {
        char suffix[24];
        int suffixLength = std::snprintf(suffix, sizeof suffix, ".%ld", number);
        int keep = baseLength;
        if (keep + suffixLength > kNameBufferSize - 1) keep = kNameBufferSize - 1 - suffixLength;
        keep = wholeCharacters(name, keep, baseLength);
        std::memcpy(candidate, name, static_cast<size_t>(keep));
        std::memcpy(candidate + keep, suffix, static_cast<size_t>(suffixLength) + 1);
        if (!isNameHeld(candidate) && !(other && other->isNameHeld(candidate))) break;
    }
    // The number found is not taken yet (the caller may not take it): the next search tries it
    // again first.
    if (hint) *hint = {number, vacancies};
    std::memcpy(name, candidate, std::strlen(candidate) + 1);
    return 0;
}

void Scene::makeUnreferencedName(char* name) const {
    if (!name || !names_.contains(name, NameCase::exact, NullValues::count)) return;
    char base[kNameBufferSize];
    std::snprintf(base, sizeof base, "%s", name);
    for (int n = 1;; ++n) {
        char suffix[16];
        const int suffixLength = std::snprintf(suffix, sizeof suffix, ".%d", n);
        std::snprintf(name, kNameBufferSize, "%.*s%s", kNameBufferSize - 1 - suffixLength, base,
                      suffix);
        if (!names_.contains(name, NameCase::exact, NullValues::count)) return;
    }
}

int Scene::highestNumberedName(const char* prefix) const {
    if (!prefix) prefix = "";
    closeRemovalGaps();
    size_t prefixLength = std::strlen(prefix);
    int highest = 0;
    for (const auto& array : members_) {
        for (const SceneMember* member : array) {
            const char* name = member->getName();
            if (std::strncmp(name, prefix, prefixLength) != 0) continue;
            const char* digits = name + prefixLength;
            // The digits of a number: no sign, no leading zero (except "0" itself).
            if (!isDigit(digits[0]) || (digits[0] == '0' && digits[1] != '\0')) continue;
            long long value = 0;
            const char* p = digits;
            for (; isDigit(*p) && value <= INT_MAX; ++p)
                value = value * 10 + (*p - '0');
            if (*p != '\0' || value > INT_MAX) continue;
            if (value > highest) highest = static_cast<int>(value);
        }
    }
    return highest;
}

// ----------------------------------------------------------------------------------- members

void Scene::addMember(SceneMember* member) {
    if (!member) return;
    int type = member->getMemberType();
    if (!isValidMemberType(type)) return;
    if (member->inArrays_ & (1u << type)) return;
    closeRemovalGaps();
    noteIndex(member, type, members_[type].count());
    members_[type].append(member);
    member->inArrays_ |= 1u << type;
    memberSet_.insert(member);
    // Every way into the scene (a command's creation, a style or material brought along, a load)
    // comes here: listeners hear of the new member without each caller telling them.
    announce(ChangeKind::memberAdded, member);
}

int Scene::insertMember(SceneMember* member, int type, int afterIndex) {
    if (!member || !isValidMemberType(type)) return -1;
    // A member taken out and put back at another place (a copy placed beside its original) comes
    // into the scene here: announced as added once more, since leaving took the notice back.
    const bool entering = member->inArrays_ == 0;
    const int placed = placeMember(member, type, afterIndex);
    if (entering) announce(ChangeKind::memberAdded, member);
    return placed;
}

int Scene::placeMember(SceneMember* member, int type, int afterIndex) {
    if (const int at = moveFromOwnGap(member, type, afterIndex); at >= 0) return at;
    closeRemovalGaps();
    PtrArray<SceneMember*>& array = members_[type];
    int at = indexOfMember(member, type);
    if (at >= 0) {
        array.remove(at);
        if (afterIndex >= at) --afterIndex;
    }
    if (afterIndex >= array.count()) afterIndex = array.count() - 1;
    if (afterIndex < -1) afterIndex = -1;
    member->inArrays_ |= 1u << type;
    memberSet_.insert(member);
    const int placed = array.insertAfter(member, afterIndex);
    noteIndex(member, type, placed);
    return placed;
}

int Scene::moveFromOwnGap(SceneMember* member, int type, int afterIndex) {
    PointerSet& leaving = leaving_[type];
    if (leaving.size() != 1 || !leaving.contains(member) || type != member->memberType_) return -1;
    PtrArray<SceneMember*>& array = members_[type];
    const int gap = member->arrayIndexHint_.load(std::memory_order_relaxed);
    if (gap < 0 || gap >= array.count() || array[gap] != member) return -1;
    // The place after the index in the array as it is without the gap, clamped as insertMember
    // clamps it; the members between the two places shift by one towards the gap.
    const int to = std::clamp(afterIndex, -1, array.count() - 2) + 1;
    if (to < gap) {
        std::move_backward(array.begin() + to, array.begin() + gap, array.begin() + gap + 1);
    } else if (to > gap) {
        std::move(array.begin() + gap + 1, array.begin() + to + 1, array.begin() + gap);
    }
    array[to] = member;
    leaving.clear();
    typesWithGaps_.fetch_and(~(1u << type), std::memory_order_release);
    member->inArrays_ |= 1u << type;
    memberSet_.insert(member);
    noteIndex(member, type, to);
    return to;
}

void Scene::noteIndex(const SceneMember* member, int type, int index) {
    if (type == member->memberType_)
        member->arrayIndexHint_.store(index, std::memory_order_relaxed);
}

int Scene::insertMember(SceneMember* member, int afterIndex) {
    return member ? insertMember(member, member->getMemberType(), afterIndex) : -1;
}

bool Scene::removeMember(SceneMember* member, int type) {
    if (!member) return false;
    if (type >= 0) {
        if (!isValidMemberType(type) || !(member->inArrays_ & (1u << type))) return false;
        PtrArray<SceneMember*>& array = members_[type];
        if (array.count() > 0 && *array.fromEnd(0) == member) {
            array.setCount(array.count() - 1);
            // Gaps left before it that now end the array go with it.
            PointerSet& leaving = leaving_[type];
            while (!leaving.empty() && array.count() > 0 && leaving.erase(*array.fromEnd(0)))
                array.setCount(array.count() - 1);
            if (leaving.empty()) typesWithGaps_.fetch_and(~(1u << type), std::memory_order_release);
        } else {
            leaving_[type].insert(member);
            typesWithGaps_.fetch_or(1u << type, std::memory_order_release);
        }
        member->inArrays_ &= ~(1u << type);
        if (member->inArrays_ == 0) {
            memberSet_.erase(member);
            // Come and gone before the delivery: listeners, which read a member added, never meet it.
            if (announcer_) announcer_->withdraw({ChangeKind::memberAdded, member, this});
        }
        return true;
    }
    int own = member->getMemberType();
    if (isValidMemberType(own) && removeMember(member, own)) return true;
    for (int t = 0; t < kMemberTypeCount; ++t) {
        if (t != own && removeMember(member, t)) return true;
    }
    return false;
}

void Scene::closeGapsNow() const {
    std::lock_guard<std::mutex> guard(gapsLock_);
    const uint32_t types = typesWithGaps_.load(std::memory_order_relaxed);
    for (int type = 0; type < kMemberTypeCount; ++type) {
        if (!(types & (1u << type))) continue;
        PtrArray<SceneMember*>& array = members_[type];
        const PointerSet& leaving = leaving_[type];
        SceneMember** kept = std::remove_if(array.begin(), array.end(), [&](SceneMember* member) {
            return leaving.contains(member);
        });
        array.setCount(int(kept - array.begin()));
        leaving_[type].clear();
    }
    typesWithGaps_.store(0, std::memory_order_release);
}

SceneMember* Scene::removeMemberByName(int type, const char* name) {
    SceneMember* member = findMember(type, name);
    if (member && removeMember(member, type)) return member;
    return nullptr;
}

int Scene::getMemberCount(int type) const {
    closeRemovalGaps();
    return isValidMemberType(type) ? members_[type].count() : 0;
}

SceneMember* Scene::getMember(int type, int index) const {
    closeRemovalGaps();
    if (!isValidMemberType(type) || index < 0 || index >= members_[type].count()) return nullptr;
    return members_[type][index];
}

SceneMember* Scene::findMember(int type, const char* name) const {
    SceneMember* member = findMemberByName(name);
    return member && member->getMemberType() == type ? member : nullptr;
}

SceneMember* Scene::findMemberByName(const char* name) const {
    if (!name) return nullptr;
    NameHashEntry* entry = names_.find(name);
    return entry ? static_cast<SceneMember*>(entry->value()) : nullptr;
}

int Scene::getMemberIndex(int type, const char* name) const {
    if (!isValidMemberType(type) || !name) return -1;
    closeRemovalGaps();
    const PtrArray<SceneMember*>& array = members_[type];
    for (int i = 0; i < array.count(); ++i) {
        if (std::strcmp(array[i]->getName(), name) == 0) return i;
    }
    return -1;
}

int Scene::indexOfMember(const SceneMember* member, int type) const {
    if (!isValidMemberType(type) || !member || !(member->inArrays_ & (1u << type))) return -1;
    closeRemovalGaps();
    const PtrArray<SceneMember*>& array = members_[type];
    const int count = array.count();
    // Without a hint from the end: members are most often removed in reverse order of their
    // making. A member is in an array at most once, so the first found is the one.
    int from = type == member->memberType_
                   ? member->arrayIndexHint_.load(std::memory_order_relaxed)
                   : -1;
    if (from < 0 || from >= count) from = count - 1;
    for (int step = 0; from - step >= 0 || from + step < count; ++step) {
        if (from - step >= 0 && array[from - step] == member) {
            noteIndex(member, type, from - step);
            return from - step;
        }
        if (step > 0 && from + step < count && array[from + step] == member) {
            noteIndex(member, type, from + step);
            return from + step;
        }
    }
    return -1;
}

bool Scene::containsMember(const SceneMember* member) const {
    // The scene's own set is asked rather than the member: callers ask about members that may
    // have been deleted meanwhile (a purge whose deletions take companions with them).
    return memberSet_.contains(member);
}

const PtrArray<SceneMember*>* Scene::getMemberArray(int type) const {
    closeRemovalGaps();
    return isValidMemberType(type) ? &members_[type] : nullptr;
}

// --------------------------------------------------------------------------------- selection

SceneMember* Scene::selectableUnit(SceneMember* member) {
    if (!member) return nullptr;
    SceneMember* unit = member->getSelectableUnit();
    return unit ? unit : member;
}

SceneMember* Scene::getSelected(int index) const {
    return index >= 0 && index < selection_.count() ? selection_[index] : nullptr;
}

bool Scene::isInSelection(const SceneMember* member) const {
    if (!member) return false;
    for (const SceneMember* selected : selection_) {
        if (selected == member) return true;
    }
    return false;
}

void Scene::clearSelection(bool notify) {
    // A member told may look at the selection: it is emptied first and told afterwards.
    std::vector<SceneMember*> left;
    if (notify) left.assign(selection_.begin(), selection_.end());
    selection_.setCount(0);
    for (SceneMember* member : left)
        member->onSelectionChanged(false, 1);
}

bool Scene::addToSelection(SceneMember* member, int notify, bool asUnit, bool extend) {
    if (asUnit) member = selectableUnit(member);
    if (!member || isInSelection(member)) return false;
    selection_.append(member);
    if (notify != 0) member->onSelectionChanged(true, notify);
    if (extend && coreServices().linkedSelectionEnabled()) extendSelectionToLinked();
    return true;
}

bool Scene::removeFromSelection(SceneMember* member, bool notify) {
    int at = selection_.indexOf(member);
    if (!member || at < 0) return false;
    selection_.remove(at);
    if (notify) member->onSelectionChanged(false, 1);
    return true;
}

void Scene::selectOnly(SceneMember* member, bool notify) {
    clearSelection(notify);
    addToSelection(member, notify ? 1 : 0, true, false);
}

void Scene::toggleSelection(SceneMember* member, bool notify) {
    SceneMember* unit = selectableUnit(member);
    if (!unit) return;
    if (isInSelection(unit)) {
        removeFromSelection(unit, notify);
    } else {
        addToSelection(unit, notify ? 1 : 0, false, false);
    }
}

void Scene::makePrimarySelected(SceneMember* member) {
    SceneMember* unit = selectableUnit(member);
    if (!unit) return;
    int at = selection_.indexOf(unit);
    if (at < 0) {
        selection_.insertAfter(unit, -1);
        unit->onSelectionChanged(true, 1);
        return;
    }
    moveToFront(selection_, at);
}

void Scene::makePrimarySelection(SceneMember* member) {
    if (!member) return;
    int at = selection_.indexOf(member);
    if (at >= 0) {
        moveToFront(selection_, at);
    } else {
        selectOnly(member, true);
    }
}

void Scene::selectForClick(SceneMember* member) {
    makePrimarySelection(member);
    if (coreServices().linkedSelectionEnabled()) extendSelectionToLinked();
}

bool Scene::extendSelectionToLinked() {
    PtrArray<SceneMember*> extended;
    std::vector<DAGNode*> roots;
    for (SceneMember* member : selection_) {
        DAGNode* node = DAGNode::fromMember(member);
        DAGNode* root = node ? node->getLinkedSelectionRoot() : nullptr;
        extended.appendUnique(root ? root : member);
        if (root && std::find(roots.begin(), roots.end(), root) == roots.end()) {
            roots.push_back(root);
        }
    }
    // Each root's subtree, parents before children, without recursion (hierarchies run deep).
    for (DAGNode* root : roots) {
        std::vector<DAGNode*> pending;
        for (int i = root->countChildren(false) - 1; i >= 0; --i)
            pending.push_back(root->getChild(i));
        while (!pending.empty()) {
            DAGNode* node = pending.back();
            pending.pop_back();
            extended.appendUnique(node);
            for (int i = node->countChildren(false) - 1; i >= 0; --i)
                pending.push_back(node->getChild(i));
        }
    }

    bool same = extended.count() == selection_.count();
    for (int i = 0; same && i < extended.count(); ++i)
        same = extended[i] == selection_[i];
    if (same) return false;
    PtrArray<SceneMember*> before = selection_;
    selection_ = extended;
    for (SceneMember* member : before) {
        if (!isInSelection(member)) member->onSelectionChanged(false, 1);
    }
    for (SceneMember* member : extended) {
        if (before.indexOf(member) < 0) member->onSelectionChanged(true, 1);
    }
    return true;
}

int makeUniqueSceneName(Scene* scene, const char* base, char* buffer, Scene* other) {
    if (!scene || !buffer) return -1;
    const char* text = base ? base : "";
    const int length = int(strnlen(text, Scene::kNameBufferSize));
    const int kept = wholeCharacters(text, std::min(length, Scene::kNameBufferSize - 1), length);
    std::memcpy(buffer, text, size_t(kept));
    buffer[kept] = '\0';
    return scene->makeUniqueNameAcross(other, buffer);
}
