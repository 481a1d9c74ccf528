/*
 * Turns XML property list text into a tree of Values, and brace-delimited point strings into
 * geometry. A file's text passes through the map reader to the general one, where pugixml parses
 * it and parseNode walks the elements, recursing through parseDict and parseArray. Faults met on
 * the way are thrown as PlistError and caught in getValueFromData, so a caller gets a whole tree
 * or none. Point strings are read separately, by a Cursor moving left to right.
 */
#include "engine/io/PlistReader.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <stdexcept>

#include "engine/core/EventLog.h"
#include "engine/io/FileUtils.h"

namespace stage {

namespace {

// A type of its own so that the catch below takes format faults only; a failed allocation, say,
// still passes through.
struct PlistError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Deep nesting is a sign of garbage, and unbounded recursion would blow the stack.
constexpr int kMaxDepth = 256;

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// A leaf element holds text only; a child element inside it means wrong nesting.
std::string leafText(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node c : node.children()) {
        if (c.type() == pugi::node_element)
            throw PlistError(std::string("<") + c.name() + "> inside <" + node.name() + ">");
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
    }
    return text;
}

Value parseNode(const pugi::xml_node& node, int depth);

ValueMap parseDict(const pugi::xml_node& node, int depth) {
    ValueMap map;
    std::string key;
    // Kept apart from `key`, whose text may itself be empty: an empty key still waits for its
    // value.
    bool haveKey = false;
    for (pugi::xml_node c : node.children()) {
        if (c.type() != pugi::node_element) {
            if (c.type() == pugi::node_pcdata && !trimmed(c.value()).empty())
                throw PlistError("stray text in <dict>");
            continue;
        }
        if (std::strcmp(c.name(), "key") == 0) {
            if (haveKey) throw PlistError("key \"" + key + "\" has no value");
            key = leafText(c);
            haveKey = true;
        } else {
            if (!haveKey) throw PlistError(std::string("<") + c.name() + "> in <dict> without a key");
            map[key] = parseNode(c, depth + 1);
            haveKey = false;
        }
    }
    // The check in the loop needs a following key to fire, so a last key without a value is caught
    // here.
    if (haveKey) throw PlistError("key \"" + key + "\" has no value");
    return map;
}

ValueVector parseArray(const pugi::xml_node& node, int depth) {
    ValueVector items;
    for (pugi::xml_node c : node.children()) {
        if (c.type() == pugi::node_element) {
            items.push_back(parseNode(c, depth + 1));
        } else if (c.type() == pugi::node_pcdata && !trimmed(c.value()).empty()) {
            throw PlistError("stray text in <array>");
        }
    }
    return items;
}

Value parseNode(const pugi::xml_node& node, int depth) {
    // The root comes in at depth 0 and each dict or array adds one, so depth 256 still passes and
    // 257 throws.
    if (depth > kMaxDepth) throw PlistError("nested too deeply");
    const std::string name = node.name();
    if (name == "dict") return parseDict(node, depth);
    if (name == "array") return parseArray(node, depth);
    // Not trimmed, unlike the numbers below: blanks in a string belong to it.
    if (name == "string" || name == "data" || name == "date") return leafText(node);
    if (name == "integer") {
        std::string t = trimmed(leafText(node));
        char* end = nullptr;
        // strtoll sets errno on overflow but never clears it, so an ERANGE left from earlier would
        // condemn a good number.
        errno = 0;
        long long v = std::strtoll(t.c_str(), &end, 10);
        // `end` must reach the terminator: 12x stops at the x and is refused. Empty text would
        // pass that test, so it has its own.
        if (t.empty() || *end != '\0' || errno == ERANGE) throw PlistError("bad integer \"" + t + "\"");
        return v;
    }
    if (name == "real") {
        std::string t = trimmed(leafText(node));
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        if (t.empty() || *end != '\0') throw PlistError("bad real \"" + t + "\"");
        return v;
    }
    if (name == "true" || name == "false") {
        if (!trimmed(leafText(node)).empty()) throw PlistError("text inside <" + name + "/>");
        return name == "true";
    }
    if (name == "key") throw PlistError("<key> outside a <dict>");
    throw PlistError("unknown element <" + name + ">");
}

Value parseOrThrow(const std::string& data) {
    if (data.rfind("bplist", 0) == 0) throw PlistError("binary property lists are not read");
    pugi::xml_document doc;
    // By default pugixml drops text made of blanks alone; the extra flag keeps it where it is an
    // element's only child, so a string of one space stays a space.
    pugi::xml_parse_result r = doc.load_buffer(
        data.data(), data.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!r) throw PlistError(std::string("not well-formed XML (") + r.description() + ")");
    pugi::xml_node root = doc.document_element();
    if (!root) throw PlistError("no root element");
    // The plist wrapper is optional: a bare dict or array as root is parsed as it stands.
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node value;
        for (pugi::xml_node c : root.children()) {
            if (c.type() != pugi::node_element) continue;
            if (value) throw PlistError("more than one value in <plist>");
            value = c;
        }
        if (!value) throw PlistError("empty <plist>");
        root = value;
    }
    return parseNode(root, 0);
}

}  // namespace

