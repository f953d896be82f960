#include "core/frame/program.h"
#include "fifth/flow.h"

int main() { return dosing::RunProgram(fifth::Run); }
