/*
 * Turns the JSON manifests of a folder into Manifest structs and stops at the first thing that is
 * wrong. readFolder sorts the .json files and readFile loads each one; parse then checks the text
 * and hands the entries of every section to a reader for that kind. The readers fetch fields
 * through typed getters and share one Context, which knows the place being read and keeps the
 * first message while a plain false travels back up the calls. Image and frame patterns are
 * expanded to one spec per file. Names are compared last, within a manifest and then across the
 * folder, since one name can have only one maker.
 */
#include "tools/assetgen/ManifestReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "tools/assetgen/Subjects.h"

// Sections: typed field readers, look and captions, name expansion, entry readers (images, particles,
// shapes, skeletons, sounds), the manifest.

namespace assetgen {

using nlohmann::json;

namespace {

// Largest picture side, and so also the largest rectangle coordinate inside a picture. The error
// texts spell out 4096 by hand, so a new value must be changed there as well.
constexpr int kMaxImageSide = 4096;
// Caps each index list and also the product of two lists. It is tested before the names are built,
// so a mistyped range ends in a message instead of a huge list.
constexpr int kMaxExpansion = 1000;

// Collects the first error with the place it was found; later checks become no-ops.
class Context {
public:
    explicit Context(std::string file) : m_file(std::move(file)) {}

    // Success is simply an empty message. fail always puts the file name and a colon in front, so
    // a recorded failure can never look empty.
    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }

    // The place stays set until the next enter or enterTop, so an error raised deep inside a
    // getter still names its entry. Index 2 of "images" with the name cup.png gives images[2]
    // "cup.png"; the index counts from 0.
    void enter(const std::string& section, size_t index, const std::string& name) {
        m_where = section + "[" + std::to_string(index) + "]";
        if (!name.empty()) m_where += " \"" + name + "\"";
    }
    // Outside any entry a message carries only the file name.
    void enterTop() { m_where.clear(); }

    // Returns false in every case so that a check can end with "return c.fail(...)". A later
    // message is dropped, because it may only be a consequence of the first one.
    bool fail(const std::string& message) {
        if (m_error.empty()) {
            m_error = m_file + ": ";
            if (!m_where.empty()) m_error += m_where + ": ";
            m_error += message;
        }
        return false;
    }

private:
    std::string m_file;
    std::string m_where;
    std::string m_error;
};

// --- typed field readers -----------------------------------------------------

bool getString(Context& c, const json& o, const char* key, std::string& out, bool required) {
    // All the getters follow one rule: a missing optional key returns true and leaves out
    // untouched, so the default set in the struct stands. False means that the message is already
    // in the Context, and the caller only has to pass it on.
    auto it = o.find(key);
    if (it == o.end()) return required ? c.fail(std::string("missing \"") + key + "\"") : true;
    if (!it->is_string()) return c.fail(std::string("\"") + key + "\" must be a string");
    out = it->get<std::string>();
    return true;
}

// Both bounds are inclusive, and out is written only once the value has passed.
bool getNumber(Context& c, const json& o, const char* key, double& out, bool required, double lo, double hi) {
    auto it = o.find(key);
    if (it == o.end()) return required ? c.fail(std::string("missing \"") + key + "\"") : true;
    if (!it->is_number()) return c.fail(std::string("\"") + key + "\" must be a number");
    double v = it->get<double>();
    // A NaN compares false with both bounds and would slip through them, hence the separate
    // finiteness test.
    if (!std::isfinite(v) || v < lo || v > hi) {
        std::ostringstream s;
        s << "\"" << key << "\" must be between " << lo << " and " << hi;
        return c.fail(s.str());
    }
    out = v;
    return true;
}

bool getInt(Context& c, const json& o, const char* key, int& out, bool required, int lo, int hi) {
    auto it = o.find(key);
    if (it == o.end()) return required ? c.fail(std::string("missing \"") + key + "\"") : true;
    // The JSON library stores a number written with a decimal point as floating point, so 3.0 is
    // refused here although its value is whole.
    if (!it->is_number_integer()) return c.fail(std::string("\"") + key + "\" must be an integer");
    // Read wide and compared before the cast, so 5000000000 is reported as out of range instead of
    // being cut down to some other int.
    long long v = it->get<long long>();
    if (v < lo || v > hi) {
        return c.fail(std::string("\"") + key + "\" must be between " + std::to_string(lo) + " and " +
                      std::to_string(hi));
    }
    out = static_cast<int>(v);
    return true;
}

// A flag is always optional. Only true and false are accepted; 0, 1 and quoted words are errors.
bool getBool(Context& c, const json& o, const char* key, bool& out) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_boolean()) return c.fail(std::string("\"") + key + "\" must be true or false");
    out = it->get<bool>();
    return true;
}

// Gives 0 to 15 for a hex digit in either case, or -1 for any other character.
int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

bool parseColor(const std::string& s, Rgba& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // The slots start at 15, so a colour without alpha digits ends with 15 * 16 + 15 = 255, which
    // is opaque. "#3C8CFF" sets the first six to 3, 12, 8, 12, 15, 15 and gives r = 60, g = 140, b
    // = 255.
    int v[8] = {15, 15, 15, 15, 15, 15, 15, 15};
    for (size_t i = 1; i < s.size(); ++i) {
        v[i - 1] = hexDigit(s[i]);
        // out has not been touched yet, so a bad digit leaves the caller's colour as it was.
        if (v[i - 1] < 0) return false;
    }
    out.r = static_cast<uint8_t>(v[0] * 16 + v[1]);
    out.g = static_cast<uint8_t>(v[2] * 16 + v[3]);
    out.b = static_cast<uint8_t>(v[4] * 16 + v[5]);
    out.a = static_cast<uint8_t>(v[6] * 16 + v[7]);
    return true;
}

bool getColor(Context& c, const json& o, const char* key, Rgba& out) {
    std::string s;
    if (!getString(c, o, key, s, false)) return false;
    // getString succeeds both for a missing key and for an empty string. This second look keeps
    // the default for the missing key, while "" goes on to parseColor and is refused.
    if (o.find(key) == o.end()) return true;
    if (!parseColor(s, out))
        return c.fail(std::string("\"") + key + "\" must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return true;
}

// Refusing unknown keys turns a misspelt optional key into an error; otherwise its default would
// be used without a word. A new field therefore has to be added to its reader's list as well as
// being read.
bool checkKeys(Context& c, const json& o, std::initializer_list<const char*> allowed) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool known =
            std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
        if (!known) return c.fail("unknown key \"" + it.key() + "\"");
    }
    return true;
}

