// tolbrent-image-decoder: reads image files with the image library, each in a process of its own.
//
// The program that wants pictures starts this one once (image_decoder_process.cpp), with one end
// of a socket on descriptor 3, and sends it a request for every file: the format number and the
// limits, with the file already open and the descriptors the answer goes to. For each request
// this program forks a worker, a fresh copy of itself with the library started and untouched by
// any file. The worker caps its own address space and processor time before it reads a byte of
// the file, decodes it, writes the pixels into the shared-memory file and one report record
// (decoded_bitmap.h), and ends without running exit handlers. This program itself never reads a
// file: it starts workers, stops those that take too long or hold too much memory, and says how
// each ended. A damaged or hostile file can make the library fail, overrun its buffers or loop;
// only its worker ends, and the caller refuses the file.
//
// It ends when the other end of the socket closes, stopping any worker still running.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <FreeImage.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "io/decoder/decoded_bitmap.h"
#include "io/decoder/library_decoder.h"
#include "io/decoder/library_messages.h"

namespace {

constexpr int kControlFd = 3;
// How often the workers' resident memory and deadlines are looked at.
constexpr int kWatchMilliseconds = 20;

using Clock = std::chrono::steady_clock;

bool writeAllTo(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The worker

void setLimit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    setrlimit(resource, &limit);
}

void applyLimits(const DecodeRequest& request) {
    setLimit(RLIMIT_CORE, 0, 0);
    if (request.seconds > 0) {
        // The processor limit signals at the soft mark and kills at the hard one; the alarm
        // covers a worker that waits instead of working (this program stops it too).
        setLimit(RLIMIT_CPU, rlim_t(request.seconds), rlim_t(request.seconds) + 1);
        alarm(unsigned(request.seconds));
    }
    if (request.memoryLimit > 0) {
        if (!kAddressSanitizerBuild) {
            setLimit(RLIMIT_AS, rlim_t(request.memoryLimit), rlim_t(request.memoryLimit));
        }
        // The pixels' shared file is bounded too; growing it past the bound fails plainly.
        signal(SIGXFSZ, SIG_IGN);
        setLimit(RLIMIT_FSIZE, rlim_t(request.memoryLimit), rlim_t(request.memoryLimit));
    }
}

bool writePixels(const uint8_t* pixels, uint64_t bytes) {
    if (ftruncate(kDecoderPixelsFd, off_t(bytes)) != 0) return false;
    uint64_t done = 0;
    while (done < bytes) {
        const size_t chunk = size_t(std::min<uint64_t>(bytes - done, 1u << 24));
        const ssize_t n = pwrite(kDecoderPixelsFd, pixels + done, chunk, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += uint64_t(n);
    }
    return true;
}

// Runs in the forked worker, its descriptors in place; never returns.
[[noreturn]] void work(const DecodeRequest& request) {
    applyLimits(request);
    DecodeReport report;
    try {
        // The decoding is never freed: the worker ends as soon as it has reported.
        const auto* decoding = new LibraryDecoding(kDecoderFileFd, request.format);
        report = decoding->report();
        if (report.status == DecodeReport::kDecoded &&
            !writePixels(decoding->pixels(), report.bitmap.pixelBytes())) {
            report.status = DecodeReport::kRefused;
            report.message = "no memory for the picture";
        }
    } catch (const std::bad_alloc&) {
        report.status = DecodeReport::kRefused;
        report.message = "the picture needs more memory than reading one picture may take";
    }
    const std::vector<uint8_t> record = encodeDecodeReport(report);
    _exit(writeAllTo(kDecoderReportFd, record.data(), record.size()) ? 0 : 3);
}

// ---------------------------------------------------------------------------------------------
// Starting and watching workers

struct Worker {
    pid_t pid;
    int statusFd;
    Clock::time_point deadline;  // time_point::max(): none
    int64_t residentLimit;       // 0: none
    WorkerEnd::Reason stoppedFor = WorkerEnd::kOwnEnd;
};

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

// Receives one request and its descriptors; false when the other end has closed. A malformed
// request is dropped (its descriptors closed), as if it never came.
bool receive(std::vector<Worker>& workers, const sigset_t& blocked) {
    uint8_t bytes[64];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 8)];
    iovec part{bytes, sizeof bytes};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t n;
    do {
        n = recvmsg(kControlFd, &message, MSG_CMSG_CLOEXEC);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    std::vector<int> fds;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
            fds.push_back(fd);
        }
    }
    DecodeRequest request;
    const bool wellFormed = fds.size() == size_t(kDecoderRequestFds) &&
                            !(message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) &&
                            DecodeRequest::parse(bytes, size_t(n), &request);
    if (!wellFormed) {
        for (int fd : fds)
            close(fd);
        return true;
    }
    const int statusFd = fds[4];
    const pid_t pid = fork();
    if (pid == 0) {
        // The worker: its four descriptors at their places (every one received lies above them),
        // nothing else of this program's, signals as a fresh process has them.
        for (int i = 0; i < 4; ++i)
            dup2(fds[size_t(i)], i);
        close_range(4, ~0u, 0);
        sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
        signal(SIGPIPE, SIG_DFL);
        work(request);
    }
    for (int i = 0; i < 4; ++i)
        close(fds[size_t(i)]);
    if (pid < 0) {
        close(statusFd);  // the caller sees the status pipe close without a worker
        return true;
    }
    const int64_t id = pid;
    writeAllTo(statusFd, reinterpret_cast<const uint8_t*>(&id), sizeof id);
    Worker worker{pid, statusFd,
                  request.seconds > 0 ? Clock::now() + std::chrono::seconds(request.seconds)
                                      : Clock::time_point::max(),
                  residentLimitOf(request.memoryLimit)};
    workers.push_back(worker);
    return true;
}

