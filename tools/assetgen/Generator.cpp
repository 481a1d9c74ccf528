/*
 * Turns manifests into asset files and redoes only the work whose inputs changed. Every output
 * belongs to a job carrying a fingerprint of what its result depends on. generate compares these
 * with the fingerprints saved by the last run, runs the stale jobs on a pool of threads, deletes
 * outputs that no job makes now, and saves the new state last. The threads share the report and
 * the state map under one lock, while each has its own text renderer. writeContactSheet is
 * separate: it reads finished pictures back and lays them out in one labelled page per manifest.
 */
#include "tools/assetgen/Generator.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "tools/assetgen/CaptionsWriter.h"
#include "tools/assetgen/ImageMaker.h"
#include "tools/assetgen/ManifestReader.h"
#include "tools/assetgen/PlistWriter.h"
#include "tools/assetgen/SkeletonWriter.h"
#include "tools/assetgen/SoundMaker.h"
#include "tools/assetgen/TextRenderer.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Bump a kind's version when its output changes for the same manifest entry.
constexpr const char* kImageVersion = "image-10";
// Each version is hashed only into the jobs of its own kind, so raising the skeleton one rebuilds
// skeletons and leaves images or sounds unchanged.
constexpr const char* kParticleVersion = "particle-2";
constexpr const char* kTextureVersion = "texture-1";
constexpr const char* kShapeVersion = "shape-1";
constexpr const char* kSkeletonVersion = "skeleton-7";
constexpr const char* kFontVersion = "font-1";
constexpr const char* kSoundVersion = "sound-4";
constexpr const char* kCaptionsVersion = "captions-1";

// Kept in the output directory, with one line per output: 16 hex digits, a tab, then the file
// name.
const char* kStateFile = ".assetgen-state";

// Hashes byte by byte, xor first and then multiply, letting the 64-bit value wrap. The newline
// keeps the two parts apart, so "a" with "bc" differs from "ab" with "c". The result is always 16
// digits, zero-padded, which loadState relies on to recognise a line.
std::string fingerprint(const std::string& version, const std::string& source) {
    uint64_t h = 1469598103934665603ull;
    // Unsigned, so that bytes above 127 in UTF-8 text are not sign-extended before the xor.
    for (unsigned char c : version + "\n" + source) h = (h ^ c) * 1099511628211ull;
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// What one thread keeps between its jobs. The renderer is made on first use, so a thread that gets
// only sounds or plists never builds one, and since no other thread sees it, it needs no lock.
struct Worker {
    std::unique_ptr<TextRenderer> text;
    TextRenderer& renderer() {
        if (!text) text = std::make_unique<TextRenderer>();
        return *text;
    }
};

// One unit of work. Its outputs are names inside the output directory, and they share one
// fingerprint, so they are rebuilt together or not at all.
struct Job {
    std::vector<std::string> outputs;
    std::string fingerprint;
    bool slow = false;
    // Writes the outputs; false with a message on failure. `silent` reports a silent sound.
    std::function<bool(Worker&, std::string&, bool&)> run;
};

// Writes beside the target and then renames over it, so a run that stops halfway leaves the old
// file in place and not a truncated one. Both names are in the same directory, which keeps the
// rename on one file system.
bool writeText(const fs::path& path, const std::string& text, std::string& error) {
    fs::path part = path;
    part += ".part";
    {
        // The enclosing block closes the stream, and so flushes it, before the rename.
        std::ofstream out(part, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) {
            error = path.filename().string() + ": cannot be written";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(part, path, ec);
    if (ec) error = path.filename().string() + ": " + ec.message();
    return !ec;
}

bool writePng(const fs::path& path, const Canvas& canvas, std::string& error) {
    fs::path part = path;
    part += ".part";
    if (!canvas.writePng(part.string())) {
        error = path.filename().string() + ": PNG cannot be written";
        return false;
    }
    std::error_code ec;
    fs::rename(part, path, ec);
    if (ec) error = path.filename().string() + ": " + ec.message();
    return !ec;
}

// A missing file gives an empty map, which makes every job stale. Lines whose first tab is not at
// index 16 are skipped, and a name listed twice keeps its last fingerprint.
std::map<std::string, std::string> loadState(const fs::path& file) {
    std::map<std::string, std::string> state;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t tab = line.find('\t');
        if (tab == 16) state[line.substr(tab + 1)] = line.substr(0, tab);
    }
    return state;
}

// The last resort for font jobs. A missing or unreadable directory ends the walk through the error
// code without throwing, and the result is then empty. Which font comes first depends on the
// directory order.
std::string anySystemFont() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator("/usr/share/fonts", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".ttf") return it->path().string();
    }
    return {};
}

