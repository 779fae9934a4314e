#pragma once
// Checks that need a process of their own: one that changes what only a process can (its limits,
// its view of the mounted file systems, its user), run in a child that reports in text.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace childprocess {

// Runs the check in a child process and gives back what it wrote: "" when all went well.
inline std::string inChildProcess(const std::function<std::string()>& check) {
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipe[0]);
        const std::string said = check();
        (void)!write(pipe[1], said.data(), said.size());
        _exit(0);
    }
    close(pipe[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(pipe[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, size_t(n));
    close(pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status))
        return "the child process ended by signal " + std::to_string(WTERMSIG(status));
    return said;
}

// Inside a child process: makes it a user whom file permissions bind, the unprivileged user
// "nobody" when it runs as the superuser (as the tests do in CI). False when that cannot be done.
inline bool becomeUserBoundByPermissions() {
    if (geteuid() != 0) return true;
    return setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 &&
           setresuid(65534, 65534, 65534) == 0;
}

}  // namespace childprocess
