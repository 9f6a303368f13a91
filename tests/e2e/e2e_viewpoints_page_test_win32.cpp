// The viewpoints page as a user works it in a real flight, with real input: in the cockpit view
// the + of the interior list, a name typed into the name dialog; Export and Import answered in
// the system's own file dialogs; the import added to the aircraft's viewpoints. The aircraft's
// viewpoints.cam holds each step, and each message says what happened.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/utf8.h"
#include "resources/strings.h"
#include "tests/e2e/e2e_flight_win32.h"
#include "tests/support/file_dialog_answer_win32.h"
#include "viewpoints/cam_file.h"

namespace zelto::e2e {
namespace {

constexpr int kViewpointsPage = 0;
constexpr unsigned kExportTitle = 4404, kImportTitle = 4405, kExported = 4408, kAdded = 4412;

std::vector<std::string> interiorNames(const std::filesystem::path& file) {
  std::vector<std::string> names;
  const CamFileRead read = readCamFile(file.wstring());
  for (const Viewpoint& v : read.file.list(ViewKind::Interior).viewpoints) names.push_back(toUtf8(v.name));
  return names;
}

// Waits up to 10 s for the file to hold these interior viewpoints.
bool waitForNames(const std::filesystem::path& file, const std::vector<std::string>& names) {
  for (int i = 0; i < 100; ++i) {
    if (interiorNames(file) == names) return true;
    pumpMessages(100);
  }
  return false;
}

void typeLetters(Flight& flight, const std::string& upperCaseLetters) {
  for (char c : upperCaseLetters) flight.tapKey({static_cast<WORD>(c), false});
}

TEST(EndToEndViewpoints, AViewpointAddedOnThePageIsExportedAndImportedThroughTheSystemsFileDialogs) {
  Flight flight({true, flightSettings(), {}});
  test::MessageTrace messages(flight.dataFolder() / L"messages.txt");
  const std::filesystem::path viewpoints = flight.dataFolder() / L"camera_presets" / L"socata_tb9" / L"viewpoints.cam";
  std::string failure;
  ASSERT_TRUE(flight.start(failure)) << failure;
  ASSERT_TRUE(flight.waitForLogLine("Viewports: aircraft socata_tb9", 10000)) << flight.logText();
  ASSERT_TRUE(flight.waitTraceSeconds(1.5));  // the cockpit has been entered

  const HWND zelto = FindWindowW(test::kZeltoWindowClass, nullptr);
  ASSERT_NE(zelto, nullptr);
  ASSERT_TRUE(flight.clickInZelto("page." + std::to_string(kViewpointsPage)));
  ASSERT_TRUE(flight.clickInZelto("viewpoints.add.0")) << "the layout file names the page's buttons";
  pumpMessages(500);  // the name dialog takes the keyboard
  typeLetters(flight, "SEAT");
  flight.tapKey({VK_RETURN, false});
  ASSERT_TRUE(waitForNames(viewpoints, {"seat"})) << "added with its typed name\n" << flight.logText();

  const std::wstring exported = (flight.dataFolder() / L"shared.cam").wstring();
  {
    test::FileDialogAnswer answer(formatString(kExportTitle, L"socata_tb9"), exported);
    ASSERT_TRUE(flight.clickInZelto("viewpoints.export"));
    answer.wait();
    EXPECT_TRUE(answer.found()) << "the save dialog, titled with the aircraft";
  }
  std::optional<test::ShownMessage> shown = messages.next();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->text, formatString(kExported, L"socata_tb9", exported.c_str()));
  EXPECT_EQ(interiorNames(exported), std::vector<std::string>{"seat"});
  pumpMessages(300);
  test::answerMessage(zelto);

  {
    test::FileDialogAnswer answer(formatString(kImportTitle, L"socata_tb9"), exported);
    ASSERT_TRUE(flight.clickInZelto("viewpoints.import"));
    answer.wait();
    EXPECT_TRUE(answer.found()) << "the open dialog, titled with the aircraft";
  }
  pumpMessages(500);
  test::answerMessage(zelto);  // Add, the import question's first button
  shown = messages.next();
  ASSERT_TRUE(shown) << flight.logText();
  EXPECT_EQ(shown->text, formatString(kAdded, exported.c_str()));
  pumpMessages(300);
  test::answerMessage(zelto);
  EXPECT_TRUE(waitForNames(viewpoints, {"seat", "seat (2)"})) << "the file's viewpoint added beside its namesake";
  EXPECT_EQ(0, flight.closeZelto());
}

}  // namespace
}  // namespace zelto::e2e
