#include "app/qt_compositor_binding.h"

#include <utility>

namespace quillmere::app {

CompositorBinding::CompositorBinding(const CompositorEntry& entry, QDBusConnection bus,
                                     DesktopQueries* xwayland, DesktopLostHandler onGone)
    : desktop_(xwayland) {
    // The receiver first: the side reports as soon as it is in, and looks
    // for the program's name to do so.
    receiver_ = std::make_unique<CompositorReceiver>(
        bus, QString::fromLatin1(entry.BusName),
        [this](const CompositorReport& report) { desktop_.Accept(report); }, std::move(onGone));
    side_ = entry.Make(bus);
    try {
        side_->Start();
    } catch (...) {
        // It may have got halfway.
        side_->Stop();
        throw;
    }
}

CompositorBinding::~CompositorBinding() {
    side_->Stop();
}

}  // namespace quillmere::app
