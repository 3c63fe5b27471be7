/*
 * Hands the command line to KalvoraStarten and returns its result as the exit code.
 */
#include "Programmstart.h"

int main(int argc, char **argv) {
    return KalvoraStarten(argc, argv);
}
