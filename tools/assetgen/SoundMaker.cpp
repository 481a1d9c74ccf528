/*
 * Makes one mp3 per sound description. Speech comes from an external voice program and is read
 * back from a wav file; other sounds are computed sample by sample from a formula chosen by name.
 * Both paths meet as 16-bit mono samples at kSampleRate, which are fitted to the wanted length,
 * written as wav and handed to the mp3 encoder. Tools are looked up beforehand, and an empty path
 * means that the tool is missing. When a voice or the encoder is missing or fails, silence takes
 * its place and the caller is told through a flag.
 */
#include "tools/assetgen/SoundMaker.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

// Sections: finding the tools, synthesis, length and wav files, mp3 output.

extern char** environ;

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979;

// A small deterministic noise source, seeded per file so a sound is the same every build.
class Noise {
public:
    explicit Noise(const std::string& seed) {
        // Each character is mixed in by xor and multiplication, so the order of the characters
        // matters as well.
        for (unsigned char c : seed) m_state = (m_state ^ c) * 1099511628211ull;
        // A state of 0 would stay 0 through the shifts below and give a constant value.
        if (m_state == 0) m_state = 1;
    }
    double next() {  // -1..1
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        // The top 53 bits divided by 2^52 lie from 0 up to just under 2, so the result runs from
        // -1 to just under 1.
        return static_cast<double>(m_state >> 11) / static_cast<double>(1ull << 52) - 1.0;
    }

private:
    uint64_t m_state = 1469598103934665603ull;
};

// One-pole low-pass filter.
class LowPass {
public:
    double step(double x, double cutoff) {
        // The share of the way to the input that the output moves per sample. A cutoff of a tenth
        // of the sample rate gives about 0.47. It is worked out on every call, so the cutoff may
        // sweep while m_y carries on without a jump.
        double a = 1 - std::exp(-2 * kPi * cutoff / kSampleRate);
        m_y += a * (x - m_y);
        return m_y;
    }

private:
    double m_y = 0;
};

// Loudness factor at time t: a straight rise over the attack, then 1, then a straight fall over
// the release. With a length of 1 and a release of 0.05, t = 0.975 gives 0.5. A length of 0
// switches the fades off, which looping sounds use.
double envelope(double t, double len, double attack, double release) {
    if (len <= 0) return 1.0;
    if (t < attack) return t / attack;
    if (t > len - release) return std::max(0.0, (len - t) / release);
    return 1.0;
}

// Counts semitones from A4 = 440 Hz, with the octave starting at C. C5 is -9 + 12 = 3 semitones
// up, about 523 Hz. Without a digit the octave is 4. Anything that does not start with a capital A
// to G, such as "-", gives 0, which the caller plays as a rest.
double noteFrequency(const std::string& note) {
    static const std::map<char, int> kSemis = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                               {'G', -2}, {'A', 0},  {'B', 2}};
    if (note.empty() || !kSemis.count(note[0])) return 0;
    int semi = kSemis.at(note[0]);
    size_t i = 1;
    if (i < note.size() && note[i] == '#') {
        ++semi;
        ++i;
    } else if (i < note.size() && note[i] == 'b') {
        --semi;
        ++i;
    }
    int octave = i < note.size() && note[i] >= '0' && note[i] <= '8' ? note[i] - '0' : 4;
    return 440.0 * std::pow(2.0, (semi + 12 * (octave - 4)) / 12.0);
}

// Blends the tail into the head so a looping sound has no click at the seam.
void makeLoopable(std::vector<double>& s, size_t overlap) {
    // Below three overlaps the blend would take up too much of the sound, so it is left as it is.
    if (s.size() < overlap * 3) return;
    size_t n = s.size() - overlap;
    for (size_t i = 0; i < overlap; ++i) {
        double t = static_cast<double>(i) / overlap;
        // The first sample becomes s[n], the one that followed the last sample kept, so the jump
        // from end to start is as smooth as any other step. Over the overlap the head's own
        // samples take over.
        s[i] = s[i] * t + s[n + i] * (1 - t);
    }
    s.resize(n);
}

}  // namespace

