/*
 * Converts a stored value to the type the caller asks for, giving false, zero or something empty
 * where the kind held has no such reading. Apart from integers read by asInt, the numeric readers
 * go through asDouble. Array, map and key lookups return references to stored data or to shared
 * empty constants, so nested lookups can be chained without checks.
 */
#include "engine/core/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace stage {

namespace {
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const Value kNone;
}  // namespace

bool Value::asBool() const {
    switch (type()) {
        case Type::Boolean:
            return std::get<bool>(m_data);
        case Type::Integer:
            return std::get<long long>(m_data) != 0;
        case Type::Real:
            return std::get<double>(m_data) != 0.0;
        case Type::String: {
            const std::string& s = std::get<std::string>(m_data);
            // Only these spellings count as words for true, so "TRUE" reads as false; other text
            // goes by its leading number, which makes "2x" true and "no" false.
            return s == "true" || s == "YES" || s == "yes" || std::atof(s.c_str()) != 0.0;
        }
        default:
            return false;
    }
}

double Value::asDouble() const {
    switch (type()) {
        case Type::Boolean:
            return std::get<bool>(m_data) ? 1.0 : 0.0;
        case Type::Integer:
            return static_cast<double>(std::get<long long>(m_data));
        case Type::Real:
            return std::get<double>(m_data);
        case Type::String:
            return std::atof(std::get<std::string>(m_data).c_str());
        default:
            return 0.0;
    }
}

// Numbers beyond int (a "1e39" or a NaN in a hand-edited file) saturate
// instead of wrapping or being undefined.
int Value::asInt() const {
    constexpr long long kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    if (type() == Type::Integer) return static_cast<int>(std::clamp(std::get<long long>(m_data), kMin, kMax));
    double d = asDouble();
    // The clamp below would let a NaN through, and converting that to int is undefined.
    if (std::isnan(d)) return 0;
    // Clamping comes before the cast, which then drops the fraction: "12.9" gives 12 and "1e39"
    // gives 2147483647.
    return static_cast<int>(std::clamp(d, double(kMin), double(kMax)));
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

std::string Value::asString() const {
    switch (type()) {
        case Type::String:
            return std::get<std::string>(m_data);
        case Type::Boolean:
            return std::get<bool>(m_data) ? "true" : "false";
        case Type::Integer:
            return std::to_string(std::get<long long>(m_data));
        case Type::Real: {
            // Prints six decimals whatever the value, so 0.5 becomes "0.500000".
            std::string s = std::to_string(std::get<double>(m_data));
            return s;
        }
        default:
            return {};
    }
}

const ValueVector& Value::asValueVector() const {
    return type() == Type::Array ? std::get<ValueVector>(m_data) : kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    return type() == Type::Map ? std::get<ValueMap>(m_data) : kEmptyMap;
}

const Value& valueAt(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    // The reference points into the map, so it lasts only as long as that entry does.
    return it == map.end() ? kNone : it->second;
}

}  // namespace stage
