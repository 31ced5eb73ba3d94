// The window tests' program runner, built into this folder's window tests as well.
#include "window/running_program_window.cpp"
