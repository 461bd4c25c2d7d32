// Must not compile: what a Cabrillo log holds stands below the rewrite, and the Cabrillo room's
// link line gives it no way up to the rewrite's headers.
#include "logconv/rewrite/RewriteOptions.h"
