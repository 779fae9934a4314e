#pragma once
// Whether a step announced every member it changed: the saved text of each member of a scene
// taken before the step, compared after it with the notices the step left waiting. A member whose
// text changed (or that is new) and that no notice names fails the test with its name, so a
// setter or command that forgets to announce is caught wherever this runs. The scene-wide
// members (the animation globals, the root) are announced by notices about the scene as a whole,
// and a member whose text changed only in the name of a member announced as renamed by that
// rename. A test whose steps change what no listener shows (the selection marks a restore gives
// back, announced by the selection's own commands) leaves it out of the texts compared.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/change_notices.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "tests/support/keyword_blocks.h"

class MemberTextsBefore {
  public:
    // What of a member's saved text is compared (all of it unless told).
    using TextShown = std::function<std::string(const std::string&)>;

    explicit MemberTextsBefore(const SceneX& scene, TextShown shown = {})
        : scene_(scene), shown_(std::move(shown)) {
        forEachMember([&](SceneMember& m) { texts_[&m] = textOf(m); });
    }

    // Fails, naming the member and the step, for each member changed since the texts were taken
    // that none of the notices announced.
    void expectChangesAnnounced(std::span<const ChangeNotice> notices, const std::string& step) const {
        forEachMember([&](SceneMember& m) {
            const auto before = texts_.find(&m);
            const std::string now = textOf(m);
            if (before != texts_.end() && before->second == now) return;
            EXPECT_TRUE(announced(m, notices) ||
                        (before != texts_.end() && onlyRenamesIn(before->second, now, notices)))
                << step << ": " << (m.getName() ? m.getName() : "(unnamed)")
                << " changed without announcing it ("
                << (before == texts_.end() ? "new" : firstChangedLine(before->second, now)) << ")";
        });
    }

  private:
    std::string textOf(SceneMember& m) const { return shown_ ? shown_(blockText(m)) : blockText(m); }
    // Whether every line that changed names a member the notices announce as renamed: a
    // member's text writes the names of the members it refers to, and a rename is announced for
    // the renamed member, which is what listeners showing a reference follow.
    bool onlyRenamesIn(const std::string& before, const std::string& after,
                       std::span<const ChangeNotice> notices) const {
        std::vector<std::string> names;
        forEachMember([&](SceneMember& m) {
            for (const ChangeNotice& n : notices)
                if (n.kind == ChangeKind::renamed && n.member == &m && m.getName())
                    names.push_back(quoted(m.getName()));
        });
        const std::vector<std::string> was = lines(before), is = lines(after);
        if (names.empty() || was.size() != is.size()) return false;
        for (size_t i = 0; i < is.size(); ++i) {
            if (was[i] == is[i]) continue;
            if (std::none_of(names.begin(), names.end(), [&](const std::string& name) {
                    return is[i].find(name) != std::string::npos;
                }))
                return false;
        }
        return true;
    }
    // A name as the keyword text writes it between quotes.
    static std::string quoted(const std::string& name) {
        std::string out;
        for (char c : name) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out;
    }
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        for (size_t from = 0; from < text.size();) {
            const size_t end = std::min(text.find('\n', from), text.size());
            out.push_back(text.substr(from, end - from));
            from = end + 1;
        }
        return out;
    }
    // The first line of the text after that differs from the text before.
    static std::string firstChangedLine(const std::string& before, const std::string& after) {
        size_t at = 0;
        while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
        const size_t start = after.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t from = start == std::string::npos ? 0 : start + 1;
        return "now \"" + after.substr(from, after.find('\n', from) - from) + "\"";
    }
    template <typename Visit>
    void forEachMember(Visit visit) const {
        for (int type = 0; type < kMemberTypeCount; ++type)
            for (int i = 0; i < scene_.getMemberCount(type); ++i)
                if (SceneMember* m = scene_.getMember(type, i)) visit(*m);
    }
    bool announced(const SceneMember& m, std::span<const ChangeNotice> notices) const {
        const int type = m.getMemberType();
        const bool sceneWide = type == kMemberTypeAnimGlobals || type == kMemberTypeRoot;
        return std::any_of(notices.begin(), notices.end(), [&](const ChangeNotice& n) {
            if (n.member == &m) return true;
            const bool aboutScene = n.member == nullptr && n.scene == &scene_;
            return aboutScene && (sceneWide || n.kind == ChangeKind::sceneReplaced);
        });
    }

    const SceneX& scene_;
    TextShown shown_;
    std::unordered_map<const SceneMember*, std::string> texts_;
};
