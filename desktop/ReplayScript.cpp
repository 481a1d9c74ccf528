/*
 * Turns the text of a replay script into a list of commands, or into one error with its line
 * number. parseReplayScript goes line by line: tokenize splits the line and strips its comment,
 * then parseLine picks the command by its first word and reads the arguments through a LineParser,
 * with parseNodeTarget handling the @ targets. Free text, as in store values, file names and
 * captions, is taken from the line itself instead of the tokens so that its spaces survive. Errors
 * travel upwards as text, where an empty string means success.
 */
#include "desktop/ReplayScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

// Sections: tokens and numbers, node targets, store values, one command, the script.

namespace desktop {

namespace {

using Kind = ReplayCommand::Kind;

// A script is written by hand: these bounds keep a typo (a wait of 1e12, a
// drag of two billion moves) from running for ever.
constexpr double kMaxWaitSeconds = 3600;
// Caps the count of both drag and rub. Each move costs a frame when played, so at 1/60 s this many
// last about 28 minutes of game time.
constexpr int kMaxMoves = 100000;
// Applies to positions, rub deltas and target offsets alike. The error text in LineParser::number
// spells the bound out in digits, so the two must change together.
constexpr double kMaxCoordinate = 1e6;
constexpr size_t kShownTokenLength = 40;

// --- tokens and numbers ------------------------------------------------------

// A token as an error message shows it: long ones are cut.
std::string shown(const std::string& token) {
    if (token.size() <= kShownTokenLength) return token;
    return token.substr(0, kShownTokenLength) + "…";
}

// Accepts the text only if all of it is a finite number; from_chars would also read "inf" and
// "nan". A leading plus is skipped because from_chars refuses it. On failure *out may already have
// been written, so callers must not use it.
bool parseDouble(const std::string& text, double* out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    if (*begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, text.data() + text.size(), *out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(*out);
}

// Takes no leading plus. "1.5" fails because ".5" is left over, and a number too large for int
// fails through ec.
bool parseInt(const std::string& text, int* out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Splits a line into tokens; double quotes keep spaces inside a token and
// stay in it. Stops at a comment. Returns false on an unclosed quote.
bool tokenize(const std::string& line, std::vector<std::string>* tokens, std::string* withoutComment) {
    std::string current;
    bool inQuote = false, inToken = false;
    size_t end = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Inside quotes, blanks and # are ordinary characters. A quote may also open in the middle
        // of a token, so @"My File.png"#2 stays one token.
        if (inQuote) {
            current += c;
            if (c == '"') inQuote = false;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (inToken) tokens->push_back(current), current.clear(), inToken = false;
            continue;
        }
        // A # opens a comment only where a token could start; inside a token it is kept, so the
        // index in @File.png#2 survives.
        if (c == '#' && !inToken) {
            end = i;
            break;
        }
        inToken = true;
        current += c;
        if (c == '"') inQuote = true;
    }
    if (inQuote) return false;
    if (inToken) tokens->push_back(current);
    std::string kept = line.substr(0, end);
    // Trimming \r as well lets scripts with Windows line ends parse the same. The result is what
    // error messages quote and what restOfLine cuts from.
    size_t a = kept.find_first_not_of(" \t\r");
    size_t b = kept.find_last_not_of(" \t\r");
    *withoutComment = a == std::string::npos ? std::string() : kept.substr(a, b - a + 1);
    return true;
}

// The text of the line after its first `words` words, spaces kept.
std::string restOfLine(const std::string& line, int words) {
    // Each turn skips blanks and then one word, so "expect played My Song.mp3" with 2 words leaves
    // "My Song.mp3". A line that ends within the counted words gives an empty text.
    size_t pos = 0;
    for (int w = 0; w < words; ++w) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return {};
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return {};
    }
    size_t a = line.find_first_not_of(" \t", pos);
    return a == std::string::npos ? std::string() : line.substr(a);
}

// Strips one pair of quotes, and only when they enclose the whole text; a single quote at one end
// stays.
std::string unquote(const std::string& s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// --- node targets ------------------------------------------------------------

// Reads a name that is either quoted or runs up to one of the stop characters.
bool readName(const std::string& s, size_t* pos, const char* stops, std::string* out) {
    // Quoting lets a name contain the stop characters, so a file called a+b.png has to be quoted.
    // Afterwards *pos is on the stop character, behind the closing quote or at the end of the
    // text, ready for the next part. An empty name is refused.
    if (*pos < s.size() && s[*pos] == '"') {
        size_t close = s.find('"', *pos + 1);
        if (close == std::string::npos) return false;
        *out = s.substr(*pos + 1, close - *pos - 1);
        *pos = close + 1;
    } else {
        size_t stop = s.find_first_of(stops, *pos);
        if (stop == std::string::npos) stop = s.size();
        *out = s.substr(*pos, stop - *pos);
        *pos = stop;
    }
    return !out->empty();
}

bool readOffset(const std::string& s, size_t pos, stage::Vec2* offset) {
    // "+dx,dy" to the end of the token.
    if (pos >= s.size() || s[pos] != '+') return false;
    std::string rest = s.substr(pos + 1);
    // Splits at the first comma: "+10,-5" gives (10, -5). The second number must run to the end of
    // the text, so nothing can follow an offset.
    size_t comma = rest.find(',');
    double dx, dy;
    if (comma == std::string::npos || !parseDouble(rest.substr(0, comma), &dx) ||
        !parseDouble(rest.substr(comma + 1), &dy) || std::fabs(dx) > kMaxCoordinate ||
        std::fabs(dy) > kMaxCoordinate)
        return false;
    *offset = {float(dx), float(dy)};
    return true;
}

// A cursor over the tokens of one line. Each reader takes what it needs and returns true, or sets
// error and returns false, so parseLine can chain readers with || in the order the arguments are
// written and return p.error. It keeps a reference to the tokens, which must outlive it.
class LineParser {
public:
    LineParser(const std::vector<std::string>& tokens, ReplayCommand* cmd) : m_tokens(tokens), m_cmd(cmd) {}

    std::string error;

    bool more() const { return m_next < m_tokens.size(); }
    // Must come last in a chain; it is what rejects surplus words after a complete command.
    bool end() {
        if (!more()) return true;
        error = "unexpected \"" + shown(m_tokens[m_next]) + "\" at the end of the line";
        return false;
    }
    bool word(std::string* out, const char* what) {
        if (!more()) return fail(std::string("missing ") + what);
        *out = m_tokens[m_next++];
        return true;
    }
    bool number(double* out, const char* what) {
        std::string t;
        if (!word(&t, what)) return false;
        if (!parseDouble(t, out) || std::fabs(*out) > kMaxCoordinate)
            return fail(std::string("bad number \"") + shown(t) + "\" for " + what +
                        " (at most 1000000 either way)");
        return true;
    }
    bool count(int* out, const char* what, int minimum, int maximum) {
        std::string t;
        if (!word(&t, what)) return false;
        // Both limits are allowed values. parseInt comes first, so the range is tested only on a
        // number that was really read.
        if (!parseInt(t, out) || *out < minimum || *out > maximum)
            return fail(std::string("bad ") + what + " \"" + shown(t) + "\" (a whole number of at least " +
                        std::to_string(minimum) + ", at most " + std::to_string(maximum) + ")");
        return true;
    }
    // X Y, or one node target in their place.
    bool point(ReplayPoint* p, const char* what) {
        if (!more()) return fail(std::string("missing ") + what);
        const std::string& t = m_tokens[m_next];
        // A node target takes one token and a plain position two, so any later argument starts at
        // the right place either way.
        if (!t.empty() && t[0] == '@') {
            ++m_next;
            std::string why = parseNodeTarget(t.substr(1), p);
            if (!why.empty()) return fail("bad node target \"" + shown(t) + "\": " + why);
            // Set after parseNodeTarget, which replaces the whole point and would wipe the text.
            p->text = t;
            return true;
        }
        double x, y;
        if (!number(&x, "x") || !number(&y, "y")) return false;
        p->kind = ReplayPoint::Kind::Literal;
        p->position = {float(x), float(y)};
        // Both numbers have been consumed by now, so they lie just behind m_next; for "tap 10 20"
        // the text is "10 20".
        p->text = m_tokens[m_next - 2] + " " + m_tokens[m_next - 1];
        return true;
    }
    bool target(ReplayPoint* p) {
        // Turns away a plain X Y, which point() would accept. The line must also end after the
        // target, so callers need no end() of their own.
        if (!more() || m_tokens[m_next].empty() || m_tokens[m_next][0] != '@')
            return fail("wants a node target like @File.png");
        return point(p, "node target") && end();
    }

private:
    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }
    const std::vector<std::string>& m_tokens;
    [[maybe_unused]] ReplayCommand* m_cmd;
    // Starts behind token 0, the command word, which parseLine reads itself.
    size_t m_next = 1;
};

// --- store values ------------------------------------------------------------

bool parseStoreValue(const std::string& rest, ReplayCommand* cmd, std::string* error) {
    // KEY OP VALUE, VALUE may be quoted; `in` takes A..B.
    std::istringstream in(rest);
    // Key and operator are split at blanks, so "gold>=5" leaves op empty and is refused, while
    // "gold >= 5" is read as three parts.
    std::string op;
    in >> cmd->name >> op;
    if (cmd->name.empty() || op.empty()) return *error = "wants: expect store KEY OP VALUE", false;
    std::string value;
    // Takes the rest of the line, so a value may hold spaces even without quotes; blanks around it
    // are trimmed below.
    std::getline(in, value);
    size_t a = value.find_first_not_of(" \t");
    value = a == std::string::npos ? std::string() : value.substr(a);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    if (value.empty()) return *error = "missing the value to compare with", false;
    if (op == "==")
        cmd->op = StoreOp::Equal;
    else if (op == "!=")
        cmd->op = StoreOp::NotEqual;
    else if (op == ">=")
        cmd->op = StoreOp::GreaterEqual;
    else if (op == "<=")
        cmd->op = StoreOp::LessEqual;
    else if (op == "in")
        cmd->op = StoreOp::In;
    else
        return *error = "unknown comparison \"" + shown(op) + "\" (==, !=, >=, <= or in)", false;
    if (cmd->op == StoreOp::In) {
        // Splits at the first "..", so "0.5..1.5" gives 0.5 and 1.5. The parsed numbers only prove
        // that both ends are valid; the texts are stored, and storeValueHolds parses them again.
        size_t dots = value.find("..");
        double lo, hi;
        if (dots == std::string::npos || !parseDouble(value.substr(0, dots), &lo) ||
            !parseDouble(value.substr(dots + 2), &hi))
            return *error = "`in` wants a range like 1..20, not \"" + shown(value) + "\"", false;
        cmd->value = value.substr(0, dots);
        cmd->upper = value.substr(dots + 2);
    } else if (cmd->op == StoreOp::GreaterEqual || cmd->op == StoreOp::LessEqual) {
        double v;
        // Checked here because storeValueHolds can never hold for >= or <= without a number; a
        // mistyped bound is thus reported as a script error and not as a failed expectation.
        if (!parseDouble(value, &v))
            return *error = op + " wants a number, not \"" + shown(value) + "\"", false;
        cmd->value = value;
    } else {
        // The quotes go before the comparison, so == "5" still compares as a number.
        cmd->value = unquote(value);
    }
    return true;
}

// --- one command -------------------------------------------------------------

bool validShotName(const std::string& name) {
    // A bare file name: a script never writes outside the shots folder.
    if (name.size() < 5 || name.substr(name.size() - 4) != ".png") return false;
    // Both kinds of slash are refused whatever the platform, so that the same script is accepted
    // everywhere.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    // Also refuses names that start with a dot, such as ".a.png".
    return name[0] != '.';
}

// Fills cmd and returns an empty text, or returns the error. tokens must not be empty, which the
// caller ensures by skipping blank lines, and text must be the same line with its comment removed.
std::string parseLine(const std::vector<std::string>& tokens, const std::string& text, ReplayCommand* cmd) {
    LineParser p(tokens, cmd);
    const std::string& verb = tokens[0];
    if (verb == "wait") {
        cmd->kind = Kind::Wait;
        std::string t;
        if (!p.word(&t, "seconds") || !p.end()) return p.error;
        // Read as a word and not through number(), so that wait can apply its own range and name
        // it in the message.
        if (!parseDouble(t, &cmd->seconds)) return "bad number \"" + shown(t) + "\" for seconds";
        if (cmd->seconds < 0 || cmd->seconds > kMaxWaitSeconds)
            return "wait wants seconds of 0 or more, at most 3600, not " + shown(t);
    } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
        cmd->kind = verb == "tap"    ? Kind::Tap
                    : verb == "down" ? Kind::Down
                    : verb == "move" ? Kind::Move
                                     : Kind::Up;
        if (!p.point(&cmd->at, "x") || !p.end()) return p.error;
    } else if (verb == "drag") {
        cmd->kind = Kind::Drag;
        // The order of the calls is the order of the arguments. Either end may be a target or a
        // position, so "drag @A.png 100 50 10" goes from the image to (100, 50) in 10 moves.
        if (!p.point(&cmd->at, "x") || !p.point(&cmd->to, "x2") ||
            !p.count(&cmd->count, "count of moves", 1, kMaxMoves) || !p.end())
            return p.error;
    } else if (verb == "rub") {
        cmd->kind = Kind::Rub;
        double dx, dy;
        if (!p.point(&cmd->at, "x") || !p.number(&dx, "dx") || !p.number(&dy, "dy") ||
            !p.count(&cmd->count, "count of moves", 1, kMaxMoves) || !p.end())
            return p.error;
        cmd->delta = {float(dx), float(dy)};
    } else if (verb == "key") {
        std::string key;
        if (!p.word(&key, "key name")) return p.error;
        if (key != "back") return "unknown key \"" + shown(key) + "\" (only: key back)";
        if (!p.end()) return p.error;
        cmd->kind = Kind::KeyBack;
    } else if (verb == "open") {
        cmd->kind = Kind::Open;
        if (!p.count(&cmd->activity, "activity number", 1, 9999) || !p.end()) return p.error;
    } else if (verb == "shot") {
        cmd->kind = Kind::Shot;
        if (!p.word(&cmd->name, "file name") || !p.end()) return p.error;
        if (!validShotName(cmd->name))
            return "shot wants a plain file name ending in .png (no folders), not \"" + shown(cmd->name) +
                   "\"";
    } else if (verb == "expect") {
        std::string what;
        if (!p.word(&what, "what to expect")) return p.error;
        // Everything after "expect" and the word behind it. The store, played, host and caption
        // branches use this and skip p.end(), since the rest of the line belongs to them, spaces
        // included.
        std::string rest = restOfLine(text, 2);
        if (what == "scene") {
            cmd->kind = Kind::ExpectScene;
            if (!p.word(&cmd->name, "scene name") || !p.end()) return p.error;
        } else if (what == "popup") {
            cmd->kind = Kind::ExpectPopup;
            if (!p.end()) return p.error;
        } else if (what == "no") {
            std::string popup;
            if (!p.word(&popup, "popup") || popup != "popup" || !p.end()) return "wants: expect no popup";
            cmd->kind = Kind::ExpectNoPopup;
        } else if (what == "store") {
            cmd->kind = Kind::ExpectStore;
            std::string error;
            if (!parseStoreValue(rest, cmd, &error)) return error;
        } else if (what == "played" || what == "host") {
            cmd->kind = what == "played" ? Kind::ExpectPlayed : Kind::ExpectHost;
            cmd->name = unquote(rest);
            if (cmd->name.empty())
                return what == "played" ? "missing the file name" : "missing the method name";
        } else if (what == "caption") {
            cmd->kind = Kind::ExpectCaption;
            cmd->name = unquote(rest);
            if (cmd->name.empty()) return "missing the caption text";
        } else if (what == "visible" || what == "hidden") {
            cmd->kind = what == "visible" ? Kind::ExpectVisible : Kind::ExpectHidden;
            if (!p.target(&cmd->at)) return p.error;
        } else {
            return "unknown expectation \"" + shown(what) +
                   "\" (scene, popup, no popup, store, played, host, caption, visible, hidden)";
        }
    } else {
        return "unknown command \"" + shown(verb) + "\"";
    }
    return {};
}

}  // namespace

