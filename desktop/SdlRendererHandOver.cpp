// The renderer's part of a scene change without a transition in the window:
// the scene gate holds the next scene until its pictures are uploaded, and
// meanwhile the leaving scene's frame stays on screen as it was when the wait
// began. The leaving scene is never drawn again, so its pictures go before
// the next scene's come in: two scenes' pictures in memory at once made the
// window's largest peak.

#include "desktop/SdlRenderer.h"
#include "engine/io/Texture2D.h"

namespace desktop {

bool SdlRenderer::holdsLeavingFrame(int outW, int outH) const {
    return m_leavingFrameHeld && m_targetCopy && m_targetCopyW == outW && m_targetCopyH == outH;
}

bool SdlRenderer::drawLeavingFrame(const stage::DrawList& list, size_t begin, size_t end, bool covered,
                                   int outW, int outH) {
    uploadBeforeDrawing(list, begin, end);
    if (!drawIntoTargetCopy(list, begin, end, covered, outW, outH)) return false;
    m_still.clear();
    m_keptStill = 0;
    m_leavingFrameHeld = true;
    copyTargetCopy(outW, outH);
    letGoOfLeavingPictures();
    // Handed back now, before the next scene's pictures land: the blocks
    // they fill are rarely the leaving ones' sizes, and free blocks kept in
    // the heaps count in the window's memory as much as used ones.
    returnFreedMemory();
    return true;
}

void SdlRenderer::letGoOfLeavingPictures() {
    // Asked for since the next scene was asked for: the next scene's (or the
    // leaving one's last asks, kept to be sure). Never asked for: made in
    // memory (glyph atlases), which outlive scenes. Uploaded ahead and not
    // drawn yet: on their way to the next scene.
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        const unsigned long asked = stage::Texture2D::lastAsked(it->second.textureId);
        if (asked == 0 || asked > m_asksBeforeNextScene || it->second.awaitingDraw) {
            ++it;
            continue;
        }
        forget(it->second);
        it = m_textures.erase(it);
    }
}

}  // namespace desktop