// Festival's natural female voice (Debian festvox-us-slt-hts).
constexpr const char* kFestivalVoice = "cmu_us_slt_arctic_hts";
constexpr const char* kFestivalVoiceDir = "/usr/share/festival/voices/us/cmu_us_slt_arctic_hts";

// --- finding the tools -------------------------------------------------------

SoundTools findSoundTools() {
    std::string festival = findOnPath("text2wave");
    // The program can be installed without this voice. Clearing the path makes makeSound go on to
    // espeak instead of running a command that would fail.
    if (!festival.empty() && !std::filesystem::is_directory(kFestivalVoiceDir)) festival.clear();
    return {festival, findOnPath("espeak-ng"), findOnPath("lame")};
}

void normalizePeak(Pcm& pcm, double peak) {
    int loudest = 0;
    for (int16_t v : pcm) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    // Silence stays as it is; the gain would divide by zero.
    if (loudest == 0) return;
    // A loudest sample of 8192 with a peak of 0.8 gives a gain of about 3.2.
    double gain = peak * 32767.0 / loudest;
    for (int16_t& v : pcm) v = static_cast<int16_t>(std::clamp(std::lround(v * gain), -32767l, 32767l));
}

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // A shell reads an empty entry as the current directory; here it is skipped.
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Runs a program and waits until it ends, so its output files can be read afterwards. The first
// entry has to be a path, as findOnPath returns it, because posix_spawn does not search PATH. No
// shell is involved, so spaces and quotes in arguments arrive unchanged.
bool runProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers refer to the caller's strings, which outlive the spawn call; the list has to
    // end with a null pointer.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With empty input a tool cannot sit waiting for the terminal, and its messages are dropped.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    // A signal can interrupt the wait, which is then started again; giving up would leave the
    // child unreaped.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    // A program ended by a signal counts as failed, as does a non-zero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// --- synthesis ---------------------------------------------------------------

