// rescomp <resources folder> <output .cpp>
// Compiles the program's resource files into C++ tables. The output is rewritten only when its
// text changes, so an unchanged resource folder causes no rebuild.

#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/rescomp/code_writer.h"
#include "tools/rescomp/resource_folder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rescomp <resources folder> <output .cpp>\n");
        return 2;
    }
    std::string text;
    try {
        text = rescomp::generateTables(rescomp::loadResourceFolder(argv[1]));
    } catch (const std::exception& e) {
        // ResourceError names the file and line; the file system's errors (a folder that cannot
        // be listed) name the path.
        std::fprintf(stderr, "rescomp: %s\n", e.what());
        return 1;
    }
    {
        std::ifstream old(argv[2], std::ios::binary);
        std::ostringstream have;
        if (old) have << old.rdbuf();
        if (old && have.str() == text) return 0;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
        std::fprintf(stderr, "rescomp: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
