#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/TextureTrim.h"

namespace stage {

// A picture file's pixels, decoded: RGBA8, first row at the top, colours
// multiplied by alpha when `multiplied`. Empty, with the reason, when the file
// cannot be read or its pixels differ from the size its header promised.
struct DecodedImage {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;  // of the pixels: the file's, or smaller when stored shrunk
    bool multiplied = false;
    std::string error;
    // What a renderer needs from the alpha, when the decode measured it (a
    // decode ahead does, off the main thread).
    AlphaExtent alpha;
    bool alphaMeasured = false;
};

// Decodes a picture file (any thread). `multiply`: colours times alpha, as a
// premultiplying renderer uploads them. Stored smaller than the file when
// `storedWidth` × `storedHeight` says so (0: the file's size), which only
// premultiplied pixels may be (multiplied here or in the file). `withAlpha`:
// the alpha of the pixels as stored is measured too. `into`: memory for the
// pixels, used when it holds at least decodeBytes(...) (kept by the caller's
// thread, see DecodeQueue::submit).
DecodedImage decodeImageFile(const std::string& path, int width, int height, bool multiply,
                             int storedWidth = 0, int storedHeight = 0, bool withAlpha = false,
                             std::vector<uint8_t> into = {});
// The bytes decodeImageFile writes its pixels into, for those arguments.
size_t decodeBytes(int width, int height, int storedWidth, int storedHeight);

// One file's decode, handed between the main thread and a worker.
class DecodeJob {
public:
    DecodeJob(std::string path, int width, int height, bool multiply, int storedWidth = 0,
              int storedHeight = 0);
    // True once a worker has finished it; the pixels are then ready to take.
    bool isDone() const { return m_done.load(std::memory_order_acquire); }
    // Nobody wants the pixels any more (the texture went or let them go): a
    // worker that has not started on it skips it.
    void abandon() { m_abandoned.store(true, std::memory_order_relaxed); }

private:
    friend class DecodeQueue;
    enum class State { Queued, Decoding, Done };
    const std::string m_path;
    const int m_width, m_height;
    const bool m_multiply;
    const int m_storedWidth, m_storedHeight;
    std::vector<uint8_t> m_pixels;  // memory for the pixels, taken by the decode
    State m_state = State::Queued;  // under the queue's lock
    DecodedImage m_result;          // written by whoever decodes, before Done; read after
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_abandoned{false};
};

// Worker threads that decode pictures before they are drawn: the texture
// cache queues a file as soon as a scene asks for it, so its pixels are ready
// (or being made) when the first frame needs them. The main thread never
// waits for the queue's order: a picture needed before a worker has started
// on it is decoded at once on the main thread; while a worker decodes one,
// the main thread decodes the next queued ones, then waits. Pixels are the
// file's either way, so what a frame shows never depends on which thread
// decoded what, or when. A job also measures the picture's alpha (its
// visible box, whether it is opaque), so the upload only reads it.
//
// Threads: jobs are queued and claimed under one lock; a job's pixels are
// written only by the one thread that claimed it and read only after it is
// Done (under the same lock, or after `isDone` with acquire order). Nothing
// else is shared: decoding reads the file by its full path, without the
// engine's file utilities or log (errors travel back in the result and are
// logged by the main thread when it takes the pixels).
//
// Memory: a job's pixels are allocated by the thread that submits it (the
// main thread), not by the worker. With glibc every thread mallocs from a heap
// of its own; pixels made on a worker and freed on the main thread once
// uploaded went back to that worker's heap, where only that worker's next
// decode could use them (4 workers held 15 MB so, free, at the peak of a run
// through every activity), while the driver's copies of the pictures grew the
// main thread's heap. Allocated where they are freed, a scene's decodes and
// its textures reuse one another's memory. Only the address space is taken
// at submit: the pages are written (and so held) by the decode.
class DecodeQueue {
public:
    static DecodeQueue& instance();
    ~DecodeQueue();

    // Starts decoding ahead with `workers` threads; with none, jobs wait to be
    // claimed by the main thread (tests of that path). `multiply`: decode
    // pictures premultiplied, as the renderer uploads them.
    void start(int workers, bool multiply);
    // Joins the workers; queued jobs stay and are decoded when asked for.
    // Later pictures are decoded on demand.
    void stop();
    bool isOn() const { return m_on; }
    bool multiplies() const { return m_multiply; }
    // A sensible number of workers for this machine (1 to 4).
    static int defaultWorkers();

    // Queues a file; nullptr when decoding ahead is off. `premultipliedFile`:
    // its colours are multiplied already, so they are left alone. The stored
    // size as decodeImageFile's.
    std::shared_ptr<DecodeJob> submit(const std::string& path, int width, int height, bool premultipliedFile,
                                      int storedWidth = 0, int storedHeight = 0);
    // The job's pixels, now (main thread): taken when done, decoded here when
    // no worker has started; while a worker decodes them, this thread decodes
    // other queued jobs, and waits only when none is left.
    DecodedImage finish(const std::shared_ptr<DecodeJob>& job);
    // Returns once one of `jobs` is done (main thread, waiting for several
    // pictures, whichever comes first). Rather than sit idle it decodes a
    // queued job here first, one of those when it can, and returns after it.
    void awaitAny(const std::vector<std::shared_ptr<DecodeJob>>& jobs);
    // Jobs waiting for a worker (tests).
    size_t queued() const;

private:
    DecodeQueue() = default;
    void work();
    static void decode(DecodeJob& job);
    // Decodes a job taken off the queue with the lock held: the lock is let go
    // while it decodes and held again when the job is marked done.
    void decodeTaken(DecodeJob& job, std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;      // a job was queued, or the workers must stop
    std::condition_variable m_finished;  // a job is done
    std::deque<std::shared_ptr<DecodeJob>> m_queue;
    std::vector<std::thread> m_workers;
    bool m_stopping = false;
    bool m_on = false;        // main thread only
    bool m_multiply = false;  // main thread only
};

}  // namespace stage
