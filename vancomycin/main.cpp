/*
 * Returns what RunProgram gives for the vancomycin flow as the exit status.
 */
#include "core/frame/program.h"
#include "vancomycin/flow.h"

int main() { return dosing::RunProgram(vancomycin::Run); }
