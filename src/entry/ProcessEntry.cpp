/*
 * Process entry point; the engine's WinMain result becomes the exit code.
 */
#include "runtime/WinMain.hpp"

int main() { return orb::WinMain(); }
