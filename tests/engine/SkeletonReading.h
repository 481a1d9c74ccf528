#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"

namespace stage::test {

// A skeleton read from JSON text as a test writes it; a file the reader refuses
// fails the test with the reader's reason. Notes on what it kept empty or skipped
// go to *notes.
struct SkeletonReadOptions {
    std::string* notes = nullptr;
    std::shared_ptr<SkeletonAtlas> atlas = nullptr;
    float scale = 1;
};

inline std::shared_ptr<const SkeletonData> readSkeleton(const std::string& json,
                                                        SkeletonReadOptions options = {}) {
    auto data = std::make_shared<SkeletonData>();
    std::string error;
    EXPECT_TRUE(
        SkeletonJson::read(json, std::move(options.atlas), options.scale, *data, &error, options.notes))
        << error;
    return data;
}

}  // namespace stage::test