bool validUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char ch = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte tell how many bytes follow: 0xC3 >> 5 is 6, so one; 0xE2
        // >> 4 is 14, so two; 0xF0 >> 3 is 30, so three. A continuation byte in this place, such
        // as 0x80, matches none of these and gives -1.
        int extra = ch < 0x80 ? 0 : (ch >> 5) == 6 ? 1 : (ch >> 4) == 14 ? 2 : (ch >> 3) == 30 ? 3 : -1;
        // The sign is tested first because -1 would become a huge size_t in the cast. The sequence
        // needs extra + 1 bytes counted from i, so having only extra or fewer left means the text
        // ends in the middle of a character.
        if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            // Continuation bytes have the form 10xxxxxx, which leaves 2 after the shift.
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Reads a rectangle in whole picture units; what is the key's name for the messages. Whether the
// rectangle fits its picture is left to readImageLike, which knows the size. r may be half filled
// after a failure, so callers must not use it then.
bool getRect(Context& c, const json& v, const char* what, std::array<int, 4>& r) {
    if (!v.is_array() || v.size() != 4)
        return c.fail(std::string("\"") + what + "\" must be [x0, y0, x1, y1]");
    for (size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number_integer()) return c.fail(std::string("\"") + what + "\" must hold integers");
        long long n = v[i].get<long long>();
        if (n < 0 || n > kMaxImageSide)
            return c.fail(std::string("\"") + what + "\" values must be between 0 and 4096");
        r[i] = static_cast<int>(n);
    }
    // Equal edges are refused too, so an accepted rectangle is at least 1 wide and 1 high.
    if (r[2] <= r[0] || r[3] <= r[1])
        return c.fail(std::string("\"") + what + "\" must have x1 > x0 and y1 > y0");
    return true;
}

// --- look and captions -------------------------------------------------------

bool getCaptions(Context& c, const json& o, std::vector<Caption>& out) {
    auto it = o.find("captions");
    if (it == o.end()) return true;
    if (!it->is_array() || it->size() > 64)
        return c.fail("\"captions\" must be a list of at most 64 entries");
    for (const auto& e : *it) {
        if (!e.is_object()) return c.fail("\"captions\" entries must be objects");
        // Checked by hand rather than with checkKeys so that the message can say the key belongs
        // to a caption, since the Context names only the whole entry.
        for (const auto& [key, value] : e.items()) {
            if (key != "text" && key != "rect" && key != "color" && key != "chip")
                return c.fail("caption: unknown key \"" + key + "\"");
        }
        Caption cap;
        if (!getString(c, e, "text", cap.text, true)) return false;
        // The limit counts bytes, not letters: an accented letter takes two bytes in UTF-8, and an
        // emoji usually four or more.
        if (cap.text.empty() || cap.text.size() > 64 || !validUtf8(cap.text))
            return c.fail("caption \"text\" must be 1 to 64 bytes of UTF-8");
        if (!e.contains("rect")) return c.fail("caption: missing \"rect\"");
        if (!getRect(c, e["rect"], "rect", cap.rect)) return false;
        if (!getColor(c, e, "color", cap.color)) return false;
        // Whether the key is present decides if the caption has a chip at all; an empty optional
        // makes drawCaptions put a halo behind the words instead.
        if (e.contains("chip")) {
            Rgba chip;
            if (!getColor(c, e, "chip", chip)) return false;
            cap.chip = chip;
        }
        out.push_back(cap);
    }
    return true;
}

// Overwrites only what the entry names, so the defaults of Look hold for the rest. It serves
// pictures and skeleton slots alike and does not check for unknown keys; the caller does that
// first. This is also what keeps floors, bands and captions out of slots, as their key list does
// not have them.
bool getLook(Context& c, const json& o, Look& look) {
    std::string shape;
    if (!getString(c, o, "shape", shape, false)) return false;
    // An empty string counts the same as a missing key and keeps the default shape.
    if (!shape.empty()) {
        if (shape == "rect")
            look.shape = Shape::Rect;
        else if (shape == "round")
            look.shape = Shape::Round;
        else if (shape == "ellipse")
            look.shape = Shape::Ellipse;
        else if (shape == "none")
            look.shape = Shape::None;
        else
            return c.fail("\"shape\" must be rect, round, ellipse or none");
    }
    if (!getColor(c, o, "fill", look.fill) || !getColor(c, o, "outline", look.outline)) return false;
    // floor, like left_band and hair below, has no default colour: without the key the optional
    // stays empty and nothing is drawn for it. The colour goes through a local because getColor
    // needs a plain Rgba to write to.
    if (o.contains("floor")) {
        Rgba floor;
        if (!getColor(c, o, "floor", floor)) return false;
        look.floor = floor;
    }
    if (o.contains("left_band")) {
        Rgba band;
        if (!getColor(c, o, "left_band", band)) return false;
        // A band must come with its width, and the branch below refuses a width without a band, so
        // leftBand and leftBandWidth are either both set or both unset.
        if (!getInt(c, o, "left_band_width", look.leftBandWidth, true, 1, kMaxImageSide)) return false;
        look.leftBand = band;
    } else if (o.contains("left_band_width")) {
        return c.fail("\"left_band_width\" needs \"left_band\"");
    }
    if (!getInt(c, o, "outline_width", look.outlineWidth, false, 0, 64)) return false;
    if (!getString(c, o, "label", look.label, false) || !getString(c, o, "emoji", look.emoji, false) ||
        !getBool(c, o, "words", look.words))
        return false;
    // Lengths are in bytes. The label is measured as written in the manifest, before {n} and {m}
    // are filled in.
    if (look.label.size() > 200) return c.fail("\"label\" is longer than 200 bytes");
    if (look.emoji.size() > 32) return c.fail("\"emoji\" is longer than 32 bytes");
    if (!validUtf8(look.label) || !validUtf8(look.emoji)) return c.fail("label or emoji is not valid UTF-8");
    if (!getString(c, o, "subject", look.subject, false)) return false;
    // The list of subjects belongs to Subjects.h, so a subject added there is accepted here, and
    // named in the message, without a change to this reader.
    if (!look.subject.empty() && !isSubject(look.subject)) {
        std::string known;
        for (const auto& n : subjectNames()) known += (known.empty() ? "" : ", ") + n;
        return c.fail("\"subject\" \"" + look.subject + "\" is not one of " + known);
    }
    if (o.contains("hair")) {
        Rgba hair;
        if (!getColor(c, o, "hair", hair)) return false;
        look.hair = hair;
    }
    auto dr = o.find("draw_rect");
    if (dr != o.end()) {
        // Goes through a local so that drawRect is set only from a rectangle that passed.
        std::array<int, 4> r{};
        if (!getRect(c, *dr, "draw_rect", r)) return false;
        look.drawRect = r;
    }
    return getCaptions(c, o, look.captions);
}

