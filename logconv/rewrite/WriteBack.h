// The end of every rewrite: the log, already cut short, refilled from the work file, made
// sure of, and the work file erased.
#pragma once

#include "logconv/base/Text.h"
#include "logconv/files/FileSystem.h"
#include "logconv/files/LineFile.h"

namespace logconv {

// Refills log (open for writing and cut short) from work (open for reading at its first
// byte), makes it durable, and reads it back: it must hold exactly the work file's bytes, and
// its name must still name it. Then the log is closed and the work file erased. Every failure
// but the last step's leaves the work file, which then holds the only whole copy of the new
// log, and the message says so.
// Bytes that another program wrote into the log meanwhile stay where they are and are kept in
// a new file beside it too, "LOG.from-another-program", which the words name.
void WriteBack(FileSystem& files, LineFile& work, LineFile& log);

// A failure once the log has been cut short: where the whole new log is.
Text LogIncompleteMessage(const Text& cause);

}  // namespace logconv
