// GDI+ for a test suite's toolkit windows, which draw their images with it, as the programs do:
// startGdiplus() from SetUpTestSuite, stopGdiplus() from TearDownTestSuite.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

namespace zelto::test {

inline ULONG_PTR& gdiplusToken() {
  static ULONG_PTR token = 0;
  return token;
}

inline void startGdiplus() {
  Gdiplus::GdiplusStartupInput input;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplusToken(), &input, nullptr), Gdiplus::Ok);
}

inline void stopGdiplus() { Gdiplus::GdiplusShutdown(gdiplusToken()); }

}  // namespace zelto::test
