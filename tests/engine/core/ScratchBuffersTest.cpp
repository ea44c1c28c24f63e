#include "engine/core/ScratchBuffers.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Nested leases get containers of their own; a later lease at the same level gets the same container back,
// empty and with its capacity kept.
TEST(ScratchBuffersTest, NestedLeasesAreDistinctAndReuseTheirContainers) {
    Engine::ScratchBuffers<std::vector<int>> buffers;
    const int* outerData = nullptr;
    {
        auto outer = buffers.Take();
        outer->assign(100, 1);
        outerData = outer->data();
        auto inner = buffers.Take();
        EXPECT_TRUE(inner->empty());
        EXPECT_NE(&*inner, &*outer);
        inner->push_back(2);
        EXPECT_EQ(outer->size(), 100u);
    }
    auto again = buffers.Take();
    EXPECT_TRUE(again->empty());
    EXPECT_GE(again->capacity(), 100u);
    again->push_back(3);
    EXPECT_EQ(again->data(), outerData);
}

} // namespace
