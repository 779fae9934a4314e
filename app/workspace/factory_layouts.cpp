#include "app/workspace/factory_layouts.h"

#include <iterator>
#include <utility>

#include "app/workspace/vq_frame_tree.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"

namespace {

// Each layout gives every panel it shows the room its controls take on the screens the program
// is used on (1280 x 1024 and larger), or puts it in a frame that scrolls it: the object list and
// drawing want some 290 pixels of height; the timeline's row of controls is 975 pixels long and
// scrolls in a narrower frame.

// The 3D preview with the output over the animation panels on the left; object panels above
// the material and light panels on the right. Every panel of the Panel menu has a tab.
constexpr const char* kStandardLayout = R"(begin vqFrameTree
 Name "Standard"
 TreeType "System"
 ThreeDPanelViewType "One"
 ThreeDPanelHorizSplit 0.5
 ThreeDPanelVertSplit 0.5
 ThreeDPanelCamera1 ""
 ThreeDPanelCamera2 ""
 ThreeDPanelCamera3 ""
 ThreeDPanelCamera4 ""
 begin vqFrameTreeNode
  SplitDirection 1
  FrameRect 4 4 796 556
  SplitAmount 476
  begin vqFrameTreeNode
   SplitDirection 2
   FrameRect 4 4 480 556
   SplitAmount 372
   begin vqFrameTreeNode
    SplitDirection 0
    FrameRect 4 4 480 376
    SplitAmount 238
    Panel 1
    Panel 0
    SelectedPanel 0
   end vqFrameTreeNode
   begin vqFrameTreeNode
    SplitDirection 0
    FrameRect 4 376 480 556
    SplitAmount 238
    Panel 2
    Panel 3
    Panel 16
    SelectedPanel 0
   end vqFrameTreeNode
  end vqFrameTreeNode
  begin vqFrameTreeNode
   SplitDirection 2
   FrameRect 480 4 796 556
   SplitAmount 276
   begin vqFrameTreeNode
    SplitDirection 0
    FrameRect 480 4 796 280
    SplitAmount 158
    Panel 4
    Panel 15
    Panel 14
    SelectedPanel 0
   end vqFrameTreeNode
   begin vqFrameTreeNode
    SplitDirection 0
    FrameRect 480 280 796 556
    SplitAmount 158
    Panel 6
    Panel 8
    Panel 7
    Panel 12
    Panel 5
    Panel 9
    Panel 10
    Panel 11
    SelectedPanel 0
   end vqFrameTreeNode
  end vqFrameTreeNode
 end vqFrameTreeNode
end vqFrameTree
)";

// Object building: the drawing and the object list over the object controls beside a large
// preview, swatches below it.
constexpr const char* kModellingLayout = R"(begin vqFrameTree
 Name "Modelling"
 TreeType "System"
 ThreeDPanelViewType "Four"
 ThreeDPanelHorizSplit 0.5
 ThreeDPanelVertSplit 0.5
 ThreeDPanelCamera1 ""
 ThreeDPanelCamera2 ""
 ThreeDPanelCamera3 ""
 ThreeDPanelCamera4 ""
 begin vqFrameTreeNode
  SplitDirection 1
  FrameRect 4 4 796 556
  SplitAmount 356
  begin vqFrameTreeNode
   SplitDirection 2
   FrameRect 4 4 360 556
   SplitAmount 300
   begin vqFrameTreeNode
    SplitDirection 0
    FrameRect 4 4 360 304
    SplitAmount 178
    Panel 14
    Panel 15
    SelectedPanel 0
   end vqFrameTreeNode
   begin vqFrameTreeNode
    SplitDirection 0
    FrameRect 4 304 360 556
    SplitAmount 178
    Panel 4
    Panel 12
    SelectedPanel 0
   end vqFrameTreeNode
  end vqFrameTreeNode
  begin vqFrameTreeNode
   SplitDirection 2
   FrameRect 360 4 796 556
   SplitAmount 400
   begin vqFrameTreeNode
    SplitDirection 0
    FrameRect 360 4 796 404
    SplitAmount 218
    Panel 1
    SelectedPanel 0
   end vqFrameTreeNode
   begin vqFrameTreeNode
    SplitDirection 0
    FrameRect 360 404 796 556
    SplitAmount 218
    Panel 5
    Panel 8
    SelectedPanel 0
   end vqFrameTreeNode
  end vqFrameTreeNode
 end vqFrameTreeNode
