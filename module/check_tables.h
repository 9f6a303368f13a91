// The expected bytes of the supported simulator build, one table per checked library.
#pragma once

#include "module/code_check.h"

namespace zelto::module {

struct SimulatorBuildTables {
  const char* buildName;
  CodeCheckTable g3d;
  CodeCheckTable windowCamera;
  CodeCheckTable windowViewNames;
  CodeCheckTable sim1;
  CodeCheckTable panels;
  CodeCheckTable util;
};

// Defined by the generated check_tables_<build>.cpp that the build links in.
extern const SimulatorBuildTables kSupportedBuild;

}  // namespace zelto::module
