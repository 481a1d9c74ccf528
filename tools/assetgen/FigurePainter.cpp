// The parts of the game's characters, drawn as a friendly figure: a round face with eyes and a
// smile, hair, clothes in the outfit's colours, hands, socks and shoes; the cat; the alarm
// clock; the bedding, bubbles, foam, water and dirt the characters wear or play with.
// Every drawing stays inside its own box (an atlas region) and carries no words.
#include <cmath>

#include "tools/assetgen/Subjects.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;
const Rgba kInkDark{55, 40, 45, 255};
const Rgba kMouth{150, 55, 70, 255};
const Rgba kWhite{255, 255, 255, 255};
// The alpha of 150 lets part of the colour below show through, so one shine suits light and dark
// fills alike.
const Rgba kShine{255, 255, 255, 150};
const Rgba kBlush{255, 120, 135, 80};

// The bottom edge of hair: round locks hanging down, `amp` pixels deep.
float lockEdge(const Box& b, float edgeY, float amp, int locks, float x) {
    // The sine is zero where two locks meet, which lifts the edge by amp, and 1 in the middle of a
    // lock. With 4 locks, amp 8 and edgeY 33, the edge is at 33 for u = 0.125 and at 25 for u =
    // 0.25. It never hangs below edgeY. The max keeps an empty box from dividing by zero.
    float u = (x - b.x0) / std::max(1.0f, b.w());
    return edgeY - amp + amp * std::abs(std::sin(u * locks * kPi));
}

// --- Faces ---------------------------------------------------------------------------------

enum class Mood { Smile, Grin, Asleep };

// Paints from back to front: skin, hair, then eyes with cheeks, nose and mouth. The order matters
// because the features are separate fills laid over the head. Positions are fractions of the box,
// so the face scales with it, and the mood changes only the eyes and the mouth.
void face(const Part& f, Mood mood) {
    const Box& b = f.box;
    const float w = f.w(), h = f.h();
    const Point c{b.x(0.5f), b.y(0.5f)};
    // Distances are negative inside a shape. The radii stop half a pixel short of the box, leaving
    // room for the soft edge. The hair cap uses this same function, so its outer edge follows the
    // head exactly.
    auto head = [=](Point p) { return sdf::ellipse(p, c, w / 2 - 0.5f, h / 2 - 0.5f); };
    f.paint.fill(head, b, f.ink(0.12f));
    if (f.hair) {
        // A cap of hair over the forehead with a fringe of round locks, coming down the sides
        // of the face beside the eyes.
        const Rgba hc = *f.hair;
        // min joins two areas and max cuts them with the head. The fringe is what lies above the
        // locks; the sides are what lies above 0.58 of the height and more than 0.4 of the width
        // from the middle. On a 100 pixel face the hair stops at 25 in the middle column, but runs
        // down to 58 at x = 5.
        auto cap = [=](Point p) {
            float fringe = p.y - lockEdge(b, b.y(0.33f), h * 0.08f, 4, p.x);
            float sides = std::max(p.y - b.y(0.58f), w * 0.4f - std::abs(p.x - c.x));
            return std::max(head(p), std::min(fringe, sides));
        };
        // The box ends at 0.6, just below the 0.58 where the side hair stops. Raise it along with
        // that value if the hair is made longer.
        f.paint.fill(cap, b.sub(0, 0, 1, 0.6f), {hc, darker(hc, 0.45f), f.line, 0.25f});
    }
    const float ey = b.y(0.53f), ex = w * 0.17f, erx = w * 0.056f, ery = h * 0.075f;
    // The sign mirrors the eyes and cheeks about the middle.
    for (float side : {-1.0f, 1.0f}) {
        Point e{c.x + side * ex, ey};
        if (mood == Mood::Asleep) {
            // y grows downwards, so a middle point below the two ends makes the closed lid sag.
            auto lid = curve({e.x - erx * 1.3f, e.y}, {e.x, e.y + ery * 1.2f}, {e.x + erx * 1.3f, e.y});
            f.paint.fill([=](Point p) { return sdf::stroke(p, lid, f.line * 0.7f, f.line * 0.7f); },
                         b.sub(0.2f, 0.4f, 0.8f, 0.65f), flat(kInkDark));
        } else {
            f.paint.fill([=](Point p) { return sdf::ellipse(p, e, erx, ery); },
                         b.sub(0.2f, 0.4f, 0.8f, 0.65f), flat(kInkDark));
            // The glint is not multiplied by side: it sits up and to the right in both eyes, as if
            // lit by one lamp.
            Point s{e.x + erx * 0.35f, e.y - ery * 0.4f};
            f.paint.fill([=](Point p) { return sdf::circle(p, s, erx * 0.38f); },
                         b.sub(0.2f, 0.4f, 0.8f, 0.65f), flat(kWhite));
        }
        Point k{c.x + side * w * 0.28f, b.y(0.66f)};
        f.paint.fill([=](Point p) { return sdf::ellipse(p, k, w * 0.075f, h * 0.045f); },
                     b.sub(0.1f, 0.55f, 0.9f, 0.75f), flat(kBlush));
    }
    Point nose{c.x, b.y(0.635f)};
    f.paint.fill([=](Point p) { return sdf::ellipse(p, nose, w * 0.028f, h * 0.02f); },
                 b.sub(0.4f, 0.58f, 0.6f, 0.7f), flat(darker(f.fill, 0.15f)));
    if (mood == Mood::Grin) {
        // An open laugh: a half moon with teeth at the top and a tongue at the bottom.
        Point m{c.x, b.y(0.73f)};
        // m.y - p.y is positive above the centre line, so the max cuts off the upper half of the
        // ellipse. On a 100 pixel face the mouth runs from 73 to 85.
        auto mouth = [=](Point p) { return std::max(sdf::ellipse(p, m, w * 0.14f, h * 0.12f), m.y - p.y); };
        Box around = b.sub(0.3f, 0.7f, 0.7f, 0.88f);
        f.paint.fill(mouth, around, {kMouth, darker(kMouth, 0.4f), std::max(1.0f, f.line * 0.6f), 0});
        Point t{c.x, b.y(0.84f)};
        // The tongue's ellipse reaches down to 0.885 of the height, past the mouth's end at 0.85,
        // so it has to be cut to the mouth. It also has to follow the mouth, which would otherwise
        // cover it.
        f.paint.fill(within(mouth, [=](Point p) { return sdf::ellipse(p, t, w * 0.08f, h * 0.045f); }),
                     around, flat(Rgba{255, 130, 150, 255}));
        // The teeth are the part of the mouth above 0.765, a strip 0.035 of the height deep.
        f.paint.fill(within(mouth, [=](Point p) { return p.y - b.y(0.765f); }), around, flat(kWhite));
    } else {
        // A sleeper's mouth is half as wide and flatter: its middle point lies 0.06 of the height
        // below the ends, against 0.14 for the smile.
        float half = mood == Mood::Asleep ? 0.05f : 0.1f, dip = mood == Mood::Asleep ? 0.03f : 0.07f;
        auto smile =
            curve({c.x - w * half, b.y(0.745f)}, {c.x, b.y(0.745f + dip * 2)}, {c.x + w * half, b.y(0.745f)});
        // Line widths scale with the part but have a lower limit, so thin lines do not vanish on
        // small pictures. The same pattern returns in most parts below.
        float r = std::max(0.9f, f.line * 0.6f);
        f.paint.fill([=](Point p) { return sdf::stroke(p, smile, r, r); }, b.sub(0.3f, 0.68f, 0.7f, 0.9f),
                     flat(kMouth));
    }
}

