#pragma once
// Memory for the scene objects of one application: blocks of one size, carved in order from
// slabs of 64 KiB and handed out again from a free list. Objects made together lie together, so
// a pass over a scene walks memory in order instead of jumping about the heap.
//   ObjectPool* pool = ObjectPool::Make(sizeof(SceneObject));
//   void* p = pool->Allocate();   ...   ObjectPool::Free(p);   // any block, from its slab
//   pool->Release();              // the owner is done; the pool goes with its last block
// Main thread only, like the objects it holds. A freed block is poisoned for the address
// sanitizer until it is handed out again.

#include <cstddef>

namespace engine {

class ObjectPool {
 public:
  static ObjectPool* Make(size_t blockSize);
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  void* Allocate();
  static void Free(void* block);
  void Release();

  size_t BlockSize() const { return blockSize_; }
  size_t BlocksInUse() const { return inUse_; }

 private:
  struct Slab;
  explicit ObjectPool(size_t blockSize);
  ~ObjectPool();
  void AddSlab();

  size_t blockSize_;
  size_t inUse_ = 0;
  bool released_ = false;
  void* free_ = nullptr;   // freed blocks, the last freed first
  char* fresh_ = nullptr;  // the newest slab's blocks never handed out, from here
  char* freshEnd_ = nullptr;
  Slab* slabs_ = nullptr;
};

}  // namespace engine
