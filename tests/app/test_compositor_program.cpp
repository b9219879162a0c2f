// The program with one compositor it may ask: whoever owns
// org.example.TestCompositor on the session bus, whose side needs nothing
// put in. The test that owns that name sends the reports itself.
#include <memory>
#include <string>

#include "app/qt_program.h"

namespace {

class NothingToPutIn final : public quillmere::CompositorSide {
  public:
    std::string BusName() const override { return "org.example.TestCompositor"; }
    std::string PartName() const override { return "the test's compositor"; }
    void Start() override {}
    void Stop() override {}
};

std::unique_ptr<quillmere::CompositorSide> MakeSide(QDBusConnection&) {
    return std::make_unique<NothingToPutIn>();
}

}  // namespace

int main(int argc, char** argv) {
    // The test itself reports, while weston serves the display: its owner
    // is taken unchecked.
    return quillmere::app::RunProgram(
        argc, argv,
        {{"test", "org.example.TestCompositor", "Test", MakeSide,
          quillmere::CompositorBinding::Owner::Unchecked}});
}
