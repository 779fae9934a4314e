#pragma once
// Writes a resource set as C++: the tables of platform/ui/resource_tables.h.

#include <string>

#include "tools/rescomp/resource_model.h"

namespace rescomp {

// The whole text of resources_gen.cpp.
std::string generateTables(const ResourceSet& set);

// A C++ string literal holding exactly these bytes.
std::string cppString(const std::string& bytes);

}  // namespace rescomp
