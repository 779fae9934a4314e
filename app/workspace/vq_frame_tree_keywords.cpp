// The frame tree's keyword block: a vqFrameTree block with its name, type and 3D preview
// settings, holding the root's vqFrameTreeNode block; every node block holds its children's,
// first before second. Each place that keeps a layout writes and reads it this one way.

#include <cstring>
#include <string>

#include "app/panels/vq_panel.h"
#include "app/workspace/vq_frame.h"
#include "app/workspace/vq_frame_tree.h"
#include "core/class_registration.h"
#include "core/command_io.h"

namespace {

constexpr int kWordBufferSize = 64;
constexpr int kLongBufferSize = 256;

struct NamedValue {
    const char* text;
    int value;
};
constexpr NamedValue kTreeTypeTexts[] = {
    {"Current", vqFrameTree::kCurrent},
    {"System", vqFrameTree::kSystem},
    {"User", vqFrameTree::kUser},
    {"Button", vqFrameTree::kButton},
};
constexpr NamedValue kViewTypeTexts[] = {
    {"One", 1}, {"Two Vertical", 2}, {"Two Horizontal", 3}, {"Four", 4}};

int valueOfText(const char* text, const NamedValue* table, int count) {
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(text, table[i].text) == 0) return table[i].value;
    }
    return 0;
}

// One token into an AString; -1 at the end of the input.
int readWord(CommandIO& io, AString& out, int size) {
    std::string buffer(size_t(size), '\0');
    if (io.readToken(buffer.data(), size) < 0) return -1;
    out = buffer.c_str();
    return 0;
}

int readTreeName(CommandIO& io, vqFrameTree& tree) {
    AString text;
    if (readWord(io, text, kLongBufferSize) != 0) return -1;
    tree.setName(text.c_str());
    return 0;
}

int readTreeType(CommandIO& io, vqFrameTree& tree) {
    AString text;
    if (readWord(io, text, kWordBufferSize) != 0) return -1;
    tree.treeType = vqFrameTree::treeTypeFromText(text.c_str());
    return 0;
}

int readViewType(CommandIO& io, vqFrameTree& tree) {
    AString text;
    if (readWord(io, text, kWordBufferSize) != 0) return -1;
    tree.threeDPanelViewType = vqFrameTree::viewTypeFromText(text.c_str());
    return 0;
}

int readHorizSplit(CommandIO& io, vqFrameTree& tree) {
    return io.readDouble(tree.threeDPanelHorizSplit);
}

int readVertSplit(CommandIO& io, vqFrameTree& tree) {
    return io.readDouble(tree.threeDPanelVertSplit);
}

template <int Index>
int readCamera(CommandIO& io, vqFrameTree& tree) {
    return readWord(io, tree.threeDPanelCameras[Index], kWordBufferSize);
}

int readTreeBegin(CommandIO& io, vqFrameTree& tree) {
    char className[kWordBufferSize];
    if (io.readToken(className, kWordBufferSize) < 0) return -1;
    // A second root block replaces nothing: the layout already read stays whole.
    if (tree.root) {
        io.recordError("Layout error: a second root frame in the layout %s.", tree.name.c_str());
        return skipBlock(io, className);
    }
    tree.root = std::make_unique<vqFrameTreeNode>();
    return io.pushTarget(tree.root.get());
}

int readSplitDirection(CommandIO& io, vqFrameTreeNode& node) {
    return io.readOnOff(node.splitDirection);
}

int readSplitAmount(CommandIO& io, vqFrameTreeNode& node) {
    int amount = 0;
    if (io.readOnOff(amount) != 0) return -1;
    node.splitAmount = amount < 0 ? 0 : amount;
    return 0;
}

int readFrameRect(CommandIO& io, vqFrameTreeNode& node) {
    int edges[4] = {};
    for (int& edge : edges) {
        if (io.readOnOff(edge) != 0) return -1;
    }
    node.frameRect.set(edges[0], edges[1], edges[2], edges[3]);
    return 0;
}

int readPanel(CommandIO& io, vqFrameTreeNode& node) {
    int id = 0;
    if (io.readOnOff(id) != 0) return -1;
    node.panelIds.push_back(id);
    return 0;
}

int readSelectedPanel(CommandIO& io, vqFrameTreeNode& node) {
    return io.readOnOff(node.selectedPanel);
}

int readNodeBegin(CommandIO& io, vqFrameTreeNode& node) {
    char className[kWordBufferSize];
    if (io.readToken(className, kWordBufferSize) < 0) return -1;
    // A split has two sides; a third child block would replace the second and lose it.
    if (node.first && node.second) {
        io.recordError("Layout error: a frame split with more than two children.");
        return skipBlock(io, className);
    }
    auto child = std::make_unique<vqFrameTreeNode>();
    vqFrameTreeNode* made = child.get();
    (node.first ? node.second : node.first) = std::move(child);
    return io.pushTarget(made);
}

