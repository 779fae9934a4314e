#pragma once
// A temporary folder for a benchmark's files, removed with everything in it when the object goes.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace benchfixture {

class BenchFolder {
  public:
    explicit BenchFolder(const char* tag) {
        std::string pattern = std::string("/tmp/tolbrent-") + tag + "-bench-XXXXXX";
        folder_ = mkdtemp(pattern.data()) ? pattern : "/tmp";
    }
    ~BenchFolder() {
        if (folder_ == "/tmp") return;
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::string path(const std::string& name) const { return folder_ + "/" + name; }

  private:
    std::string folder_;
};

}  // namespace benchfixture
