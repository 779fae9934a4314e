// The decoder workers' filter of system calls, put on a process forked here: what a worker needs
// (reading the descriptor it is handed, writing its answer, plain memory, ending) still works, and
// what a file that took over the image library would want (opening a file, starting a program,
// forking, connecting anywhere, executable memory, lifting its limits, growing the pixels' shared
// file to fill memory) is refused: the process is ended, or under the sanitizers (and for the
// sealed file always) the call fails with EPERM.

#include "io/decoder/program/worker_confinement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "io/image_decoder_process.h"
#include "tests/io/image_files_fixture.h"

namespace {

// How the confined child's one call ended, as its exit status.
constexpr int kConfinedCallWorked = 0;
constexpr int kConfinedCallRefused = 1;
constexpr int kConfinedCallFailedOtherwise = 2;
constexpr int kConfinedNotConfined = 3;

// The outcome of a call: its result, and whether it failed for want of permission.
int confinedOutcome(bool worked) {
    if (worked) return kConfinedCallWorked;
    return errno == EPERM ? kConfinedCallRefused : kConfinedCallFailedOtherwise;
}

// What the child has before it is confined: a file of the test's own (its path, and its folder
// open), a pipe whose reading end holds a byte waiting, the test's process, and a pixels file
// made as the reading side makes one for a picture of kConfinedPixelBytes.
struct ConfinedInputs {
    std::string file, name;
    int folder = -1;
    int pipeRead = -1, pipeWrite = -1;
    pid_t other = -1;
    int pixels = -1;
};
constexpr int64_t kConfinedPixelBytes = 64 * 64 * 4;
// The limit on the size of files the child runs under, as the decoder program sets it.
constexpr rlim_t kConfinedFileSizeLimit = rlim_t(1) << 20;

// Runs the call in a child confined as a worker is; how the child ended.
int statusOfConfinedCall(int (*call)(const ConfinedInputs&), const ConfinedInputs& inputs) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        rlimit fileSize{};
        getrlimit(RLIMIT_FSIZE, &fileSize);
        fileSize.rlim_cur = kConfinedFileSizeLimit;
        setrlimit(RLIMIT_FSIZE, &fileSize);
        signal(SIGXFSZ, SIG_IGN);
        if (!confineWorker()) _exit(kConfinedNotConfined);
        _exit(call(inputs));
    }
    int status = -1;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

bool confinedCallWorked(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == kConfinedCallWorked;
}

bool confinedCallRefused(int status) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) ||
           (WIFEXITED(status) && WEXITSTATUS(status) == kConfinedCallRefused);
}

int confinedReadHanded(const ConfinedInputs& in) {
    char byte = 0;
    return confinedOutcome(read(in.pipeRead, &byte, 1) == 1 && byte == 'p');
}

int confinedWriteAnswer(const ConfinedInputs& in) {
    return confinedOutcome(write(in.pipeWrite, "p", 1) == 1);
}

int confinedPlainMemory(const ConfinedInputs&) {
    void* pages =
        mmap(nullptr, 1 << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return confinedOutcome(pages != MAP_FAILED && munmap(pages, 1 << 20) == 0);
}

int confinedOpenForReading(const ConfinedInputs& in) {
    return confinedOutcome(open(in.file.c_str(), O_RDONLY | O_CLOEXEC) >= 0);
}

int confinedOpenInFolder(const ConfinedInputs& in) {
    return confinedOutcome(openat(in.folder, in.name.c_str(), O_RDONLY | O_CLOEXEC) >= 0);
}

int confinedCreateFile(const ConfinedInputs& in) {
    const std::string made = in.file + ".made";
    return confinedOutcome(open(made.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600) >= 0);
}

int confinedStartProgram(const ConfinedInputs&) {
    char program[] = "/bin/true";
    char* argv[] = {program, nullptr};
    char* environment[] = {nullptr};
    execve(program, argv, environment);
    return confinedOutcome(false);
}

int confinedFork(const ConfinedInputs&) {
    const pid_t pid = fork();
    if (pid == 0) _exit(kConfinedCallWorked);
    return confinedOutcome(pid > 0);
}

int confinedConnect(const ConfinedInputs&) {
    return confinedOutcome(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0) >= 0);
}

int confinedExecutableMemory(const ConfinedInputs&) {
    void* pages = mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return confinedOutcome(pages != MAP_FAILED);
}

