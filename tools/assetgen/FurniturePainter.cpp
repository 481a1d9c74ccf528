// Big furniture drawn as simple shapes with outlines and shading.
#include "tools/assetgen/Subjects.h"

namespace assetgen {

const std::map<std::string, SubjectDrawing>& furnitureSubjects() {
    static const std::map<std::string, SubjectDrawing> table{};
    return table;
}

}  // namespace assetgen
