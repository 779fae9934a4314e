#include "io/decoder/program/worker_limits.h"

#include <sys/resource.h>

#include <ctime>

namespace {

// The soft limit, held below the hard one the decoder program has (the worker inherits it).
int setSoftLimit(pid_t worker, __rlimit_resource resource, rlim_t soft) {
    rlimit own{RLIM_INFINITY, RLIM_INFINITY};
    if (getrlimit(resource, &own) != 0) return -1;
    const rlim_t hard = own.rlim_max;
    const rlimit limit{hard == RLIM_INFINITY ? soft : (soft < hard ? soft : hard), hard};
    return prlimit(worker, resource, &limit, nullptr);
}

// The processor seconds the worker has used, rounded up: its limit counts its whole life, so a
// request's share starts from what the files before it took.
rlim_t processorSecondsUsed(pid_t worker) {
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(worker, &clock) != 0 || clock_gettime(clock, &used) != 0) return 0;
    return rlim_t(used.tv_sec) + 1;
}

}  // namespace

int setWorkerLimits(pid_t worker, const DecodeRequest& request) {
    const rlim_t seconds = request.seconds > 0
                               ? processorSecondsUsed(worker) + rlim_t(request.seconds)
                               : RLIM_INFINITY;
    const rlim_t memory = request.memoryLimit > 0 ? rlim_t(request.memoryLimit) : RLIM_INFINITY;
    if (setSoftLimit(worker, RLIMIT_CPU, seconds) != 0) return -1;
    if (!kAddressSanitizerBuild && setSoftLimit(worker, RLIMIT_AS, memory) != 0) return -1;
    return setSoftLimit(worker, RLIMIT_FSIZE, memory);
}
