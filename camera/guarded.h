// A small record shared between threads, copied whole under its own lock.
#pragma once

#include <mutex>

namespace zelto::camera {

template <class T>
class Guarded {
 public:
  T load() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return value_;
  }
  void store(const T& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    value_ = value;
  }
  // Runs `change` on the record under the lock (read-modify-write in one hold).
  template <class F>
  void modify(F change) {
    std::lock_guard<std::mutex> lock(mutex_);
    change(value_);
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

}  // namespace zelto::camera
