#pragma once
#include <string>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Manifest.h"

namespace assetgen {

// The particle-designer property list of an emitter.
std::string particlePlist(const ParticleSpec& spec);
// The file name of the generated texture a particle style uses ("particle_star.png").
std::string particleTextureName(const std::string& style);
// A white texture (tinted by the emitter's colours) for a particle style.
Canvas particleTexture(const std::string& style);

// A physics shape file: metadata with the ptm ratio and one body with its fixtures.
std::string shapePlist(const ShapeSpec& spec);

}  // namespace assetgen
