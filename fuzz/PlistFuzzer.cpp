// Property lists: every root kind, and the point strings read out of them.
#include "engine/io/PlistReader.h"
#include "fuzz/FuzzSupport.h"

namespace {

void walk(const stage::Value& v, int depth) {
    if (depth > 300) return;
    switch (v.type()) {
        case stage::Value::Type::Map:
            for (const auto& [key, child] : v.asValueMap()) walk(child, depth + 1);
            break;
        case stage::Value::Type::Array:
            for (const stage::Value& child : v.asValueVector()) walk(child, depth + 1);
            break;
        default: {
            // The shape and particle files keep points and rects as strings.
            std::string s = v.asString();
            stage::Vec2 p;
            stage::Size z;
            stage::Rect r;
            stage::parsePoint(s, p);
            stage::parseSize(s, z);
            stage::parseRect(s, r);
            (void)v.asInt();
            (void)v.asFloat();
            (void)v.asBool();
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshLog();
    std::string input = fuzz::text(data, size);
    walk(stage::PlistReader::getValueFromData(input, "fuzz.plist"), 0);
    stage::pointFromString(input);
    stage::rectFromString(input);
    return 0;
}
