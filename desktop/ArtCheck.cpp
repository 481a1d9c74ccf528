/*
 * Compares a folder of art with the placeholder folder and its index, and reports which files are
 * real, still placeholders, broken or unused. checkArt opens both folders, parses the index and
 * hands them to a Checker that lives for one run. The run lists the assets, checks the present
 * ones by kind, evaluates the timer rules, then looks for unused files and sorts everything into
 * groups. The order matters, since the skeleton checks collect the pages and animation lengths
 * that the page checks and timer rules read. Faults in the art become entries in the report, while
 * a false return means that the check itself could not be done. runArtCheck prints the result and
 * turns it into an exit code.
 */
#include "desktop/ArtCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "desktop/ArtContract.h"
#include "desktop/ArtFolder.h"
#include "desktop/ArtKindChecks.h"
#include "desktop/ArtSheet.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace desktop {

namespace {

// Read from the placeholder folder; a file of this name in the art folder is passed over when
// unused files are listed.
constexpr const char* kIndexFile = "art_index.json";
constexpr const char* kCaptionsFile = "captions.json";

// Drops the last extension only: "hero.json" gives "hero", "a.b.png" gives "a.b". Skeleton, atlas
// and page are matched by this stem.
std::string stemOf(const std::string& name) {
    return fs::path(name).stem().string();
}
// Includes the dot and keeps the letters' case, so ".PNG" and ".png" differ.
std::string extensionOf(const std::string& name) {
    return fs::path(name).extension().string();
}

std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", s);
    return buf;
}

// What the index says of a scene. The levels may be empty, and such a scene sorts behind the
// numbered ones of its area.
struct SceneInfo {
    std::string area;
    std::vector<int> levels;
};

// Everything one check run reads, and the lengths it measured once.
class Checker {
public:
    // Keeps references, so both folders and the index must outlive the Checker.
    Checker(const ArtFolder& art, const ArtFolder& placeholders, const json& index)
        : m_art(art), m_placeholders(placeholders), m_index(index) {}

    // Returns false only when the index has no assets object; whatever is wrong with the art
    // itself goes into the report.
    bool run(ArtReport* report, std::string* why);

private:
    // The index carries whole text files as strings in its "contract" object. A missing or
    // non-string entry gives an empty text, which the parsers receive like any other.
    std::string contractText(const char* file) const {
        const json c = m_index.value("contract", json::object());
        return c.contains(file) && c[file].is_string() ? c[file].get<std::string>() : std::string();
    }
    std::vector<std::string> captionTexts() const;
    void checkAsset(ArtAsset& a);
    void checkSound(ArtAsset& a, const std::string& data);
    void checkTimers(ArtReport* report);
    std::optional<double> placeholderSeconds(const std::string& name);
    std::optional<double> artSeconds(const std::string& name);
    std::optional<double> animationLength(const std::string& skeleton, const std::string& animation);
    void group(ArtReport* report);

    const ArtFolder& m_art;
    const ArtFolder& m_placeholders;
    const json& m_index;
    // Keyed by skeleton name, that is, the stem of its file. The font texts below are keyed by the
    // full file name.
    SkeletonContract m_skeletons;
    std::map<std::string, std::vector<std::string>> m_fontTexts;
    std::map<std::string, SceneInfo> m_scenes;
    std::set<std::string> m_used;  // files of the art folder the game reads
    // An empty optional is stored for a sound that could not be measured, so a bad file is not
    // decoded again. There are two maps because the same name can exist in both folders.
    std::map<std::string, std::optional<double>> m_artSeconds, m_placeholderSeconds;
    std::map<std::string, SkeletonFacts> m_artSkeletons;  // by skeleton name, when readable
    // Animation lengths by skeleton, filled on demand. An empty inner map records a skeleton that
    // could not be read.
    std::map<std::string, std::map<std::string, double>> m_placeholderSkeletons;
    // Index into the report's assets by file name. It is valid only once the list has its final
    // order and length, so run fills it after dropping pages.
    std::map<std::string, size_t> m_assetOf;
    ArtReport* m_report = nullptr;
};

