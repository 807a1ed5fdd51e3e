// Helper of the shared history test: another program that saves the history
// as a careful one would. It takes the exclusive lock on the file, says
// "locked", waits until the process WAITER waits for that lock too, then
// puts CONTENT in a new file renamed over the old one and ends, which frees
// the lock. Exit status 1 when nobody came to wait within 30 s.
#include <sys/file.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// /proc/locks marks a process that waits for a lock with "->".
bool Waits(const std::string& pid) {
    std::ifstream in("/proc/locks");
    for (std::string line; std::getline(in, line);)
        if (line.find("-> FLOCK") != std::string::npos &&
            line.find(" WRITE " + pid + " ") != std::string::npos)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: history_lock_holder FILE CONTENT WAITER\n");
        return 2;
    }
    const std::string path = argv[1];
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
        return 2;
    std::printf("locked\n");
    std::fflush(stdout);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Waits(argv[3])) {
        if (std::chrono::steady_clock::now() > deadline)
            return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string fresh = path + ".holder";
    std::ofstream(fresh, std::ios::binary) << argv[2];
    return ::rename(fresh.c_str(), path.c_str()) == 0 ? 0 : 2;
}
