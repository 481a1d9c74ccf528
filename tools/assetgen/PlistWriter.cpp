/*
 * Builds property lists as XML text and draws the particle textures they refer to. Dict gathers
 * key and value lines at one indentation; nested dictionaries are finished from the inside out and
 * handed to the outer one as raw text. The emitter list and its texture are tied together only by
 * the style string, through particleTextureName. Results are returned to the caller as strings or
 * a Canvas, and nothing is saved here.
 */
#include "tools/assetgen/PlistWriter.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace assetgen {

namespace {

// Leaves the plist element open; particlePlist and shapePlist each append the closing tag.
const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

// Works through the input once, so the ampersands it writes itself are not escaped again.
std::string escapeXml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Six significant digits without trailing zeros: 25 / 255 becomes 0.0980392 and -1.0 becomes -1.
// Large values may come out in exponent form.
std::string number(double v) {
    std::ostringstream s;
    s.precision(6);
    s << v;
    return s.str();
}

// Holds only the entries, in the order they are added; the caller puts the dict tags around str().
// Repeated keys are not checked.
class Dict {
public:
    explicit Dict(int indent) : m_pad(static_cast<size_t>(indent), '\t') {}
    void real(const std::string& k, double v) { add(k, "<real>" + number(v) + "</real>"); }
    void integer(const std::string& k, long long v) {
        add(k, "<integer>" + std::to_string(v) + "</integer>");
    }
    void string(const std::string& k, const std::string& v) {
        add(k, "<string>" + escapeXml(v) + "</string>");
    }
    // The value goes in unescaped, so it must already be well-formed XML. Its first line gets this
    // Dict's indentation, while later lines must bring their own tabs.
    void raw(const std::string& k, const std::string& xml) { add(k, xml); }
    std::string str() const { return m_out.str(); }

private:
    void add(const std::string& k, const std::string& v) {
        m_out << m_pad << "<key>" << escapeXml(k) << "</key>\n" << m_pad << v << "\n";
    }
    std::string m_pad;
    std::ostringstream m_out;
};

std::string pointString(double x, double y) {
    return "{" + number(x) + "," + number(y) + "}";
}

}  // namespace

// The texture has to be stored under this name for the emitter list to find it.
std::string particleTextureName(const std::string& style) {
    return "particle_" + style + ".png";
}

std::string particlePlist(const ParticleSpec& p) {
    Dict d(1);
    d.real("angle", p.angle);
    d.real("angleVariance", p.angleVariance);
    // Additive blending makes sparkles glow; soft things (bubbles, dust, water) blend normally.
    bool additive = p.texture == "star" || p.texture == "spark";
    d.integer("blendFuncSource", 770);
    // The source factor is the same for both kinds; only this one switches between adding and
    // normal blending.
    d.integer("blendFuncDestination", additive ? 1 : 771);
    d.string("configName", p.name);
    // A continuous emitter has no end, which is written as -1; its duration field is ignored.
    d.real("duration", p.burst ? p.duration : -1.0);
    d.integer("emitterType", 0);
    // Writes the four channels into d at the point of the call, scaled from 0..255 to 0..1.
    auto color = [&](const std::string& prefix, Rgba c) {
        d.real(prefix + "Red", c.r / 255.0);
        d.real(prefix + "Green", c.g / 255.0);
        d.real(prefix + "Blue", c.b / 255.0);
        d.real(prefix + "Alpha", c.a / 255.0);
    };
    color("startColor", p.startColor);
    // Particles differ slightly in red, green and blue at birth, by about 0.098 each, but not in
    // opacity.
    color("startColorVariance", Rgba{25, 25, 25, 0});
    color("finishColor", p.endColor);
    color("finishColorVariance", Rgba{0, 0, 0, 0});
    d.real("startParticleSize", p.startSize);
    d.real("startParticleSizeVariance", p.startSizeVariance);
    d.real("finishParticleSize", p.endSize);
    d.real("finishParticleSizeVariance", 0);
    d.real("gravityx", p.gravityX);
    d.real("gravityy", p.gravityY);
    d.integer("maxParticles", p.maxParticles);
    // The radius, radial and tangential values are fixed at zero; motion comes from speed, angle
    // and gravity.
    d.real("maxRadius", 0);
    d.real("maxRadiusVariance", 0);
    d.real("minRadius", 0);
    d.real("minRadiusVariance", 0);
    d.real("particleLifespan", p.life);
    d.real("particleLifespanVariance", p.lifeVariance);
    d.real("radialAccelVariance", 0);
    d.real("radialAcceleration", 0);
    d.real("rotatePerSecond", 0);
    d.real("rotatePerSecondVariance", 0);
    d.real("rotationStart", 0);
    // Spinning particles start at any angle, 180 either side of 0; the others all start unturned.
    d.real("rotationStartVariance", p.spin != 0 ? 180 : 0);
    d.real("rotationEnd", p.spin);
    // A spin of -90 ends at -90 with a variance of 45; abs keeps the variance from going negative.
    d.real("rotationEndVariance", std::abs(p.spin) / 2);
    d.integer("rotationIsDir", 0);
    d.real("sourcePositionVariancex", p.sourceVarianceX);
    d.real("sourcePositionVariancey", p.sourceVarianceY);
    d.real("sourcePositionx", 0);
    d.real("sourcePositiony", 0);
    d.real("speed", p.speed);
    d.real("speedVariance", p.speedVariance);
    d.real("tangentialAccelVariance", 0);
    d.real("tangentialAcceleration", 0);
    d.string("textureFileName", particleTextureName(p.texture));
    d.integer("yCoordFlipped", 1);
    return std::string(kHeader) + "<dict>\n" + d.str() + "</dict>\n</plist>\n";
}

