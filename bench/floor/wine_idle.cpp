// Keeps the Wine services (wineserver, the desktop process) running between
// benchmark rounds, as a long-lived program would: without it every round
// would pay for Wine's own start-up and the desktop process's restart.
#include <windows.h>

int main() { Sleep(INFINITE); }
