/*
 * Holds the import's two global flags and routes its clock and event pumping through replaceable
 * functions, falling back to the steady clock and Qt's event loop.
 */
#include "editing/import_state.h"

#include <QCoreApplication>

#include <chrono>

namespace vyro {

bool gAddingWebPage = false;
bool gAddingMedia = false;

namespace editing {
namespace {
std::function<int64_t()> g_now;
std::function<void()> g_pump;
}  // namespace

void SetImportClock(std::function<int64_t()> nowMs, std::function<void()> pump) {
  g_now = std::move(nowMs);
  g_pump = std::move(pump);
}

int64_t ImportNowMs() {
  if (g_now) return g_now();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void ImportPump() {
  if (g_pump)
    g_pump();
  else
    QCoreApplication::processEvents();
}
}  // namespace editing

void ResetImportState() {
  gAddingWebPage = false;
  gAddingMedia = false;
  // Empty functions fail the tests in ImportNowMs and ImportPump, so both use their defaults
  // again.
  editing::SetImportClock({}, {});
}

}  // namespace vyro
