#pragma once
#include <vector>

namespace stage {

// Places rectangles on a square page, shelf by shelf: a rectangle goes on the
// lowest shelf that has room and is not much taller than it, else on a new
// shelf. A released place is offered again to rectangles that fit in it
// (what is left of it to their right stays free); a page whose places are all
// released starts empty again. Coordinates are pixels from the top-left.
class AtlasPacker {
public:
    struct Place {
        int x = 0, y = 0, w = 0, h = 0;
    };

    explicit AtlasPacker(int side) : m_side(side) {}

    // A free place of w × h, or false when the page has none.
    bool place(int w, int h, Place* out);
    void release(const Place& place);

    int side() const { return m_side; }
    int placed() const { return m_placed; }
    bool empty() const { return m_placed == 0; }

private:
    struct Shelf {
        int y = 0, h = 0, x = 0;  // x: where the next place on it starts
    };
    int m_side;
    int m_placed = 0;
    int m_nextShelfY = 0;
    std::vector<Shelf> m_shelves;
    std::vector<Place> m_free;
};

}  // namespace stage
