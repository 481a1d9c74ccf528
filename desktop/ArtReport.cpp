// The art check's report: a table for people, grouped by area and activity, and the same as JSON.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "desktop/ArtCheck.h"

namespace desktop {

namespace {

// Builds the heading of a group. The name "shared" is matched literally and gets a fixed sentence
// instead of its levels. Otherwise the levels follow the name: {4} gives "name (activity 4)", {4,
// 7} gives "name (activities 4, 7)", and an empty list leaves the bare name.
std::string groupTitle(const ArtGroup& g) {
    if (g.name == "shared") return "shared by several scenes, or by the menus";
    std::string title = g.name;
    if (g.levels.size() == 1) {
        title += " (activity " + std::to_string(g.levels.front()) + ")";
    } else if (!g.levels.empty()) {
        title += " (activities";
        for (size_t i = 0; i < g.levels.size(); ++i) title += (i ? ", " : " ") + std::to_string(g.levels[i]);
        title += ")";
    }
    return title;
}

// One broken file is enough to leave the "placeholders only" form: with no real file, three
// placeholders and one broken it reads "0 real, 3 placeholders, 1 broken". The broken count is
// left out when it is zero.
std::string groupState(const ArtGroup& g) {
    if (g.complete()) return "complete in real art";
    std::string s;
    if (g.real == 0 && g.broken == 0)
        return "placeholders only (" + std::to_string(g.placeholders) +
               (g.placeholders == 1 ? " file)" : " files)");
    s = std::to_string(g.real) + " real, " + std::to_string(g.placeholders) + " placeholders";
    if (g.broken) s += ", " + std::to_string(g.broken) + " broken";
    return s;
}

void row(std::ostringstream& out, const char* what, const std::string& name, const std::string& message) {
    char buf[64];
    // Four spaces, the tag padded to nine and one more space put each name at the fifteenth
    // column. The "refused" lines of artReportText spell out the same width by hand, so change
    // both together.
    std::snprintf(buf, sizeof buf, "    %-9s ", what);
    out << buf << name << ": " << message << "\n";
}

// Names wrapped to lines of about a hundred characters.
void wrapped(std::ostringstream& out, const std::string& head, const std::vector<std::string>& names) {
    std::string line = "    " + head;
    for (size_t i = 0; i < names.size(); ++i) {
        // The comma belongs to the piece before it, so a wrapped line ends with the comma and the
        // next one starts with a name.
        std::string piece = names[i] + (i + 1 < names.size() ? "," : "");
        // The extra 1 is the space put before the piece. Names are not split, so one too long for
        // any line still goes out whole on a line longer than 100.
        if (line.size() + piece.size() + 1 > 100) {
            out << line << "\n";
            line = "      ";
        }
        line += " " + piece;
    }
    out << line << "\n";
}

}  // namespace

// Walks the groups in the order given, then the files that belong to no group, then the totals. It
// reads counts already stored in the report and works out only the number of complete activities
// itself.
std::string artReportText(const ArtReport& r) {
    std::ostringstream out;
    out << "Art check of " << r.dir << "\n";
    out << "(pictures are compared with the placeholders' design sizes, a warning beyond "
        << 1.0 / kArtSizeFactor << " to " << kArtSizeFactor << " times; spoken lines with their lengths, "
        << 1.0 / kSpeechLengthFactor << " to " << kSpeechLengthFactor << " times)\n";
    std::string area;
    for (const auto& g : r.groups) {
        // A heading is written whenever the area differs from the previous group's, so the groups
        // of one area must stand next to each other or its heading appears again.
        if (g.area != area) {
            area = g.area;
            out << "\n" << (area == "app" ? "app (menus, popups, the character)" : area) << "\n";
        }
        out << "  " << groupTitle(g) << ": " << groupState(g);
        if (g.warnings) out << "; " << g.warnings << " warning" << (g.warnings > 1 ? "s" : "");
        out << "\n";
        std::vector<std::string> missing;
        // Groups hold indices into r.assets and, for unused files, into r.unused. Reordering
        // either vector without the groups would put messages under the wrong names.
        for (size_t i : g.assets) {
            const ArtAsset& a = r.assets[i];
            for (const auto& e : a.errors) row(out, "broken", a.name, e);
            for (const auto& w : a.warnings) row(out, "warning", a.name, w);
            if (!a.present) missing.push_back(a.name);
        }
        for (size_t u : g.unused)
            row(out, "not used", r.unused[u].name, "did you mean " + r.unused[u].suggestion + "?");
        // The missing names are listed only once work on the group has begun. For an untouched
        // group the count from groupState is enough, and the list would name its every file.
        if (!missing.empty() && (g.real > 0 || g.broken > 0)) wrapped(out, "still placeholders:", missing);
    }
    std::vector<std::string> lone;
    // An unused file with a suggestion is left to the group loop above, which prints it as "did
    // you mean". Only those without one are gathered here.
    for (const auto& u : r.unused)
        if (u.suggestion.empty()) lone.push_back(u.name);
    if (!lone.empty() || !r.refused.empty()) out << "\nfiles of the folder\n";
    for (const auto& name : lone) row(out, "not used", name, "the game never loads it");
    for (const auto& line : r.refused) out << "    refused   " << line << "\n";

    std::vector<std::string> complete, partial;
    for (const auto& g : r.groups) {
        // "shared" is not an activity, so it counts neither as complete nor in the "of" total,
        // which is the sum of the two lists.
        if (g.name == "shared") continue;
        (g.complete() ? complete : partial).push_back(groupTitle(g));
    }
    out << "\nactivities complete in real art: " << complete.size() << " of "
        << complete.size() + partial.size() << "\n";
    if (!complete.empty()) wrapped(out, "", complete);
    out << "\ntotals: " << r.assets.size() << " files the game loads: " << r.real << " real, "
        << r.placeholders << " placeholders, " << r.broken << " broken; " << r.warnings << " warning"
        << (r.warnings == 1 ? "" : "s") << "; " << r.unused.size() << " not used; " << r.refused.size()
        << " refused\n";
    out << (r.ok() ? "result: nothing is missing or broken\n" : "result: art is missing or broken\n");
    return out.str();
}

// Unlike the text, the JSON keeps group names raw, "shared" included, and gives the file list of
// each group whether or not any real art has arrived.
std::string artReportJson(const ArtReport& r) {
    using nlohmann::json;
    json out;
    out["dir"] = r.dir;
    out["size_factor"] = kArtSizeFactor;
    out["speech_length_factor"] = kSpeechLengthFactor;
    out["ok"] = r.ok();
    out["totals"] = {{"files", r.assets.size()},   {"real", r.real},         {"placeholders", r.placeholders},
                     {"broken", r.broken},         {"warnings", r.warnings}, {"unused", r.unused.size()},
                     {"refused", r.refused.size()}};
    // Set to an array explicitly, because a json value that nothing is pushed to would be written
    // as null instead of an empty list.
    out["groups"] = json::array();
    for (const auto& g : r.groups) {
        json group = {{"area", g.area},           {"scene", g.name},       {"levels", g.levels},
                      {"complete", g.complete()}, {"real", g.real},        {"placeholders", g.placeholders},
                      {"broken", g.broken},       {"warnings", g.warnings}};
        group["files"] = json::array();
        for (size_t i : g.assets) {
            const ArtAsset& a = r.assets[i];
            // The status tests presence first, so an absent file is a "placeholder" whatever its
            // errors. A present file is "broken" with at least one error, and warnings alone leave
            // it "real".
            group["files"].push_back({{"name", a.name},
                                      {"kind", a.kind},
                                      {"status", !a.present         ? "placeholder"
                                                 : a.errors.empty() ? "real"
                                                                    : "broken"},
                                      {"errors", a.errors},
                                      {"warnings", a.warnings},
                                      {"scenes", a.scenes}});
        }
        group["unused"] = json::array();
        for (size_t u : g.unused)
            group["unused"].push_back({{"name", r.unused[u].name}, {"suggestion", r.unused[u].suggestion}});
        out["groups"].push_back(group);
    }
    // Holds every unused file, also those already given under a group, so a reader must not add
    // the two lists together.
    out["unused"] = json::array();
    for (const auto& u : r.unused) out["unused"].push_back({{"name", u.name}, {"suggestion", u.suggestion}});
    out["refused"] = r.refused;
    return out.dump(1) + "\n";
}

}  // namespace desktop
