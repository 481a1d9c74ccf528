/*
 * Decodes art files of each kind from bytes in memory and words what is wrong with them. The check
 * functions add errors, and for odd picture sizes a warning, to a KindFindings, while
 * decodePicture and soundSeconds return failure with the reason in why. checkPicture builds on
 * decodePicture and adds the size comparison. soundSeconds needs an open mixer device, which
 * ArtMixer tries to provide for its lifetime; the other checks need no such setup.
 */
#include "desktop/ArtKindChecks.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <ft2build.h>
#include <stb_image.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>

#include "engine/io/PlistReader.h"
#include "engine/io/Texture2D.h"
#include "engine/scene/ParticleSystemConfig.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"

namespace desktop {

namespace {

std::string fixed(double v, int digits = 1) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// The caller must make sure that at + 4 does not pass the end; nothing is checked here. The casts
// to unsigned char stop bytes from 0x80 up from being sign-extended over the others.
uint32_t bigEndian(const std::string& d, size_t at) {
    return uint32_t(static_cast<unsigned char>(d[at])) << 24 |
           uint32_t(static_cast<unsigned char>(d[at + 1])) << 16 |
           uint32_t(static_cast<unsigned char>(d[at + 2])) << 8 |
           uint32_t(static_cast<unsigned char>(d[at + 3]));
}

// Walks the chunks: each must fit the file, and the last must be IEND.
bool pngChunksWhole(const std::string& d, int* w, int* h, std::string* why) {
    static const char kSig[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    if (d.size() < 8 || d.compare(0, 8, kSig, 8) != 0) return *why = "not a PNG file", false;
    size_t at = 8;
    bool first = true;
    while (true) {
        // A chunk is 4 bytes of length, 4 of type, the data and 4 of CRC, so 12 is the smallest.
        // This test also keeps the subtraction below from wrapping around. The CRC itself is not
        // compared.
        if (at + 12 > d.size()) return *why = "cut short (the file ends inside its data)", false;
        uint32_t length = bigEndian(d, at);
        std::string type = d.substr(at + 4, 4);
        if (length > d.size() - at - 12) return *why = "cut short (the file ends inside its data)", false;
        if (first) {
            // Width and height are the first 8 bytes of the IHDR data, so a shorter chunk could
            // not supply both. The mask below keeps each value from turning negative as an int.
            if (type != "IHDR" || length < 8) return *why = "not a PNG file (no header)", false;
            *w = int(bigEndian(d, at + 8) & 0x7fffffff);
            *h = int(bigEndian(d, at + 12) & 0x7fffffff);
            first = false;
        }
        // With the usual 13-byte IHDR, at goes from 8 to 8 + 12 + 13 = 33, the start of the next
        // chunk. Bytes after IEND are not looked at.
        at += 12 + length;
        if (type == "IEND") return true;
    }
}

// UTF-8 to code points; a malformed byte stands for itself.
std::vector<uint32_t> codePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow, and the mask below strips its length bits.
        // For C3 A9, extra is 1, C3 & 1F is 3, and 3 << 6 | 29 gives E9, the code point of é.
        int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        uint32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        size_t j = 1;
        // A sequence cut off by the end of the string stops early. Since j starts at 1, i moves on
        // in every round.
        for (; j <= size_t(extra) && i + j < s.size(); ++j)
            cp = cp << 6 | (static_cast<unsigned char>(s[i + j]) & 0x3f);
        out.push_back(cp);
        i += j;
    }
    return out;
}

// The reverse of codePoints, used to show missing glyphs in a message: E9 becomes C3 A9 again.
std::string utf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xc0 | cp >> 6);
        s += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        s += char(0xe0 | cp >> 12);
        s += char(0x80 | (cp >> 6 & 0x3f));
        s += char(0x80 | (cp & 0x3f));
    } else {
        s += char(0xf0 | cp >> 18);
        s += char(0x80 | (cp >> 12 & 0x3f));
        s += char(0x80 | (cp >> 6 & 0x3f));
        s += char(0x80 | (cp & 0x3f));
    }
    return s;
}

}  // namespace

ArtMixer::ArtMixer() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // A nonzero result means a device is already open. It is used as it is, and this object opens
    // nothing of its own.
    if (Mix_QuerySpec(&frequency, &format, &channels)) return;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // The dummy driver needs no sound hardware, so decoding also works on a machine without
        // any. Override priority makes the hint win over an SDL_AUDIODRIVER environment variable.
        // It must be set before the audio subsystem starts, which is when the driver is chosen.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        m_ownsAudio = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    m_opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}

