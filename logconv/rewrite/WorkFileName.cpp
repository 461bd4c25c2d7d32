// Where a rewrite's work file lies.
#include "logconv/rewrite/WorkFileName.h"

#include "logconv/files/HostPath.h"

namespace logconv {

Text WorkFilePathFor(const Text& sourcePath) {
  return NameBeside(sourcePath, kWorkFileName);
}

}  // namespace logconv
