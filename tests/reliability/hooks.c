// Hooks that the tests preload into the program, each asked for by an environment variable
// and doing nothing without it, for steps at the exact moments of replacing the bulletin. The
// bulletin's temporary file is the first exclusive create of a hidden name, as the writing
// phase begins.
//   DAYTALLY_BEFORE_TEMPORARY, DAYTALLY_AFTER_TEMPORARY: shell commands run before and after it;
//   DAYTALLY_TEMPORARY_FAILS: an errno that the first try gives instead;
//   DAYTALLY_AFTER_TEMPORARY_LOCK: a command run once the run holds its lock on it;
//   DAYTALLY_BEFORE_RENAME: a command run just before the temporary takes the bulletin's place;
//   DAYTALLY_BEFORE_FSYNC: a command run before the temporary is first forced to disk (as it
//     is put in place);
//   DAYTALLY_TEMPORARY_FSTAT_FAILS: an errno that every fstat of a temporary gives;
//   DAYTALLY_CLOSE_FAILS_AFTER_RENAME: an errno that closing the file under its new name gives
//     once the rename is done;
//   DAYTALLY_SIGNAL_AT (create or rename) with DAYTALLY_SIGNAL (a number): the process signals
//     itself right after the temporary is made, or right after it took the bulletin's place.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

static void run(const char* variable) {
    const char* command = getenv(variable);
    if (command != NULL && system(command) != 0) abort();
}

static void signalAfter(const char* call) {
    const char* at = getenv("DAYTALLY_SIGNAL_AT");
    if (at != NULL && strcmp(at, call) == 0) raise(atoi(getenv("DAYTALLY_SIGNAL")));
}

// The last component of the name the open file `fd` has, into `base`; false where it has none.
static int baseOf(int fd, char* base, size_t size) {
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) return 0;
    path[length] = '\0';
    const char* slash = strrchr(path, '/');
    snprintf(base, size, "%s", slash != NULL ? slash + 1 : path);
    return 1;
}

static int hidden(int fd) {
    char base[4096];
    return baseOf(fd, base, sizeof base) && base[0] == '.' && base[1] != '\0';
}

int fstat(int fd, struct stat* info) {
    int (*real)(int, struct stat*) = (int (*)(int, struct stat*))dlsym(RTLD_NEXT, "fstat");
    const char* fails = getenv("DAYTALLY_TEMPORARY_FSTAT_FAILS");
    if (fails != NULL && hidden(fd)) {
        errno = atoi(fails);
        return -1;
    }
    return real(fd, info);
}

int fsync(int fd) {
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    const char* command = getenv("DAYTALLY_BEFORE_FSYNC");
    if (command != NULL && hidden(fd)) {
        char copy[4096];
        snprintf(copy, sizeof copy, "%s", command);
        unsetenv("DAYTALLY_BEFORE_FSYNC");
        if (system(copy) != 0) abort();
    }
    return real(fd);
}

static char renamedTo[4096];

int close(int fd) {
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "close");
    const char* fails = getenv("DAYTALLY_CLOSE_FAILS_AFTER_RENAME");
    char base[4096];
    const int failing = fails != NULL && renamedTo[0] != '\0' && baseOf(fd, base, sizeof base) &&
                        strcmp(base, renamedTo) == 0;
    const int result = real(fd);
    if (!failing || result != 0) return result;
    errno = atoi(fails);
    return -1;
}

int openat(int dir, const char* name, int flags, ...) {
    int (*real)(int, const char*, int, ...) =
        (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, "openat");
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0;
    va_end(args);
    static int seen = 0;
    if (!(flags & O_EXCL) || name[0] != '.' || seen++) return real(dir, name, flags, mode);
    run("DAYTALLY_BEFORE_TEMPORARY");
    const char* fails = getenv("DAYTALLY_TEMPORARY_FAILS");
    if (fails != NULL) {
        errno = atoi(fails);
        return -1;
    }
    const int fd = real(dir, name, flags, mode);
    run("DAYTALLY_AFTER_TEMPORARY");
    if (fd >= 0) signalAfter("create");
    return fd;
}

int renameat(int from, const char* old, int to, const char* new) {
    int (*real)(int, const char*, int, const char*) =
        (int (*)(int, const char*, int, const char*))dlsym(RTLD_NEXT, "renameat");
    // Once, and not in the commands' own renames (mv).
    const char* command = getenv("DAYTALLY_BEFORE_RENAME");
    if (command != NULL) {
        char copy[4096];
        snprintf(copy, sizeof copy, "%s", command);
        unsetenv("DAYTALLY_BEFORE_RENAME");
        if (system(copy) != 0) abort();
    }
    const int result = real(from, old, to, new);
    if (result == 0 && old[0] == '.') {
        const char* slash = strrchr(new, '/');
        snprintf(renamedTo, sizeof renamedTo, "%s", slash != NULL ? slash + 1 : new);
    }
    if (result == 0) signalAfter("rename");
    return result;
}

int flock(int fd, int operation) {
    int (*real)(int, int) = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    const int result = real(fd, operation);
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (result != 0 || !(operation & LOCK_EX) || length <= 0) return result;
    path[length] = '\0';
    const char* base = strrchr(path, '/');
    static int seen = 0;
    if (base != NULL && base[1] == '.' && !seen++) run("DAYTALLY_AFTER_TEMPORARY_LOCK");
    return result;
}
