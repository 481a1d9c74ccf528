#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/Manifest.h"

namespace assetgen {

constexpr int kSampleRate = 22050;

// The speech synthesizers and the MP3 encoder found on PATH; empty when absent. Festival's
// text2wave counts only with its natural HTS voice installed (Debian festvox-us-slt-hts).
struct SoundTools {
    std::string festival;  // text2wave
    std::string espeak;
    std::string lame;
    // "festival", "espeak" or "-": the voice the spoken lines are made with.
    std::string voice() const { return !festival.empty() ? "festival" : !espeak.empty() ? "espeak" : "-"; }
};
SoundTools findSoundTools();

// Mono 16-bit samples at kSampleRate.
using Pcm = std::vector<int16_t>;

// Effects and music made from the recipe named in the manifest (a click, a pour, a tune).
Pcm synthesize(const SoundSpec& spec);
// Scales the samples so that the loudest one reaches `peak` (0..1 of full scale), so that
// every spoken line plays at one level whichever voice made it.
void normalizePeak(Pcm& pcm, double peak);
// Cuts to max_seconds (with a short fade) and pads to min_seconds with silence.
void fitLength(Pcm& pcm, double minSeconds, double maxSeconds);

bool writeWav(const std::filesystem::path& path, const Pcm& pcm);
bool readWav(const std::filesystem::path& path, Pcm& pcm);
// A valid MPEG-2 layer III file of silent frames lasting about `seconds`.
std::string silentMp3(double seconds);

// Makes one sound file. `tmpDir` holds the intermediate WAV files. Returns false with
// a message when the file could not be written; a missing tool is not a failure
// (the file is then silent of the intended length, and `usedSilence` says so).
bool makeSound(const SoundSpec& spec, const SoundTools& tools, const std::filesystem::path& outFile,
               const std::filesystem::path& tmpDir, bool& usedSilence, std::string& error);

// The full path of a program on PATH; empty when it is not there.
std::string findOnPath(const std::string& program);
// Runs a program with arguments (no shell), output discarded; true when it exits 0.
bool runProgram(const std::vector<std::string>& argv);

}  // namespace assetgen