Value PlistReader::getValueFromData(const std::string& data, const std::string& name) {
    try {
        return parseOrThrow(data);
    } catch (const PlistError& e) {
        logError("property list " + name, e.what());
        return Value();
    }
}

ValueMap PlistReader::getValueMapFromData(const std::string& data, const std::string& name) {
    Value v = getValueFromData(data, name);
    // Null means the fault is already logged; returning here keeps it to one line.
    if (v.isNull()) return {};
    if (v.type() != Value::Type::Map) {
        logError("property list " + name, "root is not a dictionary");
        return {};
    }
    return v.asValueMap();
}

ValueMap PlistReader::getValueMapFromFile(const std::string& filename) {
    std::string data;
    if (!FileUtils::instance().readFile(filename, data)) {
        logError("property list " + filename, "file not found or unreadable");
        return {};
    }
    return getValueMapFromData(data, filename);
}

// --- point strings -------------------------------------------------------------

namespace {

// Holds a reference, so the text must outlive it. A failed step does not rewind `i`, so parsing
// cannot resume from the same place after a failure.
struct Cursor {
    const std::string& s;
    size_t i = 0;
    void blanks() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    }
    bool take(char c) {
        blanks();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool number(float& out) {
        blanks();
        if (i >= s.size()) return false;
        const char* start = s.c_str() + i;
        char* end = nullptr;
        // In {3,4} the first call starts at index 1 and stops at the comma, so `i` moves by 1 to
        // index 2.
        out = std::strtof(start, &end);
        if (end == start) return false;
        i += static_cast<size_t>(end - start);
        return true;
    }
    bool pair(float& a, float& b) { return take('{') && number(a) && take(',') && number(b) && take('}'); }
    bool atEnd() {
        blanks();
        return i == s.size();
    }
};

}  // namespace

bool parsePoint(const std::string& text, Vec2& out) {
    Cursor c{text};
    float x, y;
    // Text after the closing brace is refused, and `out` is written only once the whole text has
    // matched.
    if (!c.pair(x, y) || !c.atEnd()) return false;
    out = {x, y};
    return true;
}

bool parseSize(const std::string& text, Size& out) {
    Vec2 p;
    if (!parsePoint(text, p)) return false;
    out = {p.x, p.y};
    return true;
}

bool parseRect(const std::string& text, Rect& out) {
    Cursor c{text};
    float x, y, w, h;
    // For {{1,2},{3,4}} the outer brace goes first, then each pair takes its own braces, giving x
    // 1, y 2, w 3, h 4.
    if (!(c.take('{') && c.pair(x, y) && c.take(',') && c.pair(w, h) && c.take('}') && c.atEnd()))
        return false;
    out = Rect(x, y, w, h);
    return true;
}

Vec2 pointFromString(const std::string& text) {
    // Keeps its default on failure, since parsePoint leaves it untouched.
    Vec2 p;
    if (!parsePoint(text, p)) logError("point string", "malformed \"" + text + "\"");
    return p;
}

Size sizeFromString(const std::string& text) {
    Size s;
    if (!parseSize(text, s)) logError("size string", "malformed \"" + text + "\"");
    return s;
}

Rect rectFromString(const std::string& text) {
    Rect r;
    if (!parseRect(text, r)) logError("rect string", "malformed \"" + text + "\"");
    return r;
}

}  // namespace stage
