#pragma once
// Shared by the text block tests: blocks made from plain text, scenes written and read as
// keyword text, a loader that goes on past failing lines, and character objects (test nodes with
// character profiles as their faces, answered through DAGNode::getFaceProfile).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/command_io.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "tests/core/scene_test_members.h"
#include "text/font_catalogue.h"
#include "text/profile_t.h"
#include "text/text_block.h"

namespace textblocks {

// The characters of a block as text (codes above 255 as '?').
inline std::string textOf(const TextBlock& block) {
    std::string text;
    for (int i = 0; i < block.getCharCount(); ++i) {
        const int code = block.getChar(i)->Char;
        text += code <= 255 ? static_cast<char>(code) : '?';
    }
    return text;
}

// Appends the text to the block, every character in the run given.
inline void appendText(TextBlock& block, const std::string& text, int run = 0) {
    for (unsigned char c : text) {
        TextChar* character = block.addChar();
        character->Char = c;
        character->AttrIndex = run;
    }
}

// The run indices of the characters, as a string of digits ("0011").
inline std::string runsOf(const TextBlock& block) {
    std::string runs;
    for (int i = 0; i < block.getCharCount(); ++i)
        runs += std::to_string(block.getChar(i)->AttrIndex);
    return runs;
}

// Every character's run index names a run.
inline ::testing::AssertionResult runsAreConsistent(const TextBlock& block) {
    for (int i = 0; i < block.getCharCount(); ++i) {
        const int run = block.getChar(i)->AttrIndex;
        if (run < 0 || run >= block.getAttrCount()) {
            return ::testing::AssertionFailure()
                   << "character " << i << " names run " << run << " of " << block.getAttrCount();
        }
    }
    return ::testing::AssertionSuccess();
}

// The scene as its "begin SceneX" block.
inline std::string sceneText(SceneX& scene) {
    return writeSceneText(scene);
}

// One object written as its block.
inline std::string blockText(CommandEnabler& object) {
    GlobalMemBlock memory;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&memory);
    writeBlock(&object, io);
    return std::string(static_cast<const char*>(memory.data()), size_t(io.outputEnd()));
}

// Reads an object's block (its "begin" line, when there is one, is passed over) into the object:
// runs commands until the block's "end" line pops it or the input ends. The result of the run;
// message receives the first message.
inline int readInto(CommandEnabler& object, std::string text, std::string* message = nullptr) {
    if (text.rfind("begin ", 0) == 0) text.erase(0, text.find('\n') + 1);
    MemCmdIO io(nullptr);
    io.setInputBytes(text.data(), int64_t(text.size()));
    io.pushTarget(&object);
    return runCommands(io, 0, [&](const char* m) {
        if (message && message->empty()) *message = m;
    });
}

// Reads scene text as a tolerant loader does: a failing line is reported and the reading goes on
// with the next line. The number of failed lines; firstError receives the first message.
inline int loadSceneTolerantly(const std::string& text, SceneX& scene, std::string* firstError) {
    SceneLoader loader(&scene);
    MemCmdIO io(&loader);
    io.setInputBytes(text.data(), int64_t(text.size()));
    int failures = 0;
    while (io.hasInput()) {
        const int result = io.runOneCommand();
        if (io.hasError() && firstError && firstError->empty()) *firstError = io.errorText();
        if (result == -3) break;
        if (result != 0) ++failures;
    }
    if (io.targetDepth() > 1) scene.finishLoading();
    return failures;
}

// A test node standing for an extruded object with a face, or for a text-block null object.
class CharacterNode : public TestNode {
  public:
    CharacterNode(Scene* scene, const char* name, SceneMember* face, bool textBlockNull)
        : TestNode(scene, name), face_(face), textBlockNull_(textBlockNull) {}
    SceneMember* getFaceProfile() override { return face_; }
    bool isTextBlockNull() const override { return textBlockNull_; }

  private:
    SceneMember* face_;
    bool textBlockNull_;
};

// Character objects: nodes standing for extruded objects whose faces are character profiles
// naming a block and a character index.
class CharacterObjects {
  public:
    // An object of the scene showing character index of the block, its face a profile named
    // after it with " face" appended.
    TestNode* add(Scene& scene, const char* name, TextBlock* block, int index) {
        auto* face = new ProfileT(&scene, (std::string(name) + " face").c_str(), block, index);
        return new CharacterNode(&scene, name, face, false);
    }
    // An object whose face is the given member (a profile of another kind, say).
    TestNode* addWithFace(Scene& scene, const char* name, SceneMember* face) {
        return new CharacterNode(&scene, name, face, false);
    }
    // A null object standing for a text block.
    TestNode* addNull(Scene& scene, const char* name) {
        return new CharacterNode(&scene, name, nullptr, true);
    }
};

// A catalogue that is empty for the test and emptied afterwards.
class EmptyCatalogue {
  public:
    EmptyCatalogue() { getFontList().deleteAll(); }
    ~EmptyCatalogue() { getFontList().deleteAll(); }
};

}  // namespace textblocks
