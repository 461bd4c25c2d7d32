// Which dialog provider is in use.
#include "ui/toolkit/Dialogs.h"

namespace ui {

namespace {
DialogProvider* current = nullptr;
}  // namespace

DialogProvider& Dialogs() {
  return current ? *current : NativeDialogs();
}

ScopedDialogProvider::ScopedDialogProvider(DialogProvider& replacement) : previous_(current) {
  current = &replacement;
}

ScopedDialogProvider::~ScopedDialogProvider() {
  current = previous_;
}

}  // namespace ui
