// Replay scripts, and node targets on their own.
#include "desktop/ReplayScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshLog();
    std::string input = fuzz::text(data, size);
    desktop::ReplayScript script = desktop::parseReplayScript(input);
    (void)script;
    // Node targets are tried only on short, one-line inputs: under 256 bytes with no newline.
    // Longer or multi-line inputs reach the script parser alone.
    if (size < 256 && input.find('\n') == std::string::npos) {
        desktop::ReplayPoint point;
        desktop::parseNodeTarget(input, &point);
    }
    return 0;
}
