// The program's entry point: hands argv to the shell, whose exit code ends the process.
#include "shell/main_loop.h"

int main(int argc, char** argv) { return process_entry(argc, argv); }
