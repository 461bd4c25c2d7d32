// Quillbeck: rewrites the sent control groups of a Cabrillo contest log.
#include "ui/Shell.h"

int main(int argc, char** argv) {
  return ui::RunQuillbeck(argc, argv);
}
