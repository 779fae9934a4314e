// tolbrent-image-decoder: reads image files with the image library, in worker processes of its
// own.
//
// The program that wants pictures starts this one once (image_decoder_process.cpp), with one end
// of a socket on descriptor 3, and sends it a request for every file: the format number and the
// limits, with the file already open and the descriptors the answer goes to. This program hands
// each request to an idle worker (decoder_worker.h): a copy of itself forked with the library
// started, confined to the few system calls decoding needs, which decodes one file after another
// and leaves after any file it could not decode, so a damaged file never shares a process with
// the files after it. A new worker is forked only when none is idle: when a worker has left or
// died, or while several requests are in hand at once (pictures read on several threads). For
// each file this program sets the request's limits on the worker before it hands it the file (the
// worker cannot change them), and the worker decodes it,
// writes the pixels into the shared-memory file and one report record (decoded_bitmap.h). This
// program itself never reads a file: it stops a worker that takes too long or holds too much
// memory, and says how each request ended. A damaged or hostile file can make the library fail,
// overrun its buffers or loop; only its worker ends, and the caller refuses the file.
// A worker says when it takes a request; one that ends before (killed while idle) has read
// nothing of the file, and the request goes to another worker.
//
// It ends when the other end of the socket closes, stopping its workers.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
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
#include <vector>

#include "io/decoder/decoded_bitmap.h"
#include "io/decoder/descriptor_messages.h"
#include "io/decoder/library_messages.h"
#include "io/decoder/program/decoder_worker.h"
#include "io/decoder/program/worker_confinement.h"
#include "io/decoder/program/worker_limits.h"

namespace {

constexpr int kControlFd = 3;
// How often the busy workers' resident memory and deadlines are looked at.
constexpr int kWatchMilliseconds = 20;
// Idle workers kept beyond this many are let go (each holds the library's pages of its own, and
// the memory the last pictures it read took, up to 64 MB).
constexpr size_t kMostIdleWorkers = 4;

// How many workers one request is offered to when each ends before it takes the request.
constexpr int kMostOffers = 3;

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------------------------
// The workers

// A request handed to a worker that has not yet said it took it: kept whole (its bytes and the
// worker's four descriptors), so that a worker that ends before it reads the request (killed
// while idle, or unable to confine itself) costs the file nothing: it goes to another.
struct Offer {
    std::vector<uint8_t> bytes;
    int fds[4] = {-1, -1, -1, -1};
    int made = 0;  // workers it has been handed to

    void release() {
        for (int& fd : fds) {
            if (fd >= 0) close(fd);
            fd = -1;
        }
        bytes.clear();
    }
};

struct Worker {
    pid_t pid = -1;
    int socket = -1;    // this program's end
    int statusFd = -1;  // the status pipe of the request in hand; -1: idle
    Clock::time_point deadline = Clock::time_point::max();
    int64_t residentLimit = 0;  // 0: none
    WorkerEnd::Reason stoppedFor = WorkerEnd::kOwnEnd;
    bool leaving = false;  // takes no more requests
    bool taken = false;    // it has said it took the request in hand
    Offer offer;           // the request in hand until it is taken

    bool idle() const { return statusFd < 0 && !leaving; }
};

// Tells the caller which worker decodes its file: the first thing on the status pipe.
void announce(const Worker& w) {
    const int64_t id = w.pid;
    writeAll(w.statusFd, reinterpret_cast<const uint8_t*>(&id), sizeof id);
}

// Says how the request in hand ended, on its status pipe, and closes it.
void answer(Worker& w, int status, WorkerEnd::Reason reason) {
    if (w.statusFd < 0) return;
    if (!w.taken) announce(w);
    w.offer.release();
    WorkerEnd end;
    end.status = status;
    end.reason = reason;
    const std::vector<uint8_t> record = end.encode();
    writeAll(w.statusFd, record.data(), record.size());
    close(w.statusFd);
    w.statusFd = -1;
}

// Forks a worker; false when the system has no process to spare.
bool startWorker(std::vector<Worker>& workers, const sigset_t& blocked) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        // Its socket at its place, signals as a fresh process has them; it closes the rest.
        if (ends[1] != kWorkerSocketFd) {
            dup2(ends[1], kWorkerSocketFd);
            close(ends[1]);
        }
        sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
        runDecoderWorker();
    }
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return false;
    }
    Worker worker;
    worker.pid = pid;
    worker.socket = ends[0];
    workers.push_back(worker);
    return true;
}

