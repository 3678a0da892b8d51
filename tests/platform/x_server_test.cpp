// The virtual X servers of the window tests: started side by side, each has a display of its own
// and still takes clients after it has said it is ready. Skipped only where Xvfb is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/support/process_helpers.h"
#include "tests/support/x_server.h"

namespace {

TEST(VirtualXServer, ServersStartedSideBySideEachKeepADisplayOfTheirOwn) {
  if (!x_tools_installed()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const std::string directory = make_test_directory();
  ASSERT_FALSE(directory.empty());
  XServer servers[6];
  for (XServer& server : servers) start_x_server(server);
  std::set<std::string> displays;
  for (const XServer& server : servers) {
    EXPECT_FALSE(server.display.empty()) << server.failure;
    displays.insert(server.display);
  }
  EXPECT_EQ(displays.size(), std::size(servers));
  // Once all have started, none has ended since it said it was ready.
  for (const XServer& server : servers) {
    std::string answer;
    EXPECT_TRUE(process_running(server.pid)) << server.display;
    EXPECT_TRUE(x_server_answers(server, directory, answer)) << server.display << ": " << answer;
  }
  for (XServer& server : servers) stop_x_server(server);
  std::filesystem::remove_all(directory);
}

}  // namespace