// The game's tall layout squashes a scene to 0.8 around y = 512, so the window shows layer y
// from -128 to 1152: a picture of the design's full size, which the game centres on the
// window, is made 1280 tall so that it still covers the window. Its drawing keeps its design
// place; a drawn part that reaches an edge of the picture reaches the new edge.
constexpr int kDesignWidth = 768, kDesignHeight = 1024, kSquashBleed = 128;

// Touches only pictures of exactly 768 by 1024, which become 1280 tall with 128 extra rows at each
// end. It must run once per picture and after the bounds checks, because those compare rectangles
// with the size written in the manifest.
void growFullWindowPicture(ImageSpec& spec) {
    if (spec.width != kDesignWidth || spec.height != kDesignHeight) return;
    spec.height = kDesignHeight + 2 * kSquashBleed;
    spec.bleed = kSquashBleed;
    if (spec.look.drawRect) {
        auto& r = *spec.look.drawRect;
        // An edge lying on the picture's border follows the border, while an edge inside moves up
        // by 128. A rectangle from y 0 to 300 becomes 0 to 428, and one from 200 to 1024 becomes
        // 328 to 1280.
        r[1] = r[1] == 0 ? 0 : r[1] + kSquashBleed;
        // spec.height already holds the new height at this point, so the lines that set it have to
        // stay above.
        r[3] = r[3] == kDesignHeight ? spec.height : r[3] + kSquashBleed;
    }
    for (Caption& cap : spec.look.captions) {
        // Captions shift as a whole, even when they touch a border, so their words keep their size
        // and their place in the design.
        cap.rect[1] += kSquashBleed;
        cap.rect[3] += kSquashBleed;
    }
}

// --- name expansion ----------------------------------------------------------

// "range": [a, b] or "values": [..]; absent gives no list.
bool getIndexList(Context& c, const json& o, const char* rangeKey, const char* valuesKey,
                  std::vector<int>& out) {
    // An empty out after success means that neither key was given. It can mean nothing else,
    // because a range holds at least one value and an empty values list is refused.
    out.clear();
    auto r = o.find(rangeKey);
    auto v = o.find(valuesKey);
    if (r != o.end() && v != o.end()) {
        return c.fail(std::string("give either \"") + rangeKey + "\" or \"" + valuesKey + "\", not both");
    }
    if (r != o.end()) {
        if (!r->is_array() || r->size() != 2 || !(*r)[0].is_number_integer() ||
            !(*r)[1].is_number_integer()) {
            return c.fail(std::string("\"") + rangeKey + "\" must be [first, last]");
        }
        long long a = (*r)[0].get<long long>(), b = (*r)[1].get<long long>();
        // Both ends count, so [1, 5] gives five values and a difference of 999 gives the full
        // 1000. Testing a < 0 first also keeps b - a from overflowing.
        if (a < 0 || b < a || b - a >= kMaxExpansion) {
            return c.fail(std::string("\"") + rangeKey +
                          "\" must run upwards from 0 over at most 1000 values");
        }
        for (long long i = a; i <= b; ++i) out.push_back(static_cast<int>(i));
    } else if (v != o.end()) {
        if (!v->is_array() || v->empty() || v->size() > kMaxExpansion) {
            return c.fail(std::string("\"") + valuesKey + "\" must be a list of 1 to 1000 integers");
        }
        // The values keep the order they are written in, which later becomes the order of the
        // frames. A value listed twice is not caught here: it makes the same file name twice, and
        // parse refuses that.
        for (const auto& e : *v) {
            if (!e.is_number_integer() || e.get<long long>() < 0 || e.get<long long>() > 1000000) {
                return c.fail(std::string("\"") + valuesKey + "\" must hold integers from 0 to 1000000");
            }
            out.push_back(static_cast<int>(e.get<long long>()));
        }
    }
    return true;
}

// Counts matches that do not overlap. what must not be empty, or the search would find the same
// spot for ever.
size_t countOf(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size())) ++n;
    return n;
}

std::string replaceFirst(std::string s, const std::string& what, const std::string& with) {
    size_t p = s.find(what);
    if (p != std::string::npos) s.replace(p, what.size(), with);
    return s;
}

std::string replaceAll(std::string s, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + with.size())) {
        s.replace(p, what.size(), with);
    }
    return s;
}

// One file name out of a pattern. n and m are the numbers put into the first and second "%d", and
// -1 marks a hole the pattern does not have; fillLabel tells the two apart by the sign, which
// works because the index lists refuse negative numbers.
struct Expanded {
    std::string name;
    int n = -1, m = -1;
    int position = 0;  // 1-based position in the expansion
    // With two holes this counts only the names that share the same n, not the whole expansion.
    int count = 1;
};

