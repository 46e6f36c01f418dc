// The page writer's entry: the window it writes is this program's.
#include "platform/web/page.h"

#include "window/form1.h"

int main(int argc, char** argv) {
  return jadwal::platform::web::writePage(jadwal::window::Form1, argc, argv);
}