end vqFrameTree
)";

// Animation: the preview and the object list side by side over the full-width timeline.
constexpr const char* kAnimationLayout = R"(begin vqFrameTree
 Name "Animation"
 TreeType "System"
 ThreeDPanelViewType "Two Vertical"
 ThreeDPanelHorizSplit 0.5
 ThreeDPanelVertSplit 0.5
 ThreeDPanelCamera1 ""
 ThreeDPanelCamera2 ""
 ThreeDPanelCamera3 ""
 ThreeDPanelCamera4 ""
 begin vqFrameTreeNode
  SplitDirection 2
  FrameRect 4 4 796 556
  SplitAmount 300
  begin vqFrameTreeNode
   SplitDirection 1
   FrameRect 4 4 796 304
   SplitAmount 540
   begin vqFrameTreeNode
    SplitDirection 0
    FrameRect 4 4 544 304
    SplitAmount 270
    Panel 1
    SelectedPanel 0
   end vqFrameTreeNode
   begin vqFrameTreeNode
    SplitDirection 0
    FrameRect 544 4 796 304
    SplitAmount 126
    Panel 15
    Panel 4
    SelectedPanel 0
   end vqFrameTreeNode
  end vqFrameTreeNode
  begin vqFrameTreeNode
   SplitDirection 0
   FrameRect 4 304 796 556
   SplitAmount 396
   Panel 2
   Panel 3
   SelectedPanel 0
  end vqFrameTreeNode
 end vqFrameTreeNode
end vqFrameTree
)";

constexpr FactoryLayout kFactoryLayouts[] = {
    {"Standard", kStandardLayout},
    {"Modelling", kModellingLayout},
    {"Animation", kAnimationLayout},
};

// The root of a read: each "begin vqFrameTree" block becomes a tree of its own, in the text's
// order; a block of another class fails the read.
class FrameTreeReader : public CommandEnabler {
  public:
    FrameTreeReader() { registerOncePerClass(this, &FrameTreeReader::registerKeywords); }
    int writeCommands(CommandIO&) override { return 0; }
    CommandTable* getCommandTable() override { return classCommandTable<FrameTreeReader>(); }
    const char* getClassName() override { return "FrameTreeReader"; }

    std::vector<std::unique_ptr<vqFrameTree>> trees;

  private:
    void registerKeywords() { registerCommand(this, "begin", &readBegin); }
    static int readBegin(CommandIO& io, FrameTreeReader& reader) {
        char className[64];
        if (io.readToken(className, int(sizeof className)) < 0) return -1;
        if (std::string(className) != "vqFrameTree") {
            io.recordError("Workspace error: block <<%s>> is not a layout.", className);
            skipBlock(io, className);
            return -1;
        }
        reader.trees.push_back(std::make_unique<vqFrameTree>());
        return io.pushTarget(reader.trees.back().get());
    }
};

}  // namespace

int factoryLayoutCount() {
    return int(std::size(kFactoryLayouts));
}

const FactoryLayout* factoryLayout(int index) {
    return index >= 0 && index < factoryLayoutCount() ? &kFactoryLayouts[index] : nullptr;
}

FrameTreesRead readFrameTreesText(const std::string& text) {
    FrameTreeReader reader;
    MemCmdIO io(&reader);
    io.setInputBytes(text.data(), int64_t(text.size()));
    FrameTreesRead read;
    const int result = runCommands(io, 0, [&read](const char* note) {
        if (!read.message.empty()) read.message += "\n";
        read.message += note;
    });
    // A block still open at the end of the text lost its end line: the text was cut short.
    if (io.targetDepth() > 1 && read.message.empty()) read.message = "Workspace error: the text ends inside a layout.";
    read.whole = result == 0 && read.message.empty();
    read.trees = std::move(reader.trees);
    return read;
}

std::unique_ptr<vqFrameTree> readFrameTreeText(const std::string& text, std::string* message) {
    FrameTreesRead read = readFrameTreesText(text);
    if (message) *message = read.message;
    if (read.trees.empty()) return nullptr;
    return std::move(read.trees.front());
}

std::string writeFrameTreeText(vqFrameTree& tree) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    writeBlock(&tree, io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

std::unique_ptr<vqFrameTree> makeFactoryLayout(int index) {
    const FactoryLayout* layout = factoryLayout(index);
    return layout ? readFrameTreeText(layout->text, nullptr) : nullptr;
}
