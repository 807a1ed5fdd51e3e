// Helper of the write fault test: loads two histories and writes them in
// turn to one file, without end, until it is killed. It says "ready" once
// both are loaded.
#include "platform/Strings.h"

#include <cstdio>

using namespace sd;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: save_loop TARGET FIRST SECOND\n");
        return 2;
    }
    TStrings first;
    TStrings second;
    first.LoadFromFile(argv[2]);
    second.LoadFromFile(argv[3]);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        first.SaveToFile(argv[1]);
        second.SaveToFile(argv[1]);
    }
}
