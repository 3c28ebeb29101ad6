#include "platform/THugePageAllocator.h"
#include "platform/THugePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// Blocks start on a huge-page boundary, read as zeros and take writes to
// their last byte, whatever their size.
TEST(THugePages, BlocksAreAlignedZeroedAndWritable) {
  EXPECT_EQ(THugePages::Map(0), nullptr);
  const std::size_t Page = THugePages::PageSize;
  for (const std::size_t Bytes : {std::size_t{1}, Page - 1, Page, 5 * Page + 3}) {
    SCOPED_TRACE(Bytes);
    auto* Block = static_cast<unsigned char*>(THugePages::Map(Bytes));
    ASSERT_NE(Block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(Block) % Page, 0u);
    EXPECT_EQ(Block[0], 0);
    EXPECT_EQ(Block[Bytes - 1], 0);
    std::memset(Block, 0xA5, Bytes);
    EXPECT_EQ(Block[Bytes - 1], 0xA5);
    THugePages::Unmap(Block, Bytes);
  }
}

// A table that grows past a huge page, and one that shrinks back below it,
// keeps every value across the moves between the two kinds of memory.
TEST(THugePageAllocator, TablesKeepTheirValuesAcrossGrowth) {
  THugeVector<int64_t> Table;
  const int64_t Count = 3 * static_cast<int64_t>(THugePages::PageSize / sizeof(int64_t)) + 7;
  for (int64_t I = 0; I < Count; ++I) Table.push_back(I * 3);
  for (int64_t I = 0; I < Count; I += 997) ASSERT_EQ(Table[static_cast<std::size_t>(I)], I * 3);
  EXPECT_EQ(Table.back(), (Count - 1) * 3);
  Table.resize(10);
  Table.shrink_to_fit();
  EXPECT_EQ(Table[9], 27);
  THugeVector<int64_t> Copy(Table);
  EXPECT_EQ(Copy, Table);
}
