#pragma once
// What the binary model file tests share: files written byte by byte in either byte order, with
// chunks whose lengths are filled in when they close, and a description of a scene's meshes by
// value (world positions and texture coordinates per face, numbering and face order aside) to
// compare what was exported with what came back.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/matrix_ops.h"
#include "geometry/packed_obj_db.h"
#include "objects/base/object.h"
#include "tests/io/obj_files_fixture.h"

namespace model_bytes_fixture {

class Bytes {
  public:
    explicit Bytes(bool little) : little_(little) {}

    Bytes& u8(int v) {
        data.push_back(uint8_t(v));
        return *this;
    }
    Bytes& u16(int v) { return put(uint32_t(v), 2); }
    Bytes& u32(uint32_t v) { return put(v, 4); }
    Bytes& f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return put(bits, 4);
    }
    Bytes& floats(std::initializer_list<float> values) {
        for (float v : values)
            f32(v);
        return *this;
    }
    Bytes& text(const std::string& s) {
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& cString(const std::string& s) { return text(s).u8(0); }
    // S0: zero-terminated, padded to an even count.
    Bytes& s0(const std::string& s) {
        cString(s);
        if ((s.size() + 1) % 2) u8(0);
        return *this;
    }

    // A 3DS chunk: 16-bit id, 32-bit length of the whole chunk; body writes its data.
    template <typename Body>
    Bytes& chunk3DS(int id, Body body) {
        const size_t start = data.size();
        u16(id).u32(0);
        body(*this);
        patch(start + 2, uint32_t(data.size() - start));
        return *this;
    }
    // An IFF chunk: 4-byte id, 32-bit length of the data after the header.
    template <typename Body>
    Bytes& chunkIff(const char* id, Body body) {
        const size_t start = data.size();
        text(std::string(id, 4)).u32(0);
        body(*this);
        patch(start + 4, uint32_t(data.size() - start - 8));
        return *this;
    }
    // A "SURF" sub-chunk: 4-byte id, 16-bit length.
    template <typename Body>
    Bytes& subChunk(const char* id, Body body) {
        const size_t start = data.size();
        text(std::string(id, 4)).u16(0);
        body(*this);
        const uint32_t length = uint32_t(data.size() - start - 6);
        data[start + 4] = uint8_t(length >> 8);
        data[start + 5] = uint8_t(length);
        return *this;
    }

    void patch(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data[at + size_t(i)] = uint8_t(little_ ? v >> (8 * i) : v >> (8 * (3 - i)));
    }

    void save(const std::string& path, size_t length = SIZE_MAX) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()),
                  std::streamsize(std::min(length, data.size())));
    }

    std::vector<uint8_t> data;

  private:
    Bytes& put(uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            u8(int(little_ ? v >> (8 * i) : v >> (8 * (n - 1 - i))));
        return *this;
    }
    bool little_;
};

inline std::vector<uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One face by value: its corners' world positions (and texture coordinates when asked), rounded
// to the precision given, in a canonical order, so that numbering and winding do not count.
inline std::vector<std::string> describeFaces(Object& object, int quality, double precision,
                                              bool withTexCoords, bool asTriangles) {
    std::vector<std::string> faces;
    PackedObjDB* mesh = object.getDynamicGeometry(quality, nullptr);
    if (!mesh) return faces;
    const Matrix4 world = object.getWorldMatrix();
    auto corner = [&](int packed) {
        const PackedVertex& v = mesh->vertices[packed];
        const Vector3 p = transformPoint(world, {v.x, v.y, v.z});
        char text[160];
        auto r = [precision](double a) { return std::round(a / precision) * precision + 0.0; };
        if (withTexCoords) {
            std::snprintf(text, sizeof text, "(%.4f %.4f %.4f | %.3f %.3f)", r(p[0]), r(p[1]),
                          r(p[2]), r(v.u), r(v.v));
        } else {
            std::snprintf(text, sizeof text, "(%.4f %.4f %.4f)", r(p[0]), r(p[1]), r(p[2]));
        }
        return std::string(text);
    };
    auto add = [&](std::vector<std::string> corners) {
        std::sort(corners.begin(), corners.end());
        std::string face;
        for (const std::string& c : corners)
            face += c;
        faces.push_back(face);
    };
    for (const PackedElement& e : mesh->elements) {
        if (e.kind != kElementFace || e.count < 3) continue;
        const int* c = &mesh->corners[int(e.first)];
        if (asTriangles) {
            for (int i = 1; i + 1 < int(e.count); ++i)
                add({corner(c[0]), corner(c[i]), corner(c[i + 1])});
        } else {
            std::vector<std::string> corners;
            for (int i = 0; i < int(e.count); ++i)
                corners.push_back(corner(c[i]));
            add(corners);
        }
    }
    std::sort(faces.begin(), faces.end());
    return faces;
}

inline std::vector<std::string> describeAll(const PtrArray<Object*>& objects, int quality,
                                            double precision, bool withTexCoords,
                                            bool asTriangles) {
    std::vector<std::string> all;
    for (Object* object : objects) {
        const std::vector<std::string> faces =
            describeFaces(*object, quality, precision, withTexCoords, asTriangles);
        all.insert(all.end(), faces.begin(), faces.end());
    }
    std::sort(all.begin(), all.end());
    return all;
}

}  // namespace model_bytes_fixture
