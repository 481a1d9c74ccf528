// The placeholder manifests: read, expanded, and every output name listed.
#include "fuzz/FuzzSupport.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/ManifestReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    assetgen::Manifest manifest;
    std::string error;
    if (assetgen::ManifestReader::parse("fuzz.json", fuzz::text(data, size), manifest, error)) {
        for (const std::string& name : assetgen::outputNames(manifest)) (void)assetgen::isSafeFileName(name);
    }
    return 0;
}
