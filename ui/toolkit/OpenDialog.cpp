// The file-open dialog's settings, the same for every backend.
#include "logconv/HostText.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Dialogs.h"

namespace ui {

bool TOpenDialog::Execute() {
  const auto chosen = Dialogs().ChooseFile(Filter, FilterIndex, FileName);
  if (!chosen) return false;
  FileName = *chosen;
  // As the Windows dialog leaves it, on every system: the chosen file's folder is current,
  // which is where a rewrite puts its work file.
  logconv::EnterFolderOf(FileName);
  return true;
}

}  // namespace ui