std::vector<std::string> Checker::captionTexts() const {
    // The art's captions replace the placeholder's as a whole; the two files are not merged.
    std::optional<std::string> text = m_art.read(kCaptionsFile);
    if (!text) text = m_placeholders.read(kCaptionsFile);
    std::vector<std::string> out;
    if (!text) return out;
    // With exceptions switched off, malformed JSON gives a discarded value, which is not an object
    // and so leads to an empty list.
    json captions = json::parse(*text, nullptr, false);
    if (!captions.is_object()) return out;
    for (const auto& [file, line] : captions.items())
        if (line.is_string()) out.push_back(line.get<std::string>());
    return out;
}

std::optional<double> Checker::artSeconds(const std::string& name) {
    // Sounds that are assets were already measured by checkSound, which fills the same map; the
    // timer rules then find their lengths here.
    auto it = m_artSeconds.find(name);
    if (it != m_artSeconds.end()) return it->second;
    std::optional<double> s;
    std::string why;
    if (auto data = m_art.read(name)) s = soundSeconds(*data, &why);
    return m_artSeconds[name] = s;
}

std::optional<double> Checker::placeholderSeconds(const std::string& name) {
    auto it = m_placeholderSeconds.find(name);
    if (it != m_placeholderSeconds.end()) return it->second;
    std::optional<double> s;
    std::string why;
    if (auto data = m_placeholders.read(name)) s = soundSeconds(*data, &why);
    return m_placeholderSeconds[name] = s;
}

// From the art folder's skeleton when it brings one, else from the placeholder's.
std::optional<double> Checker::animationLength(const std::string& skeleton, const std::string& animation) {
    if (m_art.has(skeleton + ".json")) {
        auto it = m_artSkeletons.find(skeleton);
        // An art skeleton that could not be read has no length at all. Falling back to the
        // placeholder would judge a timer by an animation that is not the art's.
        if (it == m_artSkeletons.end()) return std::nullopt;
        auto a = it->second.animations.find(animation);
        return a == it->second.animations.end() ? std::nullopt : std::optional<double>(a->second);
    }
    auto it = m_placeholderSkeletons.find(skeleton);
    if (it == m_placeholderSkeletons.end()) {
        std::map<std::string, double> lengths;
        auto text = m_placeholders.read(skeleton + ".json");
        auto atlas = std::make_shared<stage::SkeletonAtlas>();
        stage::SkeletonData data;
        if (text && stage::SkeletonJson::read(*text, atlas, 1.0f, data))
            for (const auto& clip : data.animations) lengths[clip.name] = clip.duration;
        // Stored even when reading failed, so that later rules do not parse the same file again.
        it = m_placeholderSkeletons.emplace(skeleton, lengths).first;
    }
    auto a = it->second.find(animation);
    return a == it->second.end() ? std::nullopt : std::optional<double>(a->second);
}

void Checker::checkSound(ArtAsset& a, const std::string& data) {
    std::string why;
    std::optional<double> length = soundSeconds(data, &why);
    // Stored before the error test, so that a failed measurement is remembered too.
    m_artSeconds[a.name] = length;
    if (!length) {
        a.errors.push_back(why);
        return;
    }
    // Effects and music only have to be measurable; just speech is compared with the placeholder's
    // length.
    if (a.kind != "speech") return;
    std::optional<double> wanted = placeholderSeconds(a.name);
    // Without a positive length there is nothing to divide by. Written this way, the test turns
    // away NaN as well.
    if (!wanted || !(*wanted > 0)) return;
    const double factor = *length / *wanted;
    // The limit works in both directions: were it 1.25, factors from 0.8 to 1.25 would pass. A 3 s
    // line against a 2 s placeholder has the factor 1.5.
    if (factor <= kSpeechLengthFactor && factor >= 1.0 / kSpeechLengthFactor) return;
    std::string scenes;
    for (const auto& s : a.scenes) scenes += (scenes.empty() ? "" : ", ") + s;
    a.warnings.push_back("the line lasts " + seconds(*length) + ", the placeholder's " + seconds(*wanted) +
                         (factor < 1 ? ": a scene that waits a fixed time after it falls silent"
                                     : ": it runs into what a scene plays after a fixed wait") +
                         (scenes.empty() ? std::string() : " (" + scenes + ")"));
}

