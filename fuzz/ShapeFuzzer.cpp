// Physics shape plists: loaded through the shape cache, every body's fixtures
// put on a Box2D body and the world stepped, as the game does.
#include <box2d/box2d.h>

#include <string>

#include "engine/io/PlistReader.h"
#include "fuzz/FuzzSupport.h"
#include "toolkit/physics/GB2ShapeCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshLog();
    // The cache reads files only.
    const std::string inputPath = fuzz::inputFile(data, size, "shape", ".plist");
    if (inputPath.empty()) return 0;

    gbox2d::GB2ShapeCache* cache = gbox2d::GB2ShapeCache::getInstance();
    cache->reset();
    cache->addShapesWithFile(inputPath);

    b2World world(b2Vec2(0, -10));
    b2BodyDef ground;
    b2Body* floor = world.CreateBody(&ground);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-50, 0), b2Vec2(50, 0));
    floor->CreateFixture(&edge, 0);

    stage::ValueMap names = stage::PlistReader::getValueMapFromFile(inputPath);
    auto bodies = names.find("bodies");
    if (bodies != names.end() && bodies->second.type() == stage::Value::Type::Map) {
        for (const auto& [name, unused] : bodies->second.asValueMap()) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(0, 5);
            b2Body* body = world.CreateBody(&def);
            cache->addFixturesToBody(body, name);
            (void)cache->anchorPointForShape(name);
            (void)gbox2d::fixtureId(body->GetFixtureList());
        }
    }
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60, 8, 3);
    return 0;
}
