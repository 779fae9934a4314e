#include "platform/movie/library_functions.h"

#include <dlfcn.h>

#include <array>
#include <cstdlib>

namespace platform::movie {

namespace {

// The shared libraries of the major versions the headers were written for.
#define TOLBRENT_MOVIE_SONAME(library, major) "lib" library ".so." AV_STRINGIFY(major)
constexpr std::array<const char*, 4> kLibraryNames = {
    TOLBRENT_MOVIE_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
    TOLBRENT_MOVIE_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    TOLBRENT_MOVIE_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
    TOLBRENT_MOVIE_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
};
#undef TOLBRENT_MOVIE_SONAME

struct LoadedLibraries {
    LibraryFunctions functions;
    std::string error;
};

// The first of the libraries that holds the function, or null.
void* findFunction(const std::array<void*, kLibraryNames.size()>& handles, const char* name) {
    for (void* handle : handles) {
        if (void* function = dlsym(handle, name)) return function;
    }
    return nullptr;
}

// The libraries stay loaded until the process ends: the functions are kept for its whole life.
LoadedLibraries loadLibraries() {
    LoadedLibraries loaded;
    std::array<void*, kLibraryNames.size()> handles{};
    for (size_t i = 0; i < kLibraryNames.size(); ++i) {
        handles[i] = dlopen(kLibraryNames[i], RTLD_NOW | RTLD_LOCAL);
        if (handles[i] == nullptr) {
            loaded.error = std::string("FFmpeg's library ") + kLibraryNames[i] +
                           " is not installed (" + dlerror() + ")";
            return loaded;
        }
    }
    LibraryFunctions& f = loaded.functions;
#define TOLBRENT_MOVIE_FIND_FUNCTION(name)                                                   \
    f.name = reinterpret_cast<decltype(f.name)>(findFunction(handles, #name));               \
    if (f.name == nullptr && loaded.error.empty())                                            \
        loaded.error = "FFmpeg's libraries lack the function " #name;
    TOLBRENT_MOVIE_LIBRARY_FUNCTIONS(TOLBRENT_MOVIE_FIND_FUNCTION)
#undef TOLBRENT_MOVIE_FIND_FUNCTION
    return loaded;
}

const LoadedLibraries& loadedLibraries() {
    static const LoadedLibraries loaded = loadLibraries();
    return loaded;
}

}  // namespace

const LibraryFunctions* libraryFunctions() {
    const LoadedLibraries& loaded = loadedLibraries();
    return loaded.error.empty() ? &loaded.functions : nullptr;
}

const LibraryFunctions& ffmpeg() {
    const LibraryFunctions* functions = libraryFunctions();
    if (functions == nullptr) std::abort();  // a caller that did not check
    return *functions;
}

const std::string& libraryLoadError() { return loadedLibraries().error; }

}  // namespace platform::movie