// --- Hair ----------------------------------------------------------------------------------

// Hair over the top of the head: a dome whose bottom edge is a fringe of round locks.
void hairCap(const Part& f) {
    const Box& b = f.box;
    const float w = f.w(), h = f.h();
    // The ellipse is centred on the bottom edge of the box, so only its upper half falls inside
    // and forms the dome.
    const Point c{b.x(0.5f), b.y1};
    auto dome = [=](Point p) {
        return std::max(sdf::ellipse(p, c, w / 2 - 0.5f, h - 0.5f),
                        p.y - lockEdge(b, b.y1 - 0.5f, h * 0.22f, 5, p.x));
    };
    f.paint.fill(dome, b, f.ink(0.25f));
    std::vector<Point> shine;
    for (int i = 0; i <= 8; ++i) {
        // The angles run from 207 to 261 degrees. With y downwards the sine is negative there, so
        // the shine arcs over the upper left of the dome.
        float a = kPi * (1.15f + 0.3f * i / 8.0f);
        shine.push_back({c.x + std::cos(a) * w * 0.36f, c.y + std::sin(a) * h * 0.72f});
    }
    float r = std::max(1.0f, h * 0.045f);
    f.paint.fill([=](Point p) { return sdf::stroke(p, shine, r, r * 0.5f); }, b, flat(kShine));
}

// Hair behind the head: long on both sides, ending in curls.
void hairBack(const Part& f) {
    const Box& b = f.box;
    // max keeps what lies both in the rounded box and above the line of curls. The curls end at
    // 0.99 of the height, level with the box.
    auto shape = [=](Point p) {
        return std::max(sdf::box(p, b.sub(0.01f, 0.01f, 0.99f, 0.99f), std::min(f.w(), f.h()) * 0.45f),
                        p.y - lockEdge(b, b.y(0.99f), f.h() * 0.08f, 5, p.x));
    };
    Ink ink = f.ink(0.2f);
    // Changed after f.ink has built the ink, so only the fill becomes darker and the outline stays
    // as it was.
    ink.fill = darker(f.fill, 0.08f);
    f.paint.fill(shape, b, ink);
}

// One lock of hair (for combing): a wavy strand, thick at the root and thin at its end.
void hairLock(const Part& f) {
    // The two inner points lie on opposite sides, at 0.1 and 0.9 of the width, which bends the
    // strand into an S. The radius goes from 0.42 of the width at the root to 0.2 at the end.
    auto pts = curve(f.at(0.5f, 0.04f), f.at(0.1f, 0.4f), f.at(0.9f, 0.65f), f.at(0.45f, 0.96f));
    float r1 = f.w() * 0.42f, r2 = f.w() * 0.2f;
    f.paint.fill([=](Point p) { return sdf::stroke(p, pts, r1, r2); }, f.box, f.ink(0.2f));
    auto shine = curve(f.at(0.45f, 0.12f), f.at(0.25f, 0.35f), f.at(0.45f, 0.5f), 8);
    float r = std::max(0.8f, f.w() * 0.07f);
    f.paint.fill([=](Point p) { return sdf::stroke(p, shine, r, r * 0.5f); }, f.box, flat(kShine));
}

// A hair band: a curved ribbon across the top of the head.
void hairBand(const Part& f) {
    // The middle point lies above the box, at -0.3, to pull the ribbon up into an arch between its
    // two ends.
    auto pts = curve(f.at(0.04f, 0.75f), f.at(0.5f, -0.3f), f.at(0.96f, 0.75f));
    float r = f.h() * 0.28f;
    f.paint.fill([=](Point p) { return sdf::stroke(p, pts, r, r); }, f.box, f.ink(0.2f));
}

// --- Clothes -------------------------------------------------------------------------------

// A heart printed on a top: two round lobes and a point.
void heart(const Part& f, Point c, float s, Rgba color) {
    // s is the scale: the heart spans about 1.02 s to each side and 1.1 s downwards. The lobes
    // have a radius slightly above their distance from the middle, so they overlap there and leave
    // no gap.
    Point l{c.x - s * 0.5f, c.y - s * 0.2f}, r{c.x + s * 0.5f, c.y - s * 0.2f};
    std::vector<Point> tip{{c.x - s * 0.98f, c.y}, {c.x + s * 0.98f, c.y}, {c.x, c.y + s * 1.1f}};
    auto shape = [=](Point p) {
        return std::min({sdf::circle(p, l, s * 0.52f), sdf::circle(p, r, s * 0.52f), sdf::polygon(p, tip)});
    };
    // The box must contain the lobes, which reach 0.72 s up and 1.02 s sideways, and the point at
    // 1.1 s. Widen it if those numbers grow.
    f.paint.fill(shape, Box{c.x - s * 1.1f, c.y - s * 0.8f, c.x + s * 1.1f, c.y + s * 1.2f}, flat(color));
}

// A T-shirt (or a dress's top): round shoulders, a collar, a hem, a heart on the front.
void shirt(const Part& f) {
    const float w = f.w(), h = f.h();
    // The shoulders are a lying capsule joined to the torso. At 100 by 100 its radius is 17 and it
    // spans 0.5 to 99.5, while the torso spans 5 to 95, so the shoulders stick out a little. The
    // extra half pixel keeps their round ends inside the box.
    Distance body = [=](Point p) {
        float r = std::min(w * 0.17f, h * 0.18f);
        return std::min(sdf::box(p, f.sub(0.05f, 0.14f, 0.95f, 0.99f), w * 0.12f),
                        sdf::capsule(p, {f.box.x0 + r + 0.5f, f.box.y0 + r + 0.5f},
                                     {f.box.x1 - r - 0.5f, f.box.y0 + r + 0.5f}, r, r));
    };
    f.paint.fill(body, f.box, f.ink(0.15f));
    // The hem reuses the body's distance, so it follows the rounded lower corners. Detail bands on
    // the other clothes are made the same way.
    f.paint.fill(within(body, rows(f.box, 0.9f, 1)), f.box, flat(darker(f.fill, 0.12f)));
    auto collar = curve(f.at(0.33f, 0.05f), f.at(0.5f, 0.28f), f.at(0.67f, 0.05f));
    float r = std::max(1.0f, f.line * 0.9f);
    f.paint.fill([=](Point p) { return sdf::stroke(p, collar, r, r); }, f.box, flat(darker(f.fill, 0.25f)));
    heart(f, f.at(0.5f, 0.56f), std::min(w, h) * 0.1f, lighter(f.fill, 0.55f));
}

