/*
 * Turns shape property lists into Box2D fixture definitions kept under their body's name, and
 * attaches them to bodies on request. Loading divides pixel coordinates by the file's own ratio,
 * refuses shapes Box2D cannot take and links the rest into one list per body; attaching walks that
 * list and has Box2D make a fixture from each entry. A file must be loaded before its bodies are
 * asked for. Fixtures already made do not depend on the cache entry: Box2D clones the shape, and
 * the id strings are stored apart from the cache.
 */
#include "toolkit/physics/GB2ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/core/Value.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"

namespace gbox2d {

namespace {

using stage::Value;
using stage::valueAt;
using stage::ValueMap;

// Fixture ids live as long as the process: a fixture made from a cached
// definition keeps pointing at its id after the cache was reset or replaced.
const std::string* internId(const std::string& id) {
    // A set never moves its elements, so the address stays valid while more ids are added, and
    // equal ids share one address.
    static std::set<std::string> ids;
    return &*ids.insert(id).first;
}

// Twice the signed area of the triangle o, a, b: positive when the path turns counterclockwise,
// zero when the points lie on one line. For (0,0), (1,0), (0,1) it is 1.
float cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Metres; the game's bodies are a few metres across.
bool isSaneCoordinate(float v) {
    // The limit keeps later arithmetic far from overflow: two coordinates differ by less than 2e5,
    // so a product of differences stays below 4e10.
    return std::isfinite(v) && std::fabs(v) < 1e5f;
}

// Box2D merges points closer than half a linear slop and asserts on a hull of
// fewer than three points or of no area; such polygons are refused before.
bool isUsablePolygon(const std::vector<b2Vec2>& points) {
    // This counts the points as the file lists them, before near duplicates are merged.
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return false;
    // A typo such as "{7255555555555,110}" gives a point that overflows the
    // sums below (and Box2D's own), which then pass any area check.
    if (!std::all_of(points.begin(), points.end(),
                     [](const b2Vec2& p) { return isSaneCoordinate(p.x) && isSaneCoordinate(p.y); }))
        return false;
    std::vector<b2Vec2> unique;
    // Half the slop, squared, because it is compared with a squared distance. With Box2D's usual
    // slop of 0.005 that is 0.0025 squared, or 0.00000625.
    const float weld = 0.25f * b2_linearSlop * b2_linearSlop;
    for (const b2Vec2& p : points) {
        bool near = std::any_of(unique.begin(), unique.end(),
                                [&](const b2Vec2& q) { return b2DistanceSquared(p, q) < weld; });
        if (!near) unique.push_back(p);
    }
    if (unique.size() < 3) return false;
    // The hull walk below needs the points from left to right, with ties in x settled by y.
    std::sort(unique.begin(), unique.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<b2Vec2> hull(2 * unique.size());
    size_t k = 0;
    // Lower side of the hull, left to right. A point that does not make a counterclockwise turn is
    // dropped, and so is one on a straight edge: of (0,0), (1,0), (2,0) the middle one goes.
    for (size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
        hull[k++] = unique[i];
    }
    // Upper side, back from the rightmost point. The bound in `lower` keeps this pass from
    // removing points of the finished lower side.
    for (size_t i = unique.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], unique[i - 1]) <= 0) --k;
        hull[k++] = unique[i - 1];
    }
    // The walk ends on the point it began with, so the last entry is a repeat: a triangle fills
    // four entries and n is 3. Points all on one line leave n at 2 and are refused.
    size_t n = k - 1;
    if (n < 3) return false;
    float area = 0;
    // Adds up triangles fanned out from the first corner, each counted twice. A unit square gives
    // 1 + 1, halved to 1 in the test below.
    for (size_t i = 1; i + 1 < n; ++i) area += cross(hull[0], hull[i], hull[i + 1]);
    return area * 0.5f > 10 * b2_epsilon;
}

