// The panels' notices to each other: heard at once, by every listener subscribed when the
// announcement starts, once each, and never by one that an earlier listener unsubscribed.

#include "app/commands/ui_notices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class Listener : public UiNoticeListener {
  public:
    Listener(std::string name, std::vector<std::string>& heard) : name_(std::move(name)), heard_(heard) {}
    void onUiNotice(const UiNotice& notice) override {
        heard_.push_back(name_ + ":" + std::to_string(notice.value));
        if (onHeard) onHeard();
    }
    std::function<void()> onHeard;

  private:
    std::string name_;
    std::vector<std::string>& heard_;
};

}  // namespace

TEST(UiNoticesTest, EveryListenerHearsOnceInTheOrderSubscribed) {
    std::vector<std::string> heard;
    UiNotices notices;
    Listener a("a", heard), b("b", heard);
    notices.subscribe(a);
    notices.subscribe(b);
    notices.subscribe(a);
    notices.announce(UiNotice{.kind = UiNotice::Kind::lightChosen, .value = 3});
    EXPECT_EQ(heard, (std::vector<std::string>{"a:3", "b:3"}));
    notices.unsubscribe(a);
    notices.unsubscribe(a);
    notices.announce(UiNotice{.kind = UiNotice::Kind::lightChosen, .value = 4});
    EXPECT_EQ(heard.back(), "b:4");
    EXPECT_EQ(notices.listenerCount(), 1);
}

// A listener's handling may take another listener away (a panel closed by what it heard) or add
// one: the one taken away hears nothing more, the one added hears the next announcement.
TEST(UiNoticesTest, AListenerTakenAwayDuringAnAnnouncementHearsNoMore) {
    std::vector<std::string> heard;
    UiNotices notices;
    Listener a("a", heard), b("b", heard), c("c", heard);
    a.onHeard = [&] {
        notices.unsubscribe(b);
        notices.subscribe(c);
    };
    notices.subscribe(a);
    notices.subscribe(b);
    notices.announce(UiNotice{.value = 1});
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1"}));
    a.onHeard = nullptr;
    notices.announce(UiNotice{.value = 2});
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "a:2", "c:2"}));
}
