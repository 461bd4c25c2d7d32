// The file-open dialog's settings, the same for every backend.
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/Dialogs.h"

namespace ui {

bool TOpenDialog::Execute() {
  const auto chosen = Dialogs().ChooseFile(Filter, FilterIndex, FileName);
  if (!chosen) return false;
  FileName = *chosen;
  return true;
}

}  // namespace ui
