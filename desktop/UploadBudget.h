#pragma once
#include <chrono>

namespace desktop {

// Time a frame may spend uploading pictures decoded ahead, so that a scene's
// pictures reach the GPU over the frames of its transition instead of all in
// the frame that first draws them. Counted from the budget's making; the
// upload that crosses the line is the last.
class UploadBudget {
public:
    // What a frame of 16.7 ms can spare beside its own drawing on a slow
    // machine (llvmpipe renders the heaviest scene in about 4 ms).
    static constexpr double kPerFrameMs = 4.0;

    explicit UploadBudget(double ms = kPerFrameMs) : m_end(Clock::now() + toDuration(ms)) {}
    bool hasTimeLeft() const { return Clock::now() < m_end; }

private:
    using Clock = std::chrono::steady_clock;
    static Clock::duration toDuration(double ms) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
    }
    Clock::time_point m_end;
};

}  // namespace desktop
