// keys.bind: any bytes are either refused whole, leaving the table as it was, or give a table
// that survives a save and reload unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "input/keys_bind.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zelto::input;
  BindingLists lists = BindingLists::defaults();
  lists.addKey(kSaveViewpoint, {0x53, kModCtrl});
  lists.addAxis(kAxisZoom, {0, 0, 0, 5, 0, 10, 0, 1});
  const BindingLists before = lists;
  if (!applyKeysBind(std::span(data, size), lists)) {
    if (!(lists == before)) std::abort();  // a refused file changes nothing
    return 0;
  }
  BindingLists reread;
  if (!applyKeysBind(serializeKeysBind(lists), reread) || !(reread == lists)) std::abort();
  return 0;
}
