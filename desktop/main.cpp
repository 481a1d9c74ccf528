/*
 * Hands the arguments after the program name to the runner, with the game's entry.
 */
#include "desktop/GameEntry.h"
#include "desktop/Program.h"

int main(int argc, char** argv) {
    return desktop::runProgram(std::vector<std::string>(argv + 1, argv + argc), desktop::gameEntry());
}
