// Ctrl-break: Ctrl+C, Ctrl+Break, SIGINT and the window's close button.
//
// The request is noted when it comes and delivered at the next console call (a key test or
// read, a mouse call, a wait), never inside a signal handler.
#pragma once

using BreakHandler = void (*)();

// Installs the handler; null ignores ctrl-break.
void set_break_handler(BreakHandler handler);

// Delivers a pending request now, when there is one; the console calls do this themselves.
void deliver_break_request();