// Picks the check by the asset's kind and appends its findings to the asset at the end; checkSound
// writes to the asset directly. A kind with no branch here, such as "other", only has to be
// readable.
void Checker::checkAsset(ArtAsset& a) {
    std::optional<std::string> data = m_art.read(a.name);
    if (!data) {
        a.errors.push_back("cannot be read");
        return;
    }
    KindFindings found;
    if (a.kind == "image" || a.kind == "frame") {
        checkPicture(*data, a.designSize, &found);
    } else if (a.kind == "particle") {
        std::string texture;
        checkParticle(*data, &found, &texture);
        if (!texture.empty()) {
            // The name comes out of the art file, so it must prove to be a plain file name before
            // either folder is asked for it. The art's own texture comes before the placeholder's.
            if (!ArtFolder::isPlainName(texture))
                found.errors.push_back("names the texture \"" + texture +
                                       "\", which is not a file of the art folder; refused");
            else if (m_art.has(texture))
                m_used.insert(texture);
            else if (!m_placeholders.has(texture))
                found.errors.push_back("names the texture \"" + texture +
                                       "\", which is neither in the folder nor a placeholder");
        }
    } else if (a.kind == "shape") {
        checkShapes(*data, m_placeholders.read(a.name).value_or(""), &found);
    } else if (a.kind == "skeleton") {
        const std::string skeleton = stemOf(a.name);
        SkeletonFacts facts;
        // A skeleton that the contract does not mention is checked against an empty one.
        auto contract = m_skeletons.count(skeleton) ? m_skeletons.at(skeleton)
                                                    : std::map<std::string, std::vector<std::string>>{};
        std::optional<std::string> atlas = m_art.read(skeleton + ".atlas");
        // The facts are kept only when the check returns true; animationLength takes a missing
        // entry to mean that the lengths are unknown.
        if (checkSkeleton(*data, atlas, contract, &facts, &found)) m_artSkeletons[skeleton] = facts;
        if (atlas) m_used.insert(skeleton + ".atlas");
        for (const auto& page : facts.pages) {
            if (!ArtFolder::isPlainName(page)) {
                found.errors.push_back("its atlas names the page \"" + page +
                                       "\", which is not a file of the art folder; refused");
            } else if (!m_art.has(page)) {
                found.errors.push_back("its atlas page " + page + " is not in the folder");
            } else {
                // The "page" branch below depends on this mark to tell a page that the atlas names
                // from a stray one.
                m_used.insert(page);
                KindFindings pageFound;
                checkPicture(m_art.read(page).value_or(""), {0, 0}, &pageFound);
                // Page errors are reported under the skeleton, with the page's name in front,
                // because the skeleton is what fails to show.
                for (const auto& e : pageFound.errors) found.errors.push_back("its page " + page + ": " + e);
            }
        }
    } else if (a.kind == "atlas") {
        // The pairing is by stem: "hero.atlas" needs "hero.json" in the same folder.
        if (!m_art.has(stemOf(a.name) + ".json"))
            found.errors.push_back("an atlas without its skeleton " + stemOf(a.name) +
                                   ".json: the placeholder's skeleton cannot use it");
    } else if (a.kind == "page") {
        // The skeletons were checked first: a page their atlases name is in use.
        if (!m_art.has(stemOf(a.name) + ".atlas"))
            found.errors.push_back("a skeleton page without its atlas " + stemOf(a.name) +
                                   ".atlas: the placeholder's atlas cuts it wrongly");
        else if (!m_used.count(a.name))
            found.errors.push_back("not a page its atlas " + stemOf(a.name) + ".atlas names");
    } else if (a.kind == "font") {
        // Collects the texts the font is checked against. The entry "@captions" stands for all
        // caption lines; a font without an entry is checked with an empty list.
        std::vector<std::string> texts;
        if (m_fontTexts.count(a.name)) {
            for (const auto& t : m_fontTexts.at(a.name)) {
                if (t == "@captions") {
                    auto captions = captionTexts();
                    texts.insert(texts.end(), captions.begin(), captions.end());
                } else {
                    texts.push_back(t);
                }
            }
        }
        checkFont(*data, texts, &found);
    } else if (a.kind == "speech" || a.kind == "effect" || a.kind == "music") {
        checkSound(a, *data);
    }
    a.errors.insert(a.errors.end(), found.errors.begin(), found.errors.end());
    a.warnings.insert(a.warnings.end(), found.warnings.begin(), found.warnings.end());
    m_used.insert(a.name);
}