// Hands the request and the worker's four descriptors to a worker, under the request's limits.
bool hand(const Worker& w, const uint8_t* bytes, size_t size, const int* fds) {
    DecodeRequest request;
    if (!DecodeRequest::parse(bytes, size, &request) || setWorkerLimits(w.pid, request) != 0)
        return false;
    return sendWithDescriptors(w.socket, bytes, size, fds, 4);
}

// Gives the request to an idle worker, forking one when none is; the worker, or null when no
// worker could take it.
Worker* dispatch(std::vector<Worker>& workers, const sigset_t& blocked, const uint8_t* bytes,
                 size_t size, const int* fds) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto it = std::find_if(workers.begin(), workers.end(),
                               [](const Worker& w) { return w.idle(); });
        if (it == workers.end()) {
            if (!startWorker(workers, blocked)) return nullptr;
            it = workers.end() - 1;
        }
        if (hand(*it, bytes, size, fds)) return &*it;
        // It went while idle (it is collected when its end is announced): another one.
        it->leaving = true;
        kill(it->pid, SIGKILL);
    }
    return nullptr;
}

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

// ---------------------------------------------------------------------------------------------
// Requests

// Hands the offer to a worker with the caller's status pipe. When no worker can take it, the
// status pipe is closed: the caller sees it close without a worker.
void offerRequest(std::vector<Worker>& workers, const sigset_t& blocked, Offer& request,
                  int statusFd, const Clock::time_point deadline, int64_t residentLimit) {
    Worker* worker =
        ++request.made <= kMostOffers
            ? dispatch(workers, blocked, request.bytes.data(), request.bytes.size(), request.fds)
            : nullptr;
    if (!worker) {
        request.release();
        close(statusFd);
        return;
    }
    worker->offer = std::move(request);
    request = Offer();
    worker->statusFd = statusFd;
    worker->taken = false;
    worker->deadline = deadline;
    worker->residentLimit = residentLimit;
    worker->stoppedFor = WorkerEnd::kOwnEnd;
}

// Receives one request and its descriptors and hands it to a worker; false when the other end
// has closed. A malformed request is dropped (its descriptors closed), as if it never came.
bool receive(std::vector<Worker>& workers, const sigset_t& blocked) {
    uint8_t bytes[64];
    std::vector<int> fds;
    bool cut = false;
    const long n = receiveWithDescriptors(kControlFd, bytes, sizeof bytes, &fds, &cut);
    if (n <= 0) return false;
    DecodeRequest parsed;
    const bool wellFormed = fds.size() == size_t(kDecoderRequestFds) && !cut &&
                            DecodeRequest::parse(bytes, size_t(n), &parsed);
    if (!wellFormed) {
        for (int fd : fds)
            close(fd);
        return true;
    }
    Offer request;
    request.bytes.assign(bytes, bytes + n);
    std::copy(fds.begin(), fds.begin() + 4, request.fds);
    const Clock::time_point deadline = parsed.seconds > 0
                                           ? Clock::now() + std::chrono::seconds(parsed.seconds)
                                           : Clock::time_point::max();
    offerRequest(workers, blocked, request, fds[4], deadline, residentLimitOf(parsed.memoryLimit));
    return true;
}