// --- the script --------------------------------------------------------------

std::string parseNodeTarget(const std::string& s, ReplayPoint* out) {
    // Built in a local and copied out only at the end, so a failed parse leaves *out as it was.
    // The text comes without its leading @.
    ReplayPoint p;
    size_t pos = 0;
    if (s.rfind("skel:", 0) == 0) {
        p.kind = ReplayPoint::Kind::Bone;
        // The length of "skel:".
        pos = 5;
        if (!readName(s, &pos, ":", &p.file)) return "missing the skeleton file";
        if (pos >= s.size() || s[pos] != ':') return "wants @skel:File.json:bone";
        ++pos;
        if (!readName(s, &pos, "+", &p.bone)) return "missing the bone name";
    } else {
        p.kind = ReplayPoint::Kind::Image;
        if (!readName(s, &pos, "#+", &p.file)) return "missing the image file";
        if (pos < s.size() && s[pos] == '#') {
            // The index runs up to an offset or the end: "File.png#2+10,-5" gives File.png, index
            // 2 and offset (10, -5). Without a # the index keeps its default.
            size_t stop = s.find('+', pos);
            if (stop == std::string::npos) stop = s.size();
            if (!parseInt(s.substr(pos + 1, stop - pos - 1), &p.index) || p.index < 1)
                return "#k wants a whole number of at least 1";
            pos = stop;
        }
    }
    // Whatever is left must be an offset, so stray characters after a name or index are an error
    // and not ignored.
    if (pos < s.size() && !readOffset(s, pos, &p.offset)) return "an offset is written +dx,dy";
    *out = p;
    return {};
}

ReplayScript parseReplayScript(const std::string& text) {
    ReplayScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number matches what an editor shows.
        ++number;
        std::vector<std::string> tokens;
        // New for each line, so no field carries over from the command before.
        ReplayCommand cmd;
        if (!tokenize(line, &tokens, &cmd.source)) {
            script.errorLine = number;
            script.error = "a quote is not closed";
            script.commands.clear();
            return script;
        }
        if (tokens.empty()) continue;
        cmd.line = number;
        std::string error = parseLine(tokens, cmd.source, &cmd);
        if (!error.empty()) {
            // The first error also drops the commands already read: a script is delivered whole or
            // not at all, and runReplay recognises the failure by the error text.
            script.errorLine = number;
            script.error = error;
            script.commands.clear();
            return script;
        }
        script.commands.push_back(std::move(cmd));
    }
    return script;
}

}  // namespace desktop
