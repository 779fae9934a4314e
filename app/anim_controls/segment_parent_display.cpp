#include "app/anim_controls/segment_parent_display.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "animation/anim_scene_lookup.h"
#include "animation/anim_track_segment.h"
#include "core/dag_node.h"
#include "toolkit/controls/vq_menu.h"

namespace segmentparent {

namespace {

std::string parentTitleOf(const char* name) {
    const std::string text = name ? name : "";
    if (int(text.size()) <= kTitleTail) return text;
    return "..." + text.substr(text.size() - size_t(kTitleTail));
}

// The member's item at the shallowest nesting level that holds it; false when none does.
bool selectMemberItem(vqMenu& menu, const char* name) {
    std::string text = name ? name : "";
    for (int level = 0; level < kNestingLevels; ++level) {
        if (menu.selectItemByText(text.c_str(), false, false) != -1) return true;
        text.insert(0, "   ");
    }
    return false;
}

}  // namespace

void showSegmentParent(vqMenu& menu, const AnimTrackSegment& segment,
                       const SceneMember* firstCamera) {
    const NameRef& parent = segment.getParentNode();
    if (DAGNode* member = animlookup::nodeOf(parent)) {
        if (firstCamera && static_cast<const SceneMember*>(member) == firstCamera) {
            menu.selectItemById(kCameraItem);
            menu.setTitle("Camera", true, false);
            return;
        }
        selectMemberItem(menu, member->getName());
        menu.setTitle(parentTitleOf(member->getName()).c_str(), true, false);
        return;
    }
    const char* name = parent.getName();
    const size_t prefixLength = std::strlen(kTrackerPrefix);
    if (name && std::strncmp(name, kTrackerPrefix, prefixLength) == 0) {
        // strtol takes leading blanks, a sign and the digits, and gives 0 when there are none.
        const int tracker = int(std::strtol(name + prefixLength, nullptr, 10));
        menu.selectItemById(kFirstTrackerItem + tracker);
        menu.setTitle(("External " + std::to_string(tracker)).c_str(), true, false);
        return;
    }
    menu.selectItemById(kNoParentItem);
    menu.setTitle("No Parent", true, false);
}

}  // namespace segmentparent
