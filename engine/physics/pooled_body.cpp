#include "engine/physics/detail/pooled_body.h"

#include <memory>
#include <mutex>
#include <vector>

namespace engine::physics_detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // the address sanitizer sees each body's own allocation
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

struct alignas(16) Slot {
  unsigned char bytes[sizeof(PooledRigidBody)];
};

constexpr std::size_t kSlabSlots = 64;

struct Pool {
  std::mutex mutex;
  std::vector<void*> free;  // the next one handed out is at the back
  std::vector<std::unique_ptr<Slot[]>> slabs;
};

// Lives as long as the process: a body may be freed during static destruction.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

}  // namespace

void* PooledRigidBody::operator new(std::size_t size) {
  if (!kPooled) return btAlignedAlloc(size, 16);
  (void)size;  // always sizeof(PooledRigidBody): the class is final
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  if (pool.free.empty()) {
    auto slab = std::make_unique<Slot[]>(kSlabSlots);
    for (std::size_t i = kSlabSlots; i-- > 0;) pool.free.push_back(&slab[i]);  // handed out in address order
    pool.slabs.push_back(std::move(slab));
  }
  void* memory = pool.free.back();
  pool.free.pop_back();
  return memory;
}

void PooledRigidBody::operator delete(void* memory) {
  if (!memory) return;
  if (!kPooled) {
    btAlignedFree(memory);
    return;
  }
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  pool.free.push_back(memory);
}

}  // namespace engine::physics_detail
