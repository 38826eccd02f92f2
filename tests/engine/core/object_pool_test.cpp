#include "engine/core/object_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

using engine::ObjectPool;

namespace {

TEST(ObjectPoolTest, BlocksOfTwoPoolsOverManySlabsGoBackToTheirOwnPool) {
  ObjectPool* a = ObjectPool::Make(200);  // rounded up to whole cache lines
  ObjectPool* b = ObjectPool::Make(64);
  EXPECT_EQ(a->BlockSize(), 256u);
  std::vector<void*> fromA, fromB;
  for (int i = 0; i < 1000; ++i) {  // several slabs each
    fromA.push_back(a->Allocate());
    fromB.push_back(b->Allocate());
    std::memset(fromA.back(), 0xA, a->BlockSize());
    std::memset(fromB.back(), 0xB, b->BlockSize());
  }
  std::set<void*> distinct(fromA.begin(), fromA.end());
  distinct.insert(fromB.begin(), fromB.end());
  EXPECT_EQ(distinct.size(), 2000u);
  for (void* p : fromA) EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
  EXPECT_EQ(static_cast<char*>(fromA[1]) - static_cast<char*>(fromA[0]), 256);  // in the order made

  // Freed in any order, each block returns to its pool, which hands out the last freed first.
  for (size_t i = 0; i < fromA.size(); i += 2) ObjectPool::Free(fromA[i]);
  for (void* p : fromB) ObjectPool::Free(p);
  EXPECT_EQ(a->BlocksInUse(), 500u);
  EXPECT_EQ(b->BlocksInUse(), 0u);
  EXPECT_EQ(a->Allocate(), fromA[998]);
  EXPECT_EQ(b->Allocate(), fromB[999]);
  b->Release();                  // still holds a block
  ObjectPool::Free(fromB[999]);  // the last one: the pool goes with it
  a->Release();
  for (size_t i = 1; i < fromA.size(); i += 2) ObjectPool::Free(fromA[i]);
  ObjectPool::Free(fromA[998]);
}

}  // namespace
