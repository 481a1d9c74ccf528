/*
 * Runs particle systems from their plist or config to the quads they draw. The fixture resets the
 * shared director, file search and log and fixes the random seed, so a run can be repeated. Most
 * tests step a system by sixtieths of a second and then check its particle count, state or quads;
 * automatic removal is tested through the director's main loop, with the system in a scene. The
 * remaining tests feed odd numbers and oversized images to the readers and check what gets refused
 * and logged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/EventLog.h"
#include "engine/core/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Texture2D.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ParticleTexture.h"
#include "engine/scene/Scene.h"

using namespace stage;

namespace {

// 60 updates make one second, the unit behind the frame counts in the tests.
constexpr float kFrame = 1.0f / 60;

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        FileUtils::instance().resetForTests();
        FileUtils::instance().setSearchPaths(
            {std::string(NUVELORIMA_SOURCE_DIR) + "/tests/engine/fixtures/particles"});
        EventLog::instance().clear();
        seedRandom(1234);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        // Drained after the director's reset, so that objects the reset lets go of into the pool
        // are freed before the next test.
        AutoreleasePool::instance().drain();
        FileUtils::instance().resetForTests();
    }

    static void run(ParticleSystem* system, int frames) {
        for (int i = 0; i < frames; ++i) system->update(kFrame);
    }
    // Uses the system's own world transform and full parent opacity, so what is seen in the quads
    // comes from the system and the nodes above it.
    static DrawList drawn(ParticleSystem* system) {
        DrawList list;
        system->draw(list, system->getNodeToWorldTransform(), 255);
        return list;
    }
    // Corners 0 and 3 lie diagonally opposite, so their midpoint is the centre even when the quad
    // is turned. Corners 0 and 1 share a side.
    static Vec2 centre(const DrawQuad& q) { return (q.corners[0] + q.corners[3]) / 2; }
    static float width(const DrawQuad& q) { return q.corners[0].distance(q.corners[1]); }
    static size_t errorCount() {
        size_t n = 0;
        for (const LogEvent& e : EventLog::instance().events()) n += e.kind == "error";
        return n;
    }
    // Particles that stand still where they are emitted, all in the first frame.
    static ParticleSystemConfig stillEmitter(ParticlePositionType type) {
        // 600 a second is 10 due in one frame of 1/60 s, cut to the maximum of 3. They live 5 s,
        // far longer than the tests run them.
        ParticleSystemConfig c;
        c.maxParticles = 3;
        c.lifespan = 5;
        c.emissionRate = 600;
        c.startSize = 10;
        c.positionType = type;
        return c;
    }
};

TEST_F(ParticleSystemTest, ReadsTheEmitterKeysOfItsPlist) {
    ParticleSystem* sparkle = ParticleSystem::create("Sparkle.plist");
    const ParticleSystemConfig& c = sparkle->getConfig();
    EXPECT_EQ(c.maxParticles, 41);
    EXPECT_FLOAT_EQ(c.duration, 0.99f);
    // 41 particles / 2 s. The rate is derived, so changing either key of the fixture changes the
    // counts expected in the tests below.
    EXPECT_FLOAT_EQ(c.emissionRate, 20.5f);  // maxParticles / particleLifespan
    EXPECT_EQ(c.mode, EmitterMode::Gravity);
    EXPECT_EQ(c.positionType, ParticlePositionType::Free);
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_FLOAT_EQ(c.angleVariance, 30);
    EXPECT_FLOAT_EQ(c.speed, 100);
    EXPECT_EQ(c.gravity, Vec2(0, -50));
    EXPECT_EQ(c.sourcePositionVariance, Vec2(4, 0));
    EXPECT_FLOAT_EQ(c.startSize, 16);
    EXPECT_FLOAT_EQ(c.finishSize, 4);
    EXPECT_EQ(c.startColor, (Color4F{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(c.finishColor, (Color4F{1, 1, 1, 0}));
    EXPECT_FLOAT_EQ(c.rotationEnd, 90);
    EXPECT_EQ(c.textureFileName, "no_such_particle_image.png");
    EXPECT_EQ(sparkle->getBlendMode(), BlendMode::Additive);  // destination factor GL_ONE
    EXPECT_TRUE(sparkle->isActive());
    EXPECT_FLOAT_EQ(sparkle->getDuration(), 0.99f);

    ParticleSystem* swirl = ParticleSystem::create("Swirl.plist");
    EXPECT_EQ(swirl->getConfig().mode, EmitterMode::Radius);
    EXPECT_EQ(swirl->getPositionType(), ParticlePositionType::Grouped);
    EXPECT_FLOAT_EQ(swirl->getDuration(), -1);
    EXPECT_FLOAT_EQ(swirl->getEndSize(), -1);
    EXPECT_FLOAT_EQ(swirl->getConfig().maxRadius, 100);
    EXPECT_FLOAT_EQ(swirl->getConfig().minRadius, 20);
    EXPECT_EQ(swirl->getBlendMode(), BlendMode::Normal);
    // Both images are missing: said (at most) once per file, however many systems are made.
    size_t said = errorCount();
    // Only an upper bound; the strict check follows, where one more system of a known file must
    // not add a line.
    EXPECT_LE(said, 2u);
    ParticleSystem::create("Sparkle.plist");
    EXPECT_EQ(errorCount(), said);
}

// At 20.5 a second, 30 frames make 10.25 particles, so 10 are out. Emission ends at 0.99 s with
// 20.29 due, so 20. The first of them die a little after 2 s, the last before 2.99 s: still 20
// after 120 frames, none after 180.
TEST_F(ParticleSystemTest, EmitsAtItsRateAndStopsEmittingAfterItsDuration) {
    ParticleSystem* system = ParticleSystem::create("Sparkle.plist");
    run(system, 30);
    EXPECT_EQ(system->getParticleCount(), 10u);  // 20.5 a second for half a second
    EXPECT_TRUE(system->isActive());
    run(system, 30);
    EXPECT_EQ(system->getParticleCount(), 20u);
    EXPECT_FALSE(system->isActive());  // 0.99 s of emission are over
    run(system, 60);
    EXPECT_EQ(system->getParticleCount(), 20u);  // nothing new, nothing dead yet (2 s lives)
    run(system, 60);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_TRUE(system->isFinished());
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanItsMaximum) {
    ParticleSystem* system = ParticleSystem::create("Sparkle.plist");
    system->setDuration(-1);
    system->setEmissionRate(1000);
    // 5 s at 1000 a second would be 5000 particles; the 41 of the file remain the limit, whatever
    // the rate.
    run(system, 300);
    EXPECT_EQ(system->getParticleCount(), 41u);
    EXPECT_TRUE(system->isActive());  // endless
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto particlesFor = [](uint32_t seed) {
        // Seeding comes before the system is made, so random numbers drawn during creation repeat
        // as well.
        seedRandom(seed);
        ParticleSystem* system = ParticleSystem::create("Sparkle.plist");
        run(system, 45);
        return drawn(system);
    };
    DrawList a = particlesFor(7), b = particlesFor(7), c = particlesFor(8);
    ASSERT_EQ(a.size(), b.size());
    // A different seed changes where particles go, not how many there are: 45 frames give 15
    // either way. Without equal sizes the loop below could not compare quad by quad.
    ASSERT_EQ(a.size(), c.size());
    bool allSame = true, anyDifferent = false;
    for (size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 4; ++k) {
            allSame = allSame && a.quads()[i].corners[k] == b.quads()[i].corners[k];
            anyDifferent = anyDifferent || a.quads()[i].corners[k] != c.quads()[i].corners[k];
        }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDifferent);
}

// Stopping only ends emission. 60 frames later even the oldest particle is about 1.3 s old and
// must still be there.
TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsLiveParticlesDieOut) {
    ParticleSystem* system = ParticleSystem::create("Sparkle.plist");
    run(system, 20);
    size_t alive = system->getParticleCount();
    ASSERT_GT(alive, 0u);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    run(system, 60);
    EXPECT_EQ(system->getParticleCount(), alive);
    // 121 frames after the stop are just over the 2 s lifespan, so even a particle emitted in the
    // last frame before it is gone. The odd extra frame keeps rounding from deciding the result.
    run(system, 61);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ResetKillsTheParticlesAndEmitsFromTheBeginning) {
    ParticleSystem* system = ParticleSystem::create("Sparkle.plist");
    system->stopSystem();  // as a scene parks a system until it is wanted
    run(system, 30);
    EXPECT_EQ(system->getParticleCount(), 0u);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    run(system, 30);
    EXPECT_EQ(system->getParticleCount(), 10u);
    // Comes in the middle of emission: the ten live particles vanish at once, and the half second
    // already spent is forgotten. If it still counted, emission would end early and fewer than 20
    // would follow.
    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0u);
    run(system, 60);
    EXPECT_EQ(system->getParticleCount(), 20u);
    EXPECT_FALSE(system->isActive());  // the duration counts again from the reset
}

TEST_F(ParticleSystemTest, AutoRemoveTakesTheSystemOutOnlyOnceItsLastParticleDied) {
    Scene* scene = Scene::create();
    ParticleSystem* removed = ParticleSystem::create("Sparkle.plist");
    ParticleSystem* kept = ParticleSystem::create("Sparkle.plist");
    removed->setAutoRemoveOnFinish(true);
    scene->addChild(removed);
    scene->addChild(kept);
    Director* director = Director::getInstance();
    director->runWithScene(scene);

    // Counted at 60 frames a second, 90 frames are past the 0.99 s of emission but short of the 2
    // s lives. The 240 frames in total are past both, so only then may the system leave.
    for (int i = 0; i < 90; ++i) director->mainLoop();
    EXPECT_FALSE(removed->isActive());
    EXPECT_EQ(removed->getParent(), scene);  // stopped, but its particles still live
    removed->retain();                       // to look at it after the scene lets it go
    for (int i = 0; i < 150; ++i) director->mainLoop();
    EXPECT_EQ(removed->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(kept->getParent(), scene);
    // Gives back the reference taken above; without this the removed system would never be freed.
    removed->release();
}

// A caller never has to check for null: a file that is absent, cut off or not an emitter gives a
// system that can be updated, drawn and reset but stays inactive. Each costs exactly one error
// line, counted as a difference because the log goes on growing through the loop.
TEST_F(ParticleSystemTest, MissingOrBrokenFilesGiveAnEmptySystemThatNeverEmits) {
    for (const char* file : {"NoSuchParticle.plist", "Truncated.plist", "NotAnEmitter.plist"}) {
        SCOPED_TRACE(file);
        size_t before = errorCount();
        ParticleSystem* system = ParticleSystem::create(file);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(errorCount(), before + 1);
        EXPECT_TRUE(system->isEmpty());
        EXPECT_FALSE(system->isActive());
        system->resetSystem();
        EXPECT_FALSE(system->isActive());
        run(system, 60);
        EXPECT_EQ(system->getParticleCount(), 0u);
        EXPECT_EQ(drawn(system).size(), 0u);
    }
}

TEST_F(ParticleSystemTest, QuadsCarryTheParticleSizeColourBlendAndScale) {
    ParticleSystem* system = ParticleSystem::create("Sparkle.plist");
    // Start and end are made equal for size and colour, so a particle's age has no influence.
    // Width is then 35 times the scale of 2, which is 70.
    system->setStartSize(35);
    system->setEndSize(35);
    system->setStartColor({0, 1, 0, 1});
    system->setEndColor({0, 1, 0, 1});
    system->setScale(2);
    // 3 frames at 20.5 a second make 1.025 particles, just enough for the first.
    run(system, 3);
    DrawList list = drawn(system);
    ASSERT_GT(list.size(), 0u);
    const DrawQuad& q = list.quads()[0];
    EXPECT_NEAR(width(q), 70, 0.01);
    EXPECT_EQ(q.color, (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(q.blend, BlendMode::Additive);
    // The image is missing and nothing is embedded: a soft dot.
    EXPECT_EQ(q.texture, softDotTexture());

    // The system's opacity scales the particle's alpha: 255 becomes 128.
    system->setOpacity(128);
    EXPECT_EQ(drawn(system).quads()[0].color.a, 128);
}

TEST_F(ParticleSystemTest, TakesItsLookFromAnEmbeddedImageAFileOrAnotherTexture) {
    ParticleSystem* system = ParticleSystem::create("Embedded.plist");
    Texture2D* embedded = system->getTexture();
    ASSERT_NE(embedded, nullptr);
    ASSERT_EQ(embedded->getPixelsWide(), 2);
    ASSERT_EQ(embedded->getPixelsHigh(), 2);
    const auto& px = embedded->pixels();
    EXPECT_EQ((Color4B{px[0], px[1], px[2], px[3]}), (Color4B{255, 0, 0, 255}));
    // 2 x 2 pixels of four bytes make 16, so index 15 is the alpha of the last pixel.
    EXPECT_EQ(px[15], 128);
    // A second system of the same file shares the decoded image.
    EXPECT_EQ(ParticleSystem::create("Embedded.plist")->getTexture(), embedded);

    Texture2D* other = Texture2D::createWithPixels("other", 1, 1, {1, 2, 3, 4});
    system->setTexture(other);
    run(system, 20);  // five a second: one by now
    DrawList list = drawn(system);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.quads()[0].texture, other);
    // The overload taking a file name. A file that is missing still leaves the system with a
    // texture, recognisable by its path.
    system->setTexture(std::string("Missing_Bubble.png"));
    EXPECT_NE(system->getTexture()->getPath().find("Missing_Bubble.png"), std::string::npos);
}

struct FollowCase {
    ParticlePositionType type;
    float afterParentMoves;   // x of the particles once the parent moved by 200
    float afterEmitterMoves;  // ... and then the emitter by 50 inside the parent
};

class ParticlePositionTypeTest : public ParticleSystemTest,
                                 public ::testing::WithParamInterface<FollowCase> {};

// After one update nothing but the nodes moves, and the quads are drawn again without a further
// update. So the position type has to take effect at drawing time, not when particles are stepped.
TEST_P(ParticlePositionTypeTest, ParticlesFollowTheEmitterAsTheirPositionTypeSays) {
    const FollowCase& param = GetParam();
    Node* sprite = Node::create();
    sprite->setPosition(100, 100);
    ParticleSystem* system = ParticleSystem::createWithConfig(stillEmitter(param.type));
    sprite->addChild(system);
    run(system, 1);
    ASSERT_EQ(system->getParticleCount(), 3u);
    auto expectAllAtX = [&](float x) {
        DrawList list = drawn(system);
        ASSERT_EQ(list.size(), 3u);
        for (const DrawQuad& q : list.quads()) EXPECT_NEAR(centre(q).x, x, 1e-3);
    };
    expectAllAtX(100);
    sprite->setPosition(300, 100);
    expectAllAtX(param.afterParentMoves);
    system->setPosition(50, 0);
    expectAllAtX(param.afterEmitterMoves);
}

// Particles start at x 100. Free ones stay there. When the parent goes to 300, relative and
// grouped ones go along; when the emitter then moves by 50 inside the parent, only grouped ones
// follow, to 350.
INSTANTIATE_TEST_SUITE_P(All, ParticlePositionTypeTest,
                         ::testing::Values(FollowCase{ParticlePositionType::Free, 100, 100},
                                           FollowCase{ParticlePositionType::Relative, 300, 300},
                                           FollowCase{ParticlePositionType::Grouped, 300, 350}));

TEST_F(ParticleSystemTest, RadiusModeParticlesCircleInFromTheMaximumToTheMinimumRadius) {
    ParticleSystem* system = ParticleSystem::create("Swirl.plist");
    // 600 a second is ten in the first 1/60 s, so the particles share one age and thereby one
    // radius.
    system->setEmissionRate(600);  // all ten in the first frame
    run(system, 1);
    ASSERT_EQ(system->getParticleCount(), 10u);
    run(system, 29);
    // Half a lifespan: halfway from 100 to 20.
    DrawList list = drawn(system);
    ASSERT_EQ(list.size(), 10u);
    // The system stands at the origin, so a quad's distance from it is the radius: 100 - 80 / 2 =
    // 60.
    for (const DrawQuad& q : list.quads()) EXPECT_NEAR(centre(q).length(), 60, 0.5);
}

}  // namespace

// Hand-edited emitters: a number that is no finite float is refused (its
// default used) and named, the rest of the emitter is read as usual.
TEST_F(ParticleSystemTest, NumbersThatAreNotFiniteKeepTheirDefaultsAndAreNamed) {
    ValueMap map;
    map["maxParticles"] = Value(5);
    map["particleLifespan"] = Value(2.0);
    map["angle"] = Value(std::nan(""));
    map["speed"] = Value(HUGE_VAL);
    // A finite double, but beyond the largest float (about 3.4e38), so it has to be refused like a
    // true infinity.
    map["startParticleSize"] = Value(1e39);
    map["finishParticleSize"] = Value(-HUGE_VAL);
    map["gravityx"] = Value(12.5);
    std::vector<std::string> refused;
    std::optional<ParticleSystemConfig> c = ParticleSystemConfig::fromValueMap(map, nullptr, &refused);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->angle, 0);
    EXPECT_EQ(c->speed, 0);
    EXPECT_EQ(c->startSize, 0);
    // The finish size falls back to -1, not to 0 like the others.
    EXPECT_EQ(c->finishSize, -1);
    EXPECT_EQ(c->gravity.x, 12.5f);
    EXPECT_EQ(c->lifespan, 2);
    // The names come in the order in which the reader asks for its keys, neither that of the
    // assignments above nor alphabetical. Reordering the reads changes this list.
    EXPECT_EQ(refused,
              (std::vector<std::string>{"angle", "startParticleSize", "finishParticleSize", "speed"}));
}

// A PNG header claiming 16384 x 16384 pixels (a gigabyte once decoded) is
// refused before any decoding, with a line; the emitter draws without it.
TEST_F(ParticleSystemTest, AnEmbeddedImageClaimingMoreThanTheSizeLimitIsNotDecoded) {
    // Builds just the signature and the header chunk, 33 bytes with no picture data behind them. A
    // reader that decides by the claimed size needs no more.
    auto png = [](uint32_t w, uint32_t h) {
        // The length is given because the text contains zero bytes; without it the string would
        // end at the first one.
        std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        // PNG stores numbers with the highest byte first: 16384 becomes 00 00 40 00.
        for (uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) bytes += char((v >> shift) & 0xff);
        bytes += std::string("\x08\x06\0\0\0", 5);
        bytes += std::string(4, '\0');  // the chunk's checksum
        return bytes;
    };
    // Packs three bytes into 24 bits and writes them as four digits of 6 bits. The 33 bytes above
    // make 44 digits without padding; the '=' branches serve lengths that three does not divide.
    auto base64 = [](const std::string& in) {
        static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        for (size_t i = 0; i < in.size(); i += 3) {
            // The step through uint8_t matters where char is signed: a byte such as 0x89 would
            // otherwise turn negative and set the bits above it.
            uint32_t n = uint32_t(uint8_t(in[i])) << 16;
            if (i + 1 < in.size()) n |= uint32_t(uint8_t(in[i + 1])) << 8;
            if (i + 2 < in.size()) n |= uint32_t(uint8_t(in[i + 2]));
            out += kDigits[(n >> 18) & 63];
            out += kDigits[(n >> 12) & 63];
            out += i + 1 < in.size() ? kDigits[(n >> 6) & 63] : '=';
            out += i + 2 < in.size() ? kDigits[n & 63] : '=';
        }
        return out;
    };
    struct Case {
        uint32_t w, h;
    };
    // 8193 x 4 and 4 x 100000 hold few pixels but have one long side; 8000 x 8000 has shorter
    // sides than 8193 but 64 million pixels. So a limit on the sides alone, or on the area alone,
    // would let one of them through.
    for (Case c : {Case{16384, 16384}, Case{8193, 4}, Case{4, 100000}, Case{8000, 8000}}) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // Cleared for each size, so the line checked below must come from this image.
        EventLog::instance().clear();
        // Embedded images are shared between systems of the same file, so each size gets a name of
        // its own and cannot be answered with an earlier result.
        const std::string name = "Bomb" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".plist";
        EXPECT_EQ(particleTextureFromEmbeddedData(base64(png(c.w, c.h)), name), nullptr);
        EXPECT_TRUE(EventLog::instance().contains("error", "particle image data is too large"));
    }
}
