/*
 * Hands out blocks of one size from aligned slabs and takes them back onto a free list threaded
 * through the blocks themselves. Allocate prefers a freed block, then the unused rest of the
 * newest slab, and adds a slab only when both are used up. Slabs are returned only when the whole
 * pool goes, which needs both Release and the return of the last block.
 */
#include "engine/core/object_pool.h"

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_POOL_ASAN 1
#endif
#endif

#ifdef ENGINE_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define ENGINE_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ENGINE_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ENGINE_POOL_POISON(p, n) ((void)(p), (void)(n))
#define ENGINE_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {
constexpr size_t kSlabSize = 64 * 1024;  // also the slabs' alignment: a block finds its slab
constexpr size_t kLine = 64;
}  // namespace

// The head of a slab, in its first line; the blocks follow.
struct ObjectPool::Slab {
  ObjectPool* pool;
  Slab* next;
};

ObjectPool* ObjectPool::Make(size_t blockSize) { return new ObjectPool(blockSize); }

// Rounds up to whole 64-byte lines, so 100 bytes become 128. A size of 0 is refused, as is one
// that would leave fewer than four blocks to a slab.
ObjectPool::ObjectPool(size_t blockSize) : blockSize_((blockSize + kLine - 1) / kLine * kLine) {
  if (blockSize_ == 0 || blockSize_ > (kSlabSize - kLine) / 4)
    throw std::invalid_argument("ObjectPool: blocks of " + std::to_string(blockSize) + " bytes do not fit its slabs");
}

ObjectPool::~ObjectPool() {
  while (slabs_) {
    Slab* next = slabs_->next;
    ENGINE_POOL_UNPOISON(slabs_, kSlabSize);
    ::operator delete(static_cast<void*>(slabs_), std::align_val_t(kSlabSize));
    slabs_ = next;
  }
}

void ObjectPool::AddSlab() {
  void* memory = ::operator new(kSlabSize, std::align_val_t(kSlabSize));
  auto* slab = new (memory) Slab{this, slabs_};
  slabs_ = slab;
  fresh_ = static_cast<char*>(memory) + kLine;
  // Only whole blocks count: with 128-byte blocks, 65472 / 128 gives 511, and the last 64 bytes
  // stay unused.
  freshEnd_ = fresh_ + (kSlabSize - kLine) / blockSize_ * blockSize_;
  ENGINE_POOL_POISON(fresh_, static_cast<size_t>(freshEnd_ - fresh_));
}

void* ObjectPool::Allocate() {
  void* block;
  if (free_) {
    block = free_;
    // The link to the next free block lies in this block's first bytes, so it must be unpoisoned
    // before it is read.
    ENGINE_POOL_UNPOISON(block, blockSize_);
    free_ = *static_cast<void**>(block);
  } else {
    if (fresh_ == freshEnd_) AddSlab();
    block = fresh_;
    fresh_ += blockSize_;
    ENGINE_POOL_UNPOISON(block, blockSize_);
  }
  ++inUse_;
  return block;
}

void ObjectPool::Free(void* block) {
  if (!block) return;
  // Slabs are aligned to their own size, so clearing the low 16 bits of a block's address gives
  // the slab's head, and from there the pool.
  auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t{kSlabSize} - 1));
  ObjectPool* pool = slab->pool;
  *static_cast<void**>(block) = pool->free_;
  pool->free_ = block;
  ENGINE_POOL_POISON(block, pool->blockSize_);
  // The pool may be gone after this line.
  if (--pool->inUse_ == 0 && pool->released_) delete pool;
}

// With blocks still in use the pool lives on until Free takes back the last one.
void ObjectPool::Release() {
  released_ = true;
  if (inUse_ == 0) delete this;
}

}  // namespace engine