// A dress: a narrow top, a waistband and a skirt flaring to a light hem with dots.
void dress(const Part& f, bool uniform) {
    const float w = f.w(), h = f.h();
    std::vector<Point> outline{f.at(0.3f, 0.03f),    f.at(0.7f, 0.03f),    f.at(0.76f, 0.38f),
                               f.at(0.965f, 0.955f), f.at(0.035f, 0.955f), f.at(0.24f, 0.38f)};
    // Taking a constant off the distance grows the polygon and rounds its corners. The outline
    // leaves room for that: on a dress 100 pixels wide, the right corner at 96.5 grows by 3 to
    // 99.5. Changing the 0.03 means moving the outline points as well.
    Distance shape = [=](Point p) { return sdf::polygon(p, outline) - w * 0.03f; };
    f.paint.fill(shape, f.box, f.ink(0.12f));
    f.paint.fill(within(shape, rows(f.box, 0.35f, 0.42f)), f.box, flat(darker(f.fill, 0.2f)));
    f.paint.fill(within(shape, rows(f.box, 0.88f, 1)), f.box, flat(lighter(f.fill, 0.45f)));
    Rgba dot = lighter(f.fill, 0.5f);
    // The dots lie between 0.5 and 0.82 of the height, clear of the waistband, which ends at 0.42,
    // and of the hem, which starts at 0.88. Only the first entry names its type; the others take
    // it from there.
    for (auto [u, v] : {std::pair{0.3f, 0.55f},
                        {0.55f, 0.5f},
                        {0.72f, 0.66f},
                        {0.42f, 0.7f},
                        {0.2f, 0.78f},
                        {0.62f, 0.8f},
                        {0.84f, 0.82f}}) {
        Point c = f.at(u, v);
        f.paint.fill(within(shape, [=](Point p) { return sdf::circle(p, c, std::min(w, h) * 0.03f); }), f.box,
                     flat(dot));
    }
    if (uniform) {
        // A white sailor collar and a red tie just under the chin.
        for (float side : {0.0f, 1.0f}) {
            // The two flaps mirror each other about 0.5 (0.31 and 0.69, 0.4 and 0.6) and meet at
            // the middle of the neckline. They lie wholly inside the dress, so they need no
            // cutting.
            std::vector<Point> flap =
                side == 0 ? std::vector<Point>{f.at(0.31f, 0.03f), f.at(0.5f, 0.05f), f.at(0.4f, 0.25f)}
                          : std::vector<Point>{f.at(0.69f, 0.03f), f.at(0.5f, 0.05f), f.at(0.6f, 0.25f)};
            f.paint.fill([=](Point p) { return sdf::polygon(p, flap); }, f.box,
                         {kWhite, darker(f.fill, 0.3f), std::max(1.0f, f.line * 0.6f), 0});
        }
        // Painted after the flaps, so the tie lies over the place where they meet.
        std::vector<Point> tie{f.at(0.46f, 0.06f), f.at(0.54f, 0.06f), f.at(0.56f, 0.3f), f.at(0.5f, 0.36f),
                               f.at(0.44f, 0.3f)};
        f.paint.fill([=](Point p) { return sdf::polygon(p, tie); }, f.box,
                     {Rgba{220, 50, 60, 255}, Rgba{120, 20, 30, 255}, std::max(1.0f, f.line * 0.6f), 0});
    }
}

// A skirt: flared, with pleats and a light hem.
void skirt(const Part& f) {
    const float w = f.w();
    std::vector<Point> outline{f.at(0.15f, 0.03f), f.at(0.85f, 0.03f), f.at(0.97f, 0.96f),
                               f.at(0.03f, 0.96f)};
    // Grown and rounded like the dress, here by 0.02 of the width, which the 0.03 margins at the
    // sides allow for.
    Distance shape = [=](Point p) { return sdf::polygon(p, outline) - w * 0.02f; };
    f.paint.fill(shape, f.box, f.ink(0.15f));
    f.paint.fill(within(shape, rows(f.box, 0.86f, 1)), f.box, flat(lighter(f.fill, 0.4f)));
    float r = std::max(0.8f, f.line * 0.45f);
    for (float u : {0.3f, 0.5f, 0.7f}) {
        // u is a share of the waist at the top and of the hem at the bottom, so the pleats fan out
        // with the skirt. For u = 0.3 the line goes from 0.36 to 0.312, while the middle one stays
        // at 0.5. They stop at 0.84, just above the light hem.
        Point a = f.at(0.15f + 0.7f * u, 0.1f), b = f.at(0.03f + 0.94f * u, 0.84f);
        f.paint.fill([=](Point p) { return sdf::capsule(p, a, b, r, r); }, f.box,
                     flat(darker(f.fill, 0.18f)));
    }
}

// Trousers: a waistband with a button, two legs with a gap between them, cuffs.
void trousers(const Part& f) {
    const float w = f.w();
    // The seat reaches down to 0.5 and the legs start at 0.2, so the three boxes overlap and share
    // one outline. Below the seat a gap of 0.04 of the width stays open: 2 pixels on trousers 50
    // wide.
    Distance shape = [=](Point p) {
        return std::min({sdf::box(p, f.sub(0.03f, 0.02f, 0.97f, 0.5f), w * 0.06f),
                         sdf::box(p, f.sub(0.03f, 0.2f, 0.48f, 0.98f), w * 0.06f),
                         sdf::box(p, f.sub(0.52f, 0.2f, 0.97f, 0.98f), w * 0.06f)});
    };
    f.paint.fill(shape, f.box, f.ink(0.15f));
    f.paint.fill(within(shape, rows(f.box, 0, 0.13f)), f.box, flat(darker(f.fill, 0.2f)));
    // One band serves both cuffs, since cutting it to the shape leaves the gap between the legs
    // free.
    f.paint.fill(within(shape, rows(f.box, 0.9f, 1)), f.box, flat(darker(f.fill, 0.15f)));
    // The seam starts where the waistband ends, at 0.13, and stops short of the gap between the
    // legs. The button sits about halfway down the waistband.
    Point seamTop = f.at(0.5f, 0.13f), seamEnd = f.at(0.5f, 0.42f), button = f.at(0.5f, 0.07f);
    float r = std::max(0.8f, f.line * 0.45f);
    f.paint.fill([=](Point p) { return sdf::capsule(p, seamTop, seamEnd, r, r); }, f.box,
                 flat(darker(f.fill, 0.3f)));
    f.paint.fill([=](Point p) { return sdf::circle(p, button, std::max(1.2f, w * 0.035f)); }, f.box,
                 flat(Rgba{250, 220, 120, 255}));
}

