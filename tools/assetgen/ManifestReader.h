#pragma once
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tools/assetgen/Manifest.h"

namespace assetgen {

// Reads a placeholder manifest. Bad input is refused as a whole with one message
// that names the file and the entry ("hygiene.json: images[4] \"HWV_Shop.png\": ...").
//
// A manifest is {"area": ..., and any of these lists}; every entry may carry a "note":
//   images     name, size [w, h], shape rect|round|ellipse|none, fill, outline ("#RRGGBB[AA]"),
//              outline_width, label (written only with "words": true, or assetgen --labels),
//              emoji (its Twemoji drawing, else the emoji font), draw_rect [x0, y0, x1, y1] (from the
//              bottom-left), floor (a colour band over the bottom quarter), captions [{text, rect, color,
//              chip}] (words the picture carries at fixed places, from the bottom-left). A picture of the
//              design's full size, 768 x 1024, is made 1280 tall (128 more above and below) so that a
//              squashed scene still covers the window; its drawing keeps its place. A name with "%d" takes
//              range [a, b] or values [..]; a second "%d" takes range2/values2; labels
//              may hold {n} and {m}.
//   frames     as images, plus vary grow|shrink|shift|rotate|hue|fill; frame k of n
//              differs from the others and shows its number.
//   particles  name, mode burst (with duration) | continuous, texture star|bubble|drop|dust|
//              zzz|flake|spark, start_color, end_color, max_particles, life(_variance),
//              speed(_variance), angle(_variance), gravity [x, y], start_size(_variance),
//              end_size, source_variance [x, y], spin.
//   shapes     name, body, ptm_ratio, anchor, fixtures [{type POLYGON (polygons of 3 to 8
//              points) | CIRCLE (radius, position), friction, density, restitution}].
//   skeletons  name, bones [{name, parent, x, y}] parents first, slots [{name, bone,
//              rect [x0, y0, x1, y1] in setup coordinates, look keys, hidden}], animations
//              [{name, duration, motion sway|nod|bounce|wave|shake|still|lie|spin|ring|rise}],
//              region_scale (atlas pixels per unit).
//   fonts      name, source (a system TrueType file name).
//   sounds     name, kind speech (text) | effect | music (synth, seconds, pitch, notes),
//              min_seconds, max_seconds, loop.
class ManifestReader {
public:
    static bool parse(const std::string& file, const std::string& text, Manifest& out, std::string& error);
    static bool readFile(const std::filesystem::path& path, Manifest& out, std::string& error);
    // Reads every *.json of a folder, in name order, and refuses a file name made twice.
    static bool readFolder(const std::filesystem::path& dir, std::vector<Manifest>& out, std::string& error);
};

// A name is one plain file name: no folders, no "..", no control characters.
bool isSafeFileName(const std::string& name);

// A name the game fills in at run time ("Water_%d.png", "%s_Shirt.png") as a
// pattern matching the names it can become: %d a number, %s any text.
std::regex holesPattern(const std::string& name);

}  // namespace assetgen
