#pragma once

#include <string>
#include <vector>

namespace velmora {

// Makes the font files of the program's assets ("fonts" in the asset folder) the fonts that
// texts use. Nothing is ever fetched: a face that is not among the assets falls back to the
// toolkit's default. Returns the files that could not be loaded (an empty list when all could).
std::vector<std::string> loadAssetFonts(const std::string& assetsFolder);

}  // namespace velmora