int confinedSignalAnother(const ConfinedInputs& in) {
    return confinedOutcome(kill(in.other, 0) == 0);
}

int confinedReadLimits(const ConfinedInputs&) {
    rlimit limit{};
    return confinedOutcome(getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                           limit.rlim_cur == kConfinedFileSizeLimit);
}

int confinedRaiseLimit(const ConfinedInputs&) {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return kConfinedCallFailedOtherwise;
    limit.rlim_cur = limit.rlim_max;
    return confinedOutcome(setrlimit(RLIMIT_FSIZE, &limit) == 0);
}

int confinedRaiseAnotherWay(const ConfinedInputs&) {
    const rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
    return confinedOutcome(prlimit(0, RLIMIT_AS, &limit, nullptr) == 0);
}

int confinedFillPixels(const ConfinedInputs& in) {
    const char byte = 'p';
    return confinedOutcome(pwrite(in.pixels, &byte, 1, kConfinedPixelBytes - 1) == 1);
}

int confinedGrowPixels(const ConfinedInputs& in) {
    return confinedOutcome(ftruncate(in.pixels, off_t(kConfinedPixelBytes) * 2) == 0);
}

int confinedWritePastPixels(const ConfinedInputs& in) {
    const char byte = 'p';
    return confinedOutcome(pwrite(in.pixels, &byte, 1, kConfinedPixelBytes) == 1);
}

int confinedShrinkPixels(const ConfinedInputs& in) {
    return confinedOutcome(ftruncate(in.pixels, 0) == 0);
}

class WorkerConfinement : public ImageFilesTest {};

TEST_F(WorkerConfinement, AllowsReadingWhatItIsHandedAndRefusesTheRest) {
    ConfinedInputs inputs;
    inputs.name = "secret.txt";
    inputs.file = fileWith(inputs.name, Bytes{'s', 'e', 'c', 'r', 'e', 't'});
    inputs.folder = open(file("").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(inputs.folder, 0);
    inputs.other = getpid();
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    inputs.pipeRead = ends[0];
    inputs.pipeWrite = ends[1];
    inputs.pixels = makePixelsFile(kConfinedPixelBytes);
    ASSERT_GE(inputs.pixels, 0);

    struct Case {
        const char* what;
        int (*call)(const ConfinedInputs&);
        bool allowed;
    };
    const Case cases[] = {
        {"reading the descriptor it is handed", confinedReadHanded, true},
        {"writing its answer", confinedWriteAnswer, true},
        {"memory to read and write", confinedPlainMemory, true},
        {"opening a file", confinedOpenForReading, false},
        {"opening a file from a folder", confinedOpenInFolder, false},
        {"creating a file", confinedCreateFile, false},
        {"starting a program", confinedStartProgram, false},
        {"forking", confinedFork, false},
        {"opening a network socket", confinedConnect, false},
        {"executable memory", confinedExecutableMemory, false},
        {"signalling another process", confinedSignalAnother, false},
        {"reading its limits", confinedReadLimits, true},
        {"raising its limits", confinedRaiseLimit, false},
        {"raising its limits through prlimit", confinedRaiseAnotherWay, false},
        {"writing the picture's pixels", confinedFillPixels, true},
        {"growing the pixels file", confinedGrowPixels, false},
        {"writing past the pixels file's end", confinedWritePastPixels, false},
        {"cutting the pixels file short", confinedShrinkPixels, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A byte for the reader to find (the children share the pipe: each case has its own).
        ASSERT_EQ(write(inputs.pipeWrite, "p", 1), 1);
        const int status = statusOfConfinedCall(c.call, inputs);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == kConfinedNotConfined)
            << "the system refused the filter";
        if (c.allowed) {
            EXPECT_TRUE(confinedCallWorked(status)) << c.what << ": status " << status;
        } else {
            EXPECT_TRUE(confinedCallRefused(status)) << c.what << ": status " << status;
        }
    }
    EXPECT_NE(access((inputs.file + ".made").c_str(), F_OK), 0);
    struct stat pixels {};
    ASSERT_EQ(fstat(inputs.pixels, &pixels), 0);
    EXPECT_EQ(pixels.st_size, kConfinedPixelBytes) << "the pixels file kept its size";
    close(inputs.pixels);
    close(ends[0]);
    close(ends[1]);
    close(inputs.folder);
}

}  // namespace
