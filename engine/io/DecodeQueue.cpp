#include "engine/io/DecodeQueue.h"

#include <algorithm>

#include "engine/io/PictureShrink.h"
#include "engine/io/PlainPng.h"
#include "engine/io/PngPixels.h"
#include "engine/io/Premultiply.h"

namespace stage {

namespace {
int storedSide(int stored, int side) {
    return stored > 0 ? std::min(stored, side) : side;
}
}  // namespace

size_t decodeBytes(int width, int height, int storedWidth, int storedHeight) {
    if (width <= 0 || height <= 0) return 0;
    storedWidth = storedSide(storedWidth, width);
    storedHeight = storedSide(storedHeight, height);
    // Narrower only: the stored pixels; otherwise the whole picture is read
    // first (and shrunk into a copy), inflated where its pixels go.
    if (storedWidth < width && storedHeight == height) return size_t(storedWidth) * size_t(height) * 4;
    return plainPngWholeBytes(width, height);
}

DecodedImage decodeImageFile(const std::string& path, int width, int height, bool multiply, int storedWidth,
                             int storedHeight, bool withAlpha, std::vector<uint8_t> into) {
    DecodedImage out;
    if (into.capacity() >= decodeBytes(width, height, storedWidth, storedHeight)) out.rgba = std::move(into);
    storedWidth = storedSide(storedWidth, width);
    storedHeight = storedSide(storedHeight, height);
    out.multiplied = multiply;
    if (storedWidth < width && storedHeight == height) {
        // Narrower only (a window of the design's height): shrunk row by row
        // as they are read, so the whole picture is never held.
        const RowShrink shrink(width, storedWidth);
        out.rgba.resize(size_t(storedWidth) * size_t(height) * 4);
        AlphaMeasure alpha(storedWidth);
        const auto row = [&](int y, uint8_t* rgba) {
            if (multiply) premultiplyAlpha(rgba, size_t(width));
            uint8_t* stored = out.rgba.data() + size_t(y) * size_t(storedWidth) * 4;
            shrink(rgba, stored);
            if (withAlpha) alpha.addRow(y, stored);
        };
        if (!readPngRows(path, width, height, row, out.error)) {
            std::vector<uint8_t>().swap(out.rgba);
            return out;
        }
        out.width = storedWidth;
        out.height = height;
        out.alpha = alpha.result();
        out.alphaMeasured = withAlpha;
        return out;
    }
    // Each row is multiplied and measured as soon as it is read, while it is
    // still in the cache: the largest picture's decode is what a scene's
    // first frame waits for.
    const bool shrinks = storedWidth < width || storedHeight < height;
    AlphaMeasure alpha(width);
    const auto row = [&](int y, uint8_t* rgba) {
        if (multiply) premultiplyAlpha(rgba, size_t(width));
        if (withAlpha && !shrinks) alpha.addRow(y, rgba);
    };
    if (!readPngPixels(path, width, height, out.rgba, out.error, row)) return out;
    out.width = width;
    out.height = height;
    if (shrinks) {
        out.rgba = shrinkPicture(out.rgba, width, height, storedWidth, storedHeight);
        out.width = storedWidth;
        out.height = storedHeight;
        if (withAlpha) out.alpha = measureAlpha(out.rgba.data(), out.width, out.height);
    } else {
        out.alpha = alpha.result();
    }
    out.alphaMeasured = withAlpha;
    return out;
}

DecodeJob::DecodeJob(std::string path, int width, int height, bool multiply, int storedWidth,
                     int storedHeight)
    : m_path(std::move(path)),
      m_width(width),
      m_height(height),
      m_multiply(multiply),
      m_storedWidth(storedWidth),
      m_storedHeight(storedHeight) {
    m_pixels.reserve(decodeBytes(width, height, storedWidth, storedHeight));
}

DecodeQueue& DecodeQueue::instance() {
    static DecodeQueue queue;
    return queue;
}

DecodeQueue::~DecodeQueue() {
    stop();
}

int DecodeQueue::defaultWorkers() {
    // One core is the main thread's; a phone has few to spare. More than four
    // gain nothing even with cores to spare: on a 15-core machine 2, 4, 8 and
    // 12 workers gave a scene's cold first frame 14.5, 13.5, 14.6 and 14.6 ms
    // (the main thread decodes less, but the workers then compete with the
    // rasteriser's threads and each other for memory).
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 4);
}