Pcm synthesize(const SoundSpec& spec) {
    // Seeding with the name gives two sounds of the same recipe different noise.
    Noise noise(spec.name);
    double len = spec.seconds;
    // Tunes leave this false, so they are not blended at the seam.
    bool loop = false;
    std::vector<double> s;
    auto n = [&](double seconds) { return static_cast<size_t>(seconds * kSampleRate); };
    const double f = spec.pitch;
    const std::string& r = spec.synth;
    if (r == "tune" || r == "fanfare") {
        std::vector<std::string> notes;
        std::stringstream in(spec.notes.empty() ? "C5 E5 G5 E5 F5 A5 G5 -" : spec.notes);
        std::string tok;
        while (in >> tok) notes.push_back(tok);
        // The notes share the length evenly: eight notes in 4 seconds take 0.5 seconds each.
        double step = len / notes.size();
        s.assign(n(len), 0.0);
        for (size_t k = 0; k < notes.size(); ++k) {
            double fr = noteFrequency(notes[k]);
            if (fr <= 0) continue;
            // A note fills 95% of its step, which sets it off from the next one. By then it has
            // decayed to about 6%, so the cut is hardly heard.
            size_t start = n(step * k), count = n(step * 0.95);
            for (size_t i = 0; i < count && start + i < s.size(); ++i) {
                double t = static_cast<double>(i) / kSampleRate;
                double env = std::min(1.0, t / 0.01) * std::exp(-3.0 * t / step);
                s[start + i] += 0.35 * env * (std::sin(2 * kPi * fr * t) + 0.3 * std::sin(4 * kPi * fr * t));
            }
        }
        // A soft bass on every other step keeps the tune moving.
        for (size_t k = 0; k < notes.size(); k += 2) {
            // A quarter of the frequency is two octaves down: C5 at 523 Hz gives a bass of about
            // 131 Hz. A rest has no bass.
            double fr = noteFrequency(notes[k]) / 4;
            if (fr <= 0) continue;
            // The bass lasts one and a half steps and overlaps the following note, so samples are
            // added and not overwritten.
            size_t start = n(step * k), count = n(step * 1.5);
            for (size_t i = 0; i < count && start + i < s.size(); ++i) {
                double t = static_cast<double>(i) / kSampleRate;
                s[start + i] +=
                    0.2 * std::min(1.0, t / 0.02) * std::exp(-2.0 * t / step) * std::sin(2 * kPi * fr * t);
            }
        }
    } else {
        // A looping sound is made a little longer and its tail blended into its head.
        loop = spec.loop;
        // The extra 0.05 seconds match the overlap given to makeLoopable, which cuts them off
        // again. Both numbers have to change together.
        s.assign(n(len + (loop ? 0.05 : 0)), 0.0);
        // Looping sounds have no fade at either end.
        const double fadeLen = loop ? 0.0 : len;
        // The filters live outside the loop because they carry their state from sample to sample.
        LowPass lp, lp2;
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            double u = t / len;  // 0..1 over the sound
            double v = 0;
            if (r == "click") {
                v = (noise.next() * 0.6 + std::sin(2 * kPi * f * t)) * std::exp(-t / 0.008);
            } else if (r == "pop") {
                double fr = f * (2.0 - std::min(1.0, t / 0.08));
                v = std::sin(2 * kPi * fr * t) * std::exp(-t / 0.05);
            } else if (r == "chime") {
                // The overtones at 2.76 and 5.4 times the pitch are no whole multiples, which
                // gives a bell-like ring. The decay follows the sound's length and reaches about
                // 2% at its end.
                v = (std::sin(2 * kPi * f * t) + 0.5 * std::sin(2 * kPi * f * 2.76 * t) +
                     0.25 * std::sin(2 * kPi * f * 5.4 * t)) *
                    std::exp(-4 * u) * std::min(1.0, t / 0.005) * 0.6;
            } else if (r == "sparkle") {
                // A ping every 70 ms at a pitch that climbs.
                double slot = std::fmod(t, 0.07);
                int k = static_cast<int>(t / 0.07);
                // The pitch factor climbs from 1 to 1.9 over seven pings, about half a second, and
                // then starts again at 1.
                double fr = f * (1 + 0.15 * (k % 7));
                v = std::sin(2 * kPi * fr * slot) * std::exp(-slot / 0.03) * (1 - u * 0.7) * 0.7;
            } else if (r == "noise") {
                v = lp.step(noise.next(), f) * 2.5 * envelope(t, fadeLen, 0.05, 0.05);
            } else if (r == "whoosh") {
                // The cutoff goes from half the pitch up to one and a half times and back, while
                // the loudness swells and fades with it.
                v = lp.step(noise.next(), f * (0.5 + std::sin(kPi * u))) * 3 * std::sin(kPi * u);
            } else if (r == "alarm") {
                bool on = std::fmod(t, 0.2) < 0.1;
                v = on ? 0.5 * (std::sin(2 * kPi * f * t) > 0 ? 1 : -1) * 0.6 : 0;
            } else if (r == "motor") {
                double saw = 2 * std::fmod(t * f, 1.0) - 1;
                // The slow sine moves the saw's share between 0.2 and 0.4, three times a second,
                // so the engine does not drone evenly.
                v = 0.3 * saw + 1.5 * lp.step(noise.next(), 600) + 0.1 * std::sin(2 * kPi * 3 * t) * saw;
            } else if (r == "clap") {
                double slot = std::fmod(t, 0.12);
                // Three bursts of 0.12 seconds fill the first 0.36 seconds; after that it is
                // silent.
                v = t < 0.36 ? noise.next() * std::exp(-slot / 0.012) : 0;
            } else if (r == "thud") {
                // The noise dies within some 10 ms and marks the impact; the tone rings on longer.
                v = (std::sin(2 * kPi * f * t) * 0.9 + noise.next() * std::exp(-t / 0.01) * 0.4) *
                    std::exp(-t / 0.08);
            } else if (r == "rub") {
                v = lp.step(noise.next(), f) * 3 * (0.5 + 0.5 * std::sin(2 * kPi * 6 * t)) *
                    envelope(t, fadeLen, 0.03, 0.05);
            } else if (r == "pour") {
                // The loudness wavers between 0.2 and 1, and its speed wavers too, so the gurgle
                // has no steady beat.
                double gurgle = 0.6 + 0.4 * std::sin(2 * kPi * (7 + 3 * std::sin(2 * kPi * 0.7 * t)) * t);
                v = lp.step(noise.next(), f) * 3 * gurgle * envelope(t, fadeLen, 0.05, 0.05);
            } else if (r == "flush") {
                // The root moves the loudest point from the middle to a quarter of the sound: at u
                // = 0.25 the sine is 1.
                v = lp.step(noise.next(), f * (0.3 + std::sin(kPi * u))) * 3 * std::sin(kPi * std::sqrt(u));
            } else if (r == "spray") {
                double x = noise.next();
                // Taking the low-passed part away from the noise leaves the high hiss.
                v = (x - lp.step(x, 2500)) * 0.8 * envelope(t, fadeLen, 0.02, 0.05);
            } else if (r == "beep") {
                v = std::sin(2 * kPi * f * t) * envelope(t, fadeLen, 0.01, 0.03) * 0.6;
            } else if (r == "squeak") {
                double fr = f * (1 + u) * (1 + 0.03 * std::sin(2 * kPi * 30 * t));
                v = std::sin(2 * kPi * fr * t) * envelope(t, fadeLen, 0.01, 0.03) * 0.5;
            } else if (r == "drip") {
                double slot = std::fmod(t, 0.25);
                v = std::sin(2 * kPi * f * (1 + slot * 8) * slot) * std::exp(-slot / 0.04) * 0.7;
            } else if (r == "zip") {
                v = lp2.step(lp.step(noise.next(), f * (0.5 + u)), f * 2) * 4 * std::sin(kPi * u);
            }
            // A recipe name that matches no branch leaves v at 0, so the result is silence of the
            // expected length.
            s[i] = v;
        }
    }
    if (loop) makeLoopable(s, n(0.05));
    // The whole sound is scaled to a peak of 0.8, so a constant factor around an entire formula
    // above has no effect; what counts is the balance between its parts. A silent sound gets a
    // gain of 0 instead of a division by zero.
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    double gain = peak > 0 ? 0.8 / peak : 0;
    Pcm pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i) pcm[i] = static_cast<int16_t>(std::lround(s[i] * gain * 32767));
    return pcm;
}

