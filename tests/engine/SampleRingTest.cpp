/*
 * Checks that the byte ring keeps order and loses nothing, first step by step around the wrap,
 * then with a writer and a reader thread sharing one ring. Both tests rely on write and read
 * returning how many bytes they really moved, which may be fewer than asked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "engine/audio/SampleRing.h"

using stage::SampleRing;

TEST(SampleRing, HoldsWhatWasWrittenInOrderAcrossItsEnd) {
    SampleRing ring(6);  // room for 8
    ASSERT_EQ(ring.capacity(), 8u);
    const uint8_t first[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ring.write(first, 6), 6u);
    uint8_t out[8] = {};
    EXPECT_EQ(ring.read(out, 4), 4u);
    EXPECT_EQ(out[3], 4);

    // Six more reach past the end and wrap; only what fits goes in.
    const uint8_t second[] = {7, 8, 9, 10, 11, 12, 13};
    EXPECT_EQ(ring.writable(), 6u);
    // Bytes 5 and 6 are still unread, so 8 - 2 = 6 go in and the seventh, 13, stays out.
    EXPECT_EQ(ring.write(second, 7), 6u);
    EXPECT_EQ(ring.writable(), 0u);
    EXPECT_EQ(ring.read(out, 8), 8u);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(ring.read(out, 8), 0u) << "nothing is read twice";
}

TEST(SampleRing, AWriterAndAReaderThreadPassEveryByteOnceInOrder) {
    SampleRing ring(1024);
    constexpr size_t kTotal = 1 << 18;
    std::thread writer([&] {
        std::mt19937 random(1);
        std::vector<uint8_t> piece(700);
        size_t sent = 0;
        while (sent < kTotal) {
            size_t n = std::min<size_t>(1 + random() % piece.size(), kTotal - sent);
            // The value follows from the position in the stream, so the reader can work it out
            // alone: position 40 gives 280 mod 256 = 24.
            for (size_t i = 0; i < n; ++i) piece[i] = uint8_t((sent + i) * 7);
            size_t done = 0;
            while (done < n) done += ring.write(piece.data() + done, n - done);
            sent += n;
        }
    });
    std::mt19937 random(2);
    std::vector<uint8_t> piece(900);
    size_t received = 0, wrong = 0;
    while (received < kTotal) {
        size_t n = ring.read(piece.data(), 1 + random() % piece.size());
        for (size_t i = 0; i < n; ++i)
            if (piece[i] != uint8_t((received + i) * 7)) ++wrong;
        received += n;
    }
    writer.join();
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(ring.readable(), 0u);
}
