#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/Texture2D.h"

namespace stage {
struct SkeletonData;
}

// The pictures (and skeletons with their atlas pages) of a layer a scene
// shows later, asked for ahead and held until the scene goes (or is asked to leave): they are
// decoded ahead on the workers, the window uploads them in the frames
// before they show, and the frame that adds the layer has nothing to load.
// Asking goes through the same texture cache and skeleton reader the layer
// uses, so the layer finds the very same pictures.
class ArtAhead {
public:
    void addPicture(const std::string& file);
    void addSkeleton(const std::string& jsonFile, const std::string& atlasFile);
    bool empty() const { return m_pictures.empty() && m_skeletons.empty(); }
    // Lets go of everything asked for.
    void clear() {
        m_pictures.clear();
        m_skeletons.clear();
    }

private:
    std::vector<stage::RefPtr<stage::Texture2D>> m_pictures;
    std::vector<std::shared_ptr<const stage::SkeletonData>> m_skeletons;
};
