/*
 * Starts, restarts or stops the head-sample receiver to match the user's choices, then tells the
 * camera whether head tracking is really in effect.
 */
#include "app/head_tracking_win32.h"

namespace zelto {

void HeadTracking::apply(const headtrack::HeadTrackSettings& settings) {
  const bool sameSocket = listeningWith_ && listeningWith_->port == settings.port &&
                          listeningWith_->allAddresses == settings.allAddresses;
  if (!settings.on) {
    receiver_.stop();
    listeningWith_.reset();
  } else if (!sameSocket) {
    receiver_.stop();
    listeningWith_.reset();
    unsigned long error = 0;
    if (receiver_.start(settings.port, settings.allAddresses, error)) listeningWith_ = settings;
  }
  headtrack::HeadTrackSettings forCamera = settings;
  // Turned on but listening failed: the camera is told off, and the next apply tries again because
  // no socket is recorded.
  forCamera.on = settings.on && listeningWith_.has_value();
  camera_.setHeadTracking(forCamera);
}

}  // namespace zelto
