#pragma once
// The title program with the Object Drawing panel driven as a user does: the project saved and
// read back, the pointer moved, clicked and dragged over the panel's vector view, and the drawing
// waited on until it settles. The display tests of the drawing tools start from here.

#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/display/drawing_view_fixture.h"
#include "tests/display/title_view_fixture.h"

namespace drawingview {

// One path of a saved outline: whether it is closed, its distinct anchors (a joint and the
// closing anchor counted once) and its handles.
struct SavedPath {
    bool closed = false;
    std::set<std::string> anchors;
    int handles = 0;
};

// Every free path of every outline in a saved project.
inline std::vector<SavedPath> savedPaths(const std::string& project) {
    std::vector<SavedPath> paths;
    std::istringstream lines(project);
    std::string line, pending;  // pending: the last "p" line, until its attributes are read
    bool inPath = false;
    const auto flush = [&](bool handle) {
        if (pending.empty()) return;
        if (handle) {
            ++paths.back().handles;
        } else {
            paths.back().anchors.insert(pending);
        }
        pending.clear();
    };
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword, word;
        words >> keyword >> word;
        if (keyword == "begin" && word == "CompositeCurve2") {
            paths.emplace_back();
            inPath = true;
        } else if (!inPath) {
            continue;
        } else if (keyword == "end" && word == "CompositeCurve2") {
            flush(false);
            inPath = false;
        } else if (keyword == "closed" && paths.back().anchors.empty() && pending.empty() &&
                   paths.back().handles == 0) {
            paths.back().closed = word == "1";
        } else if (keyword == "p") {
            flush(false);
            pending = line.substr(line.find('p'));
        } else if (keyword == "pType") {
            flush(true);
        } else if (keyword != "pCorner" && keyword != "pTightness") {
            flush(false);
        }
    }
    return paths;
}


class DrawingViewDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    void SetUp() override {
        TitleViewDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        project = folders.path("Title.vqa");
    }
    refpictures::Picture drawing() {
        return screen.grab(frame, kVectorLeft, kVectorTop, kVectorWidth, kVectorHeight);
    }
    refpictures::Picture panel() {
        return screen.grab(frame, kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
    }
    // The R picked in the 3D Preview, and the Object Drawing panel brought up from the Panel
    // menu showing its outline below its tool shelf.
    void openDrawingOfTheR() {
        const refpictures::Picture unselected = view();
        ASSERT_TRUE(clickAt(titleview::kCharacterX, titleview::kCharacterY));
        ASSERT_TRUE(changesFrom(unselected)) << "the click did not pick the character";
        choosePanelItem(kObjectDrawingPanelItem);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(programtest::programWaitFor(
            [&] {
                const refpictures::Picture p = drawing();
                for (size_t i = 0; i + 3 < p.rgba.size(); i += 4)
                    if (p.rgba[i] < 64 && p.rgba[i + 1] < 64 && p.rgba[i + 2] < 64) return true;
                return false;
            },
            5000))
            << "the Object Drawing frame shows no outline";
        ASSERT_TRUE(settles());
    }
    // Ctrl+S, then the saved project once the program has written it whole.
    std::string save() {
        ::unlink(project.c_str());
        if (!displaytest::xdo({"key", "ctrl+s"})) return "";
        long lastSize = -1;
        int sameLooks = 0;
        std::string text;
        programtest::programWaitFor(
            [&] {
                struct stat st {};
                if (::stat(project.c_str(), &st) != 0) return false;
                sameLooks = st.st_size > 0 && st.st_size == lastSize ? sameLooks + 1 : 0;
                lastSize = long(st.st_size);
                if (sameLooks < 5) return false;
                text = TestFolders::readFile(project);
                return true;
            },
            10000);
        return text;
    }
    // The xdotool words that move the pointer to a pixel of the drawing.
    std::vector<std::string> at(const Pixel& p) {
        return {"mousemove", "--window", std::to_string(frame), std::to_string(kVectorLeft + p.x),
                std::to_string(kVectorTop + p.y)};
    }
    bool clickInDrawing(const Pixel& p) {
        usleep(titleview::kDoubleClickMicroseconds);
        std::vector<std::string> args = at(p);
        args.insert(args.end(), {"click", "1"});
        return displaytest::xdo(args);
    }
    // A press at the first pixel, the pointer through the others, and the release at the last.
    bool strokeInDrawing(const std::vector<Pixel>& path) {
        usleep(titleview::kDoubleClickMicroseconds);
        std::vector<std::string> args = at(path.front());
        args.insert(args.end(), {"mousedown", "1"});
        for (size_t i = 1; i < path.size(); ++i) {
            const std::vector<std::string> step = at(path[i]);
            args.insert(args.end(), step.begin(), step.end());
            args.insert(args.end(), {"sleep", "0.03"});
        }
        args.insert(args.end(), {"mouseup", "1"});
        return displaytest::xdo(args);
    }
    // A press at from, a drag in eight steps to to, and the release there.
    bool dragInDrawing(const Pixel& from, const Pixel& to) {
        std::vector<Pixel> path;
        for (int i = 0; i <= 8; ++i)
            path.push_back({from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
        return strokeInDrawing(path);
    }
    // A click on a button of the panel's tool shelf (its place in the row, 0 the first).
    bool clickShelfButton(int slot) {
        return clickAt(kPanelLeft + kShelfFirstButtonX + slot * kShelfButtonWidth +
                           kShelfButtonWidth / 2,
                       kPanelTop + kShelfButtonCentreY);
    }
    bool settles() {
        refpictures::Picture last = view();
        int same = 0;
        return programtest::programWaitFor(
            [&] {
                const refpictures::Picture now = view();
                same = now.rgba == last.rgba ? same + 1 : 0;
                last = now;
                return same >= 3;
            },
            5000);
    }

    std::string project;
};

}  // namespace drawingview
