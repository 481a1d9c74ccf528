#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The placeholder manifests (assets/placeholders/*.json) as plain data.
// Every entry is expanded: a pattern with a range becomes one entry per file.
namespace assetgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

enum class Shape { Rect, Round, Ellipse, None };

// How the frames of a frame set differ from each other, so the animation shows.
enum class FrameVary { None, Grow, Shrink, Shift, Rotate, Hue, Fill };

// A word the picture itself carries at a fixed place (a table's column heading), in its own
// box from the bottom-left, on an optional chip.
struct Caption {
    std::string text;
    std::array<int, 4> rect{};
    Rgba color{255, 255, 255, 255};
    std::optional<Rgba> chip;
};

// What a picture looks like: the same fields serve images, frames and skeleton regions.
struct Look {
    Shape shape = Shape::Round;
    Rgba fill{220, 220, 220, 255};
    Rgba outline{60, 60, 60, 255};
    int outlineWidth = 3;
    std::string label;
    bool words =
        false;  // the label is what the picture shows (a tile's caption, a praise text): always written
    std::string emoji;
    // What the picture shows, drawn as that (a face, a shoe, a bed) instead of its shape and
    // emoji; empty for the shape.
    std::string subject;
    // The hair a face wears when no other picture of the figure draws it.
    std::optional<Rgba> hair;
    // Where the shape sits inside the canvas (x0, y0, x1, y1 from the bottom-left);
    // empty means the whole canvas.
    std::optional<std::array<int, 4>> drawRect;
    // A band over the bottom quarter (a floor under a room, a counter top), when given.
    std::optional<Rgba> floor;
    // A column down the left side, as wide as given (a name column on a table row), in its
    // own colour inside the shape's outline.
    std::optional<Rgba> leftBand;
    int leftBandWidth = 0;
    std::vector<Caption> captions;
};

struct ImageSpec {
    std::string source;  // the manifest entry it came from, to notice changes
    std::string name;
    std::string area;  // the manifest's area: the rooms of one area look like one home
    int width = 0, height = 0;
    Look look;
    FrameVary vary = FrameVary::None;
    int frameIndex = 0;  // 1-based position in its frame set, 0 for a plain image
    int frameCount = 0;
    // Rows above and below the design's own drawing (a full-window picture made taller so that a
    // squashed scene still covers the window): the shape reaches them, the emoji and label do not.
    int bleed = 0;
};

struct ParticleSpec {
    std::string source;  // the manifest entry it came from, to notice changes
    std::string name;
    bool burst = false;      // one-shot with a finite duration, else an endless emitter
    double duration = -1.0;  // seconds; -1 for continuous
    std::string texture;     // generated particle texture style: star, bubble, drop, dust, zzz, flake
    Rgba startColor{255, 255, 255, 255}, endColor{255, 255, 255, 0};
    int maxParticles = 50;
    double life = 1.0, lifeVariance = 0.3;
    double speed = 100, speedVariance = 30;
    double angle = 90, angleVariance = 30;
    double gravityX = 0, gravityY = 0;
    double startSize = 30, startSizeVariance = 10, endSize = 10;
    double sourceVarianceX = 10, sourceVarianceY = 10;
    double spin = 0;
};

struct ShapeFixture {
    std::string type = "POLYGON";                              // POLYGON or CIRCLE
    std::vector<std::vector<std::array<double, 2>>> polygons;  // convex, at most 8 points each
    double radius = 0;
    std::array<double, 2> position{0, 0};
    double friction = 0.5, density = 1.0, restitution = 0.0;
};

struct ShapeSpec {
    std::string source;  // the manifest entry it came from, to notice changes
    std::string name;
    std::string body;
    double ptmRatio = 32;
    std::array<double, 2> anchor{0.5, 0.5};
    std::vector<ShapeFixture> fixtures;
};

struct BoneSpec {
    std::string name;
    std::string parent;  // empty for the root
    double x = 0, y = 0;
};

struct SlotSpec {
    std::string name;
    std::string bone;
    std::array<double, 4> rect{};  // x0, y0, x1, y1 in skeleton setup coordinates
    Look look;
    bool hidden = false;  // starts with no attachment shown (alpha is the game's switch; this is not)
};

struct AnimationSpec {
    std::string name;
    double duration = 1.0;
    std::string motion;  // sway, nod, bounce, wave, shake, still, lie, spin, ring
};

struct SkeletonSpec {
    std::string source;  // the manifest entry it came from, to notice changes
    std::string name;    // writes name.json, name.atlas and name.png
    std::vector<BoneSpec> bones;
    std::vector<SlotSpec> slots;
    std::vector<AnimationSpec> animations;
    double regionScale = 0.5;  // atlas pixels per skeleton unit
};

struct FontSpec {
    std::string source;  // the manifest entry it came from, to notice changes
    std::string name;
    std::string fontFile;  // a TrueType file name searched in the system font folders
};

enum class SoundKind { Speech, Effect, Music };

struct SoundSpec {
    std::string source;  // the manifest entry it came from, to notice changes
    std::string name;
    SoundKind kind = SoundKind::Effect;
    std::string text;   // spoken text (speech)
    std::string synth;  // effect recipe name (effect/music)
    double seconds = 0.5;
    double pitch = 440;
    double minSeconds = 0, maxSeconds = 0;  // 0: no bound
    std::string notes;                      // music: note names, "-" a rest
    bool loop = false;                      // played looping: no fade at the ends, seamless join
};

struct Manifest {
    std::string file;  // where it was read from, for messages
    std::string area;
    std::vector<ImageSpec> images;  // plain images and every frame of every frame set
    std::vector<ParticleSpec> particles;
    std::vector<ShapeSpec> shapes;
    std::vector<SkeletonSpec> skeletons;
    std::vector<FontSpec> fonts;
    std::vector<SoundSpec> sounds;
};

// Every file name a manifest makes (skeletons give three, particles their texture too).
std::vector<std::string> outputNames(const Manifest& m);

}  // namespace assetgen
