#include "io/image_decoder_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

#include "io/decoder/descriptor_messages.h"
#include "platform/folders.h"

extern char** environ;

namespace {

constexpr const char* kProgramName = "tolbrent-image-decoder";
// What is kept of a worker's own error output (a sanitizer's report, a library's complaint).
constexpr size_t kMostErrorOutput = 4096;
// How long past a worker's own limit this side waits for the decoder program's word about it.
constexpr int kGraceSeconds = 10;

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------------------------
// Descriptors

class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

// A pipe: the reading end stays here, the writing end travels.
struct Pipe {
    Descriptor read, write;
    bool open() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return false;
        read.reset(ends[0]);
        write.reset(ends[1]);
        return fcntl(ends[0], F_SETFL, O_NONBLOCK) == 0;
    }
};

std::string failed(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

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

// This process's environment with the dynamic linker told to bind every symbol as the decoder
// program starts: its workers are forked from it and would otherwise each look up, on their
// first file, every library function they call.
std::vector<char*> environmentBindingNow() {
    static char bindNow[] = "LD_BIND_NOW=1";
    std::vector<char*> environment;
    for (char** variable = environ; variable && *variable; ++variable) {
        if (std::strncmp(*variable, "LD_BIND_NOW=", 12) != 0) environment.push_back(*variable);
    }
    environment.push_back(bindNow);
    environment.push_back(nullptr);
    return environment;
}

// ---------------------------------------------------------------------------------------------
// The decoder program, started once and asked for each file

class DecoderServer {
  public:
    // Sends the request with its descriptors, starting the program first when it is not running
    // (or ran another path, or has gone since the last request).
    bool send(const std::string& program, const DecodeRequest& request, const int (&fds)[5],
              std::string* why) {
        std::lock_guard<std::mutex> lock(lock_);
        if (program != program_) stopLocked();
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (control_ < 0 && !startLocked(program, why)) return false;
            if (sendLocked(request, fds)) return true;
            if (errno != EPIPE && errno != ECONNRESET && errno != ENOTCONN) break;
            stopLocked();  // it has gone: once more with a new one
        }
        *why = failed("cannot ask the image decoder");
        return false;
    }

    void stop() {
        std::lock_guard<std::mutex> lock(lock_);
        stopLocked();
    }

    // Collects the program if it has ended, so that the next request starts it again.
    void forgetIfGone() {
        std::lock_guard<std::mutex> lock(lock_);
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            stopLocked();
        }
    }

    int process() {
        std::lock_guard<std::mutex> lock(lock_);
        return pid_;
    }

  private:
    bool startLocked(const std::string& program, std::string* why) {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
            *why = failed("cannot start the image decoder");
            return false;
        }
        Descriptor mine(ends[0]), theirs(ends[1]);
        // Its end of the socket goes on descriptor 3 (a copy numbered above, so placing it never
        // overwrites another); standard input and output lead nowhere.
        Descriptor high(fcntl(theirs.get(), F_DUPFD_CLOEXEC, 10));
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, high.get(), 3);
        posix_spawn_file_actions_addclosefrom_np(&actions, 4);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        std::string name = program, serve = "--serve";
        char* argv[] = {name.data(), serve.data(), nullptr};
        std::vector<char*> environment = environmentBindingNow();
        pid_t pid = -1;
        const int result = high.get() < 0
                               ? errno
                               : posix_spawn(&pid, program.c_str(), &actions, &attributes, argv,
                                             environment.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (result != 0) {
            *why = std::string("cannot start the image decoder ") + program + ": " +
                   std::strerror(result);
            return false;
        }
        pid_ = pid;
        control_ = mine.release();
        program_ = program;
        return true;
    }

    bool sendLocked(const DecodeRequest& request, const int (&fds)[5]) {
        const std::vector<uint8_t> bytes = request.encode();
        return sendWithDescriptors(control_, bytes.data(), bytes.size(), fds, std::size(fds));
    }

    // Closing the socket ends the program (and its workers); it is then collected.
    void stopLocked() {
        if (control_ >= 0) close(control_);
        control_ = -1;
        if (pid_ > 0) {
            while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        pid_ = -1;
        program_.clear();
    }

    std::mutex lock_;
    std::string program_;
    int control_ = -1;
    pid_t pid_ = -1;
};