// A short sleeve with a cuff.
void sleeve(const Part& f) {
    // The corner radius follows the shorter side, so the sleeve keeps round ends whether it hangs
    // or lies.
    Distance shape = [=](Point p) {
        return sdf::box(p, f.sub(0.04f, 0.02f, 0.96f, 0.98f), std::min(f.w(), f.h()) * 0.35f);
    };
    f.paint.fill(shape, f.box, f.ink(0.15f));
    f.paint.fill(within(shape, rows(f.box, 0.78f, 1)), f.box, flat(darker(f.fill, 0.18f)));
}

// A sock: a ribbed cuff, a stripe and a round foot.
void sock(const Part& f) {
    const float w = f.w(), h = f.h();
    // The foot's ellipse is centred on the lower end of the leg at 0.8, and its half width of 0.38
    // equals the leg's, so the sides run on without a step.
    Distance shape = [=](Point p) {
        return std::min(sdf::box(p, f.sub(0.12f, 0.01f, 0.88f, 0.8f), w * 0.1f),
                        sdf::ellipse(p, f.at(0.5f, 0.8f), w * 0.38f, h * 0.18f));
    };
    f.paint.fill(shape, f.box, f.ink(0.12f));
    f.paint.fill(within(shape, rows(f.box, 0, 0.17f)), f.box, flat(lighter(f.fill, 0.35f)));
    f.paint.fill(within(shape, rows(f.box, 0.42f, 0.52f)), f.box, flat(lighter(f.fill, 0.55f)));
}

// A shoe seen from the front: a round toe, a strap with a button, a dark sole and a shine.
void shoe(const Part& f) {
    const float w = f.w(), h = f.h();
    // The shoe starts at 0.3 of the height, leaving the top of the box empty. The second box is
    // the sole, slightly wider than the upper and overlapping it from 0.8 to 0.95, so both are
    // outlined as one.
    Distance shape = [=](Point p) {
        return std::min(sdf::box(p, f.sub(0.04f, 0.3f, 0.96f, 0.95f), std::min(w, h) * 0.32f),
                        sdf::box(p, f.sub(0.02f, 0.8f, 0.98f, 0.99f), h * 0.08f));
    };
    f.paint.fill(shape, f.box, f.ink(0.2f));
    f.paint.fill(within(shape, rows(f.box, 0.84f, 1)), f.box, flat(darker(f.fill, 0.45f)));
    f.paint.fill(within(shape, rows(f.box, 0.38f, 0.5f)), f.box, flat(darker(f.fill, 0.22f)));
    // The button's height of 0.44 is the middle of the strap, which runs from 0.38 to 0.5. Move
    // both together.
    Point button = f.at(0.72f, 0.44f), shine = f.at(0.36f, 0.65f);
    f.paint.fill([=](Point p) { return sdf::circle(p, button, std::min(w, h) * 0.06f); }, f.box,
                 flat(lighter(f.fill, 0.6f)));
    f.paint.fill([=](Point p) { return sdf::ellipse(p, shine, w * 0.14f, h * 0.06f); }, f.box, flat(kShine));
}

// --- Skin ----------------------------------------------------------------------------------

// A leg (or an arm without its hand): a round-ended limb, a little narrower at its end.
void limb(const Part& f, const Box& b) {
    // The longer side decides the direction, and a square box counts as upright. The box is a
    // parameter of its own so that a pair of legs can be drawn from the two halves of one part.
    bool across = b.w() > b.h();
    float r1 = (across ? b.h() : b.w()) * 0.46f, r2 = r1 * 0.86f;
    // Each centre is moved in by its own radius, so the round ends just touch the box. On a limb
    // 20 wide and 100 high, the start is at 9.2 with radius 9.2 and the end near 92.1 with radius
    // 7.9. A lying limb starts on the right.
    Point a = across ? Point{b.x1 - r1, b.y(0.5f)} : Point{b.x(0.5f), b.y0 + r1};
    Point e = across ? Point{b.x0 + r2, b.y(0.5f)} : Point{b.x(0.5f), b.y1 - r2};
    f.paint.fill([=](Point p) { return sdf::capsule(p, a, e, r1, r2); }, b, f.ink(0.1f));
}

// An arm hanging down (or lying, its hand on the left) with a round hand at its end.
void arm(const Part& f) {
    const Box& b = f.box;
    bool across = b.w() > b.h();
    float thick = across ? b.h() : b.w();
    // The hand's radius is larger than the wrist's, 0.48 against 0.34 of the thickness, so it
    // stands out. The arm ends at the hand's centre, which hides the wrist's round end inside the
    // hand.
    float r1 = thick * 0.4f, r2 = thick * 0.34f, rh = thick * 0.48f;
    Point a = across ? Point{b.x1 - r1, b.y(0.5f)} : Point{b.x(0.5f), b.y0 + r1};
    Point hand = across ? Point{b.x0 + rh, b.y(0.5f)} : Point{b.x(0.5f), b.y1 - rh};
    f.paint.fill(
        [=](Point p) { return std::min(sdf::capsule(p, a, hand, r1, r2), sdf::circle(p, hand, rh - 0.5f)); },
        b, f.ink(0.1f));
}

// An open hand, fingers up and the thumb towards the figure's middle (a high five).
void hand(const Part& f) {
    const float w = f.w(), h = f.h();
    const float fr = w * 0.075f;
    // Each pair holds a finger's position across the hand and the height of its tip, both as
    // fractions of the box. The smaller the second value, the longer the finger.
    std::vector<std::pair<float, float>> fingers{
        {0.29f, 0.24f}, {0.43f, 0.1f}, {0.57f, 0.06f}, {0.71f, 0.12f}};
    Distance shape = [=](Point p) {
        float d = sdf::box(p, f.sub(0.2f, 0.42f, 0.8f, 0.97f), w * 0.2f);
        for (auto [u, tip] : fingers) {
            // fr is added because the capsule's round end reaches that far beyond its end point;
            // the visible tip then lies at tip * h. The base at 0.55 is sunk into the palm, which
            // begins at 0.42.
            Point base = f.at(u, 0.55f), end{f.at(u, 0).x, f.box.y0 + fr + tip * h};
            d = std::min(d, sdf::capsule(p, base, end, fr, fr));
        }
        return std::min(d, sdf::capsule(p, f.at(0.7f, 0.78f), f.at(0.9f, 0.5f), fr * 1.1f, fr));
    };
    f.paint.fill(shape, f.box, f.ink(0.08f));
    auto crease = curve(f.at(0.32f, 0.68f), f.at(0.45f, 0.78f), f.at(0.62f, 0.7f), 8);
    float r = std::max(0.7f, f.line * 0.4f);
    f.paint.fill([=](Point p) { return sdf::stroke(p, crease, r, r); }, f.box, flat(darker(f.fill, 0.18f)));
}

