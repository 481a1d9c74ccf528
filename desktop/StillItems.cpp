/*
 * Finds how many items at the start of a range are drawn just as in the range given before. The
 * old range is kept as copies of its quads, with the texture ids and versions of that time and the
 * triangles' vertices and indices in arrays of its own. sameAsBefore() first compares against
 * these copies and then replaces them with the new range, so each call sets up the next one.
 */
#include "desktop/StillItems.h"

#include <algorithm>

#include "engine/io/Texture2D.h"

namespace desktop {

namespace {

// Compares what the quad itself holds; a clip rectangle counts only when clipping is on. For
// triangles, same() goes on to compare the vertices and indices.
bool sameQuad(const stage::DrawQuad& a, const stage::DrawQuad& b) {
    if (a.texture != b.texture || a.blend != b.blend || a.clipped != b.clipped ||
        a.premultipliedTexture != b.premultipliedTexture || a.color != b.color ||
        a.vertexCount != b.vertexCount || a.indexCount != b.indexCount || (a.clipped && a.clip != b.clip))
        return false;
    if (a.isTriangles()) return true;  // the corners of a triangle run mean nothing
    return std::equal(a.corners, a.corners + 4, b.corners) && std::equal(a.uv, a.uv + 4, b.uv);
}

}  // namespace

StillItems::Item StillItems::remembered(const stage::DrawQuad& q, size_t firstVertex, size_t firstIndex) {
    Item item;
    item.quad = q;
    if (q.texture) {
        item.textureId = q.texture->getId();
        item.textureVersion = q.texture->getVersion();
    }
    item.firstVertex = firstVertex;
    item.firstIndex = firstIndex;
    return item;
}

bool StillItems::same(const Item& before, const stage::DrawList& list, const stage::DrawQuad& now) const {
    if (!sameQuad(before.quad, now)) return false;
    // A picture freed and another made at the same address has another id.
    if (now.texture &&
        (now.texture->getId() != before.textureId || now.texture->getVersion() != before.textureVersion))
        return false;
    if (!now.isTriangles()) return true;
    const std::vector<stage::DrawVertex>& vertices = list.vertices();
    const std::vector<uint16_t>& indices = list.indices();
    // A run that reaches past the list's arrays counts as changed, and its vertices are not read.
    if (size_t(now.firstVertex) + now.vertexCount > vertices.size() ||
        size_t(now.firstIndex) + now.indexCount > indices.size())
        return false;
    for (uint32_t k = 0; k < now.vertexCount; ++k) {
        // The old run is found by its offset in m_vertices, not by the quad's own firstVertex, so
        // a run that merely moved within the list, say from vertex 40 to 44, still counts as the
        // same.
        const stage::DrawVertex& a = m_vertices[before.firstVertex + k];
        const stage::DrawVertex& b = vertices[now.firstVertex + k];
        if (a.pos != b.pos || a.uv != b.uv || a.color != b.color) return false;
    }
    return std::equal(indices.begin() + now.firstIndex, indices.begin() + now.firstIndex + now.indexCount,
                      m_indices.begin() + long(before.firstIndex));
}

size_t StillItems::sameAsBefore(const stage::DrawList& list, size_t begin, size_t end) {
    const std::vector<stage::DrawQuad>& quads = list.quads();
    end = std::min(end, quads.size());
    // Counting stops at the first difference: A B C followed by A X C gives 1, although C has not
    // changed.
    size_t n = 0;
    while (begin + n < end && n < m_items.size() && same(m_items[n], list, quads[begin + n])) ++n;

    // Cleared only after the counting, since same() reads these arrays.
    m_items.clear();
    m_vertices.clear();
    m_indices.clear();
    const std::vector<stage::DrawVertex>& vertices = list.vertices();
    const std::vector<uint16_t>& indices = list.indices();
    for (size_t i = begin; i < end; ++i) {
        const stage::DrawQuad& q = quads[i];
        // The sizes before the insert are the run's offsets: after a first run of 4 vertices and 6
        // indices, the next starts at 4 and 6.
        m_items.push_back(remembered(q, m_vertices.size(), m_indices.size()));
        if (q.isTriangles() && size_t(q.firstVertex) + q.vertexCount <= vertices.size() &&
            size_t(q.firstIndex) + q.indexCount <= indices.size()) {
            m_vertices.insert(m_vertices.end(), vertices.begin() + q.firstVertex,
                              vertices.begin() + q.firstVertex + q.vertexCount);
            m_indices.insert(m_indices.end(), indices.begin() + q.firstIndex,
                             indices.begin() + q.firstIndex + q.indexCount);
        }
    }
    return n;
}

void StillItems::clear() {
    m_items.clear();
    m_vertices.clear();
    m_indices.clear();
}

}  // namespace desktop