void DecodeQueue::start(int workers, bool multiply) {
    stop();
    m_on = true;
    m_multiply = multiply;
    for (int i = 0; i < workers; ++i) m_workers.emplace_back([this] { work(); });
}

void DecodeQueue::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_workers) t.join();
    m_workers.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = false;
    m_on = false;
}

std::shared_ptr<DecodeJob> DecodeQueue::submit(const std::string& path, int width, int height,
                                               bool premultipliedFile, int storedWidth, int storedHeight) {
    if (!m_on) return nullptr;
    auto job = std::make_shared<DecodeJob>(path, width, height, m_multiply && !premultipliedFile, storedWidth,
                                           storedHeight);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(job);
    }
    m_wake.notify_one();
    return job;
}

void DecodeQueue::decode(DecodeJob& job) {
    if (job.m_abandoned.load(std::memory_order_relaxed)) return;
    job.m_result = decodeImageFile(job.m_path, job.m_width, job.m_height, job.m_multiply, job.m_storedWidth,
                                   job.m_storedHeight, true, std::move(job.m_pixels));
    DecodedImage& image = job.m_result;
    if (image.error.empty()) image.alpha.flat = measureFlat(image.rgba.data(), image.width, image.height);
}

void DecodeQueue::decodeTaken(DecodeJob& job, std::unique_lock<std::mutex>& lock) {
    job.m_state = DecodeJob::State::Decoding;
    lock.unlock();
    decode(job);
    lock.lock();
    job.m_state = DecodeJob::State::Done;
    job.m_done.store(true, std::memory_order_release);
    m_finished.notify_all();
}

void DecodeQueue::work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) return;
        std::shared_ptr<DecodeJob> job = std::move(m_queue.front());
        m_queue.pop_front();
        decodeTaken(*job, lock);
    }
}

DecodedImage DecodeQueue::finish(const std::shared_ptr<DecodeJob>& job) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (job->m_state == DecodeJob::State::Queued) {
        // Needed now, before any worker took it: decoded here, at once.
        auto it = std::find(m_queue.begin(), m_queue.end(), job);
        if (it != m_queue.end()) m_queue.erase(it);
        decodeTaken(*job, lock);
    }
    while (job->m_state != DecodeJob::State::Done) {
        // A worker has it: rather than sit idle (on a busy machine that
        // worker may not even be running), decode what is queued next; the
        // frame will want it too.
        if (!m_queue.empty()) {
            std::shared_ptr<DecodeJob> other = std::move(m_queue.front());
            m_queue.pop_front();
            decodeTaken(*other, lock);
            continue;
        }
        m_finished.wait(lock, [&] { return job->m_state == DecodeJob::State::Done; });
    }
    return std::move(job->m_result);
}

void DecodeQueue::awaitAny(const std::vector<std::shared_ptr<DecodeJob>>& jobs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto anyDone = [&] {
        return std::any_of(jobs.begin(), jobs.end(), [](const std::shared_ptr<DecodeJob>& j) {
            return j->m_state == DecodeJob::State::Done;
        });
    };
    if (anyDone()) return;
    if (!m_queue.empty()) {
        auto it = std::find_first_of(m_queue.begin(), m_queue.end(), jobs.begin(), jobs.end());
        if (it == m_queue.end()) it = m_queue.begin();
        std::shared_ptr<DecodeJob> job = std::move(*it);
        m_queue.erase(it);
        decodeTaken(*job, lock);
        return;
    }
    m_finished.wait(lock, anyDone);
}

size_t DecodeQueue::queued() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}

}  // namespace stage