// Values shared by every polygon of one fixture dictionary. A missing key
// keeps Box2D's default, so a sparse file still collides normally.
b2FixtureDef commonFixture(const ValueMap& dict, int& callbackData) {
    b2FixtureDef def;
    const Value& category = valueAt(dict, "filter_categoryBits");
    const Value& mask = valueAt(dict, "filter_maskBits");
    const Value& group = valueAt(dict, "filter_groupIndex");
    // The cast keeps the low 16 bits, so 65535 and -1 both give a category with every bit set.
    if (!category.isNull()) def.filter.categoryBits = static_cast<uint16>(category.asInt());
    if (!mask.isNull()) def.filter.maskBits = static_cast<uint16>(mask.asInt());
    if (!group.isNull()) def.filter.groupIndex = static_cast<int16>(group.asInt());
    const Value& friction = valueAt(dict, "friction");
    const Value& density = valueAt(dict, "density");
    const Value& restitution = valueAt(dict, "restitution");
    if (!friction.isNull()) def.friction = friction.asFloat();
    if (!density.isNull()) def.density = density.asFloat();
    if (!restitution.isNull()) def.restitution = restitution.asFloat();
    def.isSensor = valueAt(dict, "isSensor").asInt() != 0;
    const Value& id = valueAt(dict, "id");
    callbackData = 0;
    if (!id.isNull()) {
        std::string text = id.asString();
        // The definition carries the address of the interned string, which Box2D copies into the
        // fixture and fixtureId() reads back.
        def.userData.pointer = reinterpret_cast<uintptr_t>(internId(text));
        // atoi gives 0 for text that does not start with a number, so 0 may also stand for an id
        // such as "wall"; the string behind the user data tells the two apart.
        callbackData = std::atoi(text.c_str());
    }
    return def;
}

}  // namespace

// Counts polygons and circles, not the file's fixture entries: one entry with three usable
// polygons counts as three.
size_t BodyDef::fixtureCount() const {
    size_t n = 0;
    for (const FixtureDef* f = fixtures.get(); f; f = f->next.get()) ++n;
    return n;
}

GB2ShapeCache* GB2ShapeCache::getInstance() {
    // Made on the first call and never deleted, so it can still be used while other static objects
    // are being destroyed.
    static GB2ShapeCache* cache = new GB2ShapeCache();
    return cache;
}

