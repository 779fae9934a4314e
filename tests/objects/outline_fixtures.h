#pragma once
// Glyph outlines kept as text (tests/data/extrusion, the format in its README): one outline a
// file, in font units, its fault on the first line and its units per em on the second, then one
// command a line (M, L, Q, C, Z). They are read into glyph outlines in ems as the font readers
// build them, so a test extrudes the very shape a font once gave.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "profiles/input_profile2.h"
#include "text/glyph_outline_builder.h"

std::string testDataFolder();

namespace outlinefixtures {

struct Fixture {
    std::string fault;  // the first line, without its "# "
    InputProfile2 glyph;  // in ems
    bool read = false;
};

// Reads tests/data/extrusion/<name>. Quadratic outlines (Q) follow the TrueType rule, cubic ones
// (C) are read as CFF contours are; a file that cannot be read gives read false.
inline Fixture readFixture(const std::string& name) {
    Fixture out;
    std::ifstream in(testDataFolder() + "/extrusion/" + name);
    if (!in) return out;
    std::string line;
    std::getline(in, line);
    out.fault = line.size() > 2 ? line.substr(2) : line;
    std::getline(in, line);
    double unitsPerEm = 0.0;
    if (std::sscanf(line.c_str(), "# units per em %lf", &unitsPerEm) != 1 || !(unitsPerEm > 0))
        return out;
    tolbrent::GlyphContourArray contours;
    bool cubic = false;
    tolbrent::GlyphContour* contour = nullptr;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        auto points = [&](bool lastOn) {
            std::vector<tolbrent::GlyphPoint> read;
            int x = 0, y = 0;
            while (words >> x >> y)
                read.emplace_back(x, y, 0);
            if (lastOn && !read.empty()) read.back().onCurve = 1;
            for (const tolbrent::GlyphPoint& p : read)
                contour->append(p);
        };
        if (command == "M") {
            contours.append(tolbrent::GlyphContour());
            contour = &contours[contours.count() - 1];
            points(true);
        } else if (contour && (command == "L" || command == "Q")) {
            points(true);
        } else if (contour && command == "C") {
            cubic = true;
            points(true);
        } else if (contour && command == "Z") {
            // Closed by the first point repeated, as the readers store contours.
            if (contour->count() > 0 && !((*contour)[contour->count() - 1] == (*contour)[0]))
                contour->append((*contour)[0]);
            contour = nullptr;
        }
    }
    tolbrent::GlyphOutlineBuilder builder;
    builder.build(contours, 1.0 / unitsPerEm,
                  cubic ? tolbrent::GlyphContourKind::SfntCubic
                        : tolbrent::GlyphContourKind::Quadratic,
                  out.glyph);
    out.read = out.glyph.getCompositeCount() > 0;
    return out;
}

}  // namespace outlinefixtures
