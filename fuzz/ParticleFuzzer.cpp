// Particle definitions: the plist read into an emitter, then the emitter run
// and drawn for a few seconds, embedded images included.
#include <cstddef>  // AutoreleasePool.h needs size_t

#include "engine/core/AutoreleasePool.h"
#include "engine/io/PlistReader.h"
#include "engine/render/DrawList.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ParticleSystemConfig.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshLog();
    stage::ValueMap map = stage::PlistReader::getValueMapFromData(fuzz::text(data, size), "fuzz.plist");
    std::string error;
    std::optional<stage::ParticleSystemConfig> config =
        stage::ParticleSystemConfig::fromValueMap(map, &error);
    if (config) {
        stage::ParticleSystem* system = stage::ParticleSystem::createWithConfig(*config);
        if (system) {
            stage::DrawList list;
            for (int frame = 0; frame < 40; ++frame) {
                system->update(0.1f);
                if (frame % 10 == 0) {
                    list.clear();
                    system->draw(list, stage::AffineTransform::identity(), 255);
                }
            }
        }
    }
    stage::AutoreleasePool::instance().drain();
    return 0;
}
