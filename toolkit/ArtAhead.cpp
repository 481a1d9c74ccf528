#include "toolkit/ArtAhead.h"

#include "engine/io/TextureCache.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"

void ArtAhead::addPicture(const std::string& file) {
    m_pictures.emplace_back(stage::TextureCache::instance().addImage(file));
}

void ArtAhead::addSkeleton(const std::string& jsonFile, const std::string& atlasFile) {
    // The skeleton's data holds its atlas, which holds the pages' pictures.
    m_skeletons.push_back(stage::SkeletonJson::load(jsonFile, atlasFile, 1.0f));
}