// A name with zero, one or two "%d" gives one file per value (pair of values).
bool expandName(Context& c, const json& o, const std::string& pattern, std::vector<Expanded>& out) {
    out.clear();
    size_t holes = countOf(pattern, "%d");
    // Every percent sign has to be part of a "%d". "a_%d.png" has one of each and passes;
    // "50%_%d.png" has two signs but one hole and is refused.
    if (pattern.find('%') != std::string::npos && countOf(pattern, "%") != holes) {
        return c.fail("only \"%d\" may stand in a name");
    }
    std::vector<int> first, second;
    // Both lists are read whatever the number of holes, so that a range the name has no use for is
    // reported below instead of being ignored.
    if (!getIndexList(c, o, "range", "values", first) || !getIndexList(c, o, "range2", "values2", second))
        return false;
    if (holes == 0) {
        if (!first.empty() || !second.empty()) return c.fail("a range is given but the name has no \"%d\"");
        // A plain name is number 1 of 1.
        out.push_back({pattern, -1, -1, 1, 1});
        return true;
    }
    if (first.empty()) return c.fail("the name has \"%d\" but no \"range\" or \"values\"");
    if (holes == 1) {
        if (!second.empty()) return c.fail("\"range2\" is given but the name has one \"%d\"");
        int pos = 0;
        // The count is left at 0 here; the loop at the end fills it in for every name.
        for (int n : first) out.push_back({replaceFirst(pattern, "%d", std::to_string(n)), n, -1, ++pos, 0});
    } else if (holes == 2) {
        if (second.empty()) return c.fail("the name has two \"%d\" but no \"range2\" or \"values2\"");
        // Each list holds at most 1000 values, so the product stays within a million and cannot
        // overflow.
        if (first.size() * second.size() > kMaxExpansion)
            return c.fail("the ranges give more than 1000 names");
        int pos = 0;
        for (int n : first) {
            for (int m : second) {
                // The inserted number contains no percent sign, so the next replaceFirst finds the
                // second hole.
                std::string s = replaceFirst(pattern, "%d", std::to_string(n));
                out.push_back({replaceFirst(s, "%d", std::to_string(m)), n, m, ++pos, 0});
            }
        }
    } else {
        return c.fail("a name may hold at most two \"%d\"");
    }
    for (auto& e : out) {
        // With two holes, each value of the first list is a frame set of its own. Ranges [1, 2]
        // and [1, 3] give six names with running positions 1 to 6; count becomes 3, and position 4
        // becomes (4 - 1) % 3 + 1 = 1, so the second set starts again at its first frame.
        e.count = static_cast<int>(second.empty() ? out.size() : second.size());
        if (!second.empty()) e.position = (e.position - 1) % static_cast<int>(second.size()) + 1;
    }
    return true;
}

// "Step {n}" with n = 3 gives "Step 3". A placeholder whose hole the name does not have stays in
// the label as it is written.
std::string fillLabel(const std::string& label, const Expanded& e) {
    std::string s = label;
    if (e.n >= 0) s = replaceAll(s, "{n}", std::to_string(e.n));
    if (e.m >= 0) s = replaceAll(s, "{m}", std::to_string(e.m));
    return s;
}

// --- entry readers -----------------------------------------------------------

bool readImageLike(Context& c, const json& o, bool frames, std::vector<ImageSpec>& out) {
    // Serves both "images" and "frames", which share their keys. "note" is accepted but never read
    // as a field, so authors can use it for remarks; it is still part of the entry's dumped text.
    if (!checkKeys(
            c, o,
            {"name",      "range",           "values",        "range2",   "values2", "size",      "shape",
             "fill",      "outline",         "outline_width", "label",    "emoji",   "draw_rect", "floor",
             "left_band", "left_band_width", "vary",          "captions", "words",   "subject",   "hair",
             "note"})) {
        return false;
    }
    // Holds all that the files of this entry have in common. It is checked once and then copied
    // for each expanded name.
    ImageSpec base;
    auto size = o.find("size");
    if (size == o.end()) return c.fail("missing \"size\"");
    if (!size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() ||
        !(*size)[1].is_number_integer()) {
        return c.fail("\"size\" must be [width, height] in whole design units");
    }
    long long w = (*size)[0].get<long long>(), h = (*size)[1].get<long long>();
    // Compared while still wide, so the casts below cannot change the value.
    if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) {
        return c.fail("\"size\" must be between 1 and 4096 on each side");
    }
    base.width = static_cast<int>(w);
    base.height = static_cast<int>(h);
    if (!getLook(c, o, base.look)) return false;
    // Only the upper edges need a test, because getRect has already refused negative and reversed
    // ones.
    if (base.look.drawRect &&
        ((*base.look.drawRect)[2] > base.width || (*base.look.drawRect)[3] > base.height)) {
        return c.fail("\"draw_rect\" reaches outside the picture");
    }
    for (const Caption& cap : base.look.captions) {
        if (cap.rect[2] > base.width || cap.rect[3] > base.height)
            return c.fail("caption \"" + cap.text + "\" reaches outside the picture");
    }
    // Has to follow the two bounds checks above. Afterwards height and rectangles are in the
    // taller picture's coordinates.
    growFullWindowPicture(base);
    std::string vary;
    // Frames must say how they differ. A plain image may not, but the key is read all the same so
    // that the message below can say where it belongs.
    if (!getString(c, o, "vary", vary, frames)) return false;
    if (frames) {
        if (vary == "grow")
            base.vary = FrameVary::Grow;
        else if (vary == "shrink")
            base.vary = FrameVary::Shrink;
        else if (vary == "shift")
            base.vary = FrameVary::Shift;
        else if (vary == "rotate")
            base.vary = FrameVary::Rotate;
        else if (vary == "hue")
            base.vary = FrameVary::Hue;
        else if (vary == "fill")
            base.vary = FrameVary::Fill;
        else
            return c.fail("\"vary\" must be grow, shrink, shift, rotate, hue or fill");
    } else if (!vary.empty()) {
        return c.fail("\"vary\" belongs to frame sets only");
    }
    std::string pattern;
    if (!getString(c, o, "name", pattern, true)) return false;
    std::vector<Expanded> names;
    if (!expandName(c, o, pattern, names)) return false;
    for (const auto& e : names) {
        ImageSpec spec = base;
        spec.name = e.name;
        // All files of a pattern share one entry, so the name is added to tell their sources
        // apart. dump drops the spacing of the manifest and writes the keys sorted, so merely
        // reformatting or reordering an entry leaves the source as it was.
        spec.source = o.dump() + "#" + e.name;
        // Filled from the base label for every name, so each copy still finds the placeholders in
        // place.
        spec.look.label = fillLabel(base.look.label, e);
        if (frames) {
            // Plain images keep 0 for both, even when they come from a range; renderImage draws a
            // step between frames only for a count above 1.
            spec.frameIndex = e.position;
            spec.frameCount = e.count;
        }
        out.push_back(spec);
    }
    return true;
}

