// Where a rewrite's work file lies.
#include "logconv/rewrite/WorkFileName.h"

#include "logconv/system/HostText.h"

namespace logconv {

Text WorkFilePathFor(const Text& sourcePath) {
  return TextOf((PathOf(sourcePath).parent_path() / kWorkFileName).make_preferred());
}

}  // namespace logconv
