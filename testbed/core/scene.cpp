#include "testbed/core/scene.h"

namespace zelto::testbed {

const Scene& standInScene() {
  static const Scene scene{
      {{45.4750, 13.6130, 2.0}, 150.0, 1200.0, 30.0},
      {45.4714, 13.6196, 22.0},
      2.0,
  };
  return scene;
}

Vec3 localFromGeo(const GeoPosition& origin, const GeoPosition& position) {
  // Longitude degrees are scaled at the origin's latitude, so the frame suits short distances.
  const double east = wrapLongitudeDeg(position.longitudeDeg - origin.longitudeDeg) *
                      metresPerDegreeLongitude(origin.latitudeDeg);
  const double north = (position.latitudeDeg - origin.latitudeDeg) * sim::kMetresPerDegreeLatitude;
  return {east, position.altitudeMetres - origin.altitudeMetres, north};
}

}  // namespace zelto::testbed
