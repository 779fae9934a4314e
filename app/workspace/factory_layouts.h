#pragma once
// The workspace layouts the program ships: keyword blocks of the frame tree's own format, authored
// for a frames area of (4, 4) to (796, 556) and fitted to the window that adopts them. The first
// is the layout a workspace starts with when no other is recorded, and the one a layout that
// cannot be shown falls back to.

#include <memory>
#include <string>
#include <vector>

class vqFrameTree;

struct FactoryLayout {
    const char* name;
    const char* text;  // one "begin vqFrameTree" block
};

// How many factory layouts there are, and each (null outside).
int factoryLayoutCount();
const FactoryLayout* factoryLayout(int index);

// Every "begin vqFrameTree" block of a text, in order. whole: the text read without a fault (a
// block of another class, a failing line, a block cut short); message: what the stream reported.
struct FrameTreesRead {
    std::vector<std::unique_ptr<vqFrameTree>> trees;
    bool whole = false;
    std::string message;
};
FrameTreesRead readFrameTreesText(const std::string& text);
// The stored tree of the first "begin vqFrameTree" block. Null when the text holds no tree; message
// receives what the stream reported (empty when nothing was wrong).
std::unique_ptr<vqFrameTree> readFrameTreeText(const std::string& text, std::string* message);
// The text writeBlock gives for the tree.
std::string writeFrameTreeText(vqFrameTree& tree);
// The stored tree of factory layout index; null outside.
std::unique_ptr<vqFrameTree> makeFactoryLayout(int index);
