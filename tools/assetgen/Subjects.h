#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/Painter.h"

namespace assetgen {

// One picture drawn as what it shows (a face, a shoe, a bed) into its box.
struct Part {
    Painter& paint;
    Box box;
    Rgba fill;
    Rgba outline;
    float line = 2;            // outline width in pixels
    std::optional<Rgba> hair;  // a face's own hair, when no other picture draws it
    bool mirrored = false;     // drawn left for right (a hand on the figure's other side)

    float w() const { return box.w(); }
    float h() const { return box.h(); }
    // A point in the box's 0..1 coordinates, mirrored when the part is.
    Point at(float u, float v) const { return {box.x(mirrored ? 1 - u : u), box.y(v)}; }
    Box sub(float u0, float v0, float u1, float v1) const {
        return mirrored ? box.sub(1 - u1, v0, 1 - u0, v1) : box.sub(u0, v0, u1, v1);
    }
    Ink ink(float shade = 0.15f) const { return {fill, outline, line, shade}; }
};

using SubjectDrawing = std::function<void(const Part&)>;

// The drawings of a figure's parts (faces, hair, clothes, hands, shoes, the cat, bubbles).
const std::map<std::string, SubjectDrawing>& figureSubjects();
// The drawings of big furniture and room things (beds, basins, tubs, tables, cupboards).
const std::map<std::string, SubjectDrawing>& furnitureSubjects();

// Every subject a manifest may name.
std::vector<std::string> subjectNames();
bool isSubject(const std::string& name);
// Draws the subject into the part's box; false when the name is not a subject.
bool drawSubject(const std::string& name, const Part& part);

}  // namespace assetgen