// Closes only a device this object opened, and stops the audio subsystem only if it started it.
// The mixer goes first because it runs on that subsystem.
ArtMixer::~ArtMixer() {
    if (m_opened) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (m_ownsAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
}

// The chunk walk comes first because it yields the size from the header, so an oversized picture
// is turned away before any memory is taken for its pixels. rgba may be null when only the size
// matters, as in checkPicture.
bool decodePicture(const std::string& data, int* w, int* h, std::vector<unsigned char>* rgba,
                   std::string* why) {
    if (!pngChunksWhole(data, w, h, why)) return false;
    if (*w <= 0 || *h <= 0) return *why = "not a PNG file (no size)", false;
    if (*w > stage::kMaxImageSide || *h > stage::kMaxImageSide)
        return *why = std::to_string(*w) + " x " + std::to_string(*h) + " px, beyond the " +
                      std::to_string(stage::kMaxImageSide) + " px the game reads",
               false;
    int n = 0;
    // The final 4 asks for RGBA whatever the file holds, which is why the copy below counts 4
    // bytes a pixel; n receives the file's own channel count.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data.data()),
                                                  static_cast<int>(data.size()), w, h, &n, 4);
    if (!pixels) return *why = std::string("cannot be decoded (") + stbi_failure_reason() + ")", false;
    if (rgba) rgba->assign(pixels, pixels + size_t(*w) * size_t(*h) * 4);
    stbi_image_free(pixels);
    return true;
}

void checkPicture(const std::string& data, std::array<int, 2> design, KindFindings* out) {
    int w = 0, h = 0;
    std::string why;
    if (!decodePicture(data, &w, &h, nullptr, &why)) {
        out->errors.push_back(why);
        return;
    }
    // Without a design size there is nothing to compare with, and the divisions below need it
    // above zero.
    if (design[0] <= 0 || design[1] <= 0) return;
    const double fx = double(w) / design[0], fy = double(h) / design[1];
    // Both limits are themselves allowed. For a design of 100 x 50, a picture of 200 x 25 passes
    // with factors 2 and 0.5, while 250 x 50 gives 2.5 and a warning.
    auto beyond = [](double f) { return f > kArtSizeFactor || f < 1.0 / kArtSizeFactor; };
    if (beyond(fx) || beyond(fy)) {
        out->warnings.push_back(std::to_string(w) + " x " + std::to_string(h) + " px, the design size is " +
                                std::to_string(design[0]) + " x " + std::to_string(design[1]) + " (" +
                                fixed(fx) + " x, " + fixed(fy) +
                                " x): its touch box and place follow the picture's size");
    }
}

// texture ends up holding the file name the emitter depends on, so that the caller can look for
// it. It stays empty when the image is embedded or the data is no emitter.
void checkParticle(const std::string& data, KindFindings* out, std::string* texture) {
    texture->clear();
    stage::ValueMap map = stage::PlistReader::getValueMapFromData(data, "particle");
    if (map.empty()) {
        out->errors.push_back("not a property list the engine reads");
        return;
    }
    std::string error;
    std::vector<std::string> refused;
    auto config = stage::ParticleSystemConfig::fromValueMap(map, &error, &refused);
    if (!config) {
        out->errors.push_back("not an emitter: " + error);
        return;
    }
    for (const auto& field : refused) out->errors.push_back("the field " + field + " is not a finite number");
    // Both bounds are allowed values. Each field out of range adds its own error, so one call can
    // report several.
    auto range = [&](const char* field, double v, double lo, double hi) {
        if (v < lo || v > hi)
            out->errors.push_back(std::string("the field ") + field + " is " + fixed(v, 2) + ", outside " +
                                  fixed(lo, 0) + " to " + fixed(hi, 0));
    };
    range("maxParticles", config->maxParticles, 1, stage::ParticleSystemConfig::kMaxParticlesLimit);
    range("particleLifespan", config->lifespan, 0, 3600);
    range("particleLifespanVariance", config->lifespanVariance, 0, 3600);
    range("startParticleSize", config->startSize, 0, 4096);
    range("startParticleSizeVariance", config->startSizeVariance, 0, 4096);
    range("finishParticleSize", config->finishSize, -1, 4096);
    // -1 is a special value that a range starting at 0 would report, so it skips the test.
    if (config->duration != -1) range("duration", config->duration, 0, 3600);
    if (config->textureImageData.empty()) *texture = config->textureFileName;
    if (config->textureImageData.empty() && config->textureFileName.empty())
        out->errors.push_back("names no texture and embeds none");
}

