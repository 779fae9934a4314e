#include "io/image_decoder_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/folders.h"

extern char** environ;

namespace {

constexpr const char* kProgramName = "tolbrent-image-decoder";
// How often the decoder's resident memory is looked at while it works.
constexpr int kWatchMilliseconds = 25;
// What is kept of the decoder's own error output (a sanitizer's report, a library's complaint).
constexpr size_t kMostErrorOutput = 4096;

// ---------------------------------------------------------------------------------------------
// Finding the program

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

std::string searchForProgram() {
    const std::string folder = platform::executableFolder();
    for (const std::string& candidate :
         {folder + "/" + kProgramName, folder + "/../libexec/tolbrent/" + kProgramName}) {
        if (isExecutableFile(candidate)) return candidate;
    }
#if defined(TOLBRENT_BINARY_DIR) && defined(TOLBRENT_IMAGE_DECODER_IN_BUILD)
    const std::string binary = TOLBRENT_BINARY_DIR;
    const std::string exe = platform::executablePath();
    if (exe.compare(0, binary.size() + 1, binary + "/") == 0 &&
        isExecutableFile(TOLBRENT_IMAGE_DECODER_IN_BUILD)) {
        return TOLBRENT_IMAGE_DECODER_IN_BUILD;
    }
#endif
    return std::string();
}

std::mutex programLock;
std::string chosenProgram;  // set by the tests; empty: search

// ---------------------------------------------------------------------------------------------
// Descriptors

class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

// A copy of fd numbered 10 or above, so that placing the copies on the decoder's low numbers
// can never overwrite one with another.
int highCopy(int fd) {
    return fcntl(fd, F_DUPFD_CLOEXEC, 10);
}

// ---------------------------------------------------------------------------------------------
// Waiting

int64_t residentBytes(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/statm", int(pid));
    FILE* file = std::fopen(path, "re");
    if (!file) return 0;
    long long size = 0, resident = 0;
    const int read = std::fscanf(file, "%lld %lld", &size, &resident);
    std::fclose(file);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

// Reads what is ready on fd into text, keeping at most `most` bytes (the rest is drained and
// dropped); false once the other end is closed.
bool drain(int fd, std::string& text, size_t most, bool* overflowed) {
    char buffer[16384];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno == EAGAIN;
        if (n == 0) return false;
        const size_t keep = std::min(size_t(n), most - std::min(most, text.size()));
        text.append(buffer, keep);
        if (keep < size_t(n) && overflowed) *overflowed = true;
    }
}

std::string firstLine(const std::string& text) {
    const size_t end = text.find('\n');
    std::string line = text.substr(0, end);
    return line.size() > 300 ? line.substr(0, 300) + "..." : line;
}

std::string describeEnd(int status, const std::string& errorOutput) {
    char text[160];
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        if (signal == SIGXCPU || signal == SIGALRM) return "reading the file took too long";
        std::snprintf(text, sizeof text,
                      "the image library failed on this file (its decoder ended with signal %d, "
                      "%s); the file is damaged or not a picture it can read",
                      signal, strsignal(signal));
    } else {
        std::snprintf(text, sizeof text,
                      "the image decoder ended without an answer (exit status %d)",
                      WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    std::string why = text;
    const std::string said = firstLine(errorOutput);
    if (!said.empty()) why += ": " + said;
    return why;
}

}  // namespace

DecodedPicture::~DecodedPicture() {
    if (mapping_) munmap(mapping_, mappedBytes_);
}

std::string imageDecoderProgram() {
    std::lock_guard<std::mutex> lock(programLock);
    if (!chosenProgram.empty()) return chosenProgram;
    static const std::string found = searchForProgram();
    return found;
}

void setImageDecoderProgram(const std::string& path) {
    std::lock_guard<std::mutex> lock(programLock);
    chosenProgram = path;
}

bool decodeInDecoderProcess(int fd, int format, const DecoderLimits& limits, DecodedPicture* out,
                            std::string* why, const DecoderOverlap& overlap) {
    const std::string program = imageDecoderProgram();
    if (program.empty()) {
        *why = std::string("the image decoder program (") + kProgramName +
               ") is missing from beside the program";
        return false;
    }

    // The decoder's descriptors: the file, the report pipe, its error output, the pixels.
    int reportPipe[2], errorPipe[2];
    if (pipe2(reportPipe, O_CLOEXEC) != 0) {
        *why = std::string("cannot start the image decoder: ") + std::strerror(errno);
        return false;
    }
    Descriptor reportRead(reportPipe[0]), reportWrite(reportPipe[1]);
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        *why = std::string("cannot start the image decoder: ") + std::strerror(errno);
        return false;
    }
    Descriptor errorRead(errorPipe[0]), errorWrite(errorPipe[1]);
    Descriptor pixels(memfd_create("tolbrent-image-pixels", MFD_CLOEXEC));
    Descriptor file(highCopy(fd));
    Descriptor reportHigh(highCopy(reportWrite.get()));
    Descriptor errorHigh(highCopy(errorWrite.get()));
    Descriptor pixelsHigh(pixels.get() >= 0 ? highCopy(pixels.get()) : -1);
    if (pixels.get() < 0 || file.get() < 0 || reportHigh.get() < 0 || errorHigh.get() < 0 ||
        pixelsHigh.get() < 0) {
        *why = std::string("cannot start the image decoder: ") + std::strerror(errno);
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, file.get(), kDecoderFileFd);
    posix_spawn_file_actions_adddup2(&actions, reportHigh.get(), kDecoderReportFd);
    posix_spawn_file_actions_adddup2(&actions, errorHigh.get(), 2);
    posix_spawn_file_actions_adddup2(&actions, pixelsHigh.get(), kDecoderPixelsFd);
    posix_spawn_file_actions_addclosefrom_np(&actions, kDecoderPixelsFd + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    DecodeRequest request;
    request.format = format;
    request.memoryLimit = limits.memoryBytes;
    request.seconds = limits.seconds;
    std::vector<std::string> arguments = request.arguments();
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // Only the decoder holds the writing ends now, so its end closes them.
    for (Descriptor* mine : {&file, &reportHigh, &errorHigh, &pixelsHigh, &reportWrite, &errorWrite})
        mine->reset();
    if (spawned != 0) {
        *why = std::string("cannot start the image decoder ") + program + ": " +
               std::strerror(spawned);
        return false;
    }

    // While the decoder starts and decodes: pages for the pixels it will hand back (kept beyond
    // the file's end, so its own sizing of the file decides), and the caller's preparations.
    if (overlap.expectedPixelBytes > 0) {
        fallocate(pixels.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(overlap.expectedPixelBytes));
    }
    if (overlap.prepare) {
        try {
            overlap.prepare();
        } catch (...) {
            kill(pid, SIGKILL);
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            throw;
        }
    }

    // Collect the report and the error output until both close, within the limits.
    fcntl(reportRead.get(), F_SETFL, O_NONBLOCK);
    fcntl(errorRead.get(), F_SETFL, O_NONBLOCK);
    std::string record, errorOutput;
    bool recordTooLong = false;
    bool reportOpen = true, errorOpen = true;
    const char* broken = nullptr;
    // Under AddressSanitizer the decoder's memory also holds the sanitizer's shadow (an eighth
    // more, with the blocks' guard zones), its small quarantine of freed blocks and its tables.
    const int64_t residentLimit =
        limits.memoryBytes <= 0 ? 0
        : kAddressSanitizerBuild ? limits.memoryBytes + limits.memoryBytes / 4 + (128ll << 20)
                                 : limits.memoryBytes;
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::seconds(limits.seconds > 0 ? limits.seconds + 1 : 3600);
    while ((reportOpen || errorOpen) && !broken) {
        pollfd watched[2] = {{reportOpen ? reportRead.get() : -1, POLLIN, 0},
                             {errorOpen ? errorRead.get() : -1, POLLIN, 0}};
        const int ready = poll(watched, 2, kWatchMilliseconds);
        if (ready < 0 && errno != EINTR) {
            broken = "lost touch with the image decoder";
        } else if (ready > 0) {
            if (reportOpen && watched[0].revents) {
                reportOpen = drain(reportRead.get(), record, maxDecodeReportBytes() + 1,
                                   &recordTooLong);
            }
            if (errorOpen && watched[1].revents) {
                errorOpen = drain(errorRead.get(), errorOutput, kMostErrorOutput, nullptr);
            }
        }
        if (recordTooLong) broken = "the image decoder's answer is malformed";
        if (std::chrono::steady_clock::now() > deadline) broken = "reading the file took too long";
        if (residentLimit > 0 && residentBytes(pid) > residentLimit) {
            broken = "reading the picture needs more memory than one picture may take";
        }
    }
    if (broken) kill(pid, SIGKILL);
    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);

