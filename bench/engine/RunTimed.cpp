// Runs a command and writes its wall time and CPU time (user + system, of
// the command and everything it waited for) in seconds to a file, to the
// microsecond: what bench/compare.sh times each job with, where the
// hundredths of /usr/bin/time would round a short job's time away.
//   velmaro-time TIMES-FILE COMMAND [ARGUMENTS...]
// The command's output goes where this program's goes; the exit status is
// the command's (127 when it could not be started).
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {

double Seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: velmaro-time TIMES-FILE COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    const double start = Now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 127;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }
    int status = 0;
    rusage usage = {};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("wait4");
        return 127;
    }
    const double wall = Now() - start;
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 127;
    }
    std::fprintf(out, "%.6f %.6f\n", wall, Seconds(usage.ru_utime) + Seconds(usage.ru_stime));
    std::fclose(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
