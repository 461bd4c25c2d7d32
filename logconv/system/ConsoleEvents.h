// The Windows console's control events as the stop handler answers them: Ctrl-C and
// Ctrl-Break ask the run to stop and are taken; a close, a logoff or a shutdown asks it too,
// and is answered only once the run is over, when the system then ends the process.
#pragma once

namespace logconv {

// The handler that StopOnSignals installs, given one event (CTRL_C_EVENT ...) as the system
// gives it; nonzero where the event is taken. Only on Windows.
int AnswerConsoleEvent(unsigned long event);

}  // namespace logconv
