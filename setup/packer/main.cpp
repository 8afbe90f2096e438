/*
 * Runs the packer with the command line, standard output and standard error.
 */
#include <iostream>

#include "Packer.h"

int main(int argc, char** argv) { return setuppack::RunPacker(argc, argv, std::cout, std::cerr); }
