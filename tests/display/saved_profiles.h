#pragma once
// Reading a profile's points back from a project the program saved.

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace savedprofiles {

// The anchors among the points of a profile's "p" lines: a handle's line is followed by its
// "pType" line.
inline std::vector<std::pair<double, double>> profileAnchors(const std::string& project,
                                                      const std::string& profile) {
    std::vector<std::pair<double, double>> anchors;
    std::istringstream lines(project);
    std::string line;
    std::vector<std::string> blocks;
    size_t profileDepth = 0;
    bool pending = false;
    std::pair<double, double> last;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword, word;
        words >> keyword;
        if (pending && keyword != "pType") anchors.push_back(last);
        pending = false;
        if (keyword == "begin") {
            words >> word;
            blocks.push_back(word);
        } else if (keyword == "end") {
            if (profileDepth != 0 && blocks.size() == profileDepth) break;
            if (!blocks.empty()) blocks.pop_back();
        } else if (profileDepth == 0 && keyword == "name" && !blocks.empty() &&
                   blocks.back().rfind("Profile", 0) == 0 &&
                   line.find("\"" + profile + "\"") != std::string::npos) {
            profileDepth = blocks.size();
        } else if (profileDepth != 0 && keyword == "p") {
            std::istringstream values(line.substr(line.find('p') + 1));
            values >> last.first >> last.second;
            pending = true;
        }
    }
    return anchors;
}

}  // namespace savedprofiles
