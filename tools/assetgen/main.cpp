// assetgen: writes the placeholder art, skeletons, particles, fonts and sounds that the
// manifests in assets/placeholders describe.
//
//   assetgen --manifests DIR --out DIR [--jobs N] [--force] [--labels] [--drawings DIR] [--sheet FILE.png]
//            [--stamp FILE]
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/assetgen/Generator.h"
#include "tools/assetgen/ManifestReader.h"

// Parses the options, reads the manifests, generates the assets, then writes the optional contact
// sheet and stamp. Exit code 2 means a bad command line, 1 a failure while reading or writing, 0
// success.
int main(int argc, char** argv) {
    std::string manifests, out, sheet, stamp;
    assetgen::GenerateOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the current option and moves i onto it, so the loop doesn't
        // read the value as an option. It must be called once per option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "assetgen: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--manifests")
            manifests = value();
        else if (a == "--out")
            out = value();
        else if (a == "--sheet")
            sheet = value();
        else if (a == "--stamp")
            stamp = value();
        else if (a == "--jobs")
            options.jobs = std::atoi(value().c_str());
        else if (a == "--force")
            options.force = true;
        else if (a == "--labels")
            options.labels = true;
        else if (a == "--drawings")
            options.drawings = value();
        else {
            std::fprintf(
                stderr,
                "usage: assetgen --manifests DIR --out DIR [--jobs N] [--force] [--labels] [--drawings DIR] "
                "[--sheet FILE.png] [--stamp FILE]\n");
            return 2;
        }
    }
    if (manifests.empty() || out.empty()) {
        std::fprintf(stderr, "assetgen: --manifests and --out are required\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    std::vector<assetgen::Manifest> list;
    std::string error;
    // Unreadable manifests stop the run before generate is called.
    if (!assetgen::ManifestReader::readFolder(manifests, list, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    options.outDir = out;
    assetgen::GenerateReport report = assetgen::generate(list, options);
    // Generation errors are printed but don't end the run yet, so the summary and the contact
    // sheet still come out.
    for (const auto& e : report.errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %d written, %d unchanged, %d removed in %.1f s -> %s\n", report.written,
                report.unchanged, report.removed, seconds, out.c_str());
    // Silent sounds are only reported; they leave the exit code alone.
    if (report.silentSounds > 0) {
        std::printf(
            "assetgen: %d sounds are silent: espeak-ng or lame is not installed (scripts/setup-deps)\n",
            report.silentSounds);
    }
    if (!sheet.empty() && !assetgen::writeContactSheet(list, out, sheet, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    // Checked after the sheet and before the stamp, so a run with errors fails without writing the
    // stamp.
    if (!report.errors.empty()) return 1;
    // Reached only when everything before it succeeded, so a newly written stamp marks a complete
    // run. A failed run leaves an older stamp as it was.
    if (!stamp.empty()) {
        std::ofstream s(stamp);
        s << "generated\n";
    }
    return 0;
}
