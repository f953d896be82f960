/*
 * Runs the menu loop under the program frame, whose result becomes the exit status.
 */
#include "core/frame/program.h"
#include "added/flow.h"

int main() { return dosing::RunProgram(added::Run); }