// Bare shoulders (in the bath): a round-topped body with a neck.
void shoulders(const Part& f) {
    f.paint.fill(
        [=](Point p) {
            // The neck runs down to 0.4, well into the body that starts at 0.16, so no line is
            // left between them.
            return std::min(sdf::box(p, f.sub(0.02f, 0.16f, 0.98f, 0.99f), std::min(f.w(), f.h()) * 0.32f),
                            sdf::box(p, f.sub(0.38f, 0.01f, 0.62f, 0.4f), f.w() * 0.08f));
        },
        f.box, f.ink(0.1f));
}

// --- The cat -------------------------------------------------------------------------------

void catHead(const Part& f) {
    const Box& b = f.box;
    const float w = f.w(), h = f.h();
    // Both lower corners of each ear lie inside the ellipse of the head. As the three shapes are
    // joined before painting, the outline runs around the whole and not across the base of the
    // ears.
    std::vector<Point> earL{f.at(0.1f, 0.55f), f.at(0.16f, 0.02f), f.at(0.46f, 0.3f)};
    std::vector<Point> earR{f.at(0.9f, 0.55f), f.at(0.84f, 0.02f), f.at(0.54f, 0.3f)};
    Point c = f.at(0.5f, 0.6f);
    Distance head = [=](Point p) {
        return std::min({sdf::ellipse(p, c, w * 0.42f, h * 0.39f), sdf::polygon(p, earL) - w * 0.02f,
                         sdf::polygon(p, earR) - w * 0.02f});
    };
    f.paint.fill(head, b, f.ink(0.12f));
    Rgba pink{255, 170, 180, 255};
    for (const auto& ear : {std::vector<Point>{f.at(0.17f, 0.36f), f.at(0.2f, 0.12f), f.at(0.36f, 0.3f)},
                            std::vector<Point>{f.at(0.83f, 0.36f), f.at(0.8f, 0.12f), f.at(0.64f, 0.3f)}})
        f.paint.fill([=](Point p) { return sdf::polygon(p, ear); }, b, flat(pink));
    // Stripes on the forehead.
    float r = std::max(1.0f, w * 0.02f);
    for (float u : {0.42f, 0.5f, 0.58f}) {
        Point a = f.at(u, 0.26f), e = f.at(u, 0.36f);
        f.paint.fill([=](Point p) { return sdf::capsule(p, a, e, r, r * 0.6f); }, b,
                     flat(darker(f.fill, 0.25f)));
    }
    // The muzzle comes before the nose, mouth and whiskers because they lie on top of it.
    Point muzzle = f.at(0.5f, 0.76f);
    f.paint.fill([=](Point p) { return sdf::ellipse(p, muzzle, w * 0.16f, h * 0.11f); }, b,
                 flat(lighter(f.fill, 0.55f)));
    for (float u : {0.34f, 0.66f}) {
        Point e = f.at(u, 0.56f);
        f.paint.fill([=](Point p) { return sdf::ellipse(p, e, w * 0.06f, h * 0.085f); }, b, flat(kInkDark));
        Point s{e.x + w * 0.02f, e.y - h * 0.03f};
        f.paint.fill([=](Point p) { return sdf::circle(p, s, w * 0.022f); }, b, flat(kWhite));
    }
    std::vector<Point> nose{f.at(0.46f, 0.69f), f.at(0.54f, 0.69f), f.at(0.5f, 0.74f)};
    f.paint.fill([=](Point p) { return sdf::polygon(p, nose) - 0.5f; }, b, flat(Rgba{235, 110, 130, 255}));
    float lr = std::max(0.8f, f.line * 0.45f);
    for (float side : {-1.0f, 1.0f}) {
        auto mouth =
            curve(f.at(0.5f, 0.74f), f.at(0.5f + side * 0.03f, 0.82f), f.at(0.5f + side * 0.08f, 0.78f), 6);
        f.paint.fill([=](Point p) { return sdf::stroke(p, mouth, lr, lr); }, b, flat(kInkDark));
        for (float dv : {-0.04f, 0.03f}) {
            // The offset is halved at the root and enlarged at the tip, so the whiskers spread.
            // For -0.04 the line goes from 0.74 to 0.676 of the height, for 0.03 from 0.775 to
            // 0.788: the gap widens from 0.035 to 0.112.
            Point a = f.at(0.5f + side * 0.2f, 0.76f + dv * 0.5f),
                  e = f.at(0.5f + side * 0.47f, 0.74f + dv * 1.6f);
            f.paint.fill([=](Point p) { return sdf::capsule(p, a, e, lr * 0.8f, lr * 0.6f); }, b,
                         flat(kInkDark));
        }
    }
}

void catBody(const Part& f) {
    const Box& b = f.box;
    const float w = f.w(), h = f.h();
    Point c = f.at(0.5f, 0.45f);
    Distance body = [=](Point p) { return sdf::ellipse(p, c, w * 0.47f, h * 0.4f); };
    // Paws under the body, in front of it.
    Rgba paw = lighter(f.fill, 0.35f);
    f.paint.fill(body, b, f.ink(0.12f));
    Point belly = f.at(0.55f, 0.62f);
    // The belly is lighter and cut to the body, as are the stripes, so neither can spill over the
    // cat's edge.
    f.paint.fill(within(body, [=](Point p) { return sdf::ellipse(p, belly, w * 0.3f, h * 0.2f); }), b,
                 flat(lighter(f.fill, 0.45f)));
    float r = std::max(1.2f, h * 0.04f);
    for (float u : {0.32f, 0.45f, 0.58f}) {
        auto stripe = curve(f.at(u - 0.03f, 0.08f), f.at(u + 0.03f, 0.18f), f.at(u, 0.3f), 6);
        f.paint.fill(within(body, [=](Point p) { return sdf::stroke(p, stripe, r, r * 0.5f); }), b,
                     flat(darker(f.fill, 0.22f)));
    }
    // The paws are painted last and cover the body's lower outline: the body ends at 0.85 of the
    // height, the paws span 0.74 to 0.98.
    for (float u : {0.16f, 0.32f, 0.66f, 0.82f}) {
        Point p0 = f.at(u, 0.86f);
        f.paint.fill([=](Point p) { return sdf::ellipse(p, p0, w * 0.07f, h * 0.12f); }, b,
                     {paw, f.outline, f.line, 0.1f});
    }
}

