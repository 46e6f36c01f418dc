// jadwal's window with a result box whose every put fails: the runtime must
// report the raised error and end the program with its failure exit code.
#include "platform/form.h"
#include "window/project.h"

namespace {

using namespace jadwal;

class PutsFail final : public platform::SurfaceLayer {
 public:
  platform::Status put(std::size_t, std::u16string_view) override {
    return platform::Status::failed;
  }
};

}  // namespace

int main() {
  PutsFail layer;
  platform::start(window::project, &layer);
}
