#pragma once
// Where the test data lives and where a test program writes the pictures its tests draw for a
// person to look at. Each test program defines these in a small source generated at configure
// time: the test files themselves then carry no checkout path, so the compiler cache serves
// their objects to every checkout of the tree.

#include <string>

std::string testDataFolder();
std::string screenshotFolder();
