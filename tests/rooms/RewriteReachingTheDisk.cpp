// Must not compile: the rewrite is given its file system, and its link line gives it no way to
// the host's file layer beneath.
#include "logconv/files/host/HostFileSystem.h"