// Only describes the work: nothing is written until a job's run is called. The lambdas capture by
// value because they run later, on other threads, after the loop variables and locals here are
// gone.
std::vector<Job> buildJobs(const std::vector<Manifest>& manifests, const fs::path& out,
                           const SoundTools& tools, const fs::path& tmp, const ArtStyle& style) {
    std::vector<Job> jobs;
    std::set<std::string> textures;
    // Pictures change when the label or emoji font appears or goes away.
    const std::string fonts = findSystemFont("DejaVuSans-Bold.ttf") + "|" +
                              findSystemFont("NotoColorEmoji.ttf") + "|" + style.fingerprint();
    for (const auto& m : manifests) {
        for (const auto& img : m.images) {
            Job j{{img.name}, fingerprint(kImageVersion, img.source + fonts), false, {}};
            j.run = [img, out, style](Worker& w, std::string& error, bool&) {
                return writePng(out / img.name, renderImage(img, w.renderer(), style), error);
            };
            jobs.push_back(std::move(j));
        }
        for (const auto& p : m.particles) {
            // A set, so particles sharing a texture lead to a single texture job, added after the
            // loop over manifests.
            textures.insert(p.texture);
            Job j{{p.name}, fingerprint(kParticleVersion, p.source), false, {}};
            j.run = [p, out](Worker&, std::string& error, bool&) {
                return writeText(out / p.name, particlePlist(p), error);
            };
            jobs.push_back(std::move(j));
        }
        for (const auto& s : m.shapes) {
            Job j{{s.name}, fingerprint(kShapeVersion, s.source), false, {}};
            j.run = [s, out](Worker&, std::string& error, bool&) {
                return writeText(out / s.name, shapePlist(s), error);
            };
            jobs.push_back(std::move(j));
        }
        for (const auto& s : m.skeletons) {
            Job j{{s.name + ".json", s.name + ".atlas", s.name + ".png"},
                  fingerprint(kSkeletonVersion, s.source + fonts),
                  false,
                  {}};
            j.run = [s, out, style](Worker& w, std::string& error, bool&) {
                SkeletonFiles files = writeSkeleton(s, w.renderer(), style);
                // Stops at the first failure, and the caller then records none of the three files,
                // so the next run makes them all again.
                return writePng(out / (s.name + ".png"), files.page, error) &&
                       writeText(out / (s.name + ".atlas"), files.atlas, error) &&
                       writeText(out / (s.name + ".json"), files.json, error);
            };
            jobs.push_back(std::move(j));
        }
        for (const auto& f : m.fonts) {
            // Another installed TrueType font stands in when the named one is missing.
            std::string from = findSystemFont(f.fontFile);
            if (from.empty()) from = findSystemFont("DejaVuSans.ttf");
            if (from.empty()) from = anySystemFont();
            std::error_code ec;
            // The path and size go into the fingerprint, so installing another font, or replacing
            // it with one of a different length, copies it again.
            auto size = from.empty() ? 0 : fs::file_size(from, ec);
            Job j{{f.name}, fingerprint(kFontVersion, f.source + from + std::to_string(size)), false, {}};
            j.run = [f, from, out](Worker&, std::string& error, bool&) {
                // The job exists even without a font, so the problem is reported as an error when
                // it runs and does not stop the other jobs.
                if (from.empty()) {
                    error = f.name + ": no TrueType font is installed (Debian fonts-dejavu-core has \"" +
                            f.fontFile + "\")";
                    return false;
                }
                fs::path part = out / (f.name + ".part");
                std::error_code e;
                fs::copy_file(from, part, fs::copy_options::overwrite_existing, e);
                if (!e) fs::rename(part, out / f.name, e);
                if (e) error = f.name + ": " + e.message();
                return !e;
            };
            jobs.push_back(std::move(j));
        }
        for (const auto& s : m.sounds) {
            // Installing or removing lame, or a change of voice, alters this text and so makes the
            // sounds again.
            std::string toolsSeen = tools.voice() + (tools.lame.empty() ? "-" : "lame");
            Job j{{s.name}, fingerprint(kSoundVersion, s.source + toolsSeen), true, {}};
            j.run = [s, out, tools, tmp](Worker&, std::string& error, bool& silent) {
                return makeSound(s, tools, out / s.name, tmp, silent, error);
            };
            jobs.push_back(std::move(j));
        }
    }
    {
        // Built here and not in the job, because the finished text is itself the fingerprint's
        // source: any changed caption rewrites the file.
        const std::string captions = captionsJson(manifests);
        Job j{{"captions.json"}, fingerprint(kCaptionsVersion, captions), false, {}};
        j.run = [captions, out](Worker&, std::string& error, bool&) {
            return writeText(out / "captions.json", captions, error);
        };
        jobs.push_back(std::move(j));
    }
    // Here style is a texture's string from the set and hides the ArtStyle parameter of the same
    // name.
    for (const auto& style : textures) {
        std::string name = particleTextureName(style);
        Job j{{name}, fingerprint(kTextureVersion, style), false, {}};
        j.run = [name, style, out](Worker&, std::string& error, bool&) {
            return writePng(out / name, particleTexture(style), error);
        };
        jobs.push_back(std::move(j));
    }
    return jobs;
}

}  // namespace

