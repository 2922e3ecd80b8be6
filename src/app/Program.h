// The program's entry, shared by both backends.
#pragma once

// Looks for a running instance (waking it up if there is one) or creates the program's
// windows and runs the message loop; returns the process exit code.
int QuorvelMain();

// The two halves around the message loop. CreateProgramWindows returns false when another
// instance runs (it has been woken up instead).
bool CreateProgramWindows();
// Destroys every window, then starts the program again when the exit command asked for it.
void EndProgram();
