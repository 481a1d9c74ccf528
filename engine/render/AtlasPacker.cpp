#include "engine/render/AtlasPacker.h"

#include <cstddef>

namespace stage {

namespace {
// A shelf takes rectangles down to this share of its height, so that a row of
// small pictures does not waste a tall shelf.
constexpr int kShelfFitPercent = 70;
}  // namespace

bool AtlasPacker::place(int w, int h, Place* out) {
    if (w <= 0 || h <= 0 || w > m_side || h > m_side) return false;
    // The tightest released place first.
    int best = -1;
    for (size_t i = 0; i < m_free.size(); ++i) {
        const Place& f = m_free[i];
        if (f.w < w || f.h < h) continue;
        if (best < 0 || f.w * f.h < m_free[size_t(best)].w * m_free[size_t(best)].h) best = int(i);
    }
    if (best >= 0) {
        Place f = m_free[size_t(best)];
        m_free.erase(m_free.begin() + best);
        if (f.w > w) m_free.push_back({f.x + w, f.y, f.w - w, f.h});
        *out = {f.x, f.y, w, h};
        ++m_placed;
        return true;
    }
    auto lowestShelf = [&](bool snug) {
        Shelf* found = nullptr;
        for (Shelf& s : m_shelves) {
            if (s.h < h || s.x + w > m_side || (snug && h * 100 < s.h * kShelfFitPercent)) continue;
            if (!found || s.h < found->h) found = &s;
        }
        return found;
    };
    Shelf* shelf = lowestShelf(true);
    if (!shelf && m_nextShelfY + h <= m_side) {
        m_shelves.push_back({m_nextShelfY, h, 0});
        m_nextShelfY += h;
        shelf = &m_shelves.back();
    }
    // A full page still takes a small rectangle on a taller shelf.
    if (!shelf) shelf = lowestShelf(false);
    if (!shelf) return false;
    *out = {shelf->x, shelf->y, w, h};
    shelf->x += w;
    ++m_placed;
    return true;
}

void AtlasPacker::release(const Place& place) {
    if (m_placed == 0) return;
    if (--m_placed == 0) {
        m_shelves.clear();
        m_free.clear();
        m_nextShelfY = 0;
        return;
    }
    m_free.push_back(place);
}

}  // namespace stage