void catTail(const Part& f) {
    auto pts = curve(f.at(0.9f, 0.92f), f.at(0.05f, 0.85f), f.at(0.05f, 0.3f), f.at(0.55f, 0.12f), 20);
    float r1 = f.w() * 0.16f, r2 = f.w() * 0.12f;
    f.paint.fill([=](Point p) { return sdf::stroke(p, pts, r1, r2); }, f.box, f.ink(0.12f));
    // The dark tip retraces the last five points of the tail, so curve has to return at least
    // five; fewer would step back before the start of the vector.
    std::vector<Point> tip(pts.end() - 5, pts.end());
    // The radius is smaller by the line width, which leaves the tail's own outline visible around
    // the tip.
    f.paint.fill([=](Point p) { return sdf::stroke(p, tip, r2 - f.line, r2 - f.line); }, f.box,
                 flat(darker(f.fill, 0.22f)));
}

// --- The alarm clock -----------------------------------------------------------------------

void clockFace(const Part& f) {
    const Box& b = f.box;
    const float r = std::min(f.w(), f.h()) / 2 - 0.5f;
    const Point c{b.x(0.5f), b.y(0.5f)};
    // The full disc is the red rim. The dial, at 0.84 of the radius, is painted over it.
    f.paint.fill([=](Point p) { return sdf::circle(p, c, r); }, b, flat(Rgba{230, 60, 60, 255}));
    f.paint.fill([=](Point p) { return sdf::circle(p, c, r * 0.84f); }, b,
                 {f.fill, darker(f.fill, 0.35f), f.line, 0.08f});
    for (int i = 0; i < 12; ++i) {
        // Sine for x and minus cosine for y put mark 0 at the top and count clockwise: mark 3
        // points right. Every third mark runs from 0.74 of the radius in to 0.6 and is thicker,
        // the others stop at 0.67.
        float a = kPi * 2 * i / 12;
        float len = i % 3 == 0 ? 0.14f : 0.07f;
        Point o{c.x + std::sin(a) * r * 0.74f, c.y - std::cos(a) * r * 0.74f};
        Point in{c.x + std::sin(a) * r * (0.74f - len), c.y - std::cos(a) * r * (0.74f - len)};
        float t = r * (i % 3 == 0 ? 0.035f : 0.02f);
        f.paint.fill([=](Point p) { return sdf::capsule(p, o, in, t, t); }, b, flat(kInkDark));
    }
    Point shine{c.x - r * 0.4f, c.y - r * 0.45f};
    f.paint.fill([=](Point p) { return sdf::ellipse(p, shine, r * 0.22f, r * 0.1f); }, b, flat(kShine));
}

// A bell on top of a clock: a dome with a knob and a shine.
void bell(const Part& f) {
    const float w = f.w(), h = f.h();
    Point c = f.at(0.5f, 0.85f);
    // The ellipse is centred near the bottom and cut flat at 0.88 of the height. The rim overlaps
    // that cut, and the knob at 0.13 overlaps the dome's top at 0.15, so the three join into one
    // outline.
    Distance shape = [=](Point p) {
        return std::min({std::max(sdf::ellipse(p, c, w * 0.47f, h * 0.7f), p.y - f.box.y(0.88f)),
                         sdf::box(p, f.sub(0.02f, 0.8f, 0.98f, 0.98f), h * 0.08f),
                         sdf::circle(p, f.at(0.5f, 0.13f), std::min(w, h) * 0.11f)});
    };
    f.paint.fill(shape, f.box, f.ink(0.25f));
    Point s = f.at(0.34f, 0.45f);
    f.paint.fill([=](Point p) { return sdf::ellipse(p, s, w * 0.08f, h * 0.16f); }, f.box, flat(kShine));
}

// --- Bedding and curtains ------------------------------------------------------------------

void pillow(const Part& f) {
    const float h = f.h();
    Distance shape = [=](Point p) { return sdf::box(p, f.sub(0.02f, 0.05f, 0.98f, 0.95f), h * 0.4f); };
    f.paint.fill(shape, f.box, f.ink(0.18f));
    float r = std::max(0.8f, f.line * 0.45f);
    Box seam = f.sub(0.1f, 0.22f, 0.9f, 0.78f);
    // The absolute value turns the filled box into a line along its edge: only points within r of
    // the edge stay negative, which gives a seam 2 r wide.
    f.paint.fill([=](Point p) { return std::abs(sdf::box(p, seam, h * 0.25f)) - r; }, f.box,
                 flat(withAlpha(darker(f.fill, 0.2f), 160)));
}

// A quilt: patches in two shades with stitched seams, and the sheet folded over its top.
void blanket(const Part& f) {
    const Box& b = f.box;
    const float h = f.h();
    Distance shape = [=](Point p) { return sdf::box(p, b.sub(0.01f, 0.02f, 0.99f, 0.98f), h * 0.14f); };
    const float side = h * 0.24f;
    Rgba a = f.fill, c = lighter(f.fill, 0.3f);
    f.paint.fillWith(shape, b, [=](Point p) {
        // Patches are squares of 0.24 of the height, numbered from the top left. Odd sums of
        // column and row get the plain colour and even sums the lighter one, a chequerboard with
        // the light shade in the corner.
        int i = static_cast<int>((p.x - b.x0) / side), j = static_cast<int>((p.y - b.y0) / side);
        Rgba base = (i + j) % 2 ? a : c;
        // t runs from -0.5 at the top to 0.5 at the bottom, so the shade goes from 0.1 lighter to
        // 0.125 darker.
        float t = (p.y - b.y0) / h - 0.5f;
        return t < 0 ? lighter(base, -t * 0.2f) : darker(base, t * 0.25f);
    });
    f.paint.fill(within(shape, rows(b, 0, 0.16f)), b, flat(Rgba{250, 250, 255, 255}));
    f.paint.fill(within(shape, rows(b, 0.16f, 0.2f)), b, flat(darker(f.fill, 0.2f)));
    // The outline is a pass of its own, because fillWith is given only colours, and it comes last
    // so that the sheet does not cover it. Shifting by half the line keeps it inside the edge:
    // with a line of 2 it covers distances from -2 to 0.
    f.paint.fill([=](Point p) { return std::abs(shape(p) + f.line / 2) - f.line / 2; }, b, flat(f.outline));
}

