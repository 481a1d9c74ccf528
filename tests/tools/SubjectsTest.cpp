#include <gtest/gtest.h>

#include <filesystem>

#include "tools/assetgen/ImageMaker.h"
#include "tools/assetgen/ManifestReader.h"
#include "tools/assetgen/Subjects.h"

namespace {

// Every subject drawn in a box in the middle of a larger canvas, in both directions and in a
// tall, a wide and a tiny box (atlas regions come in every shape): it draws something, and
// nothing outside its box, where the neighbouring regions of an atlas page lie.
TEST(Subjects, EveryDrawingStaysInsideItsBoxAndShowsSomething) {
    struct Shape {
        const char* what;
        int w, h;
    };
    const Shape shapes[] = {{"tall", 60, 160}, {"wide", 170, 50}, {"square", 120, 120}, {"tiny", 6, 5}};
    const int margin = 8;
    for (const std::string& name : assetgen::subjectNames()) {
        for (const Shape& s : shapes) {
            for (bool mirrored : {false, true}) {
                SCOPED_TRACE(name + " in a " + s.what + " box" + (mirrored ? ", mirrored" : ""));
                assetgen::Canvas canvas(s.w + 2 * margin, s.h + 2 * margin);
                assetgen::Box box{static_cast<float>(margin), static_cast<float>(margin),
                                  static_cast<float>(margin + s.w), static_cast<float>(margin + s.h)};
                assetgen::Painter paint(canvas, box);
                ASSERT_TRUE(assetgen::drawSubject(name, assetgen::Part{paint,
                                                                       box,
                                                                       {200, 120, 90, 255},
                                                                       {90, 50, 40, 255},
                                                                       2.0f,
                                                                       assetgen::Rgba{120, 70, 30, 255},
                                                                       mirrored}));
                int inside = 0, outside = 0;
                for (int y = 0; y < canvas.height(); ++y) {
                    for (int x = 0; x < canvas.width(); ++x) {
                        bool in = x >= margin && y >= margin && x < margin + s.w && y < margin + s.h;
                        if (canvas.pixels()[(static_cast<size_t>(y) * canvas.width() + x) * 4 + 3] > 0)
                            (in ? inside : outside)++;
                    }
                }
                EXPECT_EQ(outside, 0);
                EXPECT_GT(inside, s.w * s.h / 20);
            }
        }
    }
}

// A figure's part carries no words: its name or label leaves no pixel on it unless labels are
// asked for (debugging); then they are written over the drawing.
TEST(Subjects, AFiguresPartCarriesNoLabelUnlessLabelsAreAskedFor) {
    assetgen::TextRenderer text;
    if (!text.hasText()) GTEST_SKIP() << "no label font installed";
    assetgen::Look face;
    face.subject = "face";
    face.fill = {255, 217, 179, 255};
    assetgen::Look named = face;
    named.label = "Kiroa";
    auto draw = [&](const assetgen::Look& look, const assetgen::ArtStyle& style) {
        assetgen::Canvas canvas(125, 130);
        assetgen::renderLook(canvas, look, 0, 0, 125, 130, text, style);
        return canvas.pixels();
    };
    EXPECT_EQ(draw(named, {}), draw(face, {}));
    assetgen::ArtStyle debugging;
    debugging.labels = true;
    EXPECT_NE(draw(named, debugging), draw(face, debugging));
}

// The laundry's drum turns behind the washing machine and is seen through its round window:
// the machine's picture is open there and solid on its front.
TEST(Subjects, TheWashingMachinesWindowIsOpenOverTheDrum) {
    std::vector<assetgen::Manifest> manifests;
    std::string error;
    ASSERT_TRUE(assetgen::ManifestReader::readFolder(
        std::filesystem::path(NUVELORIMA_SOURCE_DIR) / "assets/placeholders", manifests, error))
        << error;
    const assetgen::ImageSpec* machine = nullptr;
    for (const auto& m : manifests)
        for (const auto& img : m.images)
            if (img.name == "Washing_Machine.png") machine = &img;
    ASSERT_NE(machine, nullptr);
    assetgen::TextRenderer text;
    const assetgen::Canvas canvas = assetgen::renderImage(*machine, text);
    auto alpha = [&](int x, int yFromBottom) {
        int y = canvas.height() - 1 - yFromBottom;
        return canvas.pixels()[(static_cast<size_t>(y) * canvas.width() + x) * 4 + 3];
    };
    // The drum's middle and a point a little inside its edge (the scene puts it at (237, 258)).
    EXPECT_EQ(alpha(237, 258), 0);
    EXPECT_EQ(alpha(237 + 120, 258), 0);
    // The front under the window and the control panel at the top.
    EXPECT_EQ(alpha(240, 60), 255);
    EXPECT_EQ(alpha(100, canvas.height() - 40), 255);
}

}  // namespace
