// Which drop chooses a log, the same for every backend.
#include "ui/toolkit/Controls.h"

namespace ui {

std::optional<logconv::Text> DroppedFile(logconv::FileSystem& files,
                                         const std::vector<logconv::Text>& paths) {
  if (paths.size() != 1 || paths[0].empty()) return std::nullopt;
  logconv::EntryKind kind = logconv::EntryKind::kNothing;
  if (files.LookUp(paths[0], kind) == 0 && kind == logconv::EntryKind::kFolder) return std::nullopt;
  return paths[0];
}

}  // namespace ui
