/*
 * Looks a subject name up in two drawing tables, the figure one first, and runs the drawing it
 * finds. A name held by both tables is listed twice by subjectNames but drawn from the figure
 * table.
 */
#include "tools/assetgen/Subjects.h"

namespace assetgen {

std::vector<std::string> subjectNames() {
    std::vector<std::string> names;
    for (const auto* table : {&figureSubjects(), &furnitureSubjects()})
        for (const auto& [name, draw] : *table) names.push_back(name);
    return names;
}

bool isSubject(const std::string& name) {
    return figureSubjects().count(name) > 0 || furnitureSubjects().count(name) > 0;
}

bool drawSubject(const std::string& name, const Part& part) {
    for (const auto* table : {&figureSubjects(), &furnitureSubjects()}) {
        auto it = table->find(name);
        if (it != table->end()) {
            it->second(part);
            return true;
        }
    }
    return false;
}

}  // namespace assetgen
