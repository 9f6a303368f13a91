#include "app/head_tracking_win32.h"

#include <vector>

#include "app/app_folders.h"
#include "app/log.h"
#include "common/whole_file.h"

namespace zelto {

void HeadTracking::start() {
  const std::optional<std::wstring> folder = dataFolder();
  if (!folder) return;
  std::vector<std::uint8_t> bytes;
  const std::wstring path = *folder + L"\\" + std::wstring(std::begin(headtrack::kHeadTrackFileName),
                                                           std::end(headtrack::kHeadTrackFileName) - 1);
  headtrack::HeadTrackSettings settings;
  switch (readWholeFile(path, 4096, bytes)) {
    case FileReadStatus::Missing:
      return;  // never set up: off
    case FileReadStatus::Unreadable:
      logf("%s unreadable: head tracking off", headtrack::kHeadTrackFileName);
      return;
    case FileReadStatus::Read:
      if (!headtrack::parseHeadTrackSettings(bytes, settings)) {
        logf("%s unreadable: head tracking off", headtrack::kHeadTrackFileName);
        return;
      }
  }
  if (!settings.on) return;
  unsigned long error = 0;
  if (receiver_.start(settings.port, settings.allAddresses, error)) camera_.setHeadTracking(settings);
}

}  // namespace zelto