// p arrives with the defaults of ParticleSpec, and an optional key that is missing leaves its
// default. After a failure p may be half filled; the caller in parse then drops it.
bool readParticle(Context& c, const json& o, ParticleSpec& p) {
    if (!checkKeys(c, o, {"name",           "mode",
                          "duration",       "texture",
                          "start_color",    "end_color",
                          "max_particles",  "life",
                          "life_variance",  "speed",
                          "speed_variance", "angle",
                          "angle_variance", "gravity",
                          "start_size",     "start_size_variance",
                          "end_size",       "source_variance",
                          "spin",           "note"})) {
        return false;
    }
    if (!getString(c, o, "name", p.name, true)) return false;
    std::string mode;
    if (!getString(c, o, "mode", mode, true)) return false;
    if (mode == "burst")
        p.burst = true;
    else if (mode == "continuous")
        p.burst = false;
    else
        return c.fail("\"mode\" must be burst or continuous");
    // A one-shot has to say how long it runs. A continuous emitter keeps the default of -1, and
    // giving it a duration is an error rather than something to ignore.
    if (p.burst) {
        if (!getNumber(c, o, "duration", p.duration, true, 0.05, 60)) return false;
    } else if (o.contains("duration")) {
        return c.fail("a continuous emitter has no \"duration\" (it runs until stopped)");
    }
    if (!getString(c, o, "texture", p.texture, true)) return false;
    // Built once, at the first particle. The message below lists the same names by hand, so the
    // two must be changed together.
    static const std::set<std::string> kTextures = {"star", "bubble", "drop", "dust",
                                                    "zzz",  "flake",  "spark"};
    if (!kTextures.count(p.texture))
        return c.fail("\"texture\" must be star, bubble, drop, dust, zzz, flake or spark");
    if (!getColor(c, o, "start_color", p.startColor) || !getColor(c, o, "end_color", p.endColor))
        return false;
    if (!getInt(c, o, "max_particles", p.maxParticles, false, 1, 2000)) return false;
    // The chain stops at the first bad field, so that is the one reported. Spreads start at 0 and
    // cannot be negative, and end_size may be 0 while start_size may not, which lets a particle
    // shrink to nothing.
    if (!getNumber(c, o, "life", p.life, false, 0.05, 30) ||
        !getNumber(c, o, "life_variance", p.lifeVariance, false, 0, 30) ||
        !getNumber(c, o, "speed", p.speed, false, 0, 5000) ||
        !getNumber(c, o, "speed_variance", p.speedVariance, false, 0, 5000) ||
        !getNumber(c, o, "angle", p.angle, false, -360, 360) ||
        !getNumber(c, o, "angle_variance", p.angleVariance, false, 0, 360) ||
        !getNumber(c, o, "start_size", p.startSize, false, 1, 1000) ||
        !getNumber(c, o, "start_size_variance", p.startSizeVariance, false, 0, 1000) ||
        !getNumber(c, o, "end_size", p.endSize, false, 0, 1000) ||
        !getNumber(c, o, "spin", p.spin, false, -3600, 3600)) {
        return false;
    }
    // Each tuple ties a key to the two fields it fills, so both pairs go through the same checks.
    // A missing key leaves its two defaults alone.
    for (auto [key, x, y] : {std::tuple{"gravity", &p.gravityX, &p.gravityY},
                             std::tuple{"source_variance", &p.sourceVarianceX, &p.sourceVarianceY}}) {
        auto it = o.find(key);
        if (it == o.end()) continue;
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
            return c.fail(std::string("\"") + key + "\" must be [x, y]");
        }
        *x = (*it)[0].get<double>();
        *y = (*it)[1].get<double>();
        // The values are already stored when they are tested; that does no harm, because a failed
        // particle is never added to the manifest.
        if (!std::isfinite(*x) || !std::isfinite(*y) || std::abs(*x) > 10000 || std::abs(*y) > 10000) {
            return c.fail(std::string("\"") + key + "\" values must be within 10000");
        }
    }
    return true;
}

// Takes no Context, since only the caller knows what the point is for; each caller must turn false
// into its own message. out may already be overwritten when the result is false.
bool readPoint(const json& j, std::array<double, 2>& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<double>(), j[1].get<double>()};
    return std::isfinite(out[0]) && std::isfinite(out[1]) && std::abs(out[0]) < 1e6 && std::abs(out[1]) < 1e6;
}

bool readShape(Context& c, const json& o, ShapeSpec& s) {
    if (!checkKeys(c, o, {"name", "body", "ptm_ratio", "anchor", "fixtures", "note"})) return false;
    if (!getString(c, o, "name", s.name, true) || !getString(c, o, "body", s.body, true)) return false;
    // getString accepts an empty string for a required key, so emptiness needs its own test.
    if (s.body.empty()) return c.fail("\"body\" must not be empty");
    if (!getNumber(c, o, "ptm_ratio", s.ptmRatio, false, 0.001, 10000)) return false;
    if (o.contains("anchor") && !readPoint(o["anchor"], s.anchor)) return c.fail("\"anchor\" must be [x, y]");
    auto fx = o.find("fixtures");
    if (fx == o.end() || !fx->is_array() || fx->empty())
        return c.fail("\"fixtures\" must be a non-empty list");
    for (size_t i = 0; i < fx->size(); ++i) {
        const json& f = (*fx)[i];
        // The Context knows the shape but not which fixture is being read, so the messages made
        // here add the index themselves.
        std::string where = "fixtures[" + std::to_string(i) + "]: ";
        if (!f.is_object()) return c.fail(where + "must be an object");
        ShapeFixture fix;
        if (!checkKeys(c, f,
                       {"type", "polygons", "radius", "position", "friction", "density", "restitution"})) {
            return false;
        }
        if (!getString(c, f, "type", fix.type, true)) return false;
        if (!getNumber(c, f, "friction", fix.friction, false, 0, 100) ||
            !getNumber(c, f, "density", fix.density, false, 0, 10000) ||
            !getNumber(c, f, "restitution", fix.restitution, false, 0, 10)) {
            return false;
        }
        if (fix.type == "POLYGON") {
            auto polys = f.find("polygons");
            if (polys == f.end() || !polys->is_array() || polys->empty()) {
                return c.fail(where + "a POLYGON needs a non-empty \"polygons\" list");
            }
            for (const auto& poly : *polys) {
                // A polygon needs three points to enclose an area. An outline with more than 8 has
                // to be written as several polygons, which is why "polygons" is a list.
                if (!poly.is_array() || poly.size() < 3 || poly.size() > 8) {
                    return c.fail(where + "each polygon needs 3 to 8 points");
                }
                std::vector<std::array<double, 2>> pts;
                for (const auto& pt : poly) {
                    std::array<double, 2> p{};
                    if (!readPoint(pt, p)) return c.fail(where + "a point must be [x, y]");
                    pts.push_back(p);
                }
                fix.polygons.push_back(pts);
            }
        } else if (fix.type == "CIRCLE") {
            // Radius and position are both required for a circle, and the lower bound keeps the
            // radius above zero.
            if (!getNumber(c, f, "radius", fix.radius, true, 0.001, 1e6)) return false;
            if (!f.contains("position") || !readPoint(f["position"], fix.position)) {
                return c.fail(where + "a CIRCLE needs \"position\" [x, y]");
            }
        } else {
            return c.fail(where + "\"type\" must be POLYGON or CIRCLE");
        }
        s.fixtures.push_back(fix);
    }
    return true;
}