DecoderServer server;
std::mutex programLock;
std::string chosenProgram;  // empty: search

// ---------------------------------------------------------------------------------------------
// The files the pixels come back in

// Files that carried a decoded picture are used again: a fresh file has its pages found and
// cleared one by one as the worker writes, costing a quarter of a 1080p JPEG's decoding. A file
// has its size from the start and keeps it (makePixelsFile), so one serves again only a picture
// of the same bound (the frames of a sequence, the same picture read again); only files holding
// pages up to this size (a 4K picture with alpha) are kept, and only two.
constexpr int64_t kKeptPixelsFileBytes = int64_t(32) << 20;
constexpr size_t kKeptPixelsFiles = 2;

int64_t sizeOfFile(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 ? int64_t(info.st_size) : -1;
}

}  // namespace

int makePixelsFile(int64_t bytes) {
    const int fd = memfd_create("tolbrent-image-pixels", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return -1;
    const bool sized = bytes <= 0 || ftruncate(fd, off_t(bytes)) == 0;
    const int seals = bytes > 0 ? F_SEAL_SHRINK | F_SEAL_GROW : F_SEAL_SHRINK;
    if (!sized || fcntl(fd, F_ADD_SEALS, seals) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

namespace {

class PixelsFiles {
  public:
    int take(int64_t bytes) {
        if (bytes > 0) {
            std::lock_guard<std::mutex> lock(lock_);
            for (auto it = spare_.begin(); it != spare_.end(); ++it) {
                if (sizeOfFile(*it) != bytes) continue;
                const int fd = *it;
                spare_.erase(it);
                return fd;
            }
        }
        return makePixelsFile(bytes);
    }

    void giveBack(int fd) {
        struct stat info {};
        const int seals = fcntl(fd, F_GET_SEALS);
        if (seals >= 0 && (seals & F_SEAL_GROW) != 0 && fstat(fd, &info) == 0 &&
            int64_t(info.st_blocks) * 512 <= kKeptPixelsFileBytes) {
            std::lock_guard<std::mutex> lock(lock_);
            if (spare_.size() < kKeptPixelsFiles) {
                spare_.push_back(fd);
                return;
            }
        }
        close(fd);
    }

    void drop() {
        std::lock_guard<std::mutex> lock(lock_);
        for (const int fd : spare_)
            close(fd);
        spare_.clear();
    }

  private:
    std::mutex lock_;
    std::vector<int> spare_;
};

PixelsFiles pixelsFiles;

// ---------------------------------------------------------------------------------------------
// Taking the pixels

// Reads size bytes from the start of fd; false when they are not all there.
bool readPixels(int fd, uint8_t* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, out + done, size - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Waiting for a worker

// Reads what is ready on fd into text, keeping at most `most` bytes (the rest is drained and
// dropped, and noted in overflowed); false once the other end is closed.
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
    std::string line = text.substr(0, text.find('\n'));
    return line.size() > 300 ? line.substr(0, 300) + "..." : line;
}

// Why a worker that did not end well ended; "" when it exited cleanly.
std::string describeEnd(const WorkerEnd& end, const std::string& errorOutput) {
    switch (end.reason) {
        case WorkerEnd::kTookTooLong:
            return "reading the file took too long";
        case WorkerEnd::kTookTooMuchMemory:
            return "reading the picture needs more memory than one picture may take";
        case WorkerEnd::kOwnEnd:
            break;
    }
    char text[200];
    if (WIFSIGNALED(end.status)) {
        const int signal = WTERMSIG(end.status);
        if (signal == SIGXCPU || signal == SIGALRM) return "reading the file took too long";
        std::snprintf(text, sizeof text,
                      "the image library failed on this file (its decoder ended with signal %d, "
                      "%s); the file is damaged or not a picture it can read",
                      signal, strsignal(signal));
    } else if (WIFEXITED(end.status) && WEXITSTATUS(end.status) == kWorkerUnconfinedStatus) {
        return "the image decoder could not confine its worker to reading the file (the system "
               "refused its filter of system calls); no file is read without it";
    } else if (WIFEXITED(end.status) && WEXITSTATUS(end.status) != 0) {
        std::snprintf(text, sizeof text,
                      "the image decoder ended without an answer (exit status %d)",
                      WEXITSTATUS(end.status));
    } else {
        return std::string();
    }
    std::string why = text;
    const std::string said = firstLine(errorOutput);
    if (!said.empty()) why += ": " + said;
    return why;
}

// A worker's ends: its report, its error output, the word of how it ended, its pixels.
struct WorkerChannels {
    Pipe report, errors, status;
    Descriptor pixels;
    int process = -1;
    std::string statusBytes;  // what came on the status pipe after the process id
};

// Asks the decoder program for a worker and waits for its process id.
bool startWorker(const std::string& program, int fd, const DecodeRequest& request,
                 int64_t pixelBytes, Clock::time_point deadline, WorkerChannels* worker,
                 std::string* why) {
    worker->statusBytes.clear();
    worker->pixels.reset(pixelsFiles.take(pixelBytes));
    if (!worker->report.open() || !worker->errors.open() || !worker->status.open() ||
        worker->pixels.get() < 0) {
        *why = failed("cannot ask the image decoder");
        return false;
    }
    const int fds[kDecoderRequestFds] = {fd, worker->report.write.get(),
                                         worker->errors.write.get(), worker->pixels.get(),
                                         worker->status.write.get()};
    if (!server.send(program, request, fds, why)) return false;
    // Only the worker and the decoder program hold the writing ends now: their ends close them.
    worker->report.write.reset();
    worker->errors.write.reset();
    worker->status.write.reset();
    std::string& bytes = worker->statusBytes;
    bool open = true;
    while (open && bytes.size() < sizeof(int64_t) && Clock::now() < deadline) {
        pollfd watched{worker->status.read.get(), POLLIN, 0};
        if (poll(&watched, 1, 1000) < 0 && errno != EINTR) break;
        open = drain(worker->status.read.get(), bytes, 64, nullptr);
    }
    if (bytes.size() < sizeof(int64_t)) {
        *why = "the image decoder could not start a worker for the file";
        return false;
    }
    int64_t process = 0;
    std::memcpy(&process, bytes.data(), sizeof process);
    bytes.erase(0, sizeof process);
    worker->process = int(process);
    return true;
}

// What a worker said: its report record (with whether it outgrew the largest report) and its
// error output.
struct WorkerOutput {
    std::string record;
    std::string errorOutput;
    bool recordTooLong = false;
};

// The report and the error output until both close, and the word of how the worker ended (onto
// its status bytes); false, with the reason, when the deadline passed first.
bool collectWorkerOutput(WorkerChannels& worker, Clock::time_point deadline, WorkerOutput* output,
                         std::string* why) {
    bool reportOpen = true, errorOpen = true, statusOpen = true;
    while (reportOpen || errorOpen || statusOpen) {
        pollfd watched[3] = {{reportOpen ? worker.report.read.get() : -1, POLLIN, 0},
                             {errorOpen ? worker.errors.read.get() : -1, POLLIN, 0},
                             {statusOpen ? worker.status.read.get() : -1, POLLIN, 0}};
        const int ready = poll(watched, 3, 1000);
        if (ready < 0 && errno != EINTR) break;
        if (reportOpen && watched[0].revents) {
            reportOpen = drain(worker.report.read.get(), output->record, maxDecodeReportBytes() + 1,
                               &output->recordTooLong);
        }
        if (errorOpen && watched[1].revents) {
            errorOpen =
                drain(worker.errors.read.get(), output->errorOutput, kMostErrorOutput, nullptr);
        }
        if (statusOpen && watched[2].revents) {
            statusOpen = drain(worker.status.read.get(), worker.statusBytes, 64, nullptr);
        }
        if (Clock::now() > deadline) {
            *why = "the image decoder did not say how reading the file ended";
            return false;
        }
    }
    return true;
}

// How the worker ended and what it reported: false, with the reason, when it did not end well or
// its report cannot be read.
bool readWorkerVerdict(const WorkerChannels& worker, const WorkerOutput& output,
                       DecodeReport* report, std::string* why) {
    WorkerEnd end;
    if (!WorkerEnd::parse(reinterpret_cast<const uint8_t*>(worker.statusBytes.data()),
                          worker.statusBytes.size(), &end)) {
        *why = "the image decoder stopped while it read the file";
        return false;
    }
    const std::string ended = describeEnd(end, output.errorOutput);
    if (!ended.empty()) {
        *why = ended;
        return false;
    }
    if (output.recordTooLong ||
        !parseDecodeReport(reinterpret_cast<const uint8_t*>(output.record.data()),
                           output.record.size(), report)) {
        *why = output.record.empty() ? "the image decoder ended without an answer"
                                     : "the image decoder's answer is malformed";
        return false;
    }
    return true;
}

}  // namespace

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

int imageDecoderProcess() {
    return server.process();
}

void stopImageDecoder() {
    server.stop();
    pixelsFiles.drop();
}

bool decodeInDecoderProcess(int fd, int format, const DecoderLimits& limits, DecodedPicture* out,
                            std::string* why, const DecoderOverlap& overlap) {
    const std::string program = imageDecoderProgram();
    if (program.empty()) {
        *why = std::string("the image decoder program (") + kProgramName +
               ") is missing from beside the program";
        return false;
    }
    DecodeRequest request;
    request.format = format;
    request.memoryLimit = limits.memoryBytes;
    request.seconds = limits.seconds;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::seconds((limits.seconds > 0 ? limits.seconds : 3600) +
                                            kGraceSeconds);
    // A decoder program that went while the request was on its way is started again, once.
    // The pixels' file is bounded before the worker has it: by the declared picture, else by
    // all the memory the worker may take.
    const int64_t pixelBytes = limits.pixelBytes > 0 ? limits.pixelBytes : limits.memoryBytes;
    WorkerChannels worker;
    if (!startWorker(program, fd, request, pixelBytes, deadline, &worker, why)) {
        server.forgetIfGone();
        if (!startWorker(program, fd, request, pixelBytes, deadline, &worker, why)) return false;
    }
    Descriptor& pixels = worker.pixels;

    // While the worker decodes: pages for the pixels it will hand back (kept beyond the file's
    // end, so its own sizing of the file decides), and the caller's preparations.
    if (overlap.expectedPixelBytes > 0) {
        fallocate(pixels.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(overlap.expectedPixelBytes));
    }
    if (overlap.prepare) overlap.prepare(worker.process);

    WorkerOutput output;
    if (!collectWorkerOutput(worker, deadline, &output, why) ||
        !readWorkerVerdict(worker, output, &out->report, why))
        return false;
    if (out->report.status != DecodeReport::kDecoded) return true;

    // The pixels must all be in the shared file before any is read, and stay there: a worker
    // gone wrong may keep the file and try to cut it short while its pages are read here, which
    // would end this process; the seal (makePixelsFile) says nobody can, and is checked.
    const uint64_t bytes = out->report.bitmap.pixelBytes();
    struct stat info {};
    const int seals = fcntl(pixels.get(), F_GET_SEALS);
    if (seals < 0 || (seals & F_SEAL_SHRINK) == 0 || fstat(pixels.get(), &info) != 0 ||
        uint64_t(info.st_size) < bytes ||
        (limits.memoryBytes > 0 && bytes > uint64_t(limits.memoryBytes))) {
        *why = "the image decoder's answer is malformed";
        return false;
    }
    out->copy_.reset(new uint8_t[size_t(bytes)]);
    if (!readPixels(pixels.get(), out->copy_.get(), size_t(bytes))) {
        *why = failed("cannot take the decoded pixels");
        return false;
    }
    pixelsFiles.giveBack(pixels.release());
    return true;
}
