#pragma once
// Reading a profile's points back from a project the program saved.

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace savedprofiles {

// Each line of the named profile's own block in a saved project (not those of its nested
// blocks' begin and end), with its first word.
inline void forEachProfileLine(
    const std::string& project, const std::string& profile,
    const std::function<void(const std::string&, const std::string&)>& take) {
    std::istringstream lines(project);
    std::string line;
    std::vector<std::string> blocks;  // the classes of the open blocks, outermost first
    size_t profileDepth = 0;          // the depth of the profile's block once found
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword, word;
        words >> keyword >> word;
        if (keyword == "begin") {
            blocks.push_back(word);
        } else if (keyword == "end") {
            if (profileDepth != 0 && blocks.size() == profileDepth) return;
            if (!blocks.empty()) blocks.pop_back();
        } else if (profileDepth == 0 && keyword == "name" && !blocks.empty() &&
                   blocks.back().rfind("Profile", 0) == 0 &&
                   line.find("\"" + profile + "\"") != std::string::npos) {
            profileDepth = blocks.size();
        } else if (profileDepth != 0) {
            take(keyword, line);
        }
    }
}

// The "p" lines of the named profile's block, as written.
inline std::vector<std::string> profilePoints(const std::string& project,
                                              const std::string& profile) {
    std::vector<std::string> points;
    forEachProfileLine(project, profile, [&](const std::string& keyword, const std::string& line) {
        if (keyword == "p") points.push_back(line);
    });
    return points;
}

// The anchors among the points of a profile's "p" lines: a handle's line is followed by its
// "pType" line.
inline std::vector<std::pair<double, double>> profileAnchors(const std::string& project,
                                                             const std::string& profile) {
    std::vector<std::pair<double, double>> anchors;
    bool pending = false;
    std::pair<double, double> last;
    forEachProfileLine(project, profile, [&](const std::string& keyword, const std::string& line) {
        if (pending && keyword != "pType") anchors.push_back(last);
        pending = false;
        if (keyword != "p") return;
        std::istringstream values(line.substr(line.find('p') + 1));
        values >> last.first >> last.second;
        pending = true;
    });
    if (pending) anchors.push_back(last);
    return anchors;
}

}  // namespace savedprofiles
