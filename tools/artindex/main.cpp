// artindex: writes art_index.json beside the placeholders, the index `nuvelorima --check-art`
// reads: the art contract (assets/contract/*.txt, verbatim), and for every file the manifests
// make its area, its kind, its design size and the scenes whose code names it.
//
//   artindex --manifests DIR --contract DIR --sources DIR --out FILE
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetgen/ManifestReader.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A file that cannot be opened gives an empty string, not an error, so main() checks first that
// the contract files exist. Binary mode leaves line ends as they are.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct SourceFile {
    std::string text;                  // without comments
    std::string group;                 // the scene it declares, empty when none
    std::vector<int> levels;           // the activity numbers it declares
    std::vector<std::string> headers;  // the game headers it includes
};

// The game's sources: which file declares which scene, which files include which.
std::map<std::string, SourceFile> readSources(const fs::path& root) {
    // A line comment counts only at the start or after white space, so the two slashes of a web
    // address inside a string literal survive.
    const std::regex comment(R"((^|\s)//[^\n]*|/\*[\s\S]*?\*/)");
    // The longer raw string delimiter is needed because the pattern itself contains a bracket
    // followed by a quote, which would end a plain one.
    const std::regex include(R"re(#include "([a-z]+/[^"]+\.h)")re");
    const std::regex declaration(R"(ActivityDeclaration<(\w+)>)");
    const std::regex levels(R"(\.levels = \{([0-9, ]+)\})");
    const std::regex washroom(R"(WashroomActivityRegistration k\w*\(([0-9]+),)");
    std::map<std::string, SourceFile> files;
    for (const char* folder : {"app", "toolkit", "menus", "activities"}) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            SourceFile f;
            // Each comment becomes a space, so the words on either side of it do not run together.
            f.text = std::regex_replace(readAll(entry.path()), comment, " ");
            std::smatch m;
            std::string stem = entry.path().stem().string();
            // The scene is named after the file, not after the template argument. Headers are left
            // out, so one that merely mentions the template does not become a scene.
            if (std::regex_search(f.text, m, declaration) && ext == ".cpp") f.group = stem;
            if (std::regex_search(f.text, m, levels)) {
                // Commas become spaces so that the stream can read the numbers one by one: "3, 14"
                // gives 3 and 14.
                std::istringstream list(std::regex_replace(m[1].str(), std::regex(","), " "));
                for (int n; list >> n;) f.levels.push_back(n);
            }
            if (std::regex_search(f.text, m, washroom)) {
                f.group = stem;
                f.levels.push_back(std::stoi(m[1].str()));
            }
            for (std::sregex_iterator it(f.text.begin(), f.text.end(), include), end; it != end; ++it)
                f.headers.push_back((*it)[1].str());
            // The key is the path below the root, such as "menus/Start.cpp", the same form the
            // include lines use; groupsOf() depends on that match.
            files[fs::relative(entry.path(), root).string()] = std::move(f);
        }
    }
    return files;
}

// The scenes a file serves: its own, else those of every file that includes it (a .cpp
// serves what its header serves).
std::map<std::string, std::set<std::string>> groupsOf(const std::map<std::string, SourceFile>& files) {
    std::map<std::string, std::set<std::string>> groups;
    for (const auto& [path, f] : files)
        if (!f.group.empty()) groups[path].insert(f.group);
    // Repeats until a whole pass changes nothing, since scenes travel one include at a time: if
    // scene A includes b.h and b.cpp includes c.h, then b.h gets A first, b.cpp gets it from b.h,
    // and c.h from b.cpp. The sets only grow and the scenes are finite in number, so the loop
    // ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [path, f] : files) {
            if (!f.group.empty()) continue;
            std::set<std::string> found;
            // A .cpp is looked up by the header of the same name, as it is the header that others
            // include.
            std::string header = fs::path(path).replace_extension(".h").string();
            for (const auto& [other, g] : files) {
                if (other == path) continue;
                bool includes = false;
                for (const auto& h : g.headers) includes |= h == header;
                if (!includes) continue;
                auto it = groups.find(other);
                if (it != groups.end()) found.insert(it->second.begin(), it->second.end());
            }
            if (path != header && groups.count(header))
                found.insert(groups[header].begin(), groups[header].end());
            // The test for empty comes first so that indexing does not create an entry for a file
            // no scene reaches; main() looks for such files by their missing entry.
            if (!found.empty() && found != groups[path]) {
                groups[path] = found;
                changed = true;
            }
        }
    }
    return groups;
}