// A curtain: soft vertical folds, gathered on a rod at the top, its hem waving at the bottom.
void curtain(const Part& f) {
    const Box& b = f.box;
    const float w = f.w(), h = f.h();
    // At least two folds, and a whole number of them, so both sides of the curtain end at the same
    // point of a wave. For 100 by 200 a fold is about 12 pixels wide, which rounds to 8 folds.
    const float folds = std::max(2.0f, std::round(w / std::max(8.0f, h * 0.06f)));
    const float hem = std::min(h * 0.03f, w * 0.12f);
    Distance shape = [=](Point p) {
        float u = (p.x - b.x0) / w;
        // The hem hangs down to the box's bottom in the middle of a fold and is raised by hem
        // where two folds meet.
        float edge = b.y1 - hem + hem * std::abs(std::sin(u * folds * kPi));
        return std::max(sdf::box(p, b.sub(0, 0.02f, 1, 1), 0), p.y - edge);
    };
    f.paint.fillWith(shape, b, [=](Point p) {
        float u = (p.x - b.x0) / w;
        // This cosine is in step with the hem: 1 where folds meet, -1 in their middle. The cloth
        // is therefore lightest where the hem is high and darkest where it hangs lowest. Both use
        // folds, so change them together.
        float k = std::cos(u * folds * 2 * kPi);
        return k > 0 ? lighter(f.fill, k * 0.22f) : darker(f.fill, -k * 0.2f);
    });
    // Painted after the cloth, which starts at 0.02 of the height, so the rod hides its upper
    // edge.
    f.paint.fill([=](Point p) { return sdf::box(p, b.sub(0, 0, 1, 0.035f), 0); }, b,
                 flat(darker(f.fill, 0.3f)));
}

// --- Water, foam, dirt ---------------------------------------------------------------------

void bubble(const Part& f) {
    const Box& b = f.box;
    const float r = std::min(f.w(), f.h()) / 2 - 0.5f;
    const Point c{b.x(0.5f), b.y(0.5f)};
    f.paint.fill([=](Point p) { return sdf::circle(p, c, r); }, b, {f.fill, f.outline, f.line, 0.1f});
    // The arc bends around the upper left of the bubble, and the dot below sits opposite it at the
    // lower right.
    auto arc = curve({c.x - r * 0.62f, c.y + r * 0.05f}, {c.x - r * 0.62f, c.y - r * 0.62f},
                     {c.x + r * 0.05f, c.y - r * 0.62f}, 8);
    float t = std::max(0.8f, r * 0.12f);
    f.paint.fill([=](Point p) { return sdf::stroke(p, arc, t, t * 0.6f); }, b,
                 flat(Rgba{255, 255, 255, 220}));
    Point dot{c.x + r * 0.35f, c.y + r * 0.4f};
    f.paint.fill([=](Point p) { return sdf::circle(p, dot, t * 0.8f); }, b, flat(Rgba{255, 255, 255, 200}));
}

// Foam: a heap of round bubbles filling the box.
void foam(const Part& f) {
    const Box& b = f.box;
    const float w = f.w(), h = f.h();
    const float r = std::min(h * 0.34f, w * 0.2f);
    std::vector<Point> balls;
    // Balls stand about 1.5 radii apart, closer than their diameter, so neighbours overlap. A box
    // of 100 by 50 gives a radius of 17 and 4 balls across.
    const int across = std::max(2, static_cast<int>(std::round(w / (r * 1.5f))));
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < across - row; ++i) {
            // The upper row has one ball fewer and is shifted by half a step: with 4 across, the
            // lower row sits at 0.125, 0.375 and so on, the upper at 0.25, 0.5 and 0.75, above the
            // gaps.
            float u = (i + 0.5f + row * 0.5f) / across;
            // The unevenness comes from the index and not from a random number, so the same box
            // gives the same foam on each run. It moves only the upper row, by at most 0.24 of the
            // radius.
            float jitter = std::sin(i * 2.3f + row) * 0.06f;
            balls.push_back({b.x(u), row == 0 ? b.y1 - r - 0.5f : b.y0 + r * (1.0f + jitter * 4)});
        }
    }
    Distance shape = [=](Point p) {
        // A box behind the balls closes the holes between them.
        float d = sdf::box(p, Box{b.x0 + r * 0.5f, b.y0 + r, b.x1 - r * 0.5f, b.y1 - r * 0.5f}, r * 0.5f);
        for (const Point& c : balls) d = std::min(d, sdf::circle(p, c, r * 0.98f));
        return d;
    };
    f.paint.fill(shape, b, {f.fill, withAlpha(f.outline, 170), std::max(1.0f, f.line * 0.7f), 0.08f});
    for (const Point& c : balls) {
        Point s{c.x - r * 0.35f, c.y - r * 0.35f};
        f.paint.fill([=](Point p) { return sdf::circle(p, s, r * 0.18f); }, b,
                     flat(Rgba{255, 255, 255, 210}));
    }
}

// Water: a band with a waving top and light ripples.
void water(const Part& f) {
    const Box& b = f.box;
    const float w = f.w(), h = f.h();
    // A whole number of waves makes the surface equally high at both ends. For 200 by 40 a wave is
    // about 48 pixels long, which rounds to 4.
    const float amp = h * 0.1f, waves = std::max(2.0f, std::round(w / std::max(10.0f, h * 1.2f)));
    Distance shape = [=](Point p) {
        float u = (p.x - b.x0) / w;
        // The surface moves between the top of the box and 0.2 of its height. The ripples at 0.45
        // stay below the deepest trough.
        float top = b.y0 + amp + amp * std::sin(u * waves * 2 * kPi);
        return std::max(sdf::box(p, b.sub(0, 0, 1, 1), std::min(w, h) * 0.2f), top - p.y);
    };
    f.paint.fill(shape, b, {f.fill, f.outline, std::max(1.0f, f.line * 0.7f), 0.12f});
    float r = std::max(0.8f, h * 0.035f);
    for (float u : {0.15f, 0.45f, 0.75f}) {
        Point a = f.at(u, 0.45f), e = f.at(u + 0.1f, 0.45f);
        f.paint.fill([=](Point p) { return sdf::capsule(p, a, e, r, r); }, b, flat(Rgba{255, 255, 255, 140}));
    }
}

// A few drops of water: round at the bottom, pointed at the top.
void drops(const Part& f) {
    const Box& b = f.box;
    const float s = std::min(f.w(), f.h());
    // Each entry holds the position in the box and the radius as a share of the shorter side, so
    // the drops stay round in a long box.
    for (auto [u, v, k] : {std::tuple{0.28f, 0.62f, 0.22f}, {0.62f, 0.4f, 0.2f}, {0.78f, 0.75f, 0.15f}}) {
        float r = s * k;
        // The tip lies 1.9 radii above the centre, and the capsule narrows to 0.08 of the radius
        // there, which makes the point of the drop. In a square of 100 the first drop has a radius
        // of 22.
        Point c{b.x(u), b.y(v) + r * 0.4f}, tip{c.x, c.y - r * 1.9f};
        Box around{c.x - r - 1, tip.y - 1, c.x + r + 1, c.y + r + 1};
        f.paint.fill([=](Point p) { return sdf::capsule(p, c, tip, r, r * 0.08f); }, around,
                     {f.fill, f.outline, std::max(0.8f, f.line * 0.5f), 0.15f});
        Point shine{c.x - r * 0.35f, c.y - r * 0.1f};
        f.paint.fill([=](Point p) { return sdf::circle(p, shine, r * 0.22f); }, around, flat(kShine));
    }
}