// Takes a worker's words: that it took the request in hand (the caller then learns which worker
// decodes its file, and the request's descriptors are the worker's alone), and that it is done
// with its file: the request ended well (whatever the report says), and the worker is idle again
// or leaving. True when it takes no more requests: leaving, gone, or saying what it may not; a
// request still in hand is then answered (or offered to another worker) when its end is collected.
bool takeWords(Worker& w) {
    for (;;) {
        char said = 0;
        const ssize_t n = recv(w.socket, &said, 1, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return false;
        if (n == 1 && said == kWorkerTook && w.statusFd >= 0 && !w.taken) {
            w.taken = true;
            w.offer.release();
            announce(w);
            continue;
        }
        if (n == 1 && (said == kWorkerReady || said == kWorkerLeaving) && w.statusFd >= 0 &&
            w.taken && w.stoppedFor == WorkerEnd::kOwnEnd) {
            answer(w, 0, WorkerEnd::kOwnEnd);
            if (said == kWorkerReady) continue;
        }
        w.leaving = true;
        return true;
    }
}

// Hears a worker that is still there; one that will take no more requests and holds none goes.
void hear(Worker& w) {
    if (takeWords(w) && w.statusFd < 0) kill(w.pid, SIGKILL);
}

// Collects the workers that ended and says how the request each had in hand ended. A request
// the worker never took goes to another worker, up to kMostOffers in all: nothing of the file
// was read, so its end says nothing about the file (a worker that cannot confine itself ends
// every time, and the last one's end is the answer).
void reap(std::vector<Worker>& workers, const sigset_t& blocked) {
    for (;;) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid <= 0) return;
        const auto it = std::find_if(workers.begin(), workers.end(),
                                     [pid](const Worker& w) { return w.pid == pid; });
        if (it == workers.end()) continue;
        Worker ended = std::move(*it);
        workers.erase(it);
        // Its last words may have come after this turn's poll looked: a worker that took its
        // request, decoded and left in that moment must not have the request offered again, or
        // a second worker would write a second report into the caller's pipe.
        takeWords(ended);
        close(ended.socket);
        if (ended.statusFd >= 0 && !ended.taken && ended.stoppedFor == WorkerEnd::kOwnEnd &&
            ended.offer.made < kMostOffers) {
            offerRequest(workers, blocked, ended.offer, ended.statusFd, ended.deadline,
                         ended.residentLimit);
            continue;
        }
        answer(ended, status, ended.stoppedFor);
    }
}

// Stops busy workers past their deadline or their memory, and idle ones beyond those kept.
void watch(std::vector<Worker>& workers) {
    const Clock::time_point now = Clock::now();
    size_t idle = 0;
    for (Worker& w : workers) {
        if (w.idle() && ++idle > kMostIdleWorkers) {
            w.leaving = true;
            kill(w.pid, SIGKILL);
        }
        if (w.statusFd < 0 || w.stoppedFor != WorkerEnd::kOwnEnd) continue;
        if (now > w.deadline) {
            w.stoppedFor = WorkerEnd::kTookTooLong;
        } else if (w.residentLimit > 0 && residentBytes(w.pid) > w.residentLimit) {
            w.stoppedFor = WorkerEnd::kTookTooMuchMemory;
        } else {
            continue;
        }
        w.leaving = true;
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
    std::vector<pollfd> watched;
    bool open = true, served = false;
    while (open) {
        // A worker that leaves has nothing more to say: its end is announced.
        watched.assign({{kControlFd, POLLIN, 0}, {children, POLLIN, 0}});
        for (const Worker& w : workers)
            watched.push_back({w.leaving ? -1 : w.socket, POLLIN, 0});
        const bool busy = std::any_of(workers.begin(), workers.end(),
                                      [](const Worker& w) { return w.statusFd >= 0; });
        const int ready = poll(watched.data(), nfds_t(watched.size()),
                               busy ? kWatchMilliseconds : -1);
        if (ready < 0 && errno != EINTR) break;
        // The workers' words first: one that answered and then ended has its answer heard.
        for (size_t i = 2; i < watched.size(); ++i) {
            if (watched[i].revents) hear(workers[i - 2]);
        }
        if (watched[1].revents) {
            signalfd_siginfo info;
            while (read(children, &info, sizeof info) > 0) {
            }
        }
        reap(workers, blocked);
        if (watched[0].revents) {
            open = receive(workers, blocked);
            served = true;
        }
        watch(workers);
        // Once files come, a worker is kept ready: forking it now, while nothing waits for it,
        // keeps the fork off the next request's path when the last idle one has left.
        if (open && served && std::none_of(workers.begin(), workers.end(),
                                           [](const Worker& w) { return w.idle(); })) {
            startWorker(workers, blocked);
        }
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
        writeAll(2, reinterpret_cast<const uint8_t*>(usage), sizeof usage - 1);
        return 2;
    }
    return serve();
}
