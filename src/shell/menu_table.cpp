/*
 * Finds menu rows by exact name and sends unknown names to one replaceable handler, or to the
 * error log when none is set.
 */
#include "shell/menu_table.h"

#include "store/error_log.h"

#include <string>

namespace vyro::menus {
namespace {

// A function-local static is built on first use, whatever the start-up order of other globals.
UnknownNameHandler& Handler() {
  static UnknownNameHandler handler;
  return handler;
}

}  // namespace

void SetUnknownNameHandler(UnknownNameHandler handler) { Handler() = std::move(handler); }

void ReportUnknownName(std::string_view name) {
  if (Handler()) {
    Handler()(name);
    return;
  }
  SubMain::LogError("The main window has no menu entry named '" + std::string(name) + "'", false, false);
}

const Row* Find(std::string_view name) {
  if (name.empty()) return nullptr;
  for (const Row& row : Tree)
    if (row.name == name) return &row;
  return nullptr;
}

}  // namespace vyro::menus
