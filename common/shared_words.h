// Whole-word access to memory that another thread or process changes under us.
//
// The view block's protocols rest on aligned 4-byte words being read and written whole and in
// program order around the sequence words. These helpers make each access a real 32-bit load or
// store that the compiler may neither split, merge nor move across the sequence accesses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zelto {

// A word that may alias any object (pose records, doubles) in the shared block.
typedef std::uint32_t __attribute__((may_alias)) SharedWord;

inline std::uint32_t loadWordAcquire(const void* word) {
  return __atomic_load_n(static_cast<const SharedWord*>(word), __ATOMIC_ACQUIRE);
}
inline std::uint32_t loadWordRelaxed(const void* word) {
  return __atomic_load_n(static_cast<const SharedWord*>(word), __ATOMIC_RELAXED);
}
inline void storeWordRelease(void* word, std::uint32_t value) {
  __atomic_store_n(static_cast<SharedWord*>(word), value, __ATOMIC_RELEASE);
}
inline void storeWordRelaxed(void* word, std::uint32_t value) {
  __atomic_store_n(static_cast<SharedWord*>(word), value, __ATOMIC_RELAXED);
}

// Copies `bytes` (a multiple of 4) out of shared memory word by word.
inline void loadWords(void* out, const void* shared, std::size_t bytes) {
  auto* dst = static_cast<unsigned char*>(out);
  const auto* src = static_cast<const unsigned char*>(shared);
  for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
    const std::uint32_t w = loadWordRelaxed(src + i);
    std::memcpy(dst + i, &w, 4);
  }
}

// Copies `bytes` (a multiple of 4) into shared memory word by word.
inline void storeWords(void* shared, const void* in, std::size_t bytes) {
  auto* dst = static_cast<unsigned char*>(shared);
  const auto* src = static_cast<const unsigned char*>(in);
  for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
    std::uint32_t w;
    std::memcpy(&w, src + i, 4);
    storeWordRelaxed(dst + i, w);
  }
}

// Orders the loads before it ahead of every access after it (the reader's check of a sequence).
inline void acquireFence() { __atomic_thread_fence(__ATOMIC_ACQUIRE); }
// Orders the stores before it ahead of the stores after it (the writer's odd sequence first).
inline void releaseFence() { __atomic_thread_fence(__ATOMIC_RELEASE); }

}  // namespace zelto
