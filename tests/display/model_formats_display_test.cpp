// Import 3D Model and Export 3D Model in the program on the X display, driven with xdotool as a
// user drives them: a 3DS file written byte by byte is chosen in the open chooser, and its box
// joins the document and shows in the 3D Preview; the box, selected, is exported to LightWave
// through the save chooser, and the file written is read back here with the program's own reader.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "geometry/packed_obj_db.h"
#include "io/lwo_import.h"
#include "tests/display/program_chooser.h"
#include "tests/display/title_view_fixture.h"
#include "tests/io/model_bytes_fixture.h"

namespace {

using model_bytes_fixture::Bytes;

// The box's half side, and the red of its one material.
constexpr float kHalfSide = 100.0f;
constexpr int kRed = 220, kGreen = 30, kBlue = 30;

// The save chooser's option widgets, measured from the chooser window's bottom left and bottom
// right corners: GTK sizes the file list with the window and keeps these below it.
constexpr int kTypeListFromRight = 128, kTypeListFromBottom = 289;
constexpr int kSelectedObjectsX = 18, kSelectedObjectsFromBottom = 227;
// The LightWave entry's distance below the first entry of the type list (the program's own
// format, which a new program preselects).
constexpr int kLightWaveSteps = 4;

// A 3DS file of one box, its eight corners shared by its twelve triangles, of one red material.
Bytes boxFile() {
    Bytes b(true);
    b.chunk3DS(0x4D4D, [](Bytes& main) {
        main.chunk3DS(0x0002, [](Bytes& v) { v.u32(3); });
        main.chunk3DS(0x3D3D, [](Bytes& editor) {
            editor.chunk3DS(0xAFFF, [](Bytes& m) {
                m.chunk3DS(0xA000, [](Bytes& c) { c.cString("Red"); });
                m.chunk3DS(0xA020, [](Bytes& c) {
                    c.chunk3DS(0x0011, [](Bytes& d) { d.u8(kRed).u8(kGreen).u8(kBlue); });
                });
            });
            editor.chunk3DS(0x4000, [](Bytes& o) {
                o.cString("Box");
                o.chunk3DS(0x4100, [](Bytes& mesh) {
                    // Corner i lies at x, y, z = bits 0, 1, 2 of i, each one end of the side.
                    mesh.chunk3DS(0x4110, [](Bytes& p) {
                        p.u16(8);
                        for (int i = 0; i < 8; ++i)
                            for (int axis = 0; axis < 3; ++axis)
                                p.f32((i >> axis) & 1 ? kHalfSide : -kHalfSide);
                    });
                    mesh.chunk3DS(0x4120, [](Bytes& f) {
                        const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                 {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
                        f.u16(12);
                        for (const auto& q : quads) {
                            f.u16(q[0]).u16(q[1]).u16(q[2]).u16(7);
                            f.u16(q[0]).u16(q[2]).u16(q[3]).u16(7);
                        }
                        f.chunk3DS(0x4130, [](Bytes& g) {
                            g.cString("Red").u16(12);
                            for (int i = 0; i < 12; ++i)
                                g.u16(i);
                        });
                    });
                });
            });
        });
    });
    return b;
}

// How many pixels show the box's red, shaded: red well above green and blue.
int redPixels(const refpictures::Picture& p) {
    int count = 0;
    for (size_t at = 0; at + 3 < p.rgba.size(); at += 4)
        if (p.rgba[at] > p.rgba[at + 1] + 60 && p.rgba[at] > p.rgba[at + 2] + 60) ++count;
    return count;
}

class ModelFormatsDisplayTest : public testing::Test {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        ASSERT_TRUE(program.start({"--new"}, folders.path("formats.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        ASSERT_TRUE(programtest::programWaitFor(
            [&] { return titleview::hasDrawn(views()); }, 40000));
    }
    void TearDown() override {
        // The document is edited: the program is ended without its save question, and what it
        // reported on the way is looked at first.
        if (frame == 0) return;
        const std::string errors = program.errors();
        EXPECT_FALSE(programtest::programHasSanitizerReport(errors)) << errors;
        // A chooser's widgets used after GTK destroyed them show as failed GObject checks.
        EXPECT_EQ(errors.find("GLib-GObject-CRITICAL"), std::string::npos) << errors;
    }

    // The 3D Preview's views, all four, in the frame window.
    refpictures::Picture views() {
        return screen.grab(frame, titleview::kViewLeft, titleview::kViewTop,
                           titleview::kViewWidth, titleview::kViewHeight);
    }
    bool keys(const std::string& combination) {
        return displaytest::xdo(
            {"windowfocus", "--sync", std::to_string(frame), "key", combination});
    }
    // A message box of the program on the screen (it says why a command did nothing).
    bool messageShown() {
        for (const auto& [window, title] : screen.windowsOf(program.pid))
            if (title == "Attention !") return true;
        return false;
    }

    TestFolders folders;
    programtest::ProgramScreen screen;
    programtest::ProgramProcess program;
    Window frame = 0;
};

TEST_F(ModelFormatsDisplayTest, AnImported3DSBoxShowsAndItsSelectionExportsToLightWave) {
    const std::string model = folders.path("box.3ds");
    boxFile().save(model);
    const refpictures::Picture empty = views();
    ASSERT_EQ(redPixels(empty), 0);

    // Object > Import 3D Model through its key.
    ASSERT_TRUE(keys("ctrl+i"));
    ASSERT_TRUE(programtest::typePathIntoChooser(screen, program.pid, "ctrl+l", model));
    ASSERT_TRUE(programtest::programWaitFor([&] { return redPixels(views()) > 5000; }, 15000))
        << "the box did not show in the 3D Preview (" << redPixels(views()) << " red pixels)"
        << (messageShown() ? "; a message box came" : "");

    // Object > Export 3D Model: the LightWave type and the selected objects chosen on the
    // chooser, then the name typed.
    const std::string written = folders.path("exported.lwo");
    ASSERT_TRUE(keys("ctrl+e"));
    Window chooser = 0;
    ASSERT_TRUE(programtest::programWaitFor([&] {
        for (const auto& [window, title] : screen.windowsOf(program.pid))
            if (window != frame) chooser = window;
        return chooser != 0;
    }));
    const auto [width, height] = screen.sizeOf(chooser);
    ASSERT_GT(height, kTypeListFromBottom);
    const std::string id = std::to_string(chooser);
    std::vector<std::string> steps{"sleep", "0.4", "mousemove", "--window", id,
                                   std::to_string(width - kTypeListFromRight),
                                   std::to_string(height - kTypeListFromBottom)};
    // The wheel over the type list steps through its entries without opening it.
    for (int step = 0; step < kLightWaveSteps; ++step)
        steps.insert(steps.end(), {"click", "5", "sleep", "0.1"});
    steps.insert(steps.end(), {"mousemove", "--window", id, std::to_string(kSelectedObjectsX),
                               std::to_string(height - kSelectedObjectsFromBottom), "click",
                               "1", "mousemove", "1270", "1010"});
    ASSERT_TRUE(displaytest::xdo(steps));
    ASSERT_TRUE(programtest::typePathIntoChooser(screen, program.pid, "alt+n", written));
    ASSERT_TRUE(programtest::programWaitFor(
        [&] { return std::filesystem::exists(written) || messageShown(); }, 15000));
    ASSERT_FALSE(messageShown()) << "the export reported a failure";
    ASSERT_TRUE(std::filesystem::exists(written));

    // The file holds the box: its twelve triangles over the same corners.
    obj_files_fixture::ObjScene back;
    PtrArray<Object*> created;
    ASSERT_EQ(importLwoFile(written.c_str(), back.scene.getRoot(), created), 0);
    ASSERT_GT(created.count(), 0);
    EXPECT_EQ(model_bytes_fixture::describeAll(created, 1, 0.01, false, true).size(), 12u);
    int corners = 0;
    double low = 1e30, high = -1e30;
    for (Object* object : created) {
        PackedObjDB* mesh = object->getDynamicGeometry(1, nullptr);
        ASSERT_NE(mesh, nullptr);
        const Matrix4 world = object->getWorldMatrix();
        for (const PackedVertex& v : mesh->vertices) {
            const Vector3 p = transformPoint(world, {v.x, v.y, v.z});
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(std::fabs(p[size_t(axis)]), kHalfSide, 1e-3);
                low = std::min(low, p[size_t(axis)]);
                high = std::max(high, p[size_t(axis)]);
            }
            ++corners;
        }
    }
    EXPECT_GE(corners, 8);
    EXPECT_NEAR(low, -kHalfSide, 1e-3);
    EXPECT_NEAR(high, kHalfSide, 1e-3);
}

}  // namespace
