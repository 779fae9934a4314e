#pragma once
// The program on the X display with a copy of a fixture project, for the tests that drive its
// Material Editor: started, its frame window found, and the gestures bound to it; at the end the
// frame closed, the program's exit and its sanitizer report checked. The editor's places are in
// the frame window's coordinates, as the default layout shows it at the front of the lower right
// frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/display/display_fixture.h"
#include "tests/display/program_gestures.h"
#include "tests/display/program_process.h"
#include "tests/support/reference_pictures.h"
#include "tests/support/test_folders.h"
#include "tests/test_folders.h"

namespace materialeditorprogram {

constexpr int kEditorLeft = 680, kEditorTop = 492;

class MaterialEditorProgram : public testing::Test {
  protected:
    // Starts the program on a copy of the fixture project of that name.
    void startOn(const std::string& fileName) {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        project = folders.path(fileName);
        TestFolders::writeFile(
            project, TestFolders::readFile(testDataFolder() + "/projects/Flying Title.vqa"));
        ASSERT_TRUE(program.start({project}, folders.path("program.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        user.emplace(screen, program, frame);
    }
    void TearDown() override {
        if (frame == 0 || HasFailure()) return;
        screen.close(frame);
        EXPECT_EQ(program.waitForExit(), 0);
        EXPECT_FALSE(programtest::programHasSanitizerReport(program.errors())) << program.errors();
    }

    struct Rgb {
        int r, g, b;
    };
    Rgb pixel(int x, int y) {
        const refpictures::Picture p = screen.grab(frame, x, y, 1, 1);
        if (p.rgba.size() < 3) return {-1, -1, -1};
        return {p.rgba[0], p.rgba[1], p.rgba[2]};
    }
    static bool isGrey(const Rgb& c) {
        return c.r > 150 && std::abs(c.r - c.g) < 6 && std::abs(c.g - c.b) < 6;
    }
    static bool near(const Rgb& a, const Rgb& b) {
        return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
    }
    // Ctrl+S, then the saved project's text ("" when it was not saved). Saving empties the undo
    // history.
    std::string saved() {
        return programtest::removedThenWritten(project, [&] { return user->keys({"ctrl+s"}); });
    }

    TestFolders folders;
    programtest::ProgramScreen screen;
    programtest::ProgramProcess program;
    Window frame = 0;
    std::optional<programtest::ProgramGestures> user;
    std::string project;
};

}  // namespace materialeditorprogram
