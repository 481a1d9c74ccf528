// Pictures: the header read that gives a sprite its size, then the pixels a
// renderer asks for, as the texture cache does with art dropped in by hand.

#include <cstddef>  // AutoreleasePool.h needs size_t
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/io/Texture2D.h"
#include "engine/io/TextureCache.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshLog();
    // The cache reads files only.
    const std::string inputPath = fuzz::inputFile(data, size, "image", ".png");
    if (inputPath.empty()) return 0;
    stage::TextureCache& cache = stage::TextureCache::instance();
    cache.removeAll();
    stage::Texture2D* texture = cache.addImage(inputPath);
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