// --- length and wav files ----------------------------------------------------

void fitLength(Pcm& pcm, double minSeconds, double maxSeconds) {
    // A limit of 0 means no limit. After a cut the last 50 ms fade out, because an abrupt end
    // would click.
    if (maxSeconds > 0 && pcm.size() > static_cast<size_t>(maxSeconds * kSampleRate)) {
        pcm.resize(static_cast<size_t>(maxSeconds * kSampleRate));
        size_t fade = std::min(pcm.size(), static_cast<size_t>(0.05 * kSampleRate));
        for (size_t i = 0; i < fade; ++i) {
            size_t k = pcm.size() - fade + i;
            pcm[k] = static_cast<int16_t>(pcm[k] * (1.0 - static_cast<double>(i) / fade));
        }
    }
    if (minSeconds > 0 && pcm.size() < static_cast<size_t>(minSeconds * kSampleRate)) {
        // Too short a sound is filled up with silence at its end.
        pcm.resize(static_cast<size_t>(minSeconds * kSampleRate), 0);
    }
}

bool writeWav(const std::filesystem::path& path, const Pcm& pcm) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    // Numbers go out byte by byte, lowest first, as wav wants them whatever the machine's own byte
    // order.
    auto u32 = [&](uint32_t v) {
        char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
        out.write(b, 4);
    };
    auto u16 = [&](uint16_t v) {
        char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        out.write(b, 2);
    };
    uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8
    // for the data header, then the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format chunk has 16 bytes: plain PCM, one channel, samples per second, bytes per second,
    // bytes per sample, bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (int16_t v : pcm) u16(static_cast<uint16_t>(v));
    return static_cast<bool>(out);
}

