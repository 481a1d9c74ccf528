#pragma once
#include <box2d/box2d.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"

namespace gbox2d {

// One fixture read from a shape file. Owns its shape and the next fixture of
// the same body.
struct FixtureDef {
    std::unique_ptr<FixtureDef> next;
    b2FixtureDef fixture;
    std::unique_ptr<b2Shape> shape;
    int callbackData = 0;  // the file's "id" as a number, 0 when absent
};

// A body read from a shape file: its fixtures in file order and the anchor
// point of its picture (normalised sprite coordinates).
struct BodyDef {
    std::unique_ptr<FixtureDef> fixtures;
    stage::Vec2 anchorPoint{0.5f, 0.5f};
    size_t fixtureCount() const;
};

// Collision outlines of irregular objects, loaded from shape property lists
// and attached to Box2D bodies. One cache for the whole process.
class GB2ShapeCache {
public:
    static GB2ShapeCache* getInstance();

    // Adds every body of the file; a body already known under the same name
    // is replaced. A file without a positive "ptm_ratio" is skipped whole
    // (its coordinates cannot be turned into metres).
    void addShapesWithFile(const std::string& plist);
    // One fixture per polygon or circle of the named body, in file order.
    // An unknown name adds nothing (and says so in the log).
    void addFixturesToBody(b2Body* body, const std::string& shape);
    // The named body's anchor point; (0.5, 0.5) for an unknown name.
    stage::Vec2 anchorPointForShape(const std::string& shape) const;
    void reset();

    float getPtmRatio() const { return m_ptmRatio; }
    const BodyDef* bodyDef(const std::string& shape) const;

private:
    GB2ShapeCache() = default;

    std::map<std::string, std::unique_ptr<BodyDef>> m_shapeObjects;
    float m_ptmRatio = 0;
};

// The file's "id" string a fixture carries as user data, or none.
const std::string* fixtureId(const b2Fixture* fixture);

}  // namespace gbox2d