    if (broken) {
        *why = broken;
        return false;
    }
    // A decoder that ended by a signal or with an error said nothing to be trusted. (When the
    // program's owner reaps children itself, the status is lost: the report decides alone.)
    const bool exitedCleanly = waited != pid || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (!exitedCleanly) {
        *why = describeEnd(status, errorOutput);
        return false;
    }
    if (!parseDecodeReport(reinterpret_cast<const uint8_t*>(record.data()), record.size(),
                           &out->report)) {
        *why = record.empty() ? "the image decoder ended without an answer"
                              : "the image decoder's answer is malformed";
        return false;
    }
    if (out->report.status != DecodeReport::kDecoded) return true;

    // The pixels must all be in the shared file before any is read.
    const uint64_t bytes = out->report.bitmap.pixelBytes();
    struct stat info {};
    if (fstat(pixels.get(), &info) != 0 || uint64_t(info.st_size) < bytes ||
        (limits.memoryBytes > 0 && bytes > uint64_t(limits.memoryBytes))) {
        *why = "the image decoder's answer is malformed";
        return false;
    }
    void* mapping = mmap(nullptr, size_t(bytes), PROT_READ, MAP_SHARED | MAP_POPULATE,
                         pixels.get(), 0);
    if (mapping == MAP_FAILED) {
        *why = std::string("cannot take the decoded pixels: ") + std::strerror(errno);
        return false;
    }
    out->mapping_ = mapping;
    out->mappedBytes_ = size_t(bytes);
    return true;
}
