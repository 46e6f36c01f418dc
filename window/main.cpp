/*
 * Starts the program by handing the runtime the form with its bindings.
 */
#include "window/project.h"

int main() { jadwal::platform::start(jadwal::window::project); }