// Only rules that art from the folder takes part in: the placeholders keep theirs (tested).
void Checker::checkTimers(ArtReport* report) {
    // Measures the timer rules against the mix of art and placeholders that would play together,
    // and reports a broken one under a single art file.
    for (const auto& rule : parseTimerRules(contractText("timers.txt"))) {
        std::string owner;  // the art file the rule is reported under
        for (const auto* side : {&rule.left, &rule.right}) {
            for (const auto& t : *side) {
                // An animation belongs to its skeleton's JSON file and a sound is its own file.
                // Other kinds of term name no file and cannot make a rule the art's business. The
                // first match wins, the left side being searched before the right.
                std::string file = t.kind == "anim" ? t.first + ".json" : t.kind == "sound" ? t.first : "";
                if (owner.empty() && !file.empty() && m_art.has(file) && m_assetOf.count(file)) owner = file;
            }
        }
        if (owner.empty()) continue;
        RuleResult r = evaluate(rule, [&](const TimerRule::Term& t) -> std::optional<double> {
            if (t.kind == "anim") return animationLength(t.first, t.second);
            // Each term is measured where its file comes from, so a new sound can be held against
            // a placeholder's animation.
            return m_art.has(t.first) ? artSeconds(t.first) : placeholderSeconds(t.first);
        });
        // A rule with a term that could not be measured is not judged, so it adds no error here.
        if (!r.measured || r.holds) continue;
        report->assets[m_assetOf[owner]].errors.push_back(rule.scene + "'s timer needs " + rule.text +
                                                          ", here " + seconds(r.left) + " against " +
                                                          seconds(r.right) + ": " + rule.why);
    }
}

void Checker::group(ArtReport* report) {
    // Holds positions and not pointers, because adding a group may move the vector's elements.
    std::map<std::pair<std::string, std::string>, size_t> groupOf;
    auto groupFor = [&](const ArtAsset& a) -> ArtGroup& {
        std::string area = a.area, name = "shared";
        // A file used by exactly one scene goes to that scene's group, under the scene's area if
        // it has one. A file with no scene or several goes to the "shared" group of its own area.
        if (a.scenes.size() == 1) {
            name = a.scenes.front();
            if (m_scenes.count(name) && !m_scenes[name].area.empty()) area = m_scenes[name].area;
        }
        auto key = std::make_pair(area, name);
        auto it = groupOf.find(key);
        if (it == groupOf.end()) {
            ArtGroup g;
            g.area = area;
            g.name = name;
            if (m_scenes.count(name)) g.levels = m_scenes[name].levels;
            report->groups.push_back(g);
            it = groupOf.emplace(key, report->groups.size() - 1).first;
        }
        // The reference is good only until the next call, which may add a group; the callers use
        // it at once.
        return report->groups[it->second];
    };
    for (size_t i = 0; i < report->assets.size(); ++i) {
        const ArtAsset& a = report->assets[i];
        ArtGroup& g = groupFor(a);
        g.assets.push_back(i);
        // An asset falls into exactly one of the three counts, and errors outweigh presence.
        // Warnings are counted besides and do not make a file broken.
        if (!a.present)
            ++g.placeholders;
        else if (!a.errors.empty())
            ++g.broken;
        else
            ++g.real;
        g.warnings += int(a.warnings.size());
    }
    for (size_t u = 0; u < report->unused.size(); ++u) {
        // An unused file is shown with the asset it was probably meant to be. If its suggestion is
        // empty or not an asset, it stays in the report's own list alone.
        auto it = m_assetOf.find(report->unused[u].suggestion);
        if (it != m_assetOf.end()) groupFor(report->assets[it->second]).unused.push_back(u);
    }
    // Areas in the order of their first activity (the menus' own first), scenes by number,
    // each area's shared files last.
    auto first = [](const ArtGroup& g) {
        // The smallest level decides: {12, 9} gives 9. A group without levels gets 1000, which
        // puts it behind groups with smaller numbers.
        return g.levels.empty() ? 1000 : *std::min_element(g.levels.begin(), g.levels.end());
    };
    std::map<std::string, int> areaFirst;
    for (const auto& g : report->groups) {
        // An area ranks by the smallest value among its groups: 4, 9 and 1000 give 4. The value −1
        // puts "app" ahead of areas with ordinary level numbers.
        int f = g.area == "app" ? -1 : first(g);
        areaFirst[g.area] = areaFirst.count(g.area) ? std::min(areaFirst[g.area], f) : f;
    }
    // Keep the unused indices pointing at their groups while sorting.
    std::stable_sort(report->groups.begin(), report->groups.end(), [&](const ArtGroup& x, const ArtGroup& y) {
        // The area's name breaks ties, so that two areas starting at the same level do not get
        // mixed together.
        if (x.area != y.area)
            return std::make_pair(areaFirst[x.area], x.area) < std::make_pair(areaFirst[y.area], y.area);
        bool xs = x.name == "shared", ys = y.name == "shared";
        // When just one of the two is "shared", x comes first exactly when y is the shared one.
        if (xs != ys) return ys;
        return std::make_pair(first(x), x.name) < std::make_pair(first(y), y.name);
    });
}

