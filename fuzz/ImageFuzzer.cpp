// Pictures: the header read that gives a sprite its size, then the pixels a
// renderer asks for, as the texture cache does with art dropped in by hand.
#include <unistd.h>

#include <cstddef>  // AutoreleasePool.h needs size_t
#include <cstdio>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The cache reads files only; each process has a file of its own.
const std::string& inputPath() {
    static const std::string path = "/tmp/nuvelorima-image-fuzz-" + std::to_string(getpid()) + ".png";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshLog();
    FILE* f = std::fopen(inputPath().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    stage::TextureCache& cache = stage::TextureCache::instance();
    cache.removeAll();
    stage::Texture2D* texture = cache.addImage(inputPath());
    // A header may claim any size; only pictures a phone could hold are decoded here.
    if (texture &&
        static_cast<long long>(texture->getPixelsWide()) * texture->getPixelsHigh() <= 4096LL * 4096) {
        const std::vector<uint8_t>& pixels = texture->pixels();
        (void)pixels;
    }
    cache.removeAll();
    stage::AutoreleasePool::instance().drain();
    return 0;
}
