#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace desktop {

// Remembers the items a frame's picture starts with, so that the next frame
// can tell how many of its own first items are drawn exactly as before (the
// same picture at the same version, the same corners, uv, colour, blend, clip
// and triangles). The renderer keeps those drawn once in a texture.
class StillItems {
public:
    // How many items of [begin, end) are the same as the first items of the
    // range the last call was given; then remembers this range instead.
    size_t sameAsBefore(const stage::DrawList& list, size_t begin, size_t end);
    // Forgets the last range: the next call finds nothing the same.
    void clear();

private:
    struct Item {
        stage::DrawQuad quad;  // its texture pointer only compared, never followed
        unsigned textureId = 0, textureVersion = 0;
        size_t firstVertex = 0, firstIndex = 0;  // of its triangles in m_vertices, m_indices
    };
    static Item remembered(const stage::DrawQuad& q, size_t firstVertex, size_t firstIndex);
    bool same(const Item& before, const stage::DrawList& list, const stage::DrawQuad& now) const;

    std::vector<Item> m_items;
    std::vector<stage::DrawVertex> m_vertices;
    std::vector<uint16_t> m_indices;
};

}  // namespace desktop