bool readWav(const std::filesystem::path& path, Pcm& pcm) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves the data empty and fails this test too.
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 ||
        std::memcmp(data.data() + 8, "WAVE", 4) != 0) {
        return false;
    }
    auto u32 = [&](size_t at) {
        // Without the unsigned cast a byte above 127 would extend its sign over the higher bytes.
        return static_cast<uint32_t>(static_cast<unsigned char>(data[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(data[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24;
    };
    size_t at = 12;
    int channels = 1, bits = 16;
    uint32_t rate = kSampleRate;
    // Walks the chunks in order. The format chunk comes before the data, so rate and channels are
    // known when the samples are read.
    while (at + 8 <= data.size()) {
        uint32_t size = u32(at + 4);
        // espeak writes a streaming header whose sizes may be 0 or too large.
        size_t body = at + 8;
        if (std::memcmp(&data[at], "fmt ", 4) == 0 && body + 16 <= data.size()) {
            channels = static_cast<unsigned char>(data[body + 2]) | static_cast<unsigned char>(data[body + 3])
                                                                        << 8;
            rate = u32(body + 4);
            bits = static_cast<unsigned char>(data[body + 14]) | static_cast<unsigned char>(data[body + 15])
                                                                     << 8;
        } else if (std::memcmp(&data[at], "data", 4) == 0) {
            if (bits != 16 || channels < 1) return false;
            // A size of 0 or one past the end of the file means that the samples run to the end.
            size_t end = (size == 0 || body + size > data.size()) ? data.size() : body + size;
            pcm.clear();
            // Steps over whole frames of all channels and keeps the first channel, so stereo
            // becomes its left side.
            for (size_t i = body; i + 2 * channels <= end; i += 2 * channels) {
                pcm.push_back(static_cast<int16_t>(static_cast<unsigned char>(data[i]) |
                                                   static_cast<unsigned char>(data[i + 1]) << 8));
            }
            if (rate != static_cast<uint32_t>(kSampleRate) && rate > 0) {
                // Resample by nearest sample so lengths stay right.
                Pcm re(static_cast<size_t>(pcm.size() * static_cast<double>(kSampleRate) / rate));
                for (size_t i = 0; i < re.size(); ++i)
                    re[i] = pcm[std::min(pcm.size() - 1, i * rate / kSampleRate)];
                pcm.swap(re);
            }
            return true;
        }
        // Chunks start at even positions: a body of 5 bytes is followed by one filler byte.
        at = body + size + (size & 1);
    }
    return false;
}

// --- mp3 output --------------------------------------------------------------

std::string silentMp3(double seconds) {
    // MPEG-2 layer III, 32 kbit/s, 22050 Hz, mono: 104-byte frames of 576 samples, all
    // side information zero, which decoders play as silence.
    const unsigned char header[4] = {0xFF, 0xF3, 0x40, 0xC0};
    // A frame holds 72 * 32000 / 22050 bytes, rounded down to 104.
    const size_t frameBytes = 104;
    // Rounded up so the silence is not shorter than asked: 1 second at 22050 Hz needs 38.3 frames
    // and gets 39. Even 0 seconds yields one frame, so the file is not empty.
    size_t frames = std::max<size_t>(1, static_cast<size_t>(std::ceil(seconds * kSampleRate / 576.0)));
    std::string out;
    out.reserve(frames * frameBytes);
    for (size_t i = 0; i < frames; ++i) {
        out.append(reinterpret_cast<const char*>(header), 4);
        out.append(frameBytes - 4, '\0');
    }
    return out;
}

bool makeSound(const SoundSpec& spec, const SoundTools& tools, const std::filesystem::path& outFile,
               const std::filesystem::path& tmpDir, bool& usedSilence, std::string& error) {
    usedSilence = false;
    std::hash<std::string> hasher;
    // The hash gives a name without characters that a file name cannot hold, and the process id
    // keeps parallel runs in the same folder apart.
    std::string stem = std::to_string(hasher(spec.name)) + "_" + std::to_string(getpid());
    std::filesystem::path wav = tmpDir / (stem + ".wav");
    Pcm pcm;
    bool havePcm = false;
    if (spec.kind == SoundKind::Speech) {
        std::string text = spec.text;
        if (!tools.festival.empty()) {
            // text2wave reads the line from a file: no shell, no quoting.
            std::filesystem::path txt = tmpDir / (stem + ".txt");
            // The stream is a temporary that closes at the end of this statement, so the text is
            // on disk before the program starts.
            std::ofstream(txt, std::ios::binary) << text << "\n";
            // The wav is read after the program has succeeded; a failed run or an empty result
            // leads on to espeak.
            havePcm = runProgram({tools.festival, "-F", std::to_string(kSampleRate), "-eval",
                                  std::string("(voice_") + kFestivalVoice + ")", txt.string(), "-o",
                                  wav.string()}) &&
                      readWav(wav, pcm) && !pcm.empty();
            std::error_code ec;
            std::filesystem::remove(txt, ec);
        }
        if (!havePcm && !tools.espeak.empty()) {
            // A young female English voice, a little higher and slower than the default.
            if (!text.empty() && text[0] == '-') text = " " + text;
            havePcm = runProgram({tools.espeak, "-v", "en-us+f3", "-p", "62", "-s", "150", "-w", wav.string(),
                                  text}) &&
                      readWav(wav, pcm) && !pcm.empty();
        }
        // Brings either voice to the same peak as the synthesized sounds.
        if (havePcm) normalizePeak(pcm, 0.8);
        if (!havePcm) {
            // Silence about as long as the line would take to say.
            pcm.assign(static_cast<size_t>(std::max(0.5, spec.text.size() * 0.065) * kSampleRate), 0);
            usedSilence = true;
        }
    } else {
        pcm = synthesize(spec);
    }
    fitLength(pcm, spec.minSeconds, spec.maxSeconds);
    // The result is written beside the target and renamed at the end, so an interrupted run leaves
    // no half-written sound under the final name.
    std::filesystem::path part = outFile;
    part += ".part";
    bool written = false;
    if (!tools.lame.empty() && writeWav(wav, pcm)) {
        written = runProgram({tools.lame, "--quiet", "-b", "32", "-m", "m", wav.string(), part.string()});
    }
    if (!written) {
        // Reached without an encoder or after it failed. The silence has the length of the fitted
        // sound, and the function can still return true, so callers need the flag to notice.
        usedSilence = true;
        std::ofstream out(part, std::ios::binary);
        std::string mp3 = silentMp3(pcm.size() / static_cast<double>(kSampleRate));
        out.write(mp3.data(), static_cast<std::streamsize>(mp3.size()));
        written = static_cast<bool>(out);
    }
    std::error_code ec;
    // A wav that cannot be removed, or was not made, is no reason to fail; the error is ignored
    // and ec is set anew by the rename.
    std::filesystem::remove(wav, ec);
    if (!written) {
        error = spec.name + ": could not be written";
        return false;
    }
    std::filesystem::rename(part, outFile, ec);
    if (ec) {
        error = spec.name + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace assetgen
