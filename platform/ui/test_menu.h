#pragma once
// Answering pop-up menus in tests. A display that shows no menus (the headless backend) hands
// each pop-up to the next queued responder, which answers as the user would: the command id of
// the item to choose, or 0 to dismiss the menu. An answer naming no item that can be chosen
// (greyed, disabled, missing) dismisses it, as a click on such an item would not choose it. On a
// display the responder is called once the menu is on the screen, and may answer
// kLetUserAnswer after making the input that answers it (xdotool).
//
// A pop-up that finds no responder where nobody else can answer it answers 0 and reports itself
// (onUnanswered), so that the test fails instead of blocking.

#include <functional>
#include <string>

#include "platform/rect.h"

namespace platform {
struct Win;
class Menu;
}  // namespace platform

namespace platform::test {

struct PopupRequest {
    const Menu* menu = nullptr;
    Win* owner = nullptr;
    Point screenPt{};
};

inline constexpr int kLetUserAnswer = -1;

using PopupResponder = std::function<int(const PopupRequest&)>;

// Queues a responder; each answers one pop-up, first queued first.
void respondToPopup(PopupResponder responder);
int pendingPopupResponders();
void clearPopupResponders();
// Called with a description of each pop-up nobody answered (null: a message on stderr).
void onUnansweredPopup(std::function<void(const std::string&)> report);

// The command id of the item at a path of positions (sub-menu entries lead into their menus); 0
// when the path leads to no item.
int itemIdAt(const Menu& menu, std::initializer_list<int> path);

}  // namespace platform::test
