// Skeleton JSON: read against a fixed atlas, then every animation played on
// two tracks, posed and drawn. The input may carry its own atlas after a
// line of "=====" so that atlas and skeleton meet in odd ways too.
#include <cstddef>  // AutoreleasePool.h needs size_t
#include <memory>

#include "engine/core/AutoreleasePool.h"
#include "engine/io/Texture2D.h"
#include "engine/render/DrawList.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"
#include "fuzz/FuzzSupport.h"

namespace {

const char* kDefaultAtlas =
    "hero.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "head\n  rotate: false\n  xy: 0, 0\n  size: 32, 32\n  orig: 32, 32\n  offset: 0, 0\n  index: -1\n"
    "body\n  rotate: true\n  xy: 32, 0\n  size: 16, 32\n  orig: 20, 36\n  offset: 2, 2\n  index: -1\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshLog();
    std::string input = fuzz::text(data, size);
    std::string atlasText = kDefaultAtlas;
    size_t cut = input.find("\n=====\n");
    if (cut != std::string::npos) {
        atlasText = input.substr(cut + 7);
        input.resize(cut);
    }
    auto atlas = std::make_shared<stage::SkeletonAtlas>();
    atlas->parse(atlasText);
    // Every page gets a picture, so that drawing (and clipping) runs.
    static stage::RefPtr<stage::Texture2D> page(
        stage::Texture2D::createWithPixels("fuzz-page", 2, 2, std::vector<uint8_t>(16, 200)));
    for (size_t i = 0; i < atlas->pages().size(); ++i) atlas->setPageTexture(i, page);

    auto skeleton = std::make_shared<stage::SkeletonData>();
    std::string error, notes;
    if (!stage::SkeletonJson::read(input, atlas, 0.5f, *skeleton, &error, &notes)) return 0;

    stage::SkeletonAnimation* node = stage::SkeletonAnimation::createWithData(skeleton);
    if (node) {
        int heard = 0;
        node->setEventListener([&heard](const stage::TrackEntry&, const stage::SkeletonEvent& e) {
            heard += int(e.name().size()) + e.intValue;
        });
        stage::DrawList list;
        for (const stage::AnimationClip& clip : node->getAnimations()) {
            node->setAnimation(0, clip.name, true);
            node->addAnimation(1, clip.name, false, 0.1f);
            for (int frame = 0; frame < 6; ++frame) node->update(0.25f);
            list.clear();
            node->draw(list, stage::AffineTransform::identity(), 255);
            stage::Rect box;
            node->getSkeleton().getBounds(box);
            // Every box and point of the skins, asked about where they are drawn.
            for (const stage::Skin& skin : skeleton->skins) {
                for (const stage::Skin::Entry& e : skin.entries) {
                    stage::Vec2 at;
                    float rotation = 0;
                    node->pointAttachmentWorldPosition(e.attachment.name, at, &rotation);
                    node->boxContainsPoint(e.attachment.name, at);
                    node->boxContainsWorldPoint(e.attachment.name, {box.getMidX(), box.getMidY()});
                }
            }
        }
        // Each skin in turn: its attachments, bones and constraints.
        for (const stage::Skin& skin : skeleton->skins) {
            node->getSkeleton().setSkin(&skin);
            node->update(0.25f);
            list.clear();
            node->draw(list, stage::AffineTransform::identity(), 255);
        }
        node->clearTracks();
        node->setToSetupPose();
        node->updatePose();
    }
    stage::AutoreleasePool::instance().drain();
    return 0;
}