// Reads bones, slots and animations in that order. Bones have to come first because every slot is
// checked against the bone names gathered from them.
bool readSkeleton(Context& c, const json& o, SkeletonSpec& s) {
    if (!checkKeys(c, o, {"name", "bones", "slots", "animations", "region_scale", "note"})) return false;
    if (!getString(c, o, "name", s.name, true)) return false;
    if (!getNumber(c, o, "region_scale", s.regionScale, false, 0.05, 2)) return false;
    auto bones = o.find("bones");
    if (bones == o.end() || !bones->is_array() || bones->empty())
        return c.fail("\"bones\" must be a non-empty list");
    if (bones->size() > 1000) return c.fail("\"bones\" holds more than 1000 bones");
    std::set<std::string> boneNames;
    for (size_t i = 0; i < bones->size(); ++i) {
        const json& b = (*bones)[i];
        std::string where = "bones[" + std::to_string(i) + "]: ";
        if (!b.is_object()) return c.fail(where + "must be an object");
        BoneSpec bone;
        if (!checkKeys(c, b, {"name", "parent", "x", "y"})) return false;
        // Only the first bone may leave out its parent.
        if (!getString(c, b, "name", bone.name, true) || !getString(c, b, "parent", bone.parent, i > 0))
            return false;
        if (!getNumber(c, b, "x", bone.x, false, -1e5, 1e5) ||
            !getNumber(c, b, "y", bone.y, false, -1e5, 1e5)) {
            return false;
        }
        if (bone.name.empty()) return c.fail(where + "a bone needs a name");
        if (i == 0 && !bone.parent.empty())
            return c.fail(where + "the first bone is the root and has no parent");
        // The set holds only the bones read so far and not yet this one, so a parent always stands
        // earlier in the list. That rules out loops and a bone that is its own parent, and lets
        // the list be walked from the root outwards.
        if (i > 0 && !boneNames.count(bone.parent)) {
            return c.fail(where + "bone \"" + bone.name + "\" names parent \"" + bone.parent +
                          "\" that is not listed before it");
        }
        // insert reports false when the name is already there, so one call both tests and records
        // it.
        if (!boneNames.insert(bone.name).second)
            return c.fail(where + "bone \"" + bone.name + "\" is listed twice");
        s.bones.push_back(bone);
    }
    auto slots = o.find("slots");
    if (slots == o.end() || !slots->is_array() || slots->empty())
        return c.fail("\"slots\" must be a non-empty list");
    if (slots->size() > 1000) return c.fail("\"slots\" holds more than 1000 slots");
    std::set<std::string> slotNames;
    for (size_t i = 0; i < slots->size(); ++i) {
        const json& sl = (*slots)[i];
        std::string where = "slots[" + std::to_string(i) + "]: ";
        if (!sl.is_object()) return c.fail(where + "must be an object");
        if (!checkKeys(c, sl,
                       {"name", "bone", "rect", "shape", "fill", "outline", "outline_width", "label", "emoji",
                        "subject", "hair", "hidden"})) {
            return false;
        }
        SlotSpec slot;
        if (!getString(c, sl, "name", slot.name, true) || !getString(c, sl, "bone", slot.bone, true))
            return false;
        if (slot.name.empty() || !validUtf8(slot.name)) return c.fail(where + "a slot needs a name");
        if (!boneNames.count(slot.bone)) {
            return c.fail(where + "slot \"" + slot.name + "\" names bone \"" + slot.bone +
                          "\" that is not listed");
        }
        if (!slotNames.insert(slot.name).second)
            return c.fail(where + "slot \"" + slot.name + "\" is listed twice");
        // Not read with getRect: skeleton coordinates may be negative or fractional, and they are
        // not tied to the size of a picture.
        auto r = sl.find("rect");
        if (r == sl.end() || !r->is_array() || r->size() != 4) {
            return c.fail(where + "slot \"" + slot.name + "\" needs \"rect\" [x0, y0, x1, y1]");
        }
        for (size_t k = 0; k < 4; ++k) {
            if (!(*r)[k].is_number() || !std::isfinite((*r)[k].get<double>()) ||
                std::abs((*r)[k].get<double>()) > 1e5) {
                return c.fail(where + "\"rect\" must hold numbers within 100000");
            }
            slot.rect[k] = (*r)[k].get<double>();
        }
        // A side shorter than 1 is refused, and so are swapped corners, as their difference is
        // negative.
        if (slot.rect[2] - slot.rect[0] < 1 || slot.rect[3] - slot.rect[1] < 1) {
            return c.fail(where + "slot \"" + slot.name + "\" has an empty \"rect\"");
        }
        // Limits how much of the atlas one slot can take: at the default region scale of 0.5 a
        // side of 4000 comes to 2000 pixels, and at the largest scale of 2 to 8000.
        if (slot.rect[2] - slot.rect[0] > 4000 || slot.rect[3] - slot.rect[1] > 4000) {
            return c.fail(where + "slot \"" + slot.name + "\" is wider or taller than 4000");
        }
        if (!getLook(c, sl, slot.look) || !getBool(c, sl, "hidden", slot.hidden)) return false;
        s.slots.push_back(slot);
    }
    auto anims = o.find("animations");
    if (anims == o.end() || !anims->is_array() || anims->empty()) {
        return c.fail("\"animations\" must be a non-empty list");
    }
    std::set<std::string> animNames;
    // The message below repeats these names and has to be kept in step with them.
    static const std::set<std::string> kMotions = {"sway",  "nod", "bounce", "wave", "shake",
                                                   "still", "lie", "spin",   "ring", "rise"};
    for (size_t i = 0; i < anims->size(); ++i) {
        const json& a = (*anims)[i];
        std::string where = "animations[" + std::to_string(i) + "]: ";
        if (!a.is_object()) return c.fail(where + "must be an object");
        if (!checkKeys(c, a, {"name", "duration", "motion", "note"})) return false;
        AnimationSpec anim;
        if (!getString(c, a, "name", anim.name, true)) return false;
        if (anim.name.empty()) return c.fail(where + "an animation needs a name");
        if (!getNumber(c, a, "duration", anim.duration, true, 0.05, 600)) return false;
        if (!getString(c, a, "motion", anim.motion, false)) return false;
        // Covers both a missing and an empty motion, so a stored animation always has a motion
        // from the set.
        if (anim.motion.empty()) anim.motion = "sway";
        if (!kMotions.count(anim.motion)) {
            return c.fail(
                where + "animation \"" + anim.name +
                "\": \"motion\" must be sway, nod, bounce, wave, shake, still, lie, spin, ring or rise");
        }
        if (!animNames.insert(anim.name).second) {
            return c.fail(where + "animation \"" + anim.name + "\" is listed twice");
        }
        s.animations.push_back(anim);
    }
    return true;
}

