#pragma once
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Value.h"

namespace stage {

// Reads XML property lists (particle emitters, physics shapes) into Values:
// dict, array, string, integer, real, true/false; data and date are kept as
// their text. A file that is missing, binary, truncated or wrongly nested
// reads as empty, with one log line naming the file and the fault.
class PlistReader {
public:
    static ValueMap getValueMapFromFile(const std::string& filename);
    // `name` only labels the log line.
    static ValueMap getValueMapFromData(const std::string& data, const std::string& name = "<memory>");
    // Any root (dictionary or array); Value::Type::None when unreadable.
    static Value getValueFromData(const std::string& data, const std::string& name = "<memory>");
};

// The point strings of property lists: "{x,y}", "{w,h}", "{{x,y},{w,h}}".
// Blanks around numbers are allowed. The bool forms say whether the text was
// well formed; the others give zero for malformed text and log it.
bool parsePoint(const std::string& text, Vec2& out);
bool parseSize(const std::string& text, Size& out);
bool parseRect(const std::string& text, Rect& out);
Vec2 pointFromString(const std::string& text);
Size sizeFromString(const std::string& text);
Rect rectFromString(const std::string& text);

}  // namespace stage