// A smudge of dirt: a soft blob without an outline.
void dirt(const Part& f) {
    const Box& b = f.box;
    const float s = std::min(f.w(), f.h());
    Distance shape = [=](Point p) {
        float d = sdf::circle(p, f.at(0.42f, 0.5f), s * 0.3f);
        // The smooth union fills the notches where circles meet; a plain min would leave sharp
        // creases between them. The last argument sets how wide the blending is.
        d = sdf::smoothUnion(d, sdf::circle(p, f.at(0.66f, 0.42f), s * 0.22f), s * 0.12f);
        d = sdf::smoothUnion(d, sdf::circle(p, f.at(0.6f, 0.7f), s * 0.18f), s * 0.12f);
        return sdf::smoothUnion(d, sdf::circle(p, f.at(0.22f, 0.62f), s * 0.14f), s * 0.1f);
    };
    // A transparent outline of width 0 leaves the blob without a rim.
    f.paint.fill(shape, b, {f.fill, {0, 0, 0, 0}, 0, 0.1f});
}

// Teeth in an open mouth (their colour is the fill: white when clean, yellow when not).
void teeth(const Part& f) {
    const Box& b = f.box;
    Distance mouth = [=](Point p) { return sdf::box(p, b.sub(0.02f, 0.04f, 0.98f, 0.96f), f.h() * 0.45f); };
    // f.fill is kept for the teeth, so the mouth behind them takes the fixed mouth colour.
    f.paint.fill(mouth, b, {kMouth, darker(kMouth, 0.4f), std::max(0.8f, f.line * 0.5f), 0});
    // The teeth fill the upper 0.55 of the mouth. The gaps between them are cut to this row in
    // turn, so they do not run on into the mouth below.
    Distance row = within(mouth, rows(b, 0, 0.55f));
    f.paint.fill(row, b, flat(f.fill));
    float r = std::max(0.5f, f.w() * 0.012f);
    for (float u : {0.3f, 0.5f, 0.7f}) {
        Point a = f.at(u, 0.05f), e = f.at(u, 0.5f);
        f.paint.fill(within(row, [=](Point p) { return sdf::capsule(p, a, e, r, r); }), b,
                     flat(darker(f.fill, 0.3f)));
    }
}

void tongue(const Part& f) {
    const Box& b = f.box;
    f.paint.fill(
        [=](Point p) { return sdf::ellipse(p, f.at(0.5f, 0.5f), f.w() / 2 - 0.5f, f.h() / 2 - 0.5f); }, b,
        {f.fill, darker(f.fill, 0.35f), std::max(0.8f, f.line * 0.5f), 0.1f});
    float r = std::max(0.5f, f.w() * 0.03f);
    // The groove is painted over the tongue and covers only its middle, from 0.2 to 0.6 of the
    // height.
    Point a = f.at(0.5f, 0.2f), e = f.at(0.5f, 0.6f);
    f.paint.fill([=](Point p) { return sdf::capsule(p, a, e, r, r); }, b, flat(darker(f.fill, 0.25f)));
}

// Swimming goggles: two round glasses joined by a bridge, on a band.
void goggles(const Part& f) {
    const Box& b = f.box;
    const float w = f.w(), h = f.h();
    // The limit of 0.2 of the width keeps the glasses apart: with centres at 0.3 and 0.7 they can
    // at most touch in the middle.
    const float r = std::min(h * 0.48f, w * 0.2f);
    Point l = f.at(0.3f, 0.5f), rr = f.at(0.7f, 0.5f);
    float band = h * 0.12f;
    // The corner radius equals half the band's height, so its ends are fully round. It is painted
    // first, and the glasses lie over it.
    f.paint.fill([=](Point p) { return sdf::box(p, b.sub(0, 0.5f - 0.12f, 1, 0.5f + 0.12f), band); }, b,
                 flat(darker(f.fill, 0.3f)));
    for (Point c : {l, rr}) {
        f.paint.fill([=](Point p) { return sdf::circle(p, c, r); }, b, {f.fill, f.outline, f.line, 0.1f});
        f.paint.fill([=](Point p) { return sdf::circle(p, c, r * 0.68f); }, b,
                     flat(Rgba{190, 230, 255, 235}));
        Point s{c.x - r * 0.25f, c.y - r * 0.25f};
        f.paint.fill([=](Point p) { return sdf::circle(p, s, r * 0.16f); }, b, flat(kWhite));
    }
}

}  // namespace

const std::map<std::string, SubjectDrawing>& figureSubjects() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. Drawings with a variant, such as the moods of the face or the uniform, are wrapped to
    // fix the extra argument.
    static const std::map<std::string, SubjectDrawing> table{
        {"face", [](const Part& f) { face(f, Mood::Smile); }},
        {"face_laughing", [](const Part& f) { face(f, Mood::Grin); }},
        {"face_asleep", [](const Part& f) { face(f, Mood::Asleep); }},
        {"hair", hairCap},
        {"hair_back", hairBack},
        {"hair_lock", hairLock},
        {"hair_band", hairBand},
        {"shirt", shirt},
        {"dress", [](const Part& f) { dress(f, false); }},
        {"uniform", [](const Part& f) { dress(f, true); }},
        {"skirt", skirt},
        {"trousers", trousers},
        {"sleeve", sleeve},
        {"sock", sock},
        {"shoe", shoe},
        {"shoes",
         [](const Part& f) {
             for (const Box& half : {f.box.sub(0, 0, 0.5f, 1), f.box.sub(0.5f, 0, 1, 1)}) {
                 // shoe reads its box from the part, so each half needs a copy with the box
                 // replaced; colours and line width carry over.
                 Part one = f;
                 one.box = half;
                 shoe(one);
             }
         }},
        {"leg", [](const Part& f) { limb(f, f.box); }},
        {"legs",
         [](const Part& f) {
             // limb takes the box as an argument, so no copy of the part is needed here.
             limb(f, f.box.sub(0, 0, 0.5f, 1));
             limb(f, f.box.sub(0.5f, 0, 1, 1));
         }},
        {"limb", [](const Part& f) { limb(f, f.box); }},
        {"arm", arm},
        {"hand", hand},
        {"shoulders", shoulders},
        {"cat_head", catHead},
        {"cat_body", catBody},
        {"cat_tail", catTail},
        {"clock_face", clockFace},
        {"bell", bell},
        {"pillow", pillow},
        {"blanket", blanket},
        {"curtain", curtain},
        {"bubble", bubble},
        {"foam", foam},
        {"water", water},
        {"drops", drops},
        {"dirt", dirt},
        {"teeth", teeth},
        {"tongue", tongue},
        {"goggles", goggles},
    };
    return table;
}

}  // namespace assetgen