void GB2ShapeCache::addShapesWithFile(const std::string& plist) {
    ValueMap root = stage::FileUtils::instance().getValueMapFromFile(plist);
    if (root.empty()) return;  // the reader has said what was wrong with the file
    const ValueMap& metadata = valueAt(root, "metadata").asValueMap();
    (void)valueAt(metadata, "format").asInt();  // every format version reads the same way
    float ratio = valueAt(metadata, "ptm_ratio").asFloat();
    // Written as a negation so that a NaN ratio is refused too. The return comes before the member
    // is set, so the ratio of an earlier file stays.
    if (!(ratio > 0)) {
        stage::logError("shape file", plist + " has no positive ptm_ratio; no shapes loaded");
        return;
    }
    // Holds the ratio of the last file accepted. Stored shapes are already in metres, so files
    // with different ratios can be loaded side by side.
    m_ptmRatio = ratio;

    const ValueMap& bodies = valueAt(root, "bodies").asValueMap();
    for (const auto& [name, bodyValue] : bodies) {
        const ValueMap& bodyDict = bodyValue.asValueMap();
        const stage::ValueVector& fixtures = valueAt(bodyDict, "fixtures").asValueVector();
        if (fixtures.empty()) continue;

        auto body = std::make_unique<BodyDef>();
        const Value& anchor = valueAt(bodyDict, "anchorpoint");
        if (!anchor.isNull()) body->anchorPoint = stage::pointFromString(anchor.asString());
        // Points at the empty link where the next fixture goes: first the body's own, then the
        // `next` of the fixture added last. This keeps file order without walking the list.
        std::unique_ptr<FixtureDef>* tail = &body->fixtures;
        auto append = [&](b2FixtureDef def, std::unique_ptr<b2Shape> shape, int callbackData) {
            auto fixture = std::make_unique<FixtureDef>();
            fixture->fixture = def;
            fixture->shape = std::move(shape);
            // The definition holds a bare pointer to the shape its own entry owns, so both live
            // and die together.
            fixture->fixture.shape = fixture->shape.get();
            fixture->callbackData = callbackData;
            *tail = std::move(fixture);
            tail = &(*tail)->next;
        };

        for (const Value& fixtureValue : fixtures) {
            const ValueMap& dict = fixtureValue.asValueMap();
            int callbackData = 0;
            b2FixtureDef common = commonFixture(dict, callbackData);
            std::string type = valueAt(dict, "fixture_type").asString();
            // An entry can hold several polygons because a Box2D polygon is convex; each becomes a
            // fixture of its own with the same settings. An entry of a type other than the two
            // handled here adds nothing.
            if (type == "POLYGON") {
                for (const Value& polygon : valueAt(dict, "polygons").asValueVector()) {
                    std::vector<b2Vec2> points;
                    for (const Value& p : polygon.asValueVector()) {
                        stage::Vec2 v = stage::pointFromString(p.asString());
                        // Pixels to metres: with a ratio of 32, "{64,32}" becomes (2, 1).
                        points.emplace_back(v.x / ratio, v.y / ratio);
                    }
                    if (!isUsablePolygon(points)) {
                        stage::logError("shape file", plist + ": body " + name + " has a polygon of " +
                                                          std::to_string(points.size()) +
                                                          " points that Box2D cannot take; skipped");
                        continue;
                    }
                    auto shape = std::make_unique<b2PolygonShape>();
                    // Set() builds the convex hull itself, so the order of the points in the file
                    // does not matter, and it asserts on bad input, hence the check before it.
                    shape->Set(points.data(), static_cast<int32>(points.size()));
                    shape->m_radius = b2_polygonRadius;
                    append(common, std::move(shape), callbackData);
                }
            } else if (type == "CIRCLE") {
                const ValueMap& circle = valueAt(dict, "circle").asValueMap();
                auto shape = std::make_unique<b2CircleShape>();
                shape->m_radius = valueAt(circle, "radius").asFloat() / ratio;
                stage::Vec2 centre = stage::pointFromString(valueAt(circle, "position").asString());
                shape->m_p.Set(centre.x / ratio, centre.y / ratio);
                // A circle needs a radius above nothing: Box2D takes a negative one
                // and makes a fixture of negative size.
                if (!isSaneCoordinate(shape->m_radius) || !(shape->m_radius > 0) ||
                    !isSaneCoordinate(shape->m_p.x) || !isSaneCoordinate(shape->m_p.y)) {
                    stage::logError("shape file",
                                    plist + ": body " + name + " has a circle Box2D cannot take; skipped");
                    continue;
                }
                append(common, std::move(shape), callbackData);
            }
        }
        // Stored once, after all its fixtures; the map drops the older body of
        // that name, which is always a different object.
        m_shapeObjects[name] = std::move(body);
    }
}

// The pointer is good until reset() or until a later file replaces the body of that name.
const BodyDef* GB2ShapeCache::bodyDef(const std::string& shape) const {
    auto it = m_shapeObjects.find(shape);
    return it == m_shapeObjects.end() ? nullptr : it->second.get();
}

void GB2ShapeCache::addFixturesToBody(b2Body* body, const std::string& shape) {
    const BodyDef* def = bodyDef(shape);
    if (!def) {
        stage::logError("shape cache", "no shape named " + shape);
        return;
    }
    if (!body) return;
    // Box2D clones the shape, so one definition can serve many bodies. It refuses new fixtures
    // while the world is stepping, so this must not be called from a contact callback.
    for (const FixtureDef* f = def->fixtures.get(); f; f = f->next.get()) body->CreateFixture(&f->fixture);
}

stage::Vec2 GB2ShapeCache::anchorPointForShape(const std::string& shape) const {
    const BodyDef* def = bodyDef(shape);
    if (!def) {
        stage::logError("shape cache", "no shape named " + shape);
        return {0.5f, 0.5f};
    }
    return def->anchorPoint;
}

// Pointers handed out by bodyDef() become invalid here. The last ratio and the interned ids are
// kept.
void GB2ShapeCache::reset() {
    m_shapeObjects.clear();
}

// Expects user data set by this cache, or none; other data on the fixture would be misread as a
// string. The cast only serves to reach the accessor, nothing is written.
const std::string* fixtureId(const b2Fixture* fixture) {
    if (!fixture) return nullptr;
    return reinterpret_cast<const std::string*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

}  // namespace gbox2d
