#pragma once
#include <string>
#include <vector>

#include "desktop/ArtCheck.h"

namespace desktop {

// Contact sheets of an art folder: one PNG per area (OUT_area.png beside OUT), each picture of
// the folder beside its placeholder at one scale, so that a picture drawn too big shows bigger,
// with its name under the pair; a picture the folder lacks shows its placeholder beside an empty
// frame. Areas without a picture of the folder are left out.
bool writeArtSheets(const ArtReport& report, const std::string& placeholderDir, const std::string& out,
                    std::vector<std::string>* written, std::string* why);

}  // namespace desktop
