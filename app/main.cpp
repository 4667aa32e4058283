/*
 * Runs the program and returns its result as the exit code.
 */
#include "app/program.hpp"

int main(int argc, char** argv) { return pelto::runProgram(argc, argv); }