bool readSound(Context& c, const json& o, SoundSpec& s) {
    if (!checkKeys(c, o,
                   {"name", "kind", "text", "synth", "seconds", "pitch", "min_seconds", "max_seconds",
                    "notes", "loop", "note"})) {
        return false;
    }
    if (!getString(c, o, "name", s.name, true)) return false;
    std::string kind;
    // The kind is read before text and synth because it decides which of the two is required:
    // speech needs a text, effects and music need a synth.
    if (!getString(c, o, "kind", kind, true)) return false;
    if (kind == "speech")
        s.kind = SoundKind::Speech;
    else if (kind == "effect")
        s.kind = SoundKind::Effect;
    else if (kind == "music")
        s.kind = SoundKind::Music;
    else
        return c.fail("\"kind\" must be speech, effect or music");
    if (!getString(c, o, "text", s.text, s.kind == SoundKind::Speech)) return false;
    // The required flag only makes sure that the key exists; "text": "" gets past it and is caught
    // here.
    if (s.kind == SoundKind::Speech && s.text.empty()) return c.fail("a spoken line needs a \"text\"");
    if (s.text.size() > 4000 || !validUtf8(s.text))
        return c.fail("\"text\" must be UTF-8 of at most 4000 bytes");
    if (!getString(c, o, "synth", s.synth, s.kind != SoundKind::Speech)) return false;
    static const std::set<std::string> kSynths = {
        "click", "pop",  "chime", "sparkle", "noise", "whoosh", "alarm", "motor",   "clap", "thud",
        "rub",   "pour", "flush", "spray",   "beep",  "squeak", "tune",  "fanfare", "drip", "zip"};
    if (s.kind != SoundKind::Speech && !kSynths.count(s.synth))
        return c.fail("unknown \"synth\" \"" + s.synth + "\"");
    if (!getNumber(c, o, "seconds", s.seconds, false, 0.02, 120) ||
        !getNumber(c, o, "pitch", s.pitch, false, 20, 8000) ||
        !getNumber(c, o, "min_seconds", s.minSeconds, false, 0, 120) ||
        !getNumber(c, o, "max_seconds", s.maxSeconds, false, 0, 120)) {
        return false;
    }
    // 0 stands for no bound, so a minimum of 3 without a maximum passes. The two are compared only
    // when a maximum is given.
    if (s.maxSeconds > 0 && s.minSeconds > s.maxSeconds)
        return c.fail("\"min_seconds\" is above \"max_seconds\"");
    if (!getString(c, o, "notes", s.notes, false) || !getBool(c, o, "loop", s.loop)) return false;
    if (s.notes.size() > 2000) return c.fail("\"notes\" is longer than 2000 bytes");
    return true;
}

// Runs fn over each entry of a section, setting the context to "section[i] "name"".
template <typename Fn>
bool eachEntry(Context& c, const json& root, const char* section, Fn fn) {
    auto it = root.find(section);
    // A missing section counts as an empty one, so a manifest lists only the kinds it needs.
    if (it == root.end()) return true;
    if (!it->is_array()) {
        c.enterTop();
        return c.fail(std::string("\"") + section + "\" must be a list");
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const json& e = (*it)[i];
        std::string name;
        // The name is fetched here only for messages, so a missing or wrongly typed one is let
        // pass; the entry's own reader then reports it properly.
        if (e.is_object()) {
            auto n = e.find("name");
            if (n != e.end() && n->is_string()) name = n->get<std::string>();
        }
        c.enter(section, i, name);
        if (!e.is_object()) return c.fail("must be an object");
        if (!fn(e)) return false;
    }
    // Reached only when every entry passed. After a failure the place stays set, which no longer
    // matters because the message has been put together already.
    c.enterTop();
    return true;
}

}  // namespace

// --- the manifest ------------------------------------------------------------

bool isSafeFileName(const std::string& name) {
    // A name that passes stands for one file directly in its folder: it is neither the folder
    // itself nor its parent, and the loop below refuses both kinds of path separator.
    if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
    // A leading dot would hide the file on Unix systems and could meet the generator's own
    // .assetgen-state in the output folder. Command-line tools take a leading dash for an option.
    if (name[0] == '.' || name[0] == '-') return false;
    // The bytes must be unsigned: where char is signed, every byte of a non-ASCII letter would be
    // negative and fall under the 0x20 test.
    for (unsigned char ch : name) {
        if (ch < 0x20 || ch == 0x7f || ch == '/' || ch == '\\') return false;
    }
    return validUtf8(name);
}

// parse and readFolder find clashes through this list, so a new kind of entry has to add its files
// here, or two makers of one file would go unnoticed.
std::vector<std::string> outputNames(const Manifest& m) {
    std::vector<std::string> names;
    for (const auto& i : m.images) names.push_back(i.name);
    for (const auto& p : m.particles) names.push_back(p.name);
    for (const auto& s : m.shapes) names.push_back(s.name);
    for (const auto& s : m.skeletons) {
        // A skeleton's name is a stem without an extension. Listing the real files lets a skeleton
        // "cat" clash with an image "cat.png".
        names.push_back(s.name + ".json");
        names.push_back(s.name + ".atlas");
        names.push_back(s.name + ".png");
    }
    for (const auto& f : m.fonts) names.push_back(f.name);
    for (const auto& s : m.sounds) names.push_back(s.name);
    return names;
}

