/*
 * Fills a run's settings from environment variables, taking the running program's own folder when
 * no suite folder is named.
 */
#include "core/session.h"

#include <cstdlib>
#include <system_error>

namespace dosing {
namespace {

// An unset variable reads as empty, so callers test for both at once.
std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

}  // namespace

Settings Settings::FromEnvironment() {
  Settings settings;
  if (std::string printer = Setting("DOSING_PRINTER"); !printer.empty()) settings.printer = printer;
  settings.pdfFolder = Setting("DOSING_PDF_DIR");
  if (std::string suite = Setting("DOSING_SUITE_DIR"); !suite.empty()) {
    settings.suiteDir = suite;
  } else {
    std::error_code error;
    // With an error code a failed read does not throw; the current folder is used instead.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    settings.suiteDir = !error ? self.parent_path() : std::filesystem::current_path(error);
  }
  return settings;
}

}  // namespace dosing
