// The file-open dialog's settings, the same for every backend.
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Dialogs.h"

namespace ui {

bool TOpenDialog::Execute() {
  const auto chosen = Dialogs().ChooseFile(Filter, FilterIndex, FileName);
  if (!chosen) return false;
  // The current folder is left as the system's dialog leaves it: the rewrite finds the log's
  // folder from the log's full name.
  FileName = *chosen;
  return true;
}

}  // namespace ui
