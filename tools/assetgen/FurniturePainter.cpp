// Big furniture drawn as simple shapes with outlines and shading: beds, a washing machine,
// tables, a bathtub, basins, a counter and cupboards. Each takes its main colour from the
// manifest (the wood or the porcelain of its room), so the rooms of one area match.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Subjects.h"

namespace assetgen {

namespace {

const Rgba kWhite{255, 255, 255, 255};
const Rgba kShine{255, 255, 255, 140};

Distance boxed(const Box& b, float radius) {
    return [=](Point p) { return sdf::box(p, b, radius); };
}

// A thin line (a seam, a board's edge) from a to b.
void line(const Part& f, Point a, Point b, float r, Rgba c) {
    f.paint.fill([=](Point p) { return sdf::capsule(p, a, b, r, r); }, f.box, flat(c));
}

// A wooden piece: its fill in the wood's colour, lit from above, outlined.
Ink wood(const Part& f, Rgba c, float shade = 0.15f) {
    return {c, f.outline, f.line, shade};
}

// --- Washing machine -----------------------------------------------------------------------

// A front-loading washing machine. Its round window is left open: the drum is drawn behind the
// machine and the door in front of it.
void washingMachine(const Part& f) {
    const float w = f.w(), h = f.h();
    Rgba body = withAlpha(f.fill, 255);
    Rgba grey{150, 158, 170, 255};
    for (float u : {0.1f, 0.78f})
        f.paint.fill(boxed(f.sub(u, 0.9f, u + 0.12f, 1.0f), w * 0.02f), f.box, {grey, f.outline, f.line, 0});
    const Point c = f.at(0.5f, 0.54f);
    const float hole = w * 0.31f;
    Distance shape = [=](Point p) {
        return std::max(sdf::box(p, f.sub(0.02f, 0.01f, 0.98f, 0.96f), w * 0.06f), -sdf::circle(p, c, hole));
    };
    f.paint.fill(shape, f.box, {body, f.outline, f.line, 0.12f});
    f.paint.fill(within(shape, rows(f.box, 0, 0.17f)), f.box, flat(darker(body, 0.06f)));
    line(f, f.at(0.03f, 0.17f), f.at(0.97f, 0.17f), std::max(1.0f, f.line * 0.5f), darker(body, 0.3f));
    // The soap drawer, two buttons and the dial.
    f.paint.fill(boxed(f.sub(0.07f, 0.05f, 0.36f, 0.13f), h * 0.015f), f.box,
                 {lighter(body, 0.5f), darker(body, 0.35f), std::max(1.0f, f.line * 0.6f), 0});
    line(f, f.at(0.16f, 0.1f), f.at(0.27f, 0.1f), std::max(1.0f, h * 0.006f), darker(body, 0.4f));
    for (auto [u, color] : {std::pair{0.56f, Rgba{90, 170, 240, 255}}, {0.64f, Rgba{110, 210, 120, 255}}}) {
        Point b = f.at(u, 0.09f);
        f.paint.fill([=](Point p) { return sdf::circle(p, b, h * 0.022f); }, f.box,
                     {color, darker(color, 0.4f), std::max(1.0f, f.line * 0.6f), 0});
    }
    Point dial = f.at(0.82f, 0.09f);
    f.paint.fill([=](Point p) { return sdf::circle(p, dial, h * 0.05f); }, f.box,
                 {lighter(grey, 0.5f), f.outline, f.line, 0.2f});
    line(f, dial, {dial.x, dial.y - h * 0.035f}, std::max(1.0f, h * 0.006f), darker(grey, 0.4f));
    // The rubber seal round the window.
    f.paint.fill([=](Point p) { return std::abs(sdf::circle(p, c, hole + w * 0.02f)) - w * 0.02f; }, f.box,
                 {grey, darker(grey, 0.4f), std::max(1.0f, f.line * 0.6f), 0.2f});
}

// --- Tables, counters ----------------------------------------------------------------------

// A table seen a little from above: its top, the front edge and four legs.
void drawTable(const Part& f) {
    const float w = f.w(), h = f.h();
    Rgba c = f.fill;
    for (float u : {0.17f, 0.79f})
        f.paint.fill(boxed(f.sub(u, 0.5f, u + 0.04f, 0.86f), w * 0.01f), f.box, wood(f, darker(c, 0.35f)));
    for (float u : {0.05f, 0.88f})
        f.paint.fill(boxed(f.sub(u, 0.6f, u + 0.07f, 0.99f), w * 0.012f), f.box, wood(f, darker(c, 0.18f)));
    f.paint.fill(boxed(f.sub(0.01f, 0.5f, 0.99f, 0.64f), h * 0.03f), f.box, wood(f, darker(c, 0.1f), 0.1f));
    std::vector<Point> top{f.at(0.06f, 0.02f), f.at(0.94f, 0.02f), f.at(0.995f, 0.53f), f.at(0.005f, 0.53f)};
    Distance surface = [=](Point p) { return sdf::polygon(p, top); };
    f.paint.fill(surface, f.box, wood(f, lighter(c, 0.1f), 0.1f));
    // The grain of the boards.
    float r = std::max(0.8f, h * 0.004f);
    for (float v : {0.14f, 0.28f, 0.42f}) {
        Point a = f.at(0.03f + 0.06f * (0.5f - v), v), b = f.at(0.97f - 0.06f * (0.5f - v), v);
        f.paint.fill(within(surface, [=](Point p) { return sdf::capsule(p, a, b, r, r); }), f.box,
                     flat(withAlpha(darker(c, 0.2f), 110)));
    }
}

// A counter: a top, and a cupboard front with two doors and their knobs.
void counter(const Part& f) {
    const float w = f.w(), h = f.h();
    f.paint.fill(boxed(f.sub(0.03f, 0.12f, 0.97f, 0.99f), w * 0.015f), f.box, wood(f, f.fill));
    f.paint.fill(boxed(f.sub(0.0f, 0.01f, 1.0f, 0.18f), h * 0.05f), f.box,
                 wood(f, lighter(f.fill, 0.25f), 0.1f));
    float r = std::max(0.8f, f.line * 0.5f);
    for (auto [u0, u1] : {std::pair{0.07f, 0.48f}, {0.52f, 0.93f}}) {
        Box door = f.sub(u0, 0.28f, u1, 0.92f);
        f.paint.fill([=](Point p) { return std::abs(sdf::box(p, door, h * 0.03f)) - r; }, f.box,
                     flat(darker(f.fill, 0.25f)));
    }
    for (float u : {0.44f, 0.56f}) {
        Point k = f.at(u, 0.6f);
        f.paint.fill([=](Point p) { return sdf::circle(p, k, std::min(w, h) * 0.035f); }, f.box,
                     {lighter(f.fill, 0.5f), f.outline, std::max(1.0f, f.line * 0.6f), 0});
    }
}

// --- Beds ----------------------------------------------------------------------------------

// A bed from the side: a headboard on the left, a footboard on the right, a mattress, a pillow
// and a blanket in the fill's colour; a messy bed has its blanket crumpled and its pillow askew.
void bed(const Part& f, bool messy) {
    const float w = f.w(), h = f.h();
    Rgba frame{196, 140, 96, 255};
    f.paint.fill(boxed(f.sub(0.01f, 0.02f, 0.09f, 0.99f), w * 0.02f), f.box, wood(f, frame));
    f.paint.fill(boxed(f.sub(0.91f, 0.3f, 0.99f, 0.99f), w * 0.02f), f.box, wood(f, frame));
    f.paint.fill(boxed(f.sub(0.06f, 0.62f, 0.94f, 0.82f), h * 0.03f), f.box, wood(f, darker(frame, 0.1f)));
    f.paint.fill(boxed(f.sub(0.08f, 0.42f, 0.92f, 0.66f), h * 0.06f), f.box,
                 {kWhite, f.outline, f.line, 0.15f});
    // The pillow by the headboard.
    Point pc = f.at(0.2f, messy ? 0.33f : 0.37f);
    float tilt = messy ? 0.25f : 0.0f;
    f.paint.fill(
        [=](Point p) {
            float dx = p.x - pc.x, dy = p.y - pc.y;
            Point q{pc.x + dx * std::cos(tilt) + dy * std::sin(tilt),
                    pc.y - dx * std::sin(tilt) + dy * std::cos(tilt)};
            return sdf::box(q, Box{pc.x - w * 0.1f, pc.y - h * 0.09f, pc.x + w * 0.1f, pc.y + h * 0.09f},
                            h * 0.07f);
        },
        f.box, {Rgba{250, 250, 255, 255}, f.outline, f.line, 0.15f});
    // The blanket from the pillow to the foot, hanging over the side.
    const Box cover = f.sub(messy ? 0.3f : 0.3f, 0.38f, 0.93f, 0.8f);
    const float amp = messy ? h * 0.05f : 0.0f;
    Distance blanket = [=](Point p) {
        float u = (p.x - cover.x0) / std::max(1.0f, cover.w());
        float top = cover.y0 + amp * (1 + std::sin(u * 9.0f));
        float low = cover.y1 - amp * 0.6f * (1 + std::sin(u * 13.0f + 1));
        return std::max({sdf::box(p, cover, h * 0.05f), top - p.y, p.y - low});
    };
    f.paint.fill(blanket, f.box, {f.fill, darker(f.fill, 0.45f), f.line, 0.2f});
    Rgba fold = lighter(f.fill, 0.45f);
    if (messy) {
        float r = std::max(1.0f, f.line * 0.6f);
        for (float u : {0.42f, 0.6f, 0.78f}) {
            auto crease = curve(f.at(u, 0.5f), f.at(u + 0.05f, 0.6f), f.at(u - 0.02f, 0.72f), 8);
            f.paint.fill(within(blanket, [=](Point p) { return sdf::stroke(p, crease, r, r * 0.5f); }), f.box,
                         flat(darker(f.fill, 0.25f)));
        }
    } else {
        f.paint.fill(within(blanket, rows(f.box, 0.38f, 0.46f)), f.box, flat(fold));
    }
}

// --- Bathroom ------------------------------------------------------------------------------

// The front of a bathtub: a round rim along its top, a shining white side, small feet.
void bathtub(const Part& f) {
    const float w = f.w(), h = f.h();
    Rgba gold{230, 180, 70, 255};
    for (float u : {0.08f, 0.86f})
        f.paint.fill(
            [=, c = f.at(u + 0.03f, 0.9f)](Point p) { return sdf::ellipse(p, c, w * 0.035f, h * 0.1f); },
            f.box, {gold, darker(gold, 0.4f), f.line, 0.2f});
    Distance side = [=](Point p) { return sdf::box(p, f.sub(0.02f, 0.08f, 0.98f, 0.9f), h * 0.35f); };
    f.paint.fill(side, f.box, {f.fill, f.outline, f.line, 0.18f});
    f.paint.fill(boxed(f.sub(0.0f, 0.0f, 1.0f, 0.24f), h * 0.12f), f.box,
                 {lighter(f.fill, 0.3f), f.outline, f.line, 0.1f});
    line(f, f.at(0.08f, 0.45f), f.at(0.5f, 0.45f), std::max(1.0f, h * 0.05f), kShine);
}

// The bowl of a basin seen from above: a white rim round a shaded bowl with a plug hole.
void basinBack(const Part& f) {
    const float w = f.w(), h = f.h();
    const Point c = f.at(0.5f, 0.5f);
    f.paint.fill([=](Point p) { return sdf::ellipse(p, c, w / 2 - 0.5f, h / 2 - 0.5f); }, f.box,
                 {f.fill, f.outline, f.line, 0.05f});
    Rgba bowl = darker(f.fill, 0.12f);
    Point in = f.at(0.5f, 0.56f);
    f.paint.fill([=](Point p) { return sdf::ellipse(p, in, w * 0.42f, h * 0.36f); }, f.box,
                 {bowl, darker(f.fill, 0.3f), std::max(1.0f, f.line * 0.6f), -0.25f});
    Point plug = f.at(0.5f, 0.66f);
    f.paint.fill([=](Point p) { return sdf::ellipse(p, plug, w * 0.04f, h * 0.035f); }, f.box,
                 {Rgba{170, 175, 185, 255}, Rgba{90, 95, 105, 255}, std::max(1.0f, f.line * 0.5f), 0});
}

// The front of a basin: a flat rim on top of a bowl that rounds off underneath.
void basinFront(const Part& f) {
    const float w = f.w(), h = f.h();
    const Point c = f.at(0.5f, 0.0f);
    Distance bowl = [=](Point p) {
        return std::max(sdf::ellipse(p, c, w / 2 - 0.5f, h - 0.5f), f.box.y0 + 0.5f - p.y);
    };
    f.paint.fill(bowl, f.box, {f.fill, f.outline, f.line, 0.22f});
    f.paint.fill(within(bowl, rows(f.box, 0, 0.18f)), f.box, flat(lighter(f.fill, 0.5f)));
    line(f, f.at(0.15f, 0.42f), f.at(0.4f, 0.5f), std::max(1.0f, h * 0.04f), kShine);
}

// --- Cupboards -----------------------------------------------------------------------------

// An open cupboard: a wooden frame, a rail for hangers at the top and two shelves.
void cupboardOpen(const Part& f) {
    const float w = f.w(), h = f.h();
    Rgba c = f.fill;
    f.paint.fill(boxed(f.sub(0.01f, 0.01f, 0.99f, 0.97f), w * 0.03f), f.box, wood(f, c));
    Box inside = f.sub(0.07f, 0.06f, 0.93f, 0.9f);
    f.paint.fill(boxed(inside, w * 0.015f), f.box, {darker(c, 0.3f), darker(c, 0.5f), f.line, -0.2f});
    for (float v : {0.5f, 0.7f}) {
        f.paint.fill(boxed(f.sub(0.07f, v, 0.93f, v + 0.03f), 0), f.box, wood(f, lighter(c, 0.1f), 0));
    }
    Rgba metal{200, 205, 215, 255};
    line(f, f.at(0.09f, 0.12f), f.at(0.91f, 0.12f), std::max(1.2f, h * 0.006f), metal);
    // Feet.
    for (float u : {0.06f, 0.86f})
        f.paint.fill(boxed(f.sub(u, 0.96f, u + 0.08f, 1.0f), 0), f.box, wood(f, darker(c, 0.3f), 0));
}

// A cupboard door: a wooden panel with two sunk panels and a knob.
void cupboardDoor(const Part& f) {
    const float w = f.w(), h = f.h();
    Rgba c = withAlpha(f.fill, 255);
    f.paint.fill(boxed(f.sub(0.01f, 0.005f, 0.99f, 0.995f), w * 0.03f), f.box, wood(f, c, 0.1f));
    float r = std::max(1.0f, f.line * 0.6f);
    for (auto [v0, v1] : {std::pair{0.05f, 0.45f}, {0.52f, 0.95f}}) {
        Box panel = f.sub(0.14f, v0, 0.86f, v1);
        f.paint.fill(boxed(panel, w * 0.04f), f.box, flat(darker(c, 0.08f)));
        f.paint.fill([=](Point p) { return std::abs(sdf::box(p, panel, w * 0.04f)) - r; }, f.box,
                     flat(darker(c, 0.3f)));
    }
    Point knob = f.at(0.84f, 0.49f);
    f.paint.fill([=](Point p) { return sdf::circle(p, knob, std::min(w * 0.05f, h * 0.02f)); }, f.box,
                 {Rgba{240, 200, 90, 255}, f.outline, r, 0.2f});
}

}  // namespace

const std::map<std::string, SubjectDrawing>& furnitureSubjects() {
    static const std::map<std::string, SubjectDrawing> table{
        {"washing_machine", washingMachine},
        {"table", drawTable},
        {"counter", counter},
        {"bed", [](const Part& f) { bed(f, false); }},
        {"bed_messy", [](const Part& f) { bed(f, true); }},
        {"bathtub", bathtub},
        {"basin_back", basinBack},
        {"basin_front", basinFront},
        {"cupboard_open", cupboardOpen},
        {"cupboard_door", cupboardDoor},
    };
    return table;
}

}  // namespace assetgen