// The lists are searched in a fixed order and the first match decides. One skeleton accounts for
// three files, told apart by their extension; a name found in no list is "other".
const char* kindOf(const std::string& name, const assetgen::Manifest& m) {
    for (const auto& i : m.images)
        if (i.name == name) return i.frameCount > 0 ? "frame" : "image";
    for (const auto& p : m.particles)
        if (p.name == name) return "particle";
    for (const auto& s : m.shapes)
        if (s.name == name) return "shape";
    for (const auto& s : m.skeletons) {
        if (name == s.name + ".json") return "skeleton";
        if (name == s.name + ".atlas") return "atlas";
        if (name == s.name + ".png") return "page";
    }
    for (const auto& f : m.fonts)
        if (f.name == name) return "font";
    for (const auto& s : m.sounds) {
        if (s.name != name) continue;
        return s.kind == assetgen::SoundKind::Speech  ? "speech"
               : s.kind == assetgen::SoundKind::Music ? "music"
                                                      : "effect";
    }
    return "other";
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    // Arguments are read in pairs. A last option without its value is not stored, so the check
    // below reports it as missing.
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    for (const char* need : {"--manifests", "--contract", "--sources", "--out"}) {
        if (!args.count(need)) {
            std::fprintf(stderr, "usage: artindex --manifests DIR --contract DIR --sources DIR --out FILE\n");
            // Exit code 2 means wrong usage; 1 means that something could not be read or written.
            return 2;
        }
    }
    std::vector<assetgen::Manifest> manifests;
    std::string error;
    if (!assetgen::ManifestReader::readFolder(args["--manifests"], manifests, error)) {
        std::fprintf(stderr, "artindex: %s\n", error.c_str());
        return 1;
    }
    json index;
    for (const char* file : {"asset_names.txt", "skeleton_contract.txt", "timers.txt", "font_texts.txt"}) {
        fs::path p = fs::path(args["--contract"]) / file;
        if (!fs::exists(p)) {
            std::fprintf(stderr, "artindex: %s is missing\n", p.c_str());
            return 1;
        }
        index["contract"][file] = readAll(p);
    }

    const auto files = readSources(args["--sources"]);
    const auto groups = groupsOf(files);
    std::map<std::string, std::set<std::string>> scenesOfName;  // asset name -> scenes
    // The names of all files the manifests produce. A literal in the sources counts only if it
    // leads to one of these.
    std::set<std::string> made;
    for (const auto& m : manifests)
        for (const auto& n : assetgen::outputNames(m)) made.insert(n);
    const std::regex literal(R"re("([^"\\]*\.(png|plist|json|atlas|mp3|ttf))")re");
    for (const auto& [path, f] : files) {
        auto g = groups.find(path);
        std::set<std::string> owners = g == groups.end() ? std::set<std::string>{} : g->second;
        // The empty owner is filtered out again when the scene lists are written, so a name used
        // only by shared code ends with an empty list.
        if (owners.empty()) owners.insert("");  // the menus and the helpers every scene shares
        for (std::sregex_iterator it(f.text.begin(), f.text.end(), literal), end; it != end; ++it) {
            // Only the last part of the path is compared: "ui/button.png" looks for "button.png".
            // A bare ending such as ".png" is skipped on the next line.
            std::string name = fs::path((*it)[1].str()).filename().string();
            if (name.empty() || name[0] == '.') continue;
            std::vector<std::string> hits;
            if (made.count(name)) {
                hits.push_back(name);
            } else if (name.find('%') != std::string::npos) {
                const std::regex holes = assetgen::holesPattern(name);
                for (const auto& n : made)
                    if (std::regex_match(n, holes)) hits.push_back(n);
            }
            for (const auto& h : hits) scenesOfName[h].insert(owners.begin(), owners.end());
        }
    }
    for (const auto& [path, f] : files) {
        if (f.group.empty()) continue;
        json& scene = index["scenes"][f.group];
        scene["levels"] = f.levels;
        // The area is the folder that holds the file: "activities/farm/Barn.cpp" gives "farm".
        scene["area"] = fs::path(path).parent_path().filename().string();
    }
    for (const auto& m : manifests) {
        for (const auto& name : assetgen::outputNames(m)) {
            // A braced list of pairs that each start with a string becomes a JSON object, while
            // the width and height below become an array of two numbers. Only images get a size.
            json entry = {{"area", m.area}, {"kind", kindOf(name, m)}};
            for (const auto& i : m.images)
                if (i.name == name) entry["size"] = {i.width, i.height};
            std::vector<std::string> scenes;
            // Indexing gives an empty set for a name no source mentions, so each asset still gets
            // a "scenes" list, if an empty one.
            for (const auto& s : scenesOfName[name])
                if (!s.empty()) scenes.push_back(s);
            entry["scenes"] = scenes;
            // If two manifests produce the same name, the later one replaces the entry.
            index["assets"][name] = entry;
        }
    }
    std::ofstream out(args["--out"], std::ios::binary | std::ios::trunc);
    // Object keys come out sorted, so the same input gives the same file. The contract texts must
    // be valid UTF-8, otherwise dump() throws.
    out << index.dump(1) << "\n";
    // The flush brings out write errors before the program reports success; a file that failed to
    // open is caught here as well.
    if (!out.flush()) {
        std::fprintf(stderr, "artindex: cannot write %s\n", args["--out"].c_str());
        return 1;
    }
    return 0;
}
