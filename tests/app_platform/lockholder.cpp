// Locks the file named by its argument as the viewer does, reports "locked" or "busy",
// and keeps the lock until stdin closes or it is killed.
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

int main(int argc, char *argv[]) {
    if (argc != 2) {
        return 2;
    }
    const int fd = open(argv[1], O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        return 2;
    }
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
    std::puts(locked ? "locked" : "busy");
    std::fflush(stdout);
    char c;
    while (read(STDIN_FILENO, &c, 1) > 0) {
    }
    return locked ? 0 : 1;
}