bool ManifestReader::parse(const std::string& file, const std::string& text, Manifest& out,
                           std::string& error) {
    Context c(file);
    // Starts from an empty manifest, so nothing from an earlier call remains. When parse returns
    // false, out may hold the entries read before the error and should not be used.
    out = Manifest{};
    out.file = file;
    // The last argument turns off exceptions: text that is not JSON gives a discarded value, which
    // the next test picks up.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = file + ": not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        error = file + ": the top level must be an object";
        return false;
    }
    if (!checkKeys(
            c, root,
            {"area", "images", "frames", "particles", "shapes", "skeletons", "fonts", "sounds", "note"}) ||
        !getString(c, root, "area", out.area, true)) {
        error = c.error();
        return false;
    }
    // The sections are joined with &&, so the first failure skips all the rest. The result of the
    // chain is not used, because the Context holds the outcome.
    eachEntry(c, root, "images", [&](const json& e) { return readImageLike(c, e, false, out.images); }) &&
        eachEntry(c, root, "frames", [&](const json& e) { return readImageLike(c, e, true, out.images); }) &&
        eachEntry(c, root, "particles",
                  [&](const json& e) {
                      ParticleSpec p;
                      p.source = e.dump();
                      // A spec joins the manifest only after its reader has accepted the whole
                      // entry; the other sections do the same.
                      if (!readParticle(c, e, p)) return false;
                      out.particles.push_back(p);
                      return true;
                  }) &&
        eachEntry(c, root, "shapes",
                  [&](const json& e) {
                      ShapeSpec s;
                      s.source = e.dump();
                      if (!readShape(c, e, s)) return false;
                      out.shapes.push_back(s);
                      return true;
                  }) &&
        eachEntry(c, root, "skeletons",
                  [&](const json& e) {
                      SkeletonSpec s;
                      s.source = e.dump();
                      if (!readSkeleton(c, e, s)) return false;
                      out.skeletons.push_back(s);
                      return true;
                  }) &&
        eachEntry(c, root, "fonts",
                  [&](const json& e) {
                      FontSpec f;
                      f.source = e.dump();
                      if (!checkKeys(c, e, {"name", "source", "note"}) ||
                          !getString(c, e, "name", f.name, true) ||
                          !getString(c, e, "source", f.fontFile, true)) {
                          return false;
                      }
                      // The key "source" names the font file and goes into fontFile, while
                      // FontSpec's own source holds the dumped entry. Only a bare name is accepted
                      // because the file is looked up in the system's font folders.
                      if (!isSafeFileName(f.fontFile)) return c.fail("\"source\" must be a plain file name");
                      out.fonts.push_back(f);
                      return true;
                  }) &&
        eachEntry(c, root, "sounds", [&](const json& e) {
            SoundSpec s;
            s.source = e.dump();
            if (!readSound(c, e, s)) return false;
            out.sounds.push_back(s);
            return true;
        });
    // Success is judged by the recorded message alone. A reader that returned false without
    // calling fail would end the chain early and still pass here, so each of them has to report
    // before it gives up.
    if (!c.ok()) {
        error = c.error();
        return false;
    }
    // The area belongs to the top level, which readImageLike never sees, so it is copied into the
    // images afterwards.
    for (ImageSpec& image : out.images) image.area = out.area;
    std::set<std::string> seen;
    // Looks at the names after expansion, so it also catches two patterns that meet in one file,
    // such as "a_%d.png" with value 1 beside a plain "a_1.png".
    for (const auto& name : outputNames(out)) {
        if (!isSafeFileName(name)) {
            error = file + ": \"" + name + "\" is not a plain file name";
            return false;
        }
        if (!seen.insert(name).second) {
            error = file + ": \"" + name + "\" is made by two entries";
            return false;
        }
    }
    return true;
}

bool ManifestReader::readFile(const std::filesystem::path& path, Manifest& out, std::string& error) {
    // Binary mode hands the bytes to the parser unchanged on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    // Only the file name, without its folder, goes into the messages and into Manifest::file.
    return parse(path.filename().string(), s.str(), out, error);
}

bool ManifestReader::readFolder(const std::filesystem::path& dir, std::vector<Manifest>& out,
                                std::string& error) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With ec given, a folder that cannot be opened yields an empty listing instead of an
    // exception; the loop is skipped and the test after it reports the reason. Subfolders are not
    // searched.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (ec) {
        error = dir.string() + ": " + ec.message();
        return false;
    }
    if (files.empty()) {
        error = dir.string() + ": no manifests (*.json) found";
        return false;
    }
    // The order of a directory listing is unspecified. Sorting keeps the order of the manifests,
    // and which of two clashing ones gets the blame, the same from run to run.
    std::sort(files.begin(), files.end());
    // Cleared only once there is something to read. If a later file fails, out is left with the
    // manifests that came before it.
    out.clear();
    std::map<std::string, std::string> owner;
    for (const auto& f : files) {
        Manifest m;
        if (!readFile(f, m, error)) return false;
        for (const auto& name : outputNames(m)) {
            // emplace does not replace an existing entry, so it->second still names the manifest
            // that claimed the file first. Clashes inside a single manifest were already refused
            // by parse.
            auto [it, fresh] = owner.emplace(name, m.file);
            if (!fresh) {
                error = m.file + ": \"" + name + "\" is already made by " + it->second;
                return false;
            }
        }
        out.push_back(std::move(m));
    }
    return true;
}

// Turns a name with printf-style holes into a regular expression: "cup_%d.png" becomes
// "cup_[0-9]+\.png". A "%s" stands for one or more characters of any kind. The pattern carries no
// anchors, so the caller has to ask for a full match if the whole name must fit.
std::regex holesPattern(const std::string& name) {
    std::string pattern;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '%' && i + 1 < name.size() && (name[i + 1] == 'd' || name[i + 1] == 's')) {
            pattern += name[i + 1] == 'd' ? "[0-9]+" : ".+";
            // Skips the letter after the percent sign, which would otherwise be copied as ordinary
            // text.
            ++i;
        } else if (std::string("\\^$.|?*+()[]{}").find(name[i]) != std::string::npos) {
            // Characters with a meaning in regular expressions are escaped, so the dot of an
            // extension matches only a dot.
            pattern += std::string("\\") + name[i];
        } else {
            // A percent sign that starts no hole also ends up here and stands for itself.
            pattern += name[i];
        }
    }
    return std::regex(pattern);
}

}  // namespace assetgen
