// The link between a program and the monitor window that shows its screen.
#pragma once

// Starts the monitor for this screen unless it runs or the screen is headless, and waits until
// it shows a window or has failed. False when no window can be shown; the screen is then
// private again. The monitor is meridova-monitor beside the running program, or the program
// that MERIDOVA_MONITOR names.
bool ensure_monitor();

// Called by the console calls: when the monitor that showed this screen has gone, the program
// ends at once (its work files stay).
void check_monitor_alive();