// Collects the workers that ended and says how each did.
void reap(std::vector<Worker>& workers) {
    for (;;) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid <= 0) return;
        const auto it = std::find_if(workers.begin(), workers.end(),
                                     [pid](const Worker& w) { return w.pid == pid; });
        if (it == workers.end()) continue;
        WorkerEnd end;
        end.status = status;
        end.reason = it->stoppedFor;
        const std::vector<uint8_t> record = end.encode();
        writeAllTo(it->statusFd, record.data(), record.size());
        close(it->statusFd);
        workers.erase(it);
    }
}

void watch(std::vector<Worker>& workers) {
    const Clock::time_point now = Clock::now();
    for (Worker& w : workers) {
        if (w.stoppedFor != WorkerEnd::kOwnEnd) continue;
        if (now > w.deadline) {
            w.stoppedFor = WorkerEnd::kTookTooLong;
        } else if (w.residentLimit > 0 && residentBytes(w.pid) > w.residentLimit) {
            w.stoppedFor = WorkerEnd::kTookTooMuchMemory;
        } else {
            continue;
        }
        kill(w.pid, SIGKILL);
    }
}

int serve() {
    // Workers that end are announced on a descriptor, so one wait watches requests and workers.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGCHLD);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    const int children = signalfd(-1, &blocked, SFD_CLOEXEC | SFD_NONBLOCK);
    signal(SIGPIPE, SIG_IGN);  // a caller that gave up closes its pipes
    FreeImage_Initialise(FALSE);
    installLibraryMessageHandlers();

    std::vector<Worker> workers;
    bool open = true;
    while (open) {
        pollfd watched[2] = {{kControlFd, POLLIN, 0}, {children, POLLIN, 0}};
        const int ready = poll(watched, 2, workers.empty() ? -1 : kWatchMilliseconds);
        if (ready < 0 && errno != EINTR) break;
        if (watched[1].revents) {
            signalfd_siginfo info;
            while (read(children, &info, sizeof info) > 0) {
            }
        }
        reap(workers);
        if (watched[0].revents) open = receive(workers, blocked);
        watch(workers);
    }
    // The caller is gone: so are its workers.
    for (const Worker& w : workers)
        kill(w.pid, SIGKILL);
    while (!workers.empty()) {
        int status;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0 && errno != EINTR) break;
        workers.erase(std::remove_if(workers.begin(), workers.end(),
                                     [pid](const Worker& w) { return w.pid == pid; }),
                      workers.end());
    }
    return 0;
}

}  // namespace

// Under AddressSanitizer: freed blocks are held back only a little, so a worker's resident memory
// stays near what it uses (residentLimitOf allows for the rest).
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--serve") != 0 || fcntl(kControlFd, F_GETFD) < 0) {
        static const char usage[] =
            "tolbrent-image-decoder: started by the program to read its image files\n";
        writeAllTo(2, reinterpret_cast<const uint8_t*>(usage), sizeof usage - 1);
        return 2;
    }
    return serve();
}
