#include "app/commands/ui_notices.h"

#include <algorithm>

void UiNotices::subscribe(UiNoticeListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void UiNotices::unsubscribe(UiNoticeListener& listener) {
    std::erase(listeners_, &listener);
}

void UiNotices::announce(const UiNotice& notice) {
    // A listener may unsubscribe itself or another (a panel closed by what it heard): the walk
    // goes over the list as it stood, asking each time whether the listener is still there.
    const std::vector<UiNoticeListener*> hearing = listeners_;
    for (UiNoticeListener* listener : hearing) {
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->onUiNotice(notice);
    }
}
