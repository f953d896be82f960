/*
 * Hands auc::Run to the shared program frame, whose result becomes the exit status.
 */
#include "auc/flow.h"
#include "core/frame/program.h"

int main() { return dosing::RunProgram(auc::Run); }
