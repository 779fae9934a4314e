#include "text/font_file_cache.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "text/font_data.h"

namespace tolbrent {

namespace {

struct CachedFile {
    std::string path;
    uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    FontFileBytes bytes;
    long lastUse = 0;
};

struct Cache {
    std::mutex lock;
    std::vector<CachedFile> files;
    long uses = 0;
    long diskReads = 0;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

// Size and modification time, the marks of a file that has not changed; false when the file
// cannot be looked at.
bool fileMarks(const char* path, uintmax_t& size, std::filesystem::file_time_type& modified) {
    std::error_code error;
    size = std::filesystem::file_size(path, error);
    if (error) return false;
    modified = std::filesystem::last_write_time(path, error);
    return !error;
}

}  // namespace

FontFileBytes FontFileCache::load(const char* path) {
    if (!path || !*path) return nullptr;
    uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    const bool marked = fileMarks(path, size, modified);
    Cache& c = cache();
    {
        std::lock_guard<std::mutex> guard(c.lock);
        for (CachedFile& file : c.files) {
            if (file.path != path) continue;
            if (marked && file.size == size && file.modified == modified) {
                file.lastUse = ++c.uses;
                return file.bytes;
            }
            break;
        }
    }

    auto bytes = std::make_shared<ByteArray>();
    if (readFontFile(path, *bytes) != 0) return nullptr;
    FontFileBytes shared = std::move(bytes);

    std::lock_guard<std::mutex> guard(c.lock);
    ++c.diskReads;
    std::erase_if(c.files, [&](const CachedFile& file) { return file.path == path; });
    if (marked && long(shared->count()) <= kMaxBytes) {
        c.files.push_back(CachedFile{path, size, modified, shared, ++c.uses});
        // The files used longest ago go first, until the rest fit.
        long total = 0;
        for (const CachedFile& file : c.files)
            total += file.bytes->count();
        while (int(c.files.size()) > kMaxFiles || total > kMaxBytes) {
            auto oldest = c.files.begin();
            for (auto it = c.files.begin(); it != c.files.end(); ++it) {
                if (it->lastUse < oldest->lastUse) oldest = it;
            }
            total -= oldest->bytes->count();
            c.files.erase(oldest);
        }
    }
    return shared;
}

long FontFileCache::diskReads() {
    Cache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    return c.diskReads;
}

void FontFileCache::clear() {
    Cache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    c.files.clear();
}

}  // namespace tolbrent
