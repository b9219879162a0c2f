// A native Wayland window of an exact size, for the compositor tests:
//   quillmere_xdg_test_window WIDTH HEIGHT TITLE APP_ID
// It draws no decorations and no shadow, so the frame a compositor reports
// for it is exactly WIDTH x HEIGHT. Prints "shown" once the compositor has
// its first frame, and runs until killed or closed.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

namespace {

// State shared between main and the listeners, which receive it as their data pointer. The globals
// stay null until OnGlobal binds them, which is how main detects a missing one.
struct Window {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_surface* surface = nullptr;
    wl_buffer* buffer = nullptr;
    int width = 0;
    int height = 0;
    bool configured = false;
    bool closed = false;
};

// Runs once for each global the compositor announces, during the first roundtrip in main.
// Interfaces not named here are ignored.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* window = static_cast<Window*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        window->compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        window->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        window->wmBase =
            static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// A compositor may treat a client that leaves pings unanswered as hung, so this must keep running
// for as long as the window is up.
void OnPing(void*, xdg_wm_base* wmBase, uint32_t serial) {
    xdg_wm_base_pong(wmBase, serial);
}

const xdg_wm_base_listener kWmBaseListener = {OnPing};

void OnSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    auto* window = static_cast<Window*>(data);
    // The acknowledgement has to precede the commit that carries the first buffer. Setting the
    // flag afterwards lets main go on only when that is done.
    xdg_surface_ack_configure(surface, serial);
    window->configured = true;
}

const xdg_surface_listener kSurfaceListener = {OnSurfaceConfigure};

// The compositor's suggested size is ignored: the window keeps its own.
void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}

void OnToplevelClose(void* data, xdg_toplevel*) {
    // Only marks the request; the last loop in main sees it and ends the program.
    static_cast<Window*>(data)->closed = true;
}

// Sent only to newer bindings of xdg_wm_base than this one.
void OnToplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void OnToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}

// The entries follow the order of the events in the protocol, since libwayland picks the handler
// by its index.
const xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure, OnToplevelClose,
                                                 OnToplevelBounds, OnToplevelCapabilities};

// Makes a buffer of one opaque colour in memory shared with the compositor, or returns null when
// that memory cannot be had. At 300 x 200 the stride is 1200 bytes and the size 240000.
wl_buffer* SolidBuffer(wl_shm* shm, int width, int height) {
    const int stride = width * 4;
    const size_t size = static_cast<size_t>(stride) * height;
    const int fd = memfd_create("quillmere-test-window", MFD_CLOEXEC);
    // A new memfd is empty. It must get its size before it is mapped, or writing to the pixels
    // would raise SIGBUS.
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
        return nullptr;
    }
    // The mapping must be shared; with a private one the pixels would never reach the file that
    // the compositor reads.
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    auto* argb = static_cast<uint32_t*>(pixels);
    for (size_t i = 0; i < size / 4; ++i) {
        // The top byte is alpha, and ff makes the window fully opaque.
        argb[i] = 0xff3070a0;
    }
    // The pixels stay in the file after unmapping. Likewise the buffer outlives its pool, and
    // libwayland duplicates the descriptor when it queues the request, so all three can be
    // released here.
    munmap(pixels, size);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

}  // namespace

// Returns 2 for bad arguments, 1 when the compositor or the buffer fails, and 0 once the window is
// closed or the connection ends.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT TITLE APP_ID\n", argv[0]);
        return 2;
    }
    Window window;
    window.width = std::atoi(argv[1]);
    window.height = std::atoi(argv[2]);
    // atoi gives 0 for text that is not a number, so such arguments are turned away here too.
    if (window.width <= 0 || window.height <= 0) {
        std::fprintf(stderr, "%s: the size must be positive\n", argv[0]);
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: no Wayland display\n", argv[0]);
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &window);
    // Waits until the compositor has announced its globals; before this the pointers checked next
    // would all be null.
    wl_display_roundtrip(display);
    if (window.compositor == nullptr || window.shm == nullptr || window.wmBase == nullptr) {
        std::fprintf(stderr, "%s: the compositor lacks xdg-shell or shm\n", argv[0]);
        return 1;
    }
    xdg_wm_base_add_listener(window.wmBase, &kWmBaseListener, &window);
    window.surface = wl_compositor_create_surface(window.compositor);
    xdg_surface* shellSurface = xdg_wm_base_get_xdg_surface(window.wmBase, window.surface);
    xdg_surface_add_listener(shellSurface, &kSurfaceListener, &window);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(shellSurface);
    xdg_toplevel_add_listener(toplevel, &kToplevelListener, &window);
    xdg_toplevel_set_title(toplevel, argv[3]);
    xdg_toplevel_set_app_id(toplevel, argv[4]);
    // This first commit carries no buffer on purpose: xdg-shell demands that a surface be
    // configured before one is attached. It prompts the configure event that the loop below waits
    // for.
    wl_surface_commit(window.surface);
    while (!window.configured && wl_display_dispatch(display) != -1) {
    }
    window.buffer = SolidBuffer(window.shm, window.width, window.height);
    if (window.buffer == nullptr) {
        std::fprintf(stderr, "%s: cannot make a buffer\n", argv[0]);
        return 1;
    }
    wl_surface_attach(window.surface, window.buffer, 0, 0);
    wl_surface_damage(window.surface, 0, 0, window.width, window.height);
    wl_surface_commit(window.surface);
    // When this returns, the compositor has processed the commit above, so "shown" is not printed
    // too early.
    wl_display_roundtrip(display);
    std::printf("shown\n");
    // Output to a pipe is buffered in full, and a test waiting for the word would not see it while
    // the program keeps running.
    std::fflush(stdout);
    // Dispatching also answers pings; it returns -1 when the connection breaks.
    while (!window.closed && wl_display_dispatch(display) != -1) {
    }
    wl_display_disconnect(display);
    return 0;
}
