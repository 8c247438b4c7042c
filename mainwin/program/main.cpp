// The program ptl.

#include "mainwin/program/program_start.h"

int main(int argc, char** argv) {
    return ProgramMain(argc, argv);
}