// Only body names are compared: each one in the placeholder must be in the real file, and extra
// ones pass without a word. If the placeholder has no bodies map, nothing is asked for.
void checkShapes(const std::string& data, const std::string& placeholderData, KindFindings* out) {
    stage::ValueMap map = stage::PlistReader::getValueMapFromData(data, "shapes");
    if (map.empty() || map["bodies"].type() != stage::Value::Type::Map) {
        out->errors.push_back("not a shape file the engine reads (no bodies)");
        return;
    }
    stage::ValueMap wanted = stage::PlistReader::getValueMapFromData(placeholderData, "placeholder shapes");
    const stage::ValueMap& bodies = map["bodies"].asValueMap();
    if (wanted["bodies"].type() != stage::Value::Type::Map) return;
    for (const auto& [body, value] : wanted["bodies"].asValueMap())
        if (!bodies.count(body)) out->errors.push_back("lacks the body \"" + body + "\"");
}

// contract maps a kind to its names, the inner level of a SkeletonContract. The result is false
// only when the JSON cannot be read; missing names or a bad atlas give errors and still return
// true, so callers must look at out as well.
bool checkSkeleton(const std::string& json, const std::optional<std::string>& atlasText,
                   const std::map<std::string, std::vector<std::string>>& contract, SkeletonFacts* facts,
                   KindFindings* out) {
    auto atlas = std::make_shared<stage::SkeletonAtlas>();
    std::string error;
    // Neither atlas problem ends the check: the JSON is still read with the atlas object as it
    // stands, so that its own problems can show up in the same run.
    if (!atlasText) {
        out->errors.push_back("its atlas is not in the folder (the placeholder's atlas cannot cut real art)");
    } else if (!atlas->parse(*atlasText, &error)) {
        out->errors.push_back("its atlas cannot be read: " + error);
    } else {
        for (const auto& page : atlas->pages()) facts->pages.push_back(page.name);
    }
    stage::SkeletonData data;
    if (!stage::SkeletonJson::read(json, atlas, 1.0f, data, &error)) {
        out->errors.push_back("cannot be read: " + error);
        return false;
    }
    for (const auto& clip : data.animations) facts->animations[clip.name] = clip.duration;
    for (const auto& [kind, names] : contract) {
        for (const auto& name : names) {
            // Any kind other than "animation" and "slot" is looked up as a bone.
            bool has = kind == "animation" ? data.findAnimation(name) != nullptr
                       : kind == "slot"    ? data.findSlot(name) >= 0
                                           : data.findBone(name) >= 0;
            if (!has) out->errors.push_back("lacks the " + kind + " \"" + name + "\" the game uses");
        }
    }
    for (const auto& clip : data.animations)
        if (!(clip.duration > 0) && contract.count("animation"))
            for (const auto& wanted : contract.at("animation"))
                if (wanted == clip.name)
                    out->errors.push_back("its animation \"" + clip.name + "\" lasts no time");
    return true;
}

std::optional<double> soundSeconds(const std::string& data, std::string* why) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels)) {
        *why = std::string("no sound device to decode it: ") + Mix_GetError();
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    // The 1 has SDL_mixer free rw, even when loading fails. The sound comes back converted to the
    // device's format, not in that of the file.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        *why = std::string("cannot be decoded: ") + Mix_GetError();
        return std::nullopt;
    }
    // The device's rate therefore gives the length. At 44100 Hz, stereo, 16 bits, a second is
    // 44100 * 2 * 2 = 176400 bytes, so 352800 bytes last 2 seconds.
    const double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    const double seconds = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0;
    Mix_FreeChunk(chunk);
    if (!(seconds > 0)) {
        *why = "decodes to no sound at all";
        return std::nullopt;
    }
    return seconds;
}

void checkFont(const std::string& data, const std::vector<std::string>& texts, KindFindings* out) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        out->errors.push_back("FreeType cannot start");
        return;
    }
    // FreeType reads from data without copying it, so data must stay in place until the face is
    // released.
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.data()), FT_Long(data.size()), 0,
                           &face) != 0) {
        out->errors.push_back("not a font FreeType reads");
        FT_Done_FreeType(library);
        return;
    }
    std::set<uint32_t> lacking;
    std::string example;
    for (const auto& text : texts) {
        for (uint32_t cp : codePoints(text)) {
            // Spaces and control characters draw nothing, so a font may lack them.
            if (cp <= 0x20) continue;
            // Glyph index 0 is FreeType's answer for a character the font does not map. The set
            // counts each character once however often the texts use it, and example keeps the
            // first text in which one was missing.
            if (FT_Get_Char_Index(face, cp) == 0 && lacking.insert(cp).second && example.empty())
                example = text;
        }
    }
    if (!lacking.empty()) {
        std::string list;
        for (uint32_t cp : lacking) list += (list.empty() ? "" : " ") + utf8(cp);
        if (example.size() > 60) example = example.substr(0, 57) + "...";
        out->errors.push_back("lacks " + std::to_string(lacking.size()) + " glyph" +
                              (lacking.size() > 1 ? "s" : "") + " the game draws with it: " + list +
                              " (as in \"" + example + "\")");
    }
    // The face belongs to the library, so it is released first.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace desktop
