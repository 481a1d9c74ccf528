/*
 * Checks how the command line becomes an Options value or an error text, and how the default
 * window size and store path are worked out. Parsing reports trouble through the error string, so
 * the tests look at that first and read the options when it is empty. The bad inputs sit in
 * tables, one row for each way of going wrong. The store test changes environment variables of the
 * whole process and puts the data folder's one back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop/Options.h"

using desktop::parseOptions;

// Some options here depend on others, as the error table below shows: --headless needs --replay,
// and --sheet and --json go with --check-art. Taking one of those partners out would turn this
// into an error test.
TEST(Options, EveryOptionIsRead) {
    desktop::OptionsResult r = parseOptions({"--assets",
                                             "art",
                                             "--store",
                                             "/tmp/s.sqlite",
                                             "--headless",
                                             "--replay",
                                             "x.replay",
                                             "--log",
                                             "l.jsonl",
                                             "--shots",
                                             "out",
                                             "--seed",
                                             "42",
                                             "--now",
                                             "2026-12-22T09:00:00",
                                             "--window",
                                             "384x512",
                                             "--promo-image",
                                             "/tmp/more.png",
                                             "--full-ad-at-level",
                                             "--own-textures",
                                             "--config",
                                             "/etc/n.cfg",
                                             "--check-art",
                                             "real-art",
                                             "--sheet",
                                             "sheet.png",
                                             "--json",
                                             "--decode-ahead",
                                             "off"});
    // Stops here on an error, so that a refused line shows its message and not a row of wrong
    // values.
    ASSERT_EQ(r.error, "");
    const desktop::Options& o = r.options;
    EXPECT_EQ(o.assetsDir, "art");
    EXPECT_EQ(o.storePath, "/tmp/s.sqlite");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.replayFile, "x.replay");
    EXPECT_EQ(o.logFile, "l.jsonl");
    EXPECT_EQ(o.shotsDir, "out");
    EXPECT_EQ(o.seed, 42u);
    ASSERT_TRUE(o.now.has_value());
    std::tm tm{};
    // Reading the time back in UTC gives the hour that was typed, so --now is taken as UTC and
    // does not depend on the machine's time zone. The has_value() check above has to come first,
    // as the optional is dereferenced here.
    gmtime_r(&*o.now, &tm);
    EXPECT_EQ(tm.tm_year + 1900, 2026);
    // Months count from 0 in std::tm, so December is 11.
    EXPECT_EQ(tm.tm_mon, 11);
    EXPECT_EQ(tm.tm_mday, 22);
    EXPECT_EQ(tm.tm_hour, 9);
    EXPECT_EQ(tm.tm_wday, 2);  // a Tuesday
    EXPECT_EQ(o.windowWidth, 384);
    EXPECT_EQ(o.windowHeight, 512);
    EXPECT_EQ(o.promoImage, "/tmp/more.png");
    EXPECT_TRUE(o.fullAdAtLevel);
    EXPECT_TRUE(o.ownTextures);
    EXPECT_EQ(o.configFile, "/etc/n.cfg");
    EXPECT_EQ(o.checkArt, "real-art");
    EXPECT_EQ(o.sheet, "sheet.png");
    EXPECT_TRUE(o.json);
    // The option is an optional, so this fails for an option left unset as well as for one set to
    // true.
    EXPECT_EQ(o.decodeAhead, false);
}

TEST(Options, NoOptionsMeansAWindowWithDefaults) {
    desktop::OptionsResult r = parseOptions({});
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.seed.has_value());
    // Zero stands for a size that was not given.
    EXPECT_EQ(r.options.windowWidth, 0);
    EXPECT_FALSE(r.options.decodeAhead.has_value()) << "the program picks by window or headless";
}

// The sizes are whole steps of 9 by 16. For 1920 × 1080, 92 % of the height is 993.6, which holds
// 62 steps: 558 × 992. For 400 × 1400 the full width holds 44 steps, 396 × 704, fewer than the
// height would allow. The smallest size, 16 steps, wins even over a screen it does not fit, and a
// width of 0 is left out of the reckoning.
TEST(Options, TheDefaultWindowIsTheTallestNineBySixteenThatFitsTheScreen) {
    struct Case {
        int usableW, usableH, w, h;
    } cases[] = {
        {1920, 1080, 558, 992},   // a landscape monitor: 92 % of its height
        {1080, 1920, 990, 1760},  // a portrait monitor
        {400, 1400, 396, 704},    // a narrow screen: its width decides
        {100, 100, 144, 256},     // never smaller than 144 × 256
        {0, 1080, 558, 992},      // no width known
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        desktop::tallWindowFor(c.usableW, c.usableH, &w, &h);
        EXPECT_EQ(w, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(h, c.h) << c.usableW << "x" << c.usableH;
        // Exact in whole numbers, so rounding one side by itself would show up here.
        EXPECT_EQ(w * 16, h * 9);
    }
}

// Many of the refused dates have the right length and look: "-1" fills a two-character field,
// "-999" and "+026" fill the year, and 30 February would roll over into March if it were just
// converted. A time before 1970 and the hour 24 are refused as well.
TEST(Options, BadOptionsGiveAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* errorPart;
    } cases[] = {
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--store"}, "--store needs a value"},
        {{"--seed", "-3"}, "--seed wants a whole number"},
        {{"--seed", "12abc"}, "--seed wants a whole number"},
        {{"--now", "2026-12-22 09:00:00"}, "--now wants"},
        {{"--now", "2026-02-30T09:00:00"}, "--now wants"},
        {{"--now", "2026-12-22T24:00:00"}, "--now wants"},
        {{"--now", "2026-01-01T-1:-1:-1"}, "--now wants"},
        {{"--now", "-999-01-01T00:00:00"}, "--now wants"},
        {{"--now", "1969-12-31T23:59:59"}, "--now wants"},
        {{"--now", "+026-01-01T00:00:00"}, "--now wants"},
        {{"--window", "768"}, "--window wants"},
        {{"--window", "0x0"}, "--window wants"},
        {{"--decode-ahead", "yes"}, "--decode-ahead wants on or off"},
        {{"--headless"}, "--headless needs --replay"},
        {{"--sheet", "s.png"}, "--sheet goes with --check-art DIR"},
        {{"--json"}, "--json goes with --check-art DIR"},
        {{"--check-art"}, "--check-art needs a value"},
    };
    for (const Case& c : cases) {
        desktop::OptionsResult r = parseOptions(c.args);
        // Matches a part of the message, so the rest of its wording may change. The failure text
        // reads args[0], so a row needs at least one argument.
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.args[0] << " → " << r.error;
    }
}

TEST(Options, StoreDefaultsToTheUsersDataFolder) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may no longer hold the old value once setenv has run.
    // From here on oldXdg serves just to tell whether the variable was set.
    std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/data/me", 1);
    EXPECT_EQ(desktop::defaultStorePath(), "/data/me/nuvelorima/store.sqlite");
    unsetenv("XDG_DATA_HOME");
    // Makes sure HOME exists, since the expectation below builds a string from it and must not be
    // given a null pointer.
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(desktop::defaultStorePath(),
              std::string(std::getenv("HOME")) + "/.local/share/nuvelorima/store.sqlite");
    // If the variable was not set at the start, the unsetenv above has already restored that
    // state. The checks are EXPECTs, so a mismatch does not skip this line.
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}
