/*
 * Checks a mesh, copies it into the shared arrays and queues one item holding its ranges.
 */
#include "engine/render/DrawList.h"

namespace stage {

bool DrawList::addTriangles(DrawQuad item, const DrawVertex* vertices, size_t vertexCount,
                            const uint16_t* indices, size_t indexCount) {
    // Spare indices are cut: 8 become 6, and 2 become 0, which is refused.
    indexCount -= indexCount % 3;
    if (!vertices || !indices || vertexCount == 0 || indexCount == 0) return false;
    // Checked before anything is appended, so a refused run leaves the list unchanged.
    for (size_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount) return false;
    item.firstVertex = uint32_t(m_vertices.size());
    item.vertexCount = uint32_t(vertexCount);
    item.firstIndex = uint32_t(m_indices.size());
    item.indexCount = uint32_t(indexCount);
    m_vertices.insert(m_vertices.end(), vertices, vertices + vertexCount);
    m_indices.insert(m_indices.end(), indices, indices + indexCount);
    m_quads.push_back(item);
    return true;
}

}  // namespace stage
