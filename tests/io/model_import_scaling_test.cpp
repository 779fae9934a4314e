// How the readers' cost grows with the file: a name table of up to 20,000 entries is searched by
// hash, and the objects of a mesh are made in one pass over its faces, so a file four times as
// large takes about four times as long, not sixteen. Each case is timed at two sizes (the best of
// three runs each) and the ratio held well below the square's.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "io/lwo_import.h"
#include "io/model_name_table.h"
#include "io/three_ds_import.h"
#include "tests/io/model_bytes_fixture.h"
#include "tests/support/user_messages_recorder.h"

namespace model_import_scaling_test {

using model_bytes_fixture::Bytes;
using obj_files_fixture::ObjScene;

constexpr int kSmall = 5000;
constexpr int kLarge = 20000;  // four times as large, and the tables' capacity
// Linear work grows four times from kSmall to kLarge, quadratic work sixteen times.
constexpr double kMostRatio = 8.0;

double bestSeconds(const std::function<void()>& run) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void expectLinear(const std::function<void(int)>& run) {
    const double small = bestSeconds([&] { run(kSmall); });
    const double large = bestSeconds([&] { run(kLarge); });
    EXPECT_LT(large, kMostRatio * std::max(small, 1e-3))
        << kSmall << ": " << small << " s, " << kLarge << ": " << large << " s";
}

// The points of n triangles in a row, none sharing a point with another.
Bytes& triangleRow(Bytes& b, int n) {
    for (int i = 0; i < n; ++i)
        b.floats({float(i), 0, 0, float(i) + 1, 0, 0, float(i), 1, 0});
    return b;
}

// n names, each looked up once, and once more ignoring what follows a ".".
TEST(ModelImportScalingTimed, TheNameTableFindsNamesByHash) {
    expectLinear([](int n) {
        ModelNameTable table;
        for (int i = 0; i < n; ++i)
            table.append("Layer " + std::to_string(i) + (i % 2 ? ".1" : ""));
        int found = 0;
        for (int i = 0; i < n; ++i) {
            found += table.find("Layer " + std::to_string(n - 1 - i)) >= 0;
            found += table.findIgnoringSuffix("Layer " + std::to_string(n - 1 - i) + "x") >= 0;
        }
        EXPECT_GE(found, n / 2);
    });
}

// A 3DS file of n materials and one mesh of n faces, all of the first material, with 4n face
// groups naming the last one (for no face): each group a look-up in the table, and every
// material a part the object making must not walk the faces for.
TEST(ModelImportScalingTimed, ThreeDSMaterialsCostTheirLookUpsOnce) {
    expectLinear([](int n) {
        Bytes b(true);
        b.chunk3DS(0x3D3D, [n](Bytes& e) {
            for (int m = 0; m < n; ++m)
                e.chunk3DS(0xAFFF, [m](Bytes& mat) {
                    mat.chunk3DS(0xA000, [m](Bytes& c) { c.cString("M" + std::to_string(m)); });
                });
            e.chunk3DS(0x4000, [n](Bytes& o) {
                o.cString("Mesh");
                o.chunk3DS(0x4100, [n](Bytes& mesh) {
                    mesh.chunk3DS(0x4110, [n](Bytes& p) { triangleRow(p.u16(3 * n), n); });
                    mesh.chunk3DS(0x4120, [n](Bytes& f) {
                        f.u16(n);
                        for (int i = 0; i < n; ++i)
                            f.u16(3 * i).u16(3 * i + 1).u16(3 * i + 2).u16(0);
                        for (int g = 0; g < 4 * n; ++g)
                            f.chunk3DS(0x4130, [n](Bytes& c) {
                                c.cString("M" + std::to_string(n - 1)).u16(0);
                            });
                    });
                });
            });
        });
        ObjScene s;
        UserMessagesRecorder told;
        const std::string path = s.folders.path("table.3ds");
        b.save(path);
        PtrArray<Object*> created;
        ASSERT_EQ(import3DSFile(path.c_str(), s.scene.getRoot(), created), 0);
        EXPECT_EQ(created.count(), 1);
    });
}

// An LWO file of n tags and one layer of n triangles, all of the first tag: the object making
// sorts the faces by tag once instead of walking them for every tag.
TEST(ModelImportScalingTimed, LwoTagsCostOnePassOverThePolygons) {
    expectLinear([](int n) {
        Bytes b(false);
        b.chunkIff("FORM", [n](Bytes& f) {
            f.text("LWO2");
            f.chunkIff("TAGS", [n](Bytes& t) {
                for (int i = 0; i < n; ++i)
                    t.s0("T" + std::to_string(i));
            });
            f.chunkIff("LAYR", [](Bytes& l) { l.u16(0).u16(0).floats({0, 0, 0}).s0("L"); });
            f.chunkIff("PNTS", [n](Bytes& p) { triangleRow(p, n); });
            f.chunkIff("POLS", [n](Bytes& p) {
                p.text("FACE");
                for (int i = 0; i < n; ++i)
                    p.u16(3).u16(3 * i).u16(3 * i + 1).u16(3 * i + 2);
            });
        });
        ObjScene s;
        UserMessagesRecorder told;
        const std::string path = s.folders.path("tags.lwo");
        b.save(path);
        PtrArray<Object*> created;
        ASSERT_EQ(importLwoFile(path.c_str(), s.scene.getRoot(), created), 0);
        EXPECT_EQ(created.count(), 1);
    });
}

}  // namespace model_import_scaling_test