int readTreeEnd(CommandIO& io, vqFrameTree& tree) {
    return readBlockEnd(io, tree);
}

int readNodeEnd(CommandIO& io, vqFrameTreeNode& node) {
    return readBlockEnd(io, node);
}

}  // namespace

// ---------------------------------------------------------------------------- the tree

int vqFrameTree::treeTypeFromText(const char* text) {
    return text ? valueOfText(text, kTreeTypeTexts, 4) : kCurrent;
}

int vqFrameTree::viewTypeFromText(const char* text) {
    return text ? valueOfText(text, kViewTypeTexts, 4) : 0;
}

const char* vqFrameTree::treeTypeText(int type) {
    return type >= kCurrent && type <= kButton ? kTreeTypeTexts[type].text : "Current";
}

const char* vqFrameTree::viewTypeText(int type) {
    return type >= 1 && type <= 4 ? kViewTypeTexts[type - 1].text : "Undefined";
}

CommandTable* vqFrameTree::getCommandTable() {
    return classCommandTable<vqFrameTree>();
}

void vqFrameTree::registerKeywords() {
    registerCommand(this, "Name", &readTreeName);
    registerCommand(this, "TreeType", &readTreeType);
    registerCommand(this, "ThreeDPanelViewType", &readViewType);
    registerCommand(this, "ThreeDPanelHorizSplit", &readHorizSplit);
    registerCommand(this, "ThreeDPanelVertSplit", &readVertSplit);
    registerCommand(this, "ThreeDPanelCamera1", &readCamera<0>);
    registerCommand(this, "ThreeDPanelCamera2", &readCamera<1>);
    registerCommand(this, "ThreeDPanelCamera3", &readCamera<2>);
    registerCommand(this, "ThreeDPanelCamera4", &readCamera<3>);
    registerCommand(this, "begin", &readTreeBegin);
    registerCommand(this, "end", &readTreeEnd);
}

int vqFrameTree::writeCommands(CommandIO& io) {
    // Texts are written between quotes as they are: the names of workspaces and cameras hold
    // no quotes the reader would have to undo.
    io.writeFormatted("Name \"%s\"\n", name.c_str());
    io.writeFormatted("TreeType \"%s\"\n", treeTypeText(treeType));
    io.writeFormatted("ThreeDPanelViewType \"%s\"\n", viewTypeText(threeDPanelViewType));
    io.writeFormatted("ThreeDPanelHorizSplit %g\n", threeDPanelHorizSplit);
    io.writeFormatted("ThreeDPanelVertSplit %g\n", threeDPanelVertSplit);
    for (int i = 0; i < 4; ++i)
        io.writeFormatted("ThreeDPanelCamera%d \"%s\"\n", i + 1, threeDPanelCameras[i].c_str());
    if (root) writeBlock(root.get(), io);
    return 0;
}

// ---------------------------------------------------------------------------- the nodes

CommandTable* vqFrameTreeNode::getCommandTable() {
    return classCommandTable<vqFrameTreeNode>();
}

void vqFrameTreeNode::registerKeywords() {
    registerCommand(this, "SplitDirection", &readSplitDirection);
    registerCommand(this, "SplitAmount", &readSplitAmount);
    registerCommand(this, "FrameRect", &readFrameRect);
    registerCommand(this, "Panel", &readPanel);
    registerCommand(this, "SelectedPanel", &readSelectedPanel);
    registerCommand(this, "begin", &readNodeBegin);
    registerCommand(this, "end", &readNodeEnd);
}

int vqFrameTreeNode::writeCommands(CommandIO& io) {
    refreshRect();
    io.writeFormatted("SplitDirection %d\n", splitDirection);
    io.writeFormatted("FrameRect %d %d %d %d\n", frameRect.left(), frameRect.top(),
                      frameRect.right(), frameRect.bottom());
    io.writeFormatted("SplitAmount %d\n", splitAmount);
    if (frame) {
        for (int i = 0; i < frame->panelCount(); ++i)
            io.writeFormatted("Panel %d\n", frame->getPanelAt(i)->getPanelId());
        io.writeFormatted("SelectedPanel %d\n", frame->getSelectedIndex());
    } else if (isLeaf()) {
        for (int id : panelIds)
            io.writeFormatted("Panel %d\n", id);
        io.writeFormatted("SelectedPanel %d\n", selectedPanel);
    }
    if (first) writeBlock(first.get(), io);
    if (second) writeBlock(second.get(), io);
    return 0;
}