GenerateReport generate(const std::vector<Manifest>& manifests, const GenerateOptions& options) {
    GenerateReport report;
    const fs::path& out = options.outDir;
    std::error_code ec;
    fs::create_directories(out, ec);
    fs::path tmp = out / ".assetgen-tmp";
    fs::create_directories(tmp, ec);
    if (ec) {
        report.errors.push_back(out.string() + ": " + ec.message());
        return report;
    }
    SoundTools tools = findSoundTools();
    std::map<std::string, std::string> old = loadState(out / kStateFile);
    std::vector<Job> jobs =
        buildJobs(manifests, out, tools, tmp, findArtStyle(options.drawings, tmp, options.labels));

    std::map<std::string, std::string> state;
    // Points into jobs, which must not grow or move from here until the threads have joined.
    std::vector<Job*> todo;
    for (auto& j : jobs) {
        bool same = !options.force;
        for (const auto& o : j.outputs) {
            auto it = old.find(o);
            // All outputs must match and still exist. If only a skeleton's .atlas was deleted, its
            // .png and .json are written again too.
            same = same && it != old.end() && it->second == j.fingerprint && fs::exists(out / o, ec);
        }
        if (same) {
            ++report.unchanged;
            // Carried over by hand, since the new state starts empty and anything left out would
            // be rebuilt next time.
            for (const auto& o : j.outputs) state[o] = j.fingerprint;
        } else {
            todo.push_back(&j);
        }
    }
    // The slow ones (sounds, which wait on other programs) first, so they overlap the rest.
    std::stable_sort(todo.begin(), todo.end(),
                     [](const Job* a, const Job* b) { return a->slow && !b->slow; });

    int threads =
        options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more threads than jobs, but at least one: 8 cores with 3 stale jobs give 3 threads, and
    // an empty list gives 1.
    threads = std::min<int>(threads, std::max<size_t>(1, todo.size()));
    std::atomic<size_t> next{0};
    std::mutex lock;
    auto work = [&]() {
        Worker worker;
        // The atomic increment hands each index to exactly one thread, so the jobs need no queue
        // or lock.
        for (size_t i = next++; i < todo.size(); i = next++) {
            std::string error;
            bool silent = false;
            bool ok = todo[i]->run(worker, error, silent);
            // Taken after run returns, so the slow work overlaps and only the bookkeeping waits.
            std::lock_guard<std::mutex> g(lock);
            if (ok) {
                ++report.written;
                if (silent) ++report.silentSounds;
                for (const auto& o : todo[i]->outputs) state[o] = todo[i]->fingerprint;
            } else {
                // A failed job's outputs stay out of the state, so the next run tries them again.
                report.errors.push_back(error);
            }
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread does a share of the work itself.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    std::set<std::string> current;
    // Covers failed jobs as well, so an older copy of an output that could not be remade is not
    // deleted below.
    for (const auto& j : jobs) current.insert(j.outputs.begin(), j.outputs.end());
    for (const auto& [name, fp] : old) {
        // The names come from a file on disk, so isSafeFileName must accept one before it is
        // deleted. A file already gone makes remove return false and is not counted.
        if (!current.count(name) && isSafeFileName(name) && fs::remove(out / name, ec)) ++report.removed;
    }
    std::ostringstream s;
    for (const auto& [name, fp] : state) s << fp << "\t" << name << "\n";
    std::string error;
    if (!writeText(out / kStateFile, s.str(), error)) report.errors.push_back(error);
    // Must follow the joins, as the sound jobs are given this directory to work in.
    fs::remove_all(tmp, ec);
    return report;
}

bool writeContactSheet(const std::vector<Manifest>& manifests, const fs::path& assetsDir,
                       const fs::path& sheet, std::string& error) {
    const int cell = 128, labelH = 26, cols = 14;
    TextRenderer text;
    // The sheet is for people who read: the slots' labels are written.
    ArtStyle labelled;
    labelled.labels = true;
    for (const auto& m : manifests) {
        if (m.images.empty() && m.skeletons.empty()) continue;
        // Rounds up: 15 entries give (15 + 13) / 14 = 2 rows, so the page is 1792 by 308 pixels.
        int rows = static_cast<int>((m.images.size() + m.skeletons.size() + cols - 1) / cols);
        Canvas page(cols * cell, rows * (cell + labelH));
        for (auto& px : page.pixels()) px = 255;
        for (size_t i = 0; i < m.images.size(); ++i) {
            int cx = static_cast<int>(i % cols) * cell, cy = static_cast<int>(i / cols) * (cell + labelH);
            int w = 0, h = 0, n = 0;
            std::string path = (assetsDir / m.images[i].name).string();
            // The 4 asks for RGBA whatever the file holds, matching the canvas layout. A picture
            // that cannot be loaded still gets its frame and label, which makes the gap visible.
            unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
            page.drawShape(Shape::Rect, static_cast<float>(cx + 1), static_cast<float>(cy + 1),
                           static_cast<float>(cx + cell - 1), static_cast<float>(cy + cell - 1),
                           Rgba{235, 235, 240, 255}, Rgba{200, 200, 210, 255}, 1);
            if (data) {
                Canvas img(w, h);
                std::copy(data, data + static_cast<size_t>(w) * h * 4, img.pixels().begin());
                stbi_image_free(data);
                // Shrinks to fit with a 4 pixel margin but never enlarges: 240 by 120 gets a scale
                // of 0.5 and is drawn 120 by 60, centred in the cell.
                float scale = std::min(1.0f, std::min((cell - 8.0f) / w, (cell - 8.0f) / h));
                float dw = w * scale, dh = h * scale;
                float x0 = cx + (cell - dw) / 2, y0 = cy + (cell - dh) / 2;
                page.drawCanvas(img, x0, y0, x0 + dw, y0 + dh);
            }
            text.drawLabel(page, m.images[i].name, static_cast<float>(cx + 2), static_cast<float>(cy + cell),
                           static_cast<float>(cx + cell - 2), static_cast<float>(cy + cell + labelH),
                           Rgba{0, 0, 0, 255}, Rgba{255, 255, 255, 0});
        }
        // Skeletons in their setup pose: each slot's picture where the manifest puts it.
        for (size_t k = 0; k < m.skeletons.size(); ++k) {
            const auto& sk = m.skeletons[k];
            // Skeletons carry on in the grid straight after the images.
            size_t i = m.images.size() + k;
            int cx = static_cast<int>(i % cols) * cell, cy = static_cast<int>(i / cols) * (cell + labelH);
            // Starts inside out, so the first slot sets all four bounds. Hidden slots count here
            // too, though they are not drawn.
            double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
            for (const auto& sl : sk.slots) {
                minX = std::min(minX, sl.rect[0]);
                minY = std::min(minY, sl.rect[1]);
                maxX = std::max(maxX, sl.rect[2]);
                maxY = std::max(maxY, sl.rect[3]);
            }
            // The floor of 1 avoids dividing by zero for a flat skeleton and covers one with no
            // slots, whose extent is negative. Unlike images, small skeletons are enlarged.
            double scale =
                std::min((cell - 8) / std::max(1.0, maxX - minX), (cell - 8) / std::max(1.0, maxY - minY));
            auto px = [&](double x) { return static_cast<float>(cx + 4 + (x - minX) * scale); };
            // The manifest's y grows upwards and the page's downwards, so maxY lands at the top
            // margin. That is why rect[3] is passed as the top edge below.
            auto py = [&](double y) { return static_cast<float>(cy + 4 + (maxY - y) * scale); };
            for (const auto& sl : sk.slots) {
                if (sl.hidden) continue;
                renderLook(page, sl.look, px(sl.rect[0]), py(sl.rect[3]), px(sl.rect[2]), py(sl.rect[1]),
                           text, labelled, onFiguresRight(sl));
            }
            text.drawLabel(page, sk.name + ".json", static_cast<float>(cx + 2), static_cast<float>(cy + cell),
                           static_cast<float>(cx + cell - 2), static_cast<float>(cy + cell + labelH),
                           Rgba{0, 0, 0, 255}, Rgba{255, 255, 255, 0});
        }
        // One page per area: "sheet.png" with area "home" becomes "sheet_home.png". The first page
        // that fails ends the run, and pages written before it stay.
        fs::path file = sheet.parent_path() / (sheet.stem().string() + "_" + m.area + ".png");
        if (!page.writePng(file.string())) {
            error = file.string() + ": cannot be written";
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
