#pragma once
// Stored keyword texts (tests/data/keywords) that the writers must give back byte for byte.

#include <fstream>
#include <sstream>
#include <string>
#include "tests/test_folders.h"

// The fixture's bytes ("" when it cannot be read, which no writer's text equals).
inline std::string keywordFixture(const std::string& name) {
    std::ifstream in(testDataFolder() + "/keywords/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