bool Checker::run(ArtReport* report, std::string* why) {
    m_report = report;
    if (!m_index.contains("assets") || !m_index["assets"].is_object())
        return *why = "the art index in " + m_placeholders.dir() + " lists no assets", false;
    m_skeletons = parseSkeletonContract(contractText("skeleton_contract.txt"));
    m_fontTexts = parseFontTexts(contractText("font_texts.txt"));
    // Held in a local because items() refers to the object it is called on, which must last
    // through the loop.
    const json scenes = m_index.value("scenes", json::object());
    for (const auto& [name, s] : scenes.items()) {
        SceneInfo info;
        info.area = s.value("area", "");
        if (s.contains("levels") && s["levels"].is_array())
            for (const auto& n : s["levels"])
                if (n.is_number_integer()) info.levels.push_back(n.get<int>());
        m_scenes[name] = info;
    }
    // Lives until run returns, and so spans all the sound measurements made by the checks and
    // timer rules.
    ArtMixer mixer;
    std::map<std::string, std::vector<std::string>> skeletonScenes;
    for (const auto& [name, entry] : m_index["assets"].items()) {
        if (stemOf(name).empty()) continue;
        ArtAsset a;
        a.name = name;
        a.kind = entry.value("kind", "other");
        a.area = entry.value("area", "");
        if (entry.contains("scenes") && entry["scenes"].is_array())
            for (const auto& s : entry["scenes"])
                if (s.is_string()) a.scenes.push_back(s.get<std::string>());
        // Anything but an array of two entries leaves the design size at its default.
        if (entry.contains("size") && entry["size"].is_array() && entry["size"].size() == 2)
            a.designSize = {entry["size"][0].get<int>(), entry["size"][1].get<int>()};
        if (a.kind == "skeleton") skeletonScenes[stemOf(name)] = a.scenes;
        a.present = m_art.has(name);
        report->assets.push_back(a);
    }
    // A skeleton's page is the art's business only when the art brings it; it goes with the skeleton.
    std::vector<ArtAsset> kept;
    // A page file takes over the scenes of the skeleton with the same stem, so that both land in
    // the same group. This needs a second loop, because the index may list the page before its
    // skeleton.
    for (auto& a : report->assets) {
        if (a.kind == "page") {
            if (!a.present) continue;
            a.scenes = skeletonScenes[stemOf(a.name)];
        }
        kept.push_back(std::move(a));
    }
    report->assets = std::move(kept);
    // From here on the asset list must not be reordered or shortened: this map and the groups
    // refer to it by position.
    for (size_t i = 0; i < report->assets.size(); ++i) m_assetOf[report->assets[i].name] = i;
    // Skeletons first, so that their pages count as used before the pages are looked at.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& a : report->assets)
            if (a.present && ((a.kind == "skeleton") == (pass == 0))) checkAsset(a);
    checkTimers(report);
    // Captions are read for the font check and need not be listed as an asset, so they are marked
    // as used here.
    if (m_art.has(kCaptionsFile)) m_used.insert(kCaptionsFile);

    std::vector<std::string> known;
    for (const auto& [name, size] : m_placeholders.files()) known.push_back(name);
    for (const auto& [name, entry] : m_index["assets"].items()) known.push_back(name);
    // Sorting lets unique remove names found in both sources. It also settles ties in nearestName,
    // which keeps the first of equally close names.
    std::sort(known.begin(), known.end());
    known.erase(std::unique(known.begin(), known.end()), known.end());
    for (const auto& [name, size] : m_art.files()) {
        // Passes over files already used or listed, names starting with a dot, and a copy of the
        // index.
        if (m_used.count(name) || m_assetOf.count(name) || name[0] == '.' || name == kIndexFile) continue;
        if (m_placeholders.has(name))
            continue;  // a file of the placeholder set the game reads through another
        report->unused.push_back({name, nearestName(name, known)});
    }
    report->refused = m_art.refused();
    group(report);
    for (const auto& a : report->assets) {
        if (!a.present)
            ++report->placeholders;
        else if (!a.errors.empty())
            ++report->broken;
        else
            ++report->real;
        report->warnings += int(a.warnings.size());
    }
    return true;
}

