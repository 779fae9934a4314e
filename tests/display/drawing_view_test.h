#pragma once
// The title program with the Object Drawing panel driven by xdotool: the panel's vector view
// pictured, clicks and drags in it (in the view's own pixels), the buttons of its tool shelf, and
// the free paths of the project the program saves (Ctrl+S) read back.

#include <gtest/gtest.h>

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
// closing anchor counted once, each as its "p" line) and its handles.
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

// The tool shelf's buttons above the vector view (frame window pixels): Arrow, Shape and Text.
inline constexpr int kShelfButtonY = kPanelTop + 18;
inline constexpr int kArrowButtonX = kPanelLeft + 17, kShapeButtonX = kPanelLeft + 41,
                     kTextButtonX = kPanelLeft + 65;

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
    // The Object Drawing panel from the Panel menu, once its view has drawn.
    void openDrawingPanel() {
        choosePanelItem(kObjectDrawingPanelItem);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(programtest::programWaitFor([&] { return titleview::hasDrawn(drawing()); },
                                                5000))
            << "the Object Drawing frame shows nothing";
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
    std::vector<std::string> at(const Pixel& p) {
        return {"mousemove", "--window", std::to_string(frame), std::to_string(kVectorLeft + p.x),
                std::to_string(kVectorTop + p.y)};
    }
    bool clickInDrawing(const Pixel& p, int clicks = 1) {
        usleep(titleview::kDoubleClickMicroseconds);
        std::vector<std::string> args = at(p);
        args.insert(args.end(), {"click", "--repeat", std::to_string(clicks), "--delay", "80", "1"});
        return displaytest::xdo(args);
    }
    // A press at from, a drag in steps to to, and the release there.
    bool dragInDrawing(const Pixel& from, const Pixel& to) {
        usleep(titleview::kDoubleClickMicroseconds);
        std::vector<std::string> args = at(from);
        args.insert(args.end(), {"mousedown", "1"});
        for (int i = 1; i <= 8; ++i) {
            const std::vector<std::string> step =
                at({from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
            args.insert(args.end(), step.begin(), step.end());
            args.insert(args.end(), {"sleep", "0.03"});
        }
        args.insert(args.end(), {"mouseup", "1"});
        return displaytest::xdo(args);
    }
    // A click on a button of the panel's shelf (its x in frame window pixels).
    bool clickShelfButton(int x) {
        usleep(titleview::kDoubleClickMicroseconds);
        return clickAt(x, kShelfButtonY);
    }
    // The 3D Preview once it has stopped changing for three looks in a row.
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
