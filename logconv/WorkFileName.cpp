// Where a rewrite's work file lies.
#include "logconv/WorkFileName.h"

#include "logconv/HostText.h"

namespace logconv {

Text WorkFilePathFor(const Text& sourcePath) {
  return TextOf((PathOf(sourcePath).parent_path() / kWorkFileName).make_preferred());
}

}  // namespace logconv
