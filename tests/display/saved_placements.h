#pragma once
// Each object's translate in a saved project, by name, in the order of the file: what the display
// tests read back of where the program put the objects. Not the program's own cameras ("|..."),
// which the panels place for themselves (the Object List's preview fits the selection).

#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace savedplacements {

struct Placements {
    std::vector<std::string> names;
    std::map<std::string, std::array<double, 3>> translates;
};

inline Placements readPlacements(const std::string& text) {
    Placements out;
    std::istringstream lines(text);
    std::string line, name;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "name") {
            const size_t open = line.find('"'), close = line.rfind('"');
            name = open < close ? line.substr(open + 1, close - open - 1) : "";
        } else if (keyword == "translate" && !name.empty() && name[0] != '|' &&
                   !out.translates.count(name)) {
            std::array<double, 3> t{};
            words >> t[0] >> t[1] >> t[2];
            out.translates[name] = t;
            out.names.push_back(name);
        }
    }
    return out;
}

}  // namespace savedplacements
