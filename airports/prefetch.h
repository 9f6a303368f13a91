// A hint that the bytes at an address are wanted soon: the walks over the world's scenery and
// its ident map ask for the next piece while working on this one.
#pragma once

namespace zelto::airports {

inline void prefetch(const void* at) {
#if defined(__GNUC__)
  __builtin_prefetch(at);
#else
  (void)at;
#endif
}

}  // namespace zelto::airports
