// Which drop chooses a log, the same for every backend.
#include <filesystem>
#include <system_error>

#include "logconv/system/HostText.h"
#include "ui/toolkit/Controls.h"

namespace ui {

std::optional<logconv::Text> DroppedFile(const std::vector<logconv::Text>& paths) {
  if (paths.size() != 1 || paths[0].empty()) return std::nullopt;
  std::error_code ignored;
  if (std::filesystem::is_directory(logconv::PathOf(paths[0]), ignored)) return std::nullopt;
  return paths[0];
}

}  // namespace ui
