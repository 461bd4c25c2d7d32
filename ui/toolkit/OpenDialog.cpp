// The file-open dialog's settings, the same for every backend.
#include "logconv/HostText.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Dialogs.h"

namespace ui {

bool TOpenDialog::Execute() {
  const auto chosen = Dialogs().ChooseFile(Filter, FilterIndex, FileName);
  if (!chosen) return false;
  FileName = *chosen;
  // As the Windows dialog leaves it, on every system: the chosen file's folder is current.
  // Nothing relies on it (the rewrite finds the log's folder from its full name), so a folder
  // that cannot be entered is left to the rewrite, which meets it and says why.
  (void)logconv::EnterFolderOf(FileName);
  return true;
}

}  // namespace ui
