#pragma once
#include <string>

#include "engine/scene/Node.h"

namespace stage {

class Texture2D;

// A node that holds one image for the sprites under it: the bath's drops are
// sprites made from its texture and looked up again by tag. It draws nothing
// itself; its children draw themselves in the usual order. The capacity is
// only a hint of how many children to expect.
class SpriteBatchNode : public Node {
public:
    static constexpr size_t kDefaultCapacity = 29;

    // A missing image gives a batch with an empty texture (one log line from the cache).
    static SpriteBatchNode* create(const std::string& imageFile, size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, size_t capacity = kDefaultCapacity);
    ~SpriteBatchNode() override;

    Texture2D* getTexture() const { return m_texture; }
    size_t getCapacity() const { return m_capacity; }

    // Only sprites belong here. Anything else is refused with a log line; a
    // sprite with another image is kept (and drawn with its own), with a log line.
    using Node::addChild;  // the shorter forms come through the full one
    void addChild(Node* child, int localZOrder, int tag) override;

protected:
    SpriteBatchNode() = default;
    bool initWithTexture(Texture2D* texture, size_t capacity);

private:
    bool accepts(Node* child) const;

    Texture2D* m_texture = nullptr;  // retained
    size_t m_capacity = 0;
};

}  // namespace stage
