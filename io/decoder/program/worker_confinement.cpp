#include "io/decoder/program/worker_confinement.h"

#include <fcntl.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "io/decoder/decoded_bitmap.h"

namespace {

#if defined(__SANITIZE_UNDEFINED__) || defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = kAddressSanitizerBuild;
#endif
#else
constexpr bool kSanitizedBuild = kAddressSanitizerBuild;
#endif

// Calls allowed whatever their arguments.
constexpr const char* kPlainCalls[] = {
    // Reading the picture (through the C library's streams, which look at the descriptor first)
    // and writing the report, the error output and the pixels.
    "read", "readv", "pread64", "lseek", "fstat", "newfstatat", "write", "writev", "pwrite64",
    "ftruncate", "close", "dup", "dup2", "dup3", "fcntl",
    // Memory for the library (see mmap and mprotect below for execute permission).
    "munmap", "mremap", "brk", "madvise", "futex",
    // The wall-clock alarm of each file, and the clocks (its limits are set from outside).
    "alarm", "setitimer", "getrusage", "clock_gettime", "gettimeofday",
    // Ending, and the signals that end it (an assertion in the library aborts).
    "exit", "exit_group", "rt_sigreturn", "rt_sigprocmask", "getpid", "gettid",
    // Reading a TIFF file asks the system's memory size (sysconf's physical pages).
    "sysinfo",
};

// Calls the sanitizers' runtimes make as a process ends (they look at the signal stack they set
// up): without them a sanitized worker's every exit is a failed check of theirs.
constexpr const char* kSanitizerCalls[] = {"sigaltstack"};

bool allow(scmp_filter_ctx filter, const char* name, std::initializer_list<scmp_arg_cmp> args) {
    const int call = seccomp_syscall_resolve_name(name);
    if (call == __NR_SCMP_ERROR) return true;  // not a call of this machine
    return seccomp_rule_add_array(filter, SCMP_ACT_ALLOW, call, unsigned(args.size()),
                                  args.begin()) == 0;
}

struct Filter {
    scmp_filter_ctx context =
        seccomp_init(kSanitizedBuild ? SCMP_ACT_ERRNO(EPERM) : SCMP_ACT_KILL_PROCESS);
    ~Filter() {
        if (context) seccomp_release(context);
    }
};

}  // namespace

bool confineWorker() {
    Filter filter;
    if (!filter.context) {
        errno = ENOMEM;
        return false;
    }
    bool added = true;
    for (const char* name : kPlainCalls)
        added = added && allow(filter.context, name, {});
    if (kSanitizedBuild) {
        for (const char* name : kSanitizerCalls)
            added = added && allow(filter.context, name, {});
    }
    const pid_t self = getpid();
    added = added &&
            // Memory, never executable: a file cannot bring code of its own to run.
            allow(filter.context, "mmap", {SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)}) &&
            allow(filter.context, "mprotect", {SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)}) &&
            // Reading its own limits, never setting them: the decoder program sets each request's
            // (a worker that could would lift them and fill memory unseen).
            allow(filter.context, "prlimit64",
                  {SCMP_A0(SCMP_CMP_EQ, 0, 0), SCMP_A2(SCMP_CMP_EQ, 0, 0)}) &&
            // Signals only to itself.
            allow(filter.context, "tgkill", {SCMP_A0(SCMP_CMP_EQ, uint64_t(self), 0)}) &&
            allow(filter.context, "kill", {SCMP_A0(SCMP_CMP_EQ, uint64_t(self), 0)}) &&
            // The next request, from the decoder program only.
            allow(filter.context, "recvmsg", {SCMP_A0(SCMP_CMP_EQ, uint64_t(kWorkerSocketFd), 0)});
    if (!added) {
        errno = EINVAL;
        return false;
    }
    const int loaded = seccomp_load(filter.context);
    if (loaded != 0) {
        errno = -loaded;
        return false;
    }
    return true;
}
