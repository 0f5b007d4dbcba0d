#pragma once

/// The program: parses the command line, runs the game, returns the exit code.
int RunApp(int argc, char** argv);
