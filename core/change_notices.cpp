#include "core/change_notices.h"

#include <algorithm>
#include <functional>

namespace {

// Takes every scene replacement out of the notices waiting.
void dropReplacements(std::vector<ChangeNotice>& pending,
                      std::unordered_set<ChangeNotice, ChangeNoticeHash>& pendingSet) {
    const auto isReplacement = [](const ChangeNotice& n) {
        return n.kind == ChangeKind::sceneReplaced;
    };
    for (const ChangeNotice& n : pending)
        if (isReplacement(n)) pendingSet.erase(n);
    pending.erase(std::remove_if(pending.begin(), pending.end(), isReplacement), pending.end());
}

}  // namespace

size_t ChangeNoticeHash::operator()(const ChangeNotice& n) const {
    const size_t a = std::hash<const void*>()(n.member);
    const size_t b = std::hash<const void*>()(n.scene);
    return (a * 31 + b) * 31 + size_t(n.kind);
}

bool ChangeSet::has(ChangeKind kind) const {
    return std::any_of(notices_.begin(), notices_.end(),
                       [kind](const ChangeNotice& n) { return n.kind == kind; });
}

bool ChangeSet::concerns(ChangeKind kind, const SceneMember* member) const {
    return std::any_of(notices_.begin(), notices_.end(), [&](const ChangeNotice& n) {
        return n.kind == kind && (n.member == member || n.member == nullptr);
    });
}

bool ChangeSet::hasAny(std::initializer_list<ChangeKind> kinds) const {
    return std::any_of(kinds.begin(), kinds.end(), [this](ChangeKind k) { return has(k); });
}

void ChangeAnnouncer::announce(const ChangeNotice& notice) {
    const bool first = pending_.empty();
    // A scene replacement takes the place of every replacement waiting: only the latest names
    // a living scene (a load may swap scenes in and out several times, and bring one back), and
    // a scene coming back must not be taken for an equal notice left behind one deleted since.
    if (notice.kind == ChangeKind::sceneReplaced) dropReplacements(pending_, pendingSet_);
    if (!pendingSet_.insert(notice).second) return;
    pending_.push_back(notice);
    if (first && request_ && !delivering_) request_->requestDelivery(*this);
}

void ChangeAnnouncer::withdraw(const ChangeNotice& notice) {
    if (pendingSet_.erase(notice) == 0) return;
    pending_.erase(std::find(pending_.begin(), pending_.end(), notice));
}

void ChangeAnnouncer::subscribe(ChangeListener& listener) {
    if (!isSubscribed(listener)) listeners_.push_back(&listener);
}

void ChangeAnnouncer::unsubscribe(ChangeListener& listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), &listener);
    if (it == listeners_.end()) return;
    // During a delivery the list is being walked: leave a hole, closed when the delivery ends.
    if (delivering_)
        *it = nullptr;
    else
        listeners_.erase(it);
}

bool ChangeAnnouncer::isSubscribed(const ChangeListener& listener) const {
    return std::find(listeners_.begin(), listeners_.end(), &listener) != listeners_.end();
}

void ChangeAnnouncer::deliver() {
    if (delivering_ || pending_.empty()) return;
    delivering_ = true;
    for (int round = 0; round < kMaxRounds && !pending_.empty(); ++round) {
        // The round's notices are taken out first, so that what listeners announce now waits
        // for the next round instead of growing the list being delivered.
        const std::vector<ChangeNotice> notices = std::move(pending_);
        pending_.clear();
        pendingSet_.clear();
        const ChangeSet changes(notices);
        // Listeners subscribed during the round are called from the next round on.
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i)
            if (ChangeListener* listener = listeners_[i]) listener->onChanges(changes);
    }
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
    delivering_ = false;
    // What a listener kept announcing past the last round waits for the next delivery.
    if (!pending_.empty() && request_) request_->requestDelivery(*this);
}
