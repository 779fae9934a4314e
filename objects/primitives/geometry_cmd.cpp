#include "objects/primitives/geometry_cmd.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "geometry/packed_obj_db.h"

namespace {

constexpr int kMaxCorners = 0xFFFF;  // what an element's corner count holds

// The decimal integer at the start of the token (its sign and digits), 0 when it has none; values
// beyond the integers are held at their ends.
int leadingInteger(const char* text) {
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > int64_t(INT_MAX) + 1) value = int64_t(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return int(value);
}

// Reads three numbers; a value that is not finite becomes 0 and is reported. The reader's
// result (the record is not added on failure).
void makeFinite(CommandIO& io, double& value, const char* what) {
    if (std::isfinite(value)) return;
    io.recordError("Scene error: %s value that is not a number read as 0.", what);
    value = 0.0;
}

int readFiniteVector(CommandIO& io, double* out, const char* what) {
    const int r = io.readVector3(out);
    if (r != 0) return r;
    for (int i = 0; i < 3; ++i)
        makeFinite(io, out[i], what);
    return 0;
}

int readFiniteDouble(CommandIO& io, double& out, const char* what) {
    const int r = io.readDouble(out);
    if (r != 0) return r;
    makeFinite(io, out, what);
    return 0;
}

// A line that cannot be read adds nothing: its damage is reported and the rest of the line passed
// over, so that one damaged line costs only its own record (a load stops at a failing command).
// -3 when the input ended inside it.
int lineFailed(CommandIO& io, const char* what) {
    if (!io.hasInput()) return -3;
    io.recordError("Scene error: mesh %s line could not be read at byte %lld.", what,
                   static_cast<long long>(io.tokenPosition()));
    io.skipRestOfLine();
    return 0;
}

// The next corner token of an element line. A keyword in its place (a line cut short) is left for
// the reader, so that a short or miscounted line cannot swallow the lines after it.
bool readCornerToken(CommandIO& io, char* token, int size) {
    if (io.peekToken(token, size) < 0) return false;
    if (std::isalpha(static_cast<unsigned char>(token[0]))) return false;
    return io.readToken(token, size) >= 0;
}

// An element count read from the line: below 0 is 0, above what an element holds fails.
bool readCount(CommandIO& io, int& count) {
    if (io.readOnOff(count) != 0) return false;
    if (count < 0) count = 0;
    if (count > kMaxCorners) {
        io.recordError("Scene error: mesh element of %d corners.", count);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------- unpacked dialect

int readV(CommandIO& io, GeometryCmd& cmd) {
    Vector3 p{};
    if (readFiniteVector(io, p.data(), "mesh position") != 0) return lineFailed(io, "position");
    cmd.getTarget()->addVertex(p);
    return 0;
}

int readVn(CommandIO& io, GeometryCmd& cmd) {
    Vector3 n{};
    if (readFiniteVector(io, n.data(), "mesh normal") != 0) return lineFailed(io, "normal");
    cmd.getTarget()->addNormal(n);
    return 0;
}

int readVt(CommandIO& io, GeometryCmd& cmd) {
    Vector3 t{};
    if (readFiniteVector(io, t.data(), "mesh texture coordinate") != 0)
        return lineFailed(io, "texture coordinate");
    cmd.getTarget()->addTexCoord(t);
    return 0;
}

// One "vertex/texture/normal" corner token into the element; false when it lacks its slashes.
bool parseCorner(const char* token, GeometryElement& element, bool& hasTexture,
                 bool& hasNormal) {
    const char* slash = std::strchr(token, '/');
    if (!slash) return false;
    element.addVertex(leadingInteger(token));
    const char* rest = slash + 1;
    hasTexture = false;
    if (*rest == '/') {
        ++rest;
    } else {
        const char* second = std::strchr(rest, '/');
        if (!second) return false;
        element.addTexCoord(leadingInteger(rest));
        hasTexture = true;
        rest = second + 1;
    }
    hasNormal = *rest >= '0' && *rest <= '9';
    if (hasNormal) element.addNormal(leadingInteger(rest));
    return true;
}

// An unpacked element: the count (for the "n" forms), the part, then the corner tokens.
int readElement(CommandIO& io, GeometryCmd& cmd, int kind, int fixedCount) {
    int count = fixedCount;
    if (fixedCount < 0 && !readCount(io, count)) return lineFailed(io, "element");
    int part = 0;
    if (io.readOnOff(part) != 0) return lineFailed(io, "element");
    GeometryElement element(cmd.getTarget(), kind);
    element.setPart(part);
    int textured = 0, withNormal = 0;
    char token[CommandIO::kKeywordSize];
    for (int k = 0; k < count; ++k) {
        if (!readCornerToken(io, token, sizeof token)) return lineFailed(io, "element");
        bool hasTexture = false, hasNormal = false;
        if (!parseCorner(token, element, hasTexture, hasNormal)) {
            io.recordError("Scene error: mesh corner \"%s\" is not vertex/texture/normal.", token);
            return lineFailed(io, "element");
        }
        textured += hasTexture ? 1 : 0;
        withNormal += hasNormal ? 1 : 0;
    }
    // A list given on some corners only cannot say which corner an index belongs to: the element
    // is given none of that kind.
    if (textured != count || withNormal != count) {
        GeometryElement whole(cmd.getTarget(), kind);
        whole.setPart(part);
        for (int k = 0; k < count; ++k) {
            whole.addVertex(element.vertices()[k]);
            if (textured == count) whole.addTexCoord(element.texCoords()[k]);
            if (withNormal == count) whole.addNormal(element.normals()[k]);
        }
        whole.addToGeometry();
        return 0;
    }
    element.addToGeometry();
    return 0;
}

template <int kind, int count>
int readFixedElement(CommandIO& io, GeometryCmd& cmd) {
    return readElement(io, cmd, kind, count);
}

template <int kind>
int readCountedElement(CommandIO& io, GeometryCmd& cmd) {
    return readElement(io, cmd, kind, -1);
}

// ---------------------------------------------------------------------------- packed dialect

int readPv(CommandIO& io, GeometryCmd& cmd) {
    double p[3], uv[2], n[3];
    int r = readFiniteVector(io, p, "packed vertex position");
    if (r == 0) r = readFiniteDouble(io, uv[0], "packed vertex texture coordinate");
    if (r == 0) r = readFiniteDouble(io, uv[1], "packed vertex texture coordinate");
    if (r == 0) r = readFiniteVector(io, n, "packed vertex normal");
    if (r != 0) return lineFailed(io, "packed vertex");
    cmd.getTarget()->addPackedVertex(float(p[0]), float(p[1]), float(p[2]), float(uv[0]),
                                     float(uv[1]), float(n[0]), float(n[1]), float(n[2]));
    return 0;
}

// A packed face: [count], part, [part2, flagA, flagB], then the packed-vertex indices.
int readPackedFace(CommandIO& io, GeometryCmd& cmd, int fixedCount, bool allFields) {
    int count = fixedCount;
    if (fixedCount < 0 && !readCount(io, count)) return lineFailed(io, "packed face");
    int part = 0, part2 = 0, flagA = 0, flagB = 0;
    if (io.readOnOff(part) != 0) return lineFailed(io, "packed face");
    part2 = part;
    if (allFields && (io.readOnOff(part2) != 0 || io.readOnOff(flagA) != 0 ||
                      io.readOnOff(flagB) != 0))
        return lineFailed(io, "packed face");
    PackedObjDB& mesh = *cmd.getTarget();
    PackedElement e;
    e.kind = kElementFace;
    e.count = uint16_t(count);
    e.first = uint32_t(mesh.corners.count());
    e.part = int16_t(part);
    e.part2 = uint16_t(part2);
    e.extra = -1;
    e.flagA = flagA != 0 ? 1 : 0;
    e.flagB = flagB != 0 ? 1 : 0;
    char token[CommandIO::kKeywordSize];
    for (int k = 0; k < count; ++k) {
        if (!readCornerToken(io, token, sizeof token)) return lineFailed(io, "packed face");
        mesh.corners.append(leadingInteger(token));
    }
    mesh.elements.append(e);
    return 0;
}

template <int count, bool allFields>
int readPackedFaceOf(CommandIO& io, GeometryCmd& cmd) {
    return readPackedFace(io, cmd, count, allFields);
}

}  // namespace

// ------------------------------------------------------------------------------ the block

GeometryCmd::GeometryCmd(PackedObjDB* target, CommandEnabler* owner, OwnerEnd ownerEnd)
    : target_(target), owner_(owner), ownerEnd_(ownerEnd) {
    static const bool registered = (registerKeywords(classCommandTable<GeometryCmd>()), true);
    (void)registered;
}

CommandTable* GeometryCmd::getCommandTable() {
    return classCommandTable<GeometryCmd>();
}

void GeometryCmd::registerKeywords(CommandTable* table) {
    using G = GeometryCmd;
    registerCommand<G>(table, "v", &readV);
    registerCommand<G>(table, "vn", &readVn);
    registerCommand<G>(table, "vt", &readVt);
    registerCommand<G>(table, "f3", &readFixedElement<kElementFace, 3>);
    registerCommand<G>(table, "f4", &readFixedElement<kElementFace, 4>);
    registerCommand<G>(table, "fn", &readCountedElement<kElementFace>);
    registerCommand<G>(table, "l2", &readFixedElement<kElementPolyline, 2>);
    registerCommand<G>(table, "l3", &readFixedElement<kElementPolyline, 3>);
    registerCommand<G>(table, "l4", &readFixedElement<kElementPolyline, 4>);
    registerCommand<G>(table, "ln", &readCountedElement<kElementPolyline>);
    registerCommand<G>(table, "p", &readFixedElement<kElementPointSet, 1>);
    registerCommand<G>(table, "pn", &readCountedElement<kElementPointSet>);
    registerCommand<G>(table, "pv", &readPv);
    registerCommand<G>(table, "pf3", &readPackedFaceOf<3, false>);
    registerCommand<G>(table, "pf4", &readPackedFaceOf<4, false>);
    registerCommand<G>(table, "pfn", &readPackedFaceOf<-1, false>);
    registerCommand<G>(table, "Pf3", &readPackedFaceOf<3, true>);
    registerCommand<G>(table, "Pf4", &readPackedFaceOf<4, true>);
    registerCommand<G>(table, "Pfn", &readPackedFaceOf<-1, true>);
    registerCommand<G>(table, "end", &readEnd);
}

int GeometryCmd::finishReading() {
    if (!target_) return 0;
    target_->endBuild();
    return target_->removeInvalidElements();
}

int GeometryCmd::readEnd(CommandIO& io, GeometryCmd& cmd) {
    char name[CommandIO::kKeywordSize];
    if (io.readToken(name, sizeof name) < 0) return -1;
    if (std::strcmp(name, kClassName) == 0) {
        cmd.finishReading();
        io.popTarget();
        return 0;
    }
    // The block was cut short and its owner's block ends here: both end, so that what follows
    // is read by the blocks it belongs to.
    const int depth = io.targetDepth();
    if (cmd.owner_ && cmd.ownerEnd_ && depth >= 2 && io.getTarget(depth - 1) == &cmd &&
        io.getTarget(depth - 2) == cmd.owner_ && std::strcmp(name, cmd.owner_->getClassName()) == 0) {
        io.recordError("Scene error: mesh block not closed before \"end %s\".", name);
        cmd.finishReading();
        io.popTarget();
        // The owner's end deletes this reader, and the stream would name a failing command's
        // target after it: the damage is reported by the message above, and the line succeeds.
        cmd.ownerEnd_(io, *cmd.owner_);
        return 0;
    }
    return -1;
}

int GeometryCmd::writeCommands(CommandIO& io) {
    if (!target_) return 0;
    const PackedObjDB& mesh = *target_;
    const int vertexCount = mesh.vertices.count();
    const int cornerCount = mesh.corners.count();
    auto isValid = [&](const PackedElement& e) {
        if (int64_t(e.first) + e.count > cornerCount) return false;
        for (int k = 0; k < e.count; ++k) {
            const int c = mesh.corners[int(e.first) + k];
            if (c < 0 || c >= vertexCount) return false;
        }
        return true;
    };
    int failure = 0;
    auto emit = [&]() {
        if (io.writeLine() != 0 && failure == 0) failure = -1;
    };
    // A face naming a vertex the mesh does not have is not written (nothing it names could be).
    std::vector<int> number(size_t(vertexCount), -1);
    int written = 0;
    for (int f = 0; f < mesh.elements.count(); ++f) {
        const PackedElement& e = mesh.elements[f];
        if (!isValid(e)) continue;
        for (int k = 0; k < e.count; ++k) {
            const int c = mesh.corners[int(e.first) + k];
            if (number[size_t(c)] >= 0) continue;
            number[size_t(c)] = written++;
            const PackedVertex& v = mesh.vertices[c];
            io.formatLine("pv");
            for (float value : {v.x, v.y, v.z, v.u, v.v, v.nx, v.ny, v.nz})
                io.appendLine(" %s", ShortestText(value).c_str());
            io.appendLine("\n");
            emit();
        }
    }
    io.formatLine("# %d packed vertices\n", written);
    emit();
    for (int f = 0; f < mesh.elements.count(); ++f) {
        const PackedElement& e = mesh.elements[f];
        if (e.kind != kElementFace || !isValid(e)) continue;
        if (e.count == 4) {
            io.formatLine("pf4 %d", int(e.part));
        } else if (e.count == 3) {
            io.formatLine("pf3 %d", int(e.part));
        } else {
            io.formatLine("pfn %d %d", int(e.count), int(e.part));
        }
        for (int k = 0; k < e.count; ++k)
            io.appendLine(" %d", number[size_t(mesh.corners[int(e.first) + k])]);
        io.appendLine("\n");
        emit();
    }
    io.formatLine("# %d elements\n", mesh.elements.count());
    emit();
    return failure;
}
