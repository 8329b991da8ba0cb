// The web control's real backend is a module of its own: a program that shows no page never maps
// Qt WebEngine.
#include "platform/webview/webview.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace vyro::webview {
namespace {

bool Mapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(library) != std::string::npos) return true;
  return false;
}

TEST(WebViewModule, AProgramThatMakesNoRealPageNeverMapsQtWebEngine) {
  // Simulated pages, as the window tests make them, leave the real backend unopened too.
  {
    ScopedSimulation sim;
    WebBrowser browser;
    browser.Navigate("https://www.vyroplex.example/");
    sim->advance(1000);
  }
  EXPECT_FALSE(WebEngineLoaded());
  EXPECT_FALSE(Mapped("libQt6WebEngineCore"));
  EXPECT_FALSE(Mapped("libvyro_webengine"));
}

}  // namespace
}  // namespace vyro::webview
