#include <malloc.h>

#include "desktop/GameEntry.h"
#include "desktop/Program.h"

int main(int argc, char** argv) {
    // Pictures come and go in blocks of megabytes (decoded on worker threads,
    // uploaded, let go). A fixed threshold keeps every such block a mapping of
    // its own, handed back when freed; glibc's sliding one would move them into
    // the threads' heaps, which keep what is freed (about 30 MB of a windowed
    // run's peak through every activity).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    return desktop::runProgram(std::vector<std::string>(argv + 1, argv + argc), desktop::gameEntry());
}
