/*
 * Hands the theophylline screen loop to the shared program runner.
 */
#include "core/frame/program.h"
#include "theophylline/flow.h"

int main() { return dosing::RunProgram(theophylline::Run); }
