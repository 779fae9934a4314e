#pragma once
// Key codes as the toolkit delivers them to the text editors: characters below 1000, the keys
// that move and delete from 1000 up.

namespace textkeys {

constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kLineFeedKey = 10;
constexpr int kEnter = 13;
constexpr int kEscapeKey = 27;
constexpr int kTabKey = 1009;
constexpr int kPageUp = 1033;
constexpr int kPageDown = 1034;
constexpr int kEnd = 1035;
constexpr int kHome = 1036;
constexpr int kLeft = 1037;
constexpr int kUp = 1038;
constexpr int kRight = 1039;
constexpr int kDown = 1040;
constexpr int kDelete = 1046;

}  // namespace textkeys
