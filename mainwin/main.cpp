// The program ptl.

#include "mainwin/program_start.h"

int main(int argc, char** argv) {
    return ProgramMain(argc, argv);
}
