#pragma once
// Building outlines, and reading flattened contours and keyword blocks back, in tests.

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/command_io.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "geometry/shape2d_db.h"
#include "profiles/input_profile2.h"

// An outline holding copies of the composites.
inline InputProfile2 outlineOf(std::initializer_list<CompositeCurve2> composites) {
    InputProfile2 outline;
    for (const CompositeCurve2& c : composites)
        outline.appendComposite(c);
    return outline;
}

// One Linear curve through the points, back to the first when closed, as a composite.
inline CompositeCurve2 polyline(std::initializer_list<Vector2> pts, bool close = false) {
    Curve2 c(Curve2::Linear);
    for (const Vector2& p : pts)
        c.addPoint(p[0], p[1]);
    if (close) c.addPoint(pts.begin()[0][0], pts.begin()[0][1]);
    CompositeCurve2 comp;
    comp.appendCurve(c);
    comp.updateConnections();
    return comp;
}

struct FlatContour {
    int kind = -1;
    int tag = -1;
    std::vector<Vector2> points;
    std::vector<Vector2> normals;
    std::vector<Vector2> thirds;

    // Half the shoelace sum, closing from the last point to the first: positive when the
    // contour runs counter-clockwise.
    double signedArea() const {
        double sum = 0.0;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vector2& a = points[i];
            const Vector2& b = points[(i + 1) % points.size()];
            sum += a[0] * b[1] - b[0] * a[1];
        }
        return 0.5 * sum;
    }
};

inline FlatContour readContour(const Shape2DB& db, int i) {
    FlatContour c;
    IntArray p, n, t;
    if (db.getContour(i, c.kind, c.tag, p, n, t) != 0) return c;
    for (int k : p)
        c.points.push_back(*db.getPoint(k));
    for (int k : n)
        c.normals.push_back(db.getNormal(k));
    for (int k : t)
        c.thirds.push_back(db.getTexCoord(k));
    return c;
}

// ------------------------------------------------------------------------- keyword blocks

// The object written as its "begin"/"end" block.
inline std::string blockText(CommandEnabler& object) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    writeBlock(&object, io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// A top-level target whose "begin" hands the block of one class to a given object (or to a
// factory's new object, for scenes).
class BlockLoader : public CommandEnabler {
  public:
    explicit BlockLoader(CommandEnabler* target) : target_(target) {
        registerCommand(
            this, "begin", +[](CommandIO& io, BlockLoader& loader) {
                char name[256];
                int r = io.readToken(name, sizeof name);
                if (r < 0) return r;
                if (std::string(name) != loader.target_->getClassName()) return -1;
                return io.pushTarget(loader.target_);
            });
    }
    int writeCommands(CommandIO&) override { return 0; }
    CommandTable* getCommandTable() override { return classCommandTable<BlockLoader>(); }
    const char* getClassName() override { return "BlockLoader"; }

  private:
    CommandEnabler* target_;
};

// The outcome of reading keyword text as a tolerant loader does: every command is run until the
// input ends, a failing command is counted and the run goes on with the next line.
struct LoadResult {
    int failures = 0;
    std::string firstError;  // the first message any command left
    std::string errors;      // every command's message, one a line
    int finalDepth = 0;      // the reader's target depth at the end
};

inline LoadResult loadText(const std::string& text, CommandEnabler& root) {
    LoadResult out;
    MemCmdIO io(&root);
    io.setInputBytes(text.data(), int64_t(text.size()));
    for (int guard = 0; io.hasInput() && guard < 100000; ++guard) {
        const int r = io.runOneCommand();
        if (io.hasError()) {
            if (out.firstError.empty()) out.firstError = io.errorText();
            out.errors += io.errorText();
            out.errors += '\n';
        }
        if (r == -3) break;
        if (r != 0) ++out.failures;
    }
    out.finalDepth = io.targetDepth();
    return out;
}

// Reads one block of the object's class into it.
inline LoadResult readBlockInto(const std::string& text, CommandEnabler& object) {
    BlockLoader loader(&object);
    return loadText(text, loader);
}
