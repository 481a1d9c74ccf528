/*
 * Turns the tab-separated contract texts into lookup structures and decides whether a timer rule
 * holds. The readers share one path: contractLines drops comments and blank lines, fields cuts the
 * rest at tabs, and a line with the wrong number of fields is not stored. Timer rules also go
 * through parseTerms, and evaluate later sums their terms with lengths its caller supplies.
 * Nothing here opens a file or keeps state between calls.
 */
#include "desktop/ArtContract.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace desktop {

namespace {

// Empty fields are kept, so N tabs give N + 1 fields and an empty line gives one. The readers test
// that count, so one stray tab is enough to have a line left out.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        out.push_back(line.substr(start, tab - start));
    out.push_back(line.substr(start));
    return out;
}

bool parseNumber(const std::string& text, double* value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    // The whole text must be used up, so "6s" fails, and the finite test turns away "inf" and
    // "nan", which from_chars accepts.
    return ec == std::errc() && ptr == end && std::isfinite(*value);
}

// "a + b - 0.5": terms joined by " + " and " - " (file names may hold single spaces).
bool parseTerms(const std::string& text, std::vector<TimerRule::Term>* terms) {
    double sign = 1;
    size_t start = 0;
    while (true) {
        size_t plus = text.find(" + ", start), minus = text.find(" - ", start);
        // npos is the largest size_t, so min picks the nearer joiner, or npos at the last term. In
        // "anim:A:B - 0.5" the first piece is anim:A:B with sign 1; the second starts three
        // characters after the cut and gets sign -1.
        size_t cut = std::min(plus, minus);
        std::string piece = text.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        TimerRule::Term term;
        term.sign = sign;
        if (piece.rfind("anim:", 0) == 0) {
            // The search starts after the prefix and stops at the first colon, so a skeleton name
            // cannot hold a colon but an animation name can.
            size_t colon = piece.find(':', 5);
            if (colon == std::string::npos) return false;
            term.kind = "anim";
            term.first = piece.substr(5, colon - 5);
            term.second = piece.substr(colon + 1);
        } else if (piece.rfind("sound:", 0) == 0) {
            term.kind = "sound";
            term.first = piece.substr(6);
        } else if (parseNumber(piece, &term.number)) {
            term.kind = "number";
        } else {
            return false;
        }
        if ((term.kind != "number" && term.first.empty()) || (term.kind == "anim" && term.second.empty()))
            return false;
        terms->push_back(term);
        if (cut == std::string::npos) return true;
        sign = cut == plus ? 1 : -1;
        start = cut + 3;
    }
}

}  // namespace

std::vector<std::string> contractLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The CR goes first so that a blank line with a CRLF ending counts as empty. A '#' starts
        // a comment only in the first column.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

SkeletonContract parseSkeletonContract(const std::string& text) {
    SkeletonContract contract;
    for (const auto& line : contractLines(text)) {
        auto f = fields(line);
        if (f.size() == 3) contract[f[0]][f[1]].push_back(f[2]);
    }
    return contract;
}

std::vector<TimerRule> parseTimerRules(const std::string& text, std::vector<std::string>* errors) {
    std::vector<TimerRule> rules;
    for (const auto& line : contractLines(text)) {
        auto f = fields(line);
        TimerRule rule;
        // The count comes first because the rest indexes f up to 4.
        bool ok =
            f.size() == 5 && (f[2] == "<=" || f[2] == ">=" || f[2] == "<" || f[2] == ">" || f[2] == "==");
        if (ok) {
            rule.scene = f[0];
            rule.op = f[2];
            rule.why = f[4];
            rule.text = f[1] + " " + f[2] + " " + f[3];
            ok = parseTerms(f[1], &rule.left) && parseTerms(f[3], &rule.right);
        }
        if (ok)
            rules.push_back(rule);
        else if (errors)
            errors->push_back(line);
    }
    return rules;
}

std::map<std::string, std::vector<std::string>> parseFontTexts(const std::string& text) {
    std::map<std::string, std::vector<std::string>> texts;
    for (const auto& line : contractLines(text)) {
        auto f = fields(line);
        // The text is stored as written, "@captions" included; nothing is expanded here.
        if (f.size() == 2) texts[f[0]].push_back(f[1]);
    }
    return texts;
}

RuleResult evaluate(const TimerRule& rule, const TermLength& length) {
    RuleResult r;
    r.measured = true;
    auto sum = [&](const std::vector<TimerRule::Term>& terms) {
        double total = 0;
        for (const auto& t : terms) {
            if (t.kind == "number") {
                total += t.sign * t.number;
                continue;
            }
            std::optional<double> v = length(t);
            if (!v) {
                // The other terms are still summed, so left and right then hold only the measured
                // part, and holds stays false.
                r.measured = false;
                continue;
            }
            total += t.sign * *v;
        }
        return total;
    };
    r.left = sum(rule.left);
    r.right = sum(rule.right);
    if (!r.measured) return r;
    const double l = r.left, rt = r.right;
    // The last branch is "==", the one other operator parseTimerRules lets through. Only it has
    // slack: 5.7 against 5.70005 holds, 5.7 against 5.701 does not.
    r.holds = rule.op == "<="   ? l <= rt
              : rule.op == ">=" ? l >= rt
              : rule.op == "<"  ? l < rt
              : rule.op == ">"  ? l > rt
                                : std::fabs(l - rt) <= 1e-4;
    return r;
}

std::string termText(const TimerRule::Term& term) {
    if (term.kind == "anim") return "anim:" + term.first + ":" + term.second;
    if (term.kind == "sound") return "sound:" + term.first;
    // The sign is not printed, so the 0.5 of "a - 0.5" gives "0.5".
    std::ostringstream s;
    s << term.number;
    return s.str();
}

}  // namespace desktop
