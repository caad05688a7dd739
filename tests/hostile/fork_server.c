/* A preload library that lets one start of the game under memcheck serve many runs.
 * Memcheck's own start, the dynamic linker's work and the translation of all that
 * code are most of a short run's cost; here they are paid once, and each run is a
 * fork taken before the game's static initialisers and main, which the child then
 * runs afresh, as an exec would. Memcheck follows the fork: the child's invalid
 * accesses, uninitialised values and leaks are its own, and its exit status is
 * memcheck's (--error-exitcode) as a fresh run's would be.
 *
 * Inert unless QUARVIX_FORK_SERVER is set and the process runs under valgrind:
 * LD_PRELOAD reaches valgrind's launcher first, which must go on to start memcheck.
 * It must come first in LD_PRELOAD: the first preloaded library is the last one
 * initialised before the game itself.
 *
 * Requests come on standard input, each a list of NUL-terminated strings ended by
 * an empty one: the run's working directory, then VAR=value assignments that add to
 * (or replace in) the server's environment. The child takes that directory and
 * environment (without QUARVIX_FORK_SERVER*), DIR/stdout and DIR/stderr, /dev/null
 * as input, and the signal dispositions of an exec, then returns into the game.
 * Each request is answered on standard output by one line "PID STATUS", STATUS as a
 * shell gives it (128 + N for signal N), or 124 when the run outlived
 * QUARVIX_FORK_SERVER_LIMIT seconds and was killed. At the end of its input the
 * server exits with status 0, without running the game. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/valgrind.h>

extern char** environ;

enum { REQUEST_BYTES = 1 << 16, MAX_ENV = 2048, TIMED_OUT = 124 };

/* Static, not allocated: the children inherit the server's heap, and nothing of
 * the server's may show in their leak checks. */
static char request[REQUEST_BYTES];
static char* childEnv[MAX_ENV];
static volatile sig_atomic_t alarmRang;

static void onAlarm(int sig) {
    (void)sig;
    alarmRang = 1;
}

/* Reads one request into `request`; returns its length, 0 at the end of the input. */
static size_t readRequest(void) {
    size_t used = 0;
    while (used < sizeof request) {
        ssize_t got = read(STDIN_FILENO, request + used, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 0;
        used++;
        /* Two NULs in a row, or a NUL first (an empty directory never comes). */
        if (request[used - 1] == '\0' && (used == 1 || request[used - 2] == '\0'))
            return used;
    }
    return 0;
}

static int isServerVariable(const char* assignment) {
    return strncmp(assignment, "QUARVIX_FORK_SERVER", strlen("QUARVIX_FORK_SERVER")) == 0;
}

static int sameName(const char* a, const char* b) {
    size_t n = strcspn(a, "=");
    return strncmp(a, b, n) == 0 && b[n] == '=';
}

/* The server's environment less its own variables, with the request's assignments
 * (which start at `assignments`) put in. */
static void buildEnvironment(char* assignments, size_t end) {
    size_t count = 0;
    for (char** e = environ; *e != NULL && count + 1 < MAX_ENV; e++) {
        if (!isServerVariable(*e))
            childEnv[count++] = *e;
    }
    for (char* a = assignments; a < request + end && *a != '\0'; a += strlen(a) + 1) {
        size_t i = 0;
        while (i < count && !sameName(a, childEnv[i]))
            i++;
        if (i == count && count + 1 < MAX_ENV)
            count++;
        childEnv[i] = a;
    }
    childEnv[count] = NULL;
    environ = childEnv;
}

static int openOnto(const char* path, int flags, int fd) {
    int opened = open(path, flags, 0644);
    if (opened < 0)
        return -1;
    if (opened != fd) {
        if (dup2(opened, fd) < 0)
            return -1;
        close(opened);
    }
    return 0;
}

/* In the child: becomes the run the request describes, or ends with status 125. */
static void becomeRun(size_t end) {
    struct sigaction fresh;
    memset(&fresh, 0, sizeof fresh);
    fresh.sa_handler = SIG_DFL;
    sigaction(SIGALRM, &fresh, NULL);
    const char* dir = request;
    if (chdir(dir) != 0 || openOnto("/dev/null", O_RDONLY, STDIN_FILENO) != 0 ||
        openOnto("stdout", O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO) != 0 ||
        openOnto("stderr", O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO) != 0) {
        _exit(125);
    }
    buildEnvironment(request + strlen(dir) + 1, end);
}

/* Waits for the child, killing it once the limit has passed; its status as a shell's. */
static int waitFor(pid_t child, unsigned limit) {
    int raw = 0;
    alarmRang = 0;
    alarm(limit);
    while (waitpid(child, &raw, 0) < 0) {
        if (errno != EINTR)
            return 125;
        if (alarmRang)
            kill(child, SIGKILL);
    }
    alarm(0);
    if (alarmRang)
        return TIMED_OUT;
    return WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
}

static void answer(pid_t child, int status) {
    char line[64];
    int n = snprintf(line, sizeof line, "%ld %d\n", (long)child, status);
    if (write(STDOUT_FILENO, line, (size_t)n) != n)
        _exit(125);
}

__attribute__((constructor)) static void serve(void) {
    if (getenv("QUARVIX_FORK_SERVER") == NULL || !RUNNING_ON_VALGRIND)
        return;
    const char* limitText = getenv("QUARVIX_FORK_SERVER_LIMIT");
    unsigned limit = limitText != NULL ? (unsigned)strtoul(limitText, NULL, 10) : 90;
    struct sigaction ring;
    memset(&ring, 0, sizeof ring);
    ring.sa_handler = onAlarm; /* no SA_RESTART: the alarm must end waitpid */
    sigaction(SIGALRM, &ring, NULL);
    size_t length;
    while ((length = readRequest()) > 0) {
        pid_t child = fork();
        if (child == 0) {
            becomeRun(length);
            return;
        }
        answer(child, child < 0 ? 125 : waitFor(child, limit));
    }
    _exit(0);
}
