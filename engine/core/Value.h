#pragma once
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace stage {

class Value;
using ValueMap = std::map<std::string, Value>;
using ValueVector = std::vector<Value>;

// A property-list value: dictionary, array, string, integer, real or boolean.
// Readers convert between the scalar kinds the way plist consumers expect
// ("12" reads as 12, 1 reads as true), and a missing key reads as empty.
class Value {
public:
    enum class Type { None, Boolean, Integer, Real, String, Array, Map };

    Value() = default;
    Value(bool v) : m_data(v) {}
    Value(int v) : m_data(static_cast<long long>(v)) {}
    Value(long long v) : m_data(v) {}
    Value(double v) : m_data(v) {}
    Value(const char* v) : m_data(std::string(v)) {}
    Value(std::string v) : m_data(std::move(v)) {}
    Value(ValueVector v) : m_data(std::move(v)) {}
    Value(ValueMap v) : m_data(std::move(v)) {}

    Type type() const { return static_cast<Type>(m_data.index()); }
    bool isNull() const { return type() == Type::None; }

    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

private:
    std::variant<std::monostate, bool, long long, double, std::string, ValueVector, ValueMap> m_data;
};

// Looks a key up in a map; a missing key gives an empty value.
const Value& valueAt(const ValueMap& map, const std::string& key);

}  // namespace stage