// Edit distance over lower-case letters.
size_t distance(const std::string& a, const std::string& b) {
    // Keeps a single row of the edit-distance table: after round i, row[j] is the cost of turning
    // the first i letters of a into the first j letters of b.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, because the next column needs the previous round's
            // value as its diagonal.
            size_t up = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            // The cheapest of removing a letter, inserting one, or replacing one, which is free
            // when the letters match. "ab" against "b" ends at 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string nearestName(const std::string& name, const std::vector<std::string>& known) {
    std::string best;
    // The limit is a quarter of the stem's length but at least 2; the 1 is added because the
    // comparison below is strict. A stem of 12 letters starts at 4 and so accepts up to 3 edits.
    // With nothing close enough the result is empty.
    size_t bestDistance = std::max<size_t>(2, stemOf(name).size() / 4) + 1;
    for (const auto& k : known) {
        // Only names with the same extension are candidates, so a picture is not suggested for a
        // sound.
        if (extensionOf(k) != extensionOf(name) || k == name) continue;
        size_t d = distance(name, k);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

bool checkArt(const std::string& dir, const std::string& placeholderDir, ArtReport* report,
              std::string* why) {
    *report = ArtReport{};
    // Set right after the reset, so even a failed check leaves a report that names its folder.
    report->dir = dir;
    ArtFolder art, placeholders;
    if (!art.open(dir, why)) return false;
    if (placeholderDir.empty() || !placeholders.open(placeholderDir, why))
        return *why = "no placeholders to compare with (build the placeholder_assets target)", false;
    std::optional<std::string> text = placeholders.read(kIndexFile);
    // Neither a missing file nor malformed JSON throws here: both give a value that is not an
    // object, and the next test catches it.
    json index = text ? json::parse(*text, nullptr, false) : json();
    if (!index.is_object())
        return *why = std::string("no readable ") + kIndexFile + " in " + placeholderDir, false;
    return Checker(art, placeholders, index).run(report, why);
}

// Returns 0 when the report is ok, 1 when it is not, and 2 when the check or the contact sheets
// failed.
int runArtCheck(const std::string& dir, const std::string& placeholderDir, bool asJson,
                const std::string& sheet, std::FILE* output) {
    ArtReport report;
    std::string why;
    if (!checkArt(dir, placeholderDir, &report, &why)) {
        std::fprintf(stderr, "nuvelorima: --check-art: %s\n", why.c_str());
        return 2;
    }
    std::string out = asJson ? artReportJson(report) : artReportText(report);
    // The report goes to output before any sheet is made, so it is there even if the sheets fail.
    // Messages go to stderr and do not mix with the JSON when both streams are kept apart.
    std::fwrite(out.data(), 1, out.size(), output);
    if (!sheet.empty()) {
        std::vector<std::string> written;
        if (!writeArtSheets(report, placeholderDir, sheet, &written, &why)) {
            std::fprintf(stderr, "nuvelorima: --sheet: %s\n", why.c_str());
            return 2;
        }
        for (const auto& file : written) std::fprintf(stderr, "contact sheet: %s\n", file.c_str());
    }
    std::fflush(output);
    return report.ok() ? 0 : 1;
}

}  // namespace desktop
