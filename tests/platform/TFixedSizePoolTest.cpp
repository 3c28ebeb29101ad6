#include "platform/TFixedSizePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

// Enough slots to fill blocks up to the largest size; each slot holds what was
// written to it whatever else is taken, on its alignment, and a slot given back
// is taken again before new memory.
TEST(TFixedSizePool, SlotsAreDistinctAlignedAndReused) {
  struct TCase {
    std::size_t Size;
    std::size_t Align;
  };
  for (const TCase Case : {TCase{1, 1}, TCase{24, 8}, TCase{88, 8}, TCase{100, 16}, TCase{3000, 16}}) {
    SCOPED_TRACE(Case.Size);
    TFixedSizePool Pool(Case.Size, Case.Align);
    const std::size_t Count = (std::size_t{6} << 20) / Case.Size + 10;
    std::vector<char*> Slots;
    for (std::size_t I = 0; I < Count; ++I) {
      char* Slot = static_cast<char*>(Pool.Take());
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(Slot) % Case.Align, 0u);
      std::memset(Slot, static_cast<int>(I % 251), Case.Size);
      Slots.push_back(Slot);
    }
    for (std::size_t I = 0; I < Count; ++I) {
      const char* Slot = Slots[I];
      ASSERT_EQ(Slot[0], static_cast<char>(I % 251));
      ASSERT_EQ(Slot[Case.Size - 1], static_cast<char>(I % 251));
    }
    std::set<void*> Given;
    for (std::size_t I = 0; I < Count; I += 3) {
      Pool.Give(Slots[I]);
      Given.insert(Slots[I]);
    }
    std::set<void*> Again;
    for (std::size_t I = 0; I < Given.size(); ++I) Again.insert(Pool.Take());
    EXPECT_EQ(Again, Given);
    Pool.Give(nullptr);
  }
}

#if defined(__SANITIZE_ADDRESS__)
#define POOL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_TEST_ASAN 1
#endif
#endif

// The address sanitizer sees a slot used after it went back, and one never
// taken, as it sees freed heap memory.
TEST(TFixedSizePool, UseOfASlotGivenBackIsReportedByTheSanitizer) {
#ifdef POOL_TEST_ASAN
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TFixedSizePool Pool(32);
        auto* Slot = static_cast<volatile char*>(Pool.Take());
        Pool.Give(const_cast<char*>(Slot));
        Slot[8] = 1;
      },
      "use-after-poison");
  EXPECT_DEATH(
      {
        TFixedSizePool Pool(32);
        auto* Slot = static_cast<volatile char*>(Pool.Take());
        Slot[40] = 1;  // the next slot, not yet taken
      },
      "use-after-poison");
#else
  GTEST_SKIP() << "only the sanitizer build watches slots";
#endif
}
