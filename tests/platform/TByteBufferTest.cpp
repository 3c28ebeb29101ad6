#include "platform/TByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

// Small buffers come from new, large ones from the system; both hold every
// byte they were given and move without copying.
TEST(TByteBuffer, HoldsItsBytesAndMoves) {
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096},
                           (std::size_t{2} << 20) + 1, std::size_t{5} << 20}) {
    SCOPED_TRACE(size);
    TByteBuffer buffer(size);
    ASSERT_EQ(buffer.Size(), size);
    if (size > 0) {
      std::memset(buffer.Data(), 'x', size);
      buffer.Data()[size - 1] = 'y';
    }
    const char* data = buffer.Data();
    TByteBuffer moved(std::move(buffer));
    EXPECT_EQ(buffer.Size(), 0u);
    EXPECT_EQ(moved.Data(), data);
    EXPECT_EQ(moved.View(), size == 0 ? std::string() : std::string(size - 1, 'x') + "y");
    TByteBuffer assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.Size(), size);
    EXPECT_EQ(assigned.Data(), data);
  }
}
