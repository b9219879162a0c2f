/*
 * Drives KWin's pointer over a Wayland connection of its own, through the fake input protocol. The
 * constructor connects, binds the interface while the registry's announcements arrive, and
 * authenticates before any motion or click is sent. Requests are only queued by the client
 * library, so each public action ends in a round trip, which delivers them and turns a lost
 * connection or a refused request into an exception.
 */
#include "kwin_fake_pointer.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "fake-input-client-protocol.h"

namespace quillmere::testing {
namespace {

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    // The constructor passes the address of input_ as data, so binding here fills in that member.
    auto** input = static_cast<org_kde_kwin_fake_input**>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0) {
        // Absolute motion came with version 3.
        *input = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(
            registry, name, &org_kde_kwin_fake_input_interface, std::min(version, 3u)));
    }
}

void OnGlobalRemoved(void*, wl_registry*, uint32_t) {}

// libwayland keeps a pointer to the listener instead of copying it, so it must outlive the
// registry.
const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemoved};

}  // namespace

KWinFakePointer::KWinFakePointer(const std::string& socketPath) {
    display_ = wl_display_connect(socketPath.c_str());
    if (display_ == nullptr) {
        throw std::runtime_error("fake pointer: cannot connect to " + socketPath);
    }
    wl_registry* registry = wl_display_get_registry(display_);
    wl_registry_add_listener(registry, &kRegistryListener, &input_);
    // The globals are announced during this round trip; input_ can't be judged before it.
    RoundTrip();
    wl_registry_destroy(registry);
    if (input_ == nullptr || org_kde_kwin_fake_input_get_version(input_) < 3) {
        // The destructor doesn't run when a constructor throws, so the connection is closed here.
        wl_display_disconnect(display_);
        throw std::runtime_error(
            "fake pointer: KWin offers no fake input with absolute motion "
            "(was it started with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1?)");
    }
    org_kde_kwin_fake_input_authenticate(input_, "quillmere tests", "moves the pointer");
    RoundTrip();
}

KWinFakePointer::~KWinFakePointer() {
    org_kde_kwin_fake_input_destroy(input_);
    wl_display_disconnect(display_);
}

void KWinFakePointer::MoveTo(double x, double y) {
    // Wayland's fixed-point numbers have 8 fractional bits: 10.5 travels as 2688, and finer steps
    // than 1/256 are lost.
    org_kde_kwin_fake_input_pointer_motion_absolute(input_, wl_fixed_from_double(x),
                                                    wl_fixed_from_double(y));
    RoundTrip();
}

void KWinFakePointer::Click() {
    for (const uint32_t state :
         {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
        org_kde_kwin_fake_input_button(input_, BTN_LEFT, state);
    }
    // One round trip covers both requests, which KWin receives in order, press first.
    RoundTrip();
}

void KWinFakePointer::RoundTrip() {
    if (wl_display_roundtrip(display_) < 0) {
        // A refused request ends the connection too, and says which.
        std::uint32_t code = 0;
        const wl_interface* interface = nullptr;
        if (wl_display_get_protocol_error(display_, &interface, &code) != 0) {
            throw std::runtime_error("fake pointer: KWin refused a request of " +
                                     std::string(interface ? interface->name : "?") + ", error " +
                                     std::to_string(code));
        }
        throw std::runtime_error("fake pointer: KWin has gone away (" +
                                 std::string(std::strerror(wl_display_get_error(display_))) + ")");
    }
}

}  // namespace quillmere::testing
