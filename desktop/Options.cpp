/*
 * Turns the command line into an options record, and holds the parsers, defaults and help text
 * that go with it. Arguments are read left to right and the first problem ends the reading with a
 * message in `error`; checks between options follow once all have been read, so their order on the
 * command line does not matter. Numbers, times and sizes are parsed strictly: the whole text has
 * to match, with no spaces or trailing characters.
 */
#include "desktop/Options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace desktop {

namespace {

// Succeeds only when the number uses up the whole text: "12x" stops at the x and is refused, as
// are empty text and values too large for T. std::from_chars ignores the locale and takes no
// leading space or plus sign, nor a minus for unsigned types. `*out` may already be written when
// this returns false, as with "12x", so callers use it only on success.
template <typename T>
bool parseNumber(const std::string& text, T* out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// The length is tested first, which makes the fixed positions used below valid. Impossible dates
// are refused instead of rolled over, because timegm would quietly turn 30 February into a day in
// March.
std::optional<std::time_t> parseLocalTime(const std::string& text) {
    // Exactly YYYY-MM-DDTHH:MM:SS.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    // Digits only in the fields: a sign would pass the number parser.
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u, 11u, 12u, 14u, 15u, 17u, 18u})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    int year, month, day, hour, minute, second;
    if (!parseNumber(text.substr(0, 4), &year) || !parseNumber(text.substr(5, 2), &month) ||
        !parseNumber(text.substr(8, 2), &day) || !parseNumber(text.substr(11, 2), &hour) ||
        !parseNumber(text.substr(14, 2), &minute) || !parseNumber(text.substr(17, 2), &second))
        return std::nullopt;
    // Negative values cannot occur after the digit test, so hour, minute and second need only an
    // upper limit. The month has to be checked here, before it serves as an index into `kDays`.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap years only when divisible by 400: 2000 has a 29 February, 2100 does
    // not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int monthDays = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day > monthDays) return std::nullopt;
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // The game's fixed clock keeps wall-time fields as they are, so the
    // instant is formed without any time-zone shift.
    return timegm(&tm);
}

// Splits at the first x, so "768x1024x2" fails because "1024x2" is no number. The outputs are
// written only on success, which leaves the caller's earlier size intact after a bad text.
bool parseWindowSize(const std::string& text, int* width, int* height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w, h;
    if (!parseNumber(text.substr(0, x), &w) || !parseNumber(text.substr(x + 1), &h)) return false;
    // The lower limit also turns away negative numbers, which the int parser lets through.
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    *width = w;
    *height = h;
    return true;
}

// Takes 92 % of the usable height, lowers it if the matching width would not fit, then rounds down
// to whole units. For 1920 × 1080 the height starts at 993, giving 62 units and a window of 558 ×
// 992; a usable width of 500 limits the height to 888, giving 55 units and 495 × 880. The height
// never drops below 256, and a usable width of 0 or less means no width limit.
void tallWindowFor(int usableWidth, int usableHeight, int* width, int* height) {
    int h = std::max(256, int(usableHeight * 0.92));
    if (usableWidth > 0) h = std::max(256, std::min(h, usableWidth * kTallHeight / kTallWidth));
    // Whole multiples of 9 × 16, so that the shape is exact.
    int unit = h / kTallHeight;
    *width = unit * kTallWidth;
    *height = unit * kTallHeight;
}

std::string defaultStorePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    // A relative or empty XDG_DATA_HOME is ignored, as it would make the store depend on the
    // working directory.
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // Without a usable HOME the store falls under the current directory.
        base = std::string(home && *home ? home : ".") + "/.local/share";
    }
    return base + "/nuvelorima/store.sqlite";
}

// Built at each call, since the default store path shown depends on the user's environment.
std::string usageText() {
    return "Usage: nuvelorima [options]\n"
           "  --assets DIR          art folder searched before the generated placeholders\n"
           "  --no-placeholders     search only --assets, not the generated placeholders\n"
           "  --store PATH          key-value store file (default: " +
           defaultStorePath() +
           ")\n"
           "  --config FILE         the game's configuration (default: ~/.config/nuvelorima/nuvelorima.cfg)\n"
           "  --open N|NAME         start straight in activity N (or the scene NAME), past the splash and "
           "menus\n"
           "  --check-art DIR       check an art folder against what the game loads (no window); exit 0\n"
           "                        when nothing is missing or broken; --json: as JSON; --sheet OUT.png:\n"
           "                        contact sheets OUT_area.png of its pictures beside the placeholders\n"
           "  --headless            no window, no sound device; frames run as fast as possible\n"
           "  --sound-device        open the sound device even when headless (SDL_AUDIODRIVER=dummy: "
           "nowhere)\n"
           "  --replay FILE         run a replay script; exit 0 when every expect held\n"
           "  --monkey SECONDS      random touches on the launch and every activity, SECONDS of game time "
           "each\n"
           "  --log FILE            write the event log as JSON lines\n"
           "  --shots DIR           where shot commands write PNG screenshots (default: .)\n"
           "  --seed N              random seed\n"
           "  --now YYYY-MM-DDTHH:MM:SS   local clock at the first frame\n"
           "  --window WxH          window (and headless screenshot) size in pixels\n"
           "                        (default: a tall 9:16 window fitting the screen; headless 576x1024)\n"
           "  --promo-image PATH    the host turns its promotion on, with this image\n"
           "  --full-ad-at-level    the host asks for a full-screen advert at the level screen\n"
           "  --captions            show every spoken line as text too (also the main screen's CC switch)\n"
           "  --own-textures        keep every picture in a texture of its own, uncut (no shared pages)\n"
           "  --stats               print frame times, each scene visit's worst frames and the peak memory\n"
           "                        when the program ends\n"
           "  --decode-ahead on|off decode pictures on worker threads as soon as a scene asks for them\n"
           "                        (default: on in a window, off headless)\n"
           "  --verbose             debug traces on stderr\n"
           "  --help                this text\n";
}

OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Fetches the argument after the option and moves `i` on, so that the loop does not read
        // the value as an option of its own. An empty argument counts as missing. `arg` refers to
        // the option's own element, not to `i`, so it still names the option afterwards. On false
        // the error is already set and the caller only has to break.
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                result.error = arg + " needs a value";
                return false;
            }
            *out = args[++i];
            return true;
        };
        // Holds values that need parsing before they go into the options; plain texts are stored
        // directly.
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--stats") {
            o.stats = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--sound-device") {
            o.soundDevice = true;
        } else if (arg == "--no-placeholders") {
            o.noPlaceholders = true;
        } else if (arg == "--full-ad-at-level") {
            o.fullAdAtLevel = true;
        } else if (arg == "--captions") {
            o.captions = true;
        } else if (arg == "--own-textures") {
            o.ownTextures = true;
        } else if (arg == "--promo-image") {
            if (!value(&o.promoImage)) break;
        } else if (arg == "--assets") {
            if (!value(&o.assetsDir)) break;
        } else if (arg == "--store") {
            if (!value(&o.storePath)) break;
        } else if (arg == "--open") {
            if (!value(&o.openScene)) break;
        } else if (arg == "--check-art") {
            if (!value(&o.checkArt)) break;
        } else if (arg == "--sheet") {
            if (!value(&o.sheet)) break;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--config") {
            if (!value(&o.configFile)) break;
        } else if (arg == "--replay") {
            if (!value(&o.replayFile)) break;
        } else if (arg == "--monkey") {
            if (!value(&v)) break;
            double seconds = 0;
            // Written as !(seconds > 0) so that "nan", which the parser accepts, is refused too;
            // "inf" fails the upper limit. Zero has to be refused because the checks after the
            // loop read 0 as no monkey run.
            if (!parseNumber(v, &seconds) || !(seconds > 0) || seconds > 1e6) {
                result.error =
                    "--monkey wants the game seconds per scene, a number above 0, not \"" + v + "\"";
                break;
            }
            o.monkeySeconds = seconds;
        } else if (arg == "--decode-ahead") {
            if (!value(&v)) break;
            if (v != "on" && v != "off") {
                result.error = "--decode-ahead wants on or off, not \"" + v + "\"";
                break;
            }
            o.decodeAhead = v == "on";
        } else if (arg == "--log") {
            if (!value(&o.logFile)) break;
        } else if (arg == "--shots") {
            if (!value(&o.shotsDir)) break;
        } else if (arg == "--seed") {
            if (!value(&v)) break;
            // The unsigned 32-bit type sets the range: "-1" and "4294967296" both fail to parse.
            uint32_t seed;
            if (!parseNumber(v, &seed)) {
                result.error = "--seed wants a whole number from 0 to 4294967295, not \"" + v + "\"";
                break;
            }
            o.seed = seed;
        } else if (arg == "--now") {
            if (!value(&v)) break;
            o.now = parseLocalTime(v);
            if (!o.now) {
                result.error =
                    "--now wants a date and time like 2026-12-22T09:00:00 (years 1970 to 9999), not \"" + v +
                    "\"";
                break;
            }
        } else if (arg == "--window") {
            if (!value(&v)) break;
            if (!parseWindowSize(v, &o.windowWidth, &o.windowHeight)) {
                result.error = "--window wants a size like 768x1024 (16 to 16384 pixels), not \"" + v + "\"";
                break;
            }
        } else {
            result.error = "unknown option \"" + arg + "\"";
            break;
        }
    }
    // Each check below runs only while there is no error, so the first problem found is the one
    // reported. When both --json and --sheet lack their folder, the message names --json.
    if (result.error.empty() && (o.json || !o.sheet.empty()) && o.checkArt.empty())
        result.error = std::string(o.json ? "--json" : "--sheet") + " goes with --check-art DIR";
    // Asking for help is exempt, so --headless --help raises no complaint.
    if (result.error.empty() && o.headless && o.replayFile.empty() && o.monkeySeconds == 0 && !o.help)
        result.error = "--headless needs --replay FILE or --monkey SECONDS (there is nobody to play)";
    if (result.error.empty() && o.monkeySeconds > 0 && !o.replayFile.empty())
        result.error = "--monkey and --replay cannot run together";
    return result;
}

}  // namespace desktop