Canvas particleTexture(const std::string& style) {
    const int n = 64;
    Canvas c(n, n);
    Rgba white{255, 255, 255, 255};
    if (style == "bubble") {
        // A faint body with a solid rim, then a small bright spot towards the upper left as the
        // highlight.
        c.drawShape(Shape::Ellipse, 4, 4, 60, 60, Rgba{255, 255, 255, 70}, white, 5);
        c.drawShape(Shape::Ellipse, 16, 14, 28, 26, Rgba{255, 255, 255, 230}, white, 0);
    } else if (style == "drop") {
        // A wide ellipse below and a narrow one above overlap into the drop's outline.
        c.drawShape(Shape::Ellipse, 18, 22, 46, 60, white, white, 0);
        c.drawShape(Shape::Ellipse, 26, 6, 38, 40, white, white, 0);
    } else if (style == "dust" || style == "spark") {
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Scaled so that d is 1 on the circle touching the texture's sides. Opacity falls
                // evenly from the centre to there, and the clamp keeps the corners empty.
                float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f), dy = (y + 0.5f - n / 2.0f) / (n / 2.0f);
                float d = std::sqrt(dx * dx + dy * dy);
                c.blend(x, y, white, std::clamp(1 - d, 0.0f, 1.0f) * (style == "dust" ? 0.8f : 1.0f));
            }
        }
    } else if (style == "flake") {
        c.drawShape(Shape::Round, 16, 24, 48, 40, white, white, 0);
    } else if (style == "zzz") {
        // A "Z" of three strokes.
        c.drawShape(Shape::Rect, 10, 8, 54, 18, white, white, 0);
        c.drawShape(Shape::Rect, 10, 46, 54, 56, white, white, 0);
        // The slanting stroke fills just the 28 rows between the two bars. Its centre moves from x
        // 48 to the left, reaching 32 at row 32.
        for (int y = 18; y < 46; ++y) {
            float t = (y - 18) / 28.0f;
            float cx = 48 - t * 32;
            for (int x = static_cast<int>(cx - 7); x <= static_cast<int>(cx + 7); ++x) {
                // Full strength up to 6.5 pixels from the centre line, fading out at 7.5.
                c.blend(x, y, white, std::clamp(7.5f - std::abs(x + 0.5f - cx), 0.0f, 1.0f));
            }
        }
    } else {  // star
        // Any style not named above also ends up here and is drawn as a star.
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
                float r = std::sqrt(dx * dx + dy * dy);
                // The quarter turn puts one of the five points on the vertical axis.
                float a = std::atan2(dy, dx) - 3.14159265f / 2;
                // Five points: the edge radius swings between inner and outer.
                float k = std::cos(5 * a) * 0.5f + 0.5f;
                // The radius runs from 12 to 30, which stays inside the half width of 32. Squaring
                // k slims the points: half way, at k 0.5, the radius is 16.5 instead of 21.
                float edge = 12 + 18 * std::pow(k, 2.0f);
                c.blend(x, y, white, std::clamp(edge - r + 0.5f, 0.0f, 1.0f));
            }
        }
    }
    return c;
}

// Assembled from the innermost part outwards: fixtures, body, bodies, root. The number given to
// each Dict is its depth in tabs, and the tabs written by hand must match it; they affect only the
// layout.
std::string shapePlist(const ShapeSpec& s) {
    std::ostringstream fixtures;
    fixtures << "<array>\n";
    for (const auto& f : s.fixtures) {
        Dict d(5);
        d.real("density", f.density);
        // The filter is the same for every fixture and does not come from the spec; 65535 has all
        // sixteen bits set.
        d.integer("filter_categoryBits", 1);
        d.integer("filter_groupIndex", 0);
        d.integer("filter_maskBits", 65535);
        d.string("fixture_type", f.type);
        d.real("friction", f.friction);
        d.integer("isSensor", 0);
        d.real("restitution", f.restitution);
        // Any type other than POLYGON is written with a circle, under the type name given in the
        // spec.
        if (f.type == "POLYGON") {
            std::ostringstream polys;
            polys << "<array>\n";
            for (const auto& poly : f.polygons) {
                polys << "\t\t\t\t\t\t<array>\n";
                for (const auto& pt : poly)
                    polys << "\t\t\t\t\t\t\t<string>" << pointString(pt[0], pt[1]) << "</string>\n";
                polys << "\t\t\t\t\t\t</array>\n";
            }
            // No line break here, as Dict::add ends the value with one.
            polys << "\t\t\t\t\t</array>";
            d.raw("polygons", polys.str());
        } else {
            Dict circle(6);
            circle.real("radius", f.radius);
            circle.string("position", pointString(f.position[0], f.position[1]));
            d.raw("circle", "<dict>\n" + circle.str() + "\t\t\t\t\t</dict>");
        }
        fixtures << "\t\t\t\t<dict>\n" << d.str() << "\t\t\t\t</dict>\n";
    }
    fixtures << "\t\t\t</array>";
    Dict body(3);
    body.string("anchorpoint", pointString(s.anchor[0], s.anchor[1]));
    body.raw("fixtures", fixtures.str());
    Dict bodies(2);
    // The body's name serves as the key, so it is escaped by add like any other key.
    bodies.raw(s.body, "<dict>\n" + body.str() + "\t\t</dict>");
    Dict meta(2);
    meta.integer("format", 1);
    meta.real("ptm_ratio", s.ptmRatio);
    Dict root(1);
    root.raw("bodies", "<dict>\n" + bodies.str() + "\t</dict>");
    root.raw("metadata", "<dict>\n" + meta.str() + "\t</dict>");
    return std::string(kHeader) + "<dict>\n" + root.str() + "</dict>\n</plist>\n";
}

}  // namespace assetgen
