// Tells one running Quillmere which window lies under the pointer. Shared by
// both forms of the extension: the build puts each form's imports in front
// of it and its entry point after it, so it names Clutter, Gio, GLib, Meta
// and the shell's global, and nothing else.
//
// Wayland keeps other programs' windows and the pointer from every client;
// this extension steps around that for Quillmere alone. It tells nothing,
// and keeps no window above, until the owner of Quillmere's bus name has
// shown it is Quillmere: the bus names its process, that process runs one
// of the Quillmere executables the user installed (programs.json beside
// this file), it runs outside a sandbox, and it shows a native Wayland
// window with Quillmere's app id. Reports then go to that owner's unique
// name, never to the well-known one, which anyone may take once it is
// free.

const PROGRAM_NAME = 'example.quillmere.Quillmere';
const PROGRAM_PATH = '/example/quillmere/Quillmere';
const PROGRAM_INTERFACE = 'example.quillmere.WindowReports1';
const PROGRAM_APP_ID = 'quillmere';

// Titles can be of any length; the program shows 249 characters, so a
// little more than that is all it needs to cut them itself.
const TEXT_LIMIT = 1024;

function cutText(text) {
    if (!text)
        return '';
    if (text.length <= TEXT_LIMIT)
        return text;
    // By code points, so that no surrogate pair is split.
    return Array.from(text).slice(0, TEXT_LIMIT).join('');
}

function cursorTracker() {
    // GNOME 44 moved the tracker from the display to the backend.
    if (global.backend && global.backend.get_cursor_tracker)
        return global.backend.get_cursor_tracker();
    return Meta.CursorTracker.get_for_display(global.display);
}

// ---- Who is Quillmere ------------------------------------------------------

// A file's identity: the same executable under any path or mount namespace
// gives the same device and inode; another file, or a newer one put in its
// place, gives another. Empty when the file cannot be read.
function fileIdentity(path) {
    try {
        const info = Gio.File.new_for_path(path).query_info('unix::device,unix::inode',
            Gio.FileQueryInfoFlags.NONE, null);
        return `${info.get_attribute_uint32('unix::device')}:${info.get_attribute_uint64('unix::inode')}`;
    } catch (e) {
        return '';
    }
}

// The executables the user installed, from programs.json: a list of
// absolute paths written by the installer. Anything else reads as none.
function installedPrograms(folder) {
    try {
        const [, bytes] = GLib.file_get_contents(`${folder}/programs.json`);
        const paths = JSON.parse(new TextDecoder().decode(bytes));
        if (!Array.isArray(paths))
            return [];
        return paths.filter(path => typeof path === 'string' && path.startsWith('/'));
    } catch (e) {
        return [];
    }
}

// Why the process may not be told anything; empty when it runs an
// installed Quillmere outside a sandbox.
function whyNotQuillmere(pid, programs) {
    const running = fileIdentity(`/proc/${pid}/exe`);
    if (!running)
        return 'its executable cannot be read';
    const installed = programs.map(fileIdentity).filter(identity => identity !== '');
    if (!installed.includes(running))
        return 'it runs no Quillmere that was installed for this extension';
    // Flatpak's sandboxes hold this file at their root; their programs may
    // run a copy of anything.
    if (GLib.file_test(`/proc/${pid}/root/.flatpak-info`, GLib.FileTest.EXISTS))
        return 'it runs in a sandbox';
    return '';
}

function isProgramWindow(window, pid) {
    return window !== null && window.get_pid() === pid &&
        window.get_client_type() === Meta.WindowClientType.WAYLAND;
}

// ---- What lies under the pointer ------------------------------------------

// The top-most window a person sees at (x, y): stacking order decides,
// and minimised windows and those of other workspaces are passed over.
function windowAt(x, y) {
    const workspace = global.workspace_manager.get_active_workspace();
    const actors = global.get_window_actors();  // bottom to top
    for (let i = actors.length - 1; i >= 0; i--) {
        const actor = actors[i];
        const window = actor.get_meta_window();
        if (!window || !actor.visible || window.minimized)
            continue;
        if (!window.showing_on_its_workspace() || !window.located_on_workspace(workspace))
            continue;
        const frame = window.get_frame_rect();
        if (x >= frame.x && x < frame.x + frame.width && y >= frame.y && y < frame.y + frame.height)
            return window;
    }
    return null;
}

function contains(rect, x, y) {
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

// Of the parts of rect beside cut (left, right, above, below), the largest
// that holds the point; null if none does.
function cutAway(rect, cut, x, y) {
    const right = rect.x + rect.width;
    const bottom = rect.y + rect.height;
    const parts = [
        {x: rect.x, y: rect.y, width: Math.min(cut.x, right) - rect.x, height: rect.height},
        {x: Math.max(cut.x + cut.width, rect.x), y: rect.y,
            width: right - Math.max(cut.x + cut.width, rect.x), height: rect.height},
        {x: rect.x, y: rect.y, width: rect.width, height: Math.min(cut.y, bottom) - rect.y},
        {x: rect.x, y: Math.max(cut.y + cut.height, rect.y), width: rect.width,
            height: bottom - Math.max(cut.y + cut.height, rect.y)},
    ];
    let best = null;
    for (const part of parts) {
        if (part.width > 0 && part.height > 0 && contains(part, x, y) &&
            (best === null || part.width * part.height > best.width * best.height))
            best = part;
    }
    return best;
}

function overlaps(a, b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
        b.y < a.y + a.height;
}

// A rectangle around the point, within the monitor, where the window found
// there stays the answer for as long as no window changes: the pointer
// moving inside it needs no look at the windows. Every window stacked above
// is cut away, shown or not, since one too many only makes it smaller.
function stayingArea(window, x, y, monitor) {
    let area = {x: monitor.x, y: monitor.y, width: monitor.width, height: monitor.height};
    if (window) {
        const frame = window.get_frame_rect();
        const left = Math.max(area.x, frame.x);
        const top = Math.max(area.y, frame.y);
        area = {x: left, y: top,
            width: Math.min(area.x + area.width, frame.x + frame.width) - left,
            height: Math.min(area.y + area.height, frame.y + frame.height) - top};
    }
    const actors = global.get_window_actors();  // bottom to top
    for (let i = actors.length - 1; i >= 0 && area !== null; i--) {
        const other = actors[i].get_meta_window();
        if (!other)
            continue;
        if (other === window)
            break;
        const frame = other.get_frame_rect();
        if (overlaps(area, frame))
            area = cutAway(area, frame, x, y);
    }
    return area !== null && contains(area, x, y) ? area : null;
}

// Mutter does not hand out the X window of an X11 client, but its
// description of one starts with it ("0x1e00007 (xterm)").
function x11WindowOf(window) {
    const match = /^0x([0-9a-f]+)/i.exec(window.get_description() || '');
    const id = match ? parseInt(match[1], 16) : 0;
    return id > 0 && id <= 0x7fffffff ? id : 0;
}

function intVariant(value) {
    return new GLib.Variant('i', Math.round(value));
}

function describe(x, y, modifiers, window) {
    const primary = global.display.get_monitor_geometry(global.display.get_primary_monitor());
    const report = {
        pointerX: intVariant(x),
        pointerY: intVariant(y),
        primaryLeft: intVariant(primary.x),
        primaryTop: intVariant(primary.y),
        primaryWidth: intVariant(primary.width),
        primaryHeight: intVariant(primary.height),
        shift: new GLib.Variant('b', (modifiers & Clutter.ModifierType.SHIFT_MASK) !== 0),
        kind: new GLib.Variant('s', 'none'),
    };
    if (!window)
        return report;
    const x11 = window.get_client_type() === Meta.WindowClientType.X11;
    const frame = window.get_frame_rect();
    Object.assign(report, {
        kind: new GLib.Variant('s', x11 ? 'x11' : 'wayland'),
        id: new GLib.Variant('s', String(window.get_id())),
        x11Window: intVariant(x11 ? x11WindowOf(window) : 0),
        title: new GLib.Variant('s', cutText(window.get_title())),
        class: new GLib.Variant('s', cutText(window.get_wm_class())),
        left: intVariant(frame.x),
        top: intVariant(frame.y),
        width: intVariant(frame.width),
        height: intVariant(frame.height),
    });
    return report;
}

// ---- The reporter ----------------------------------------------------------

// Reports to Quillmere while it owns its bus name and has shown who it is,
// and keeps its windows above the others. Changes no other window.
class QuillmereReporter {
    constructor(folder) {
        this._folder = folder;
        this._watch = 0;
        this._connection = null;
        this._owner = null;   // the unique name that owns the program's name
        this._pid = 0;        // its process, once the bus has named it
        this._accepted = false;
        this._cancellable = null;
        this._tracker = null;
        this._trackerSignal = 0;
        this._displaySignals = [];
        this._workspaceSignal = 0;
        this._windowSignals = new Map();  // window -> its handler ids
        this._firstFrames = new Map();    // window actor -> its first-frame and destroy handler ids
        this._lastWindowId = null;
        this._lastMonitor = -1;
        this._reportNextMove = false;
        this._staying = null;  // stayingArea of the last answer
    }

    enable() {
        this._tracker = cursorTracker();
        this._watch = Gio.bus_watch_name(Gio.BusType.SESSION, PROGRAM_NAME,
            Gio.BusNameWatcherFlags.NONE,
            (connection, name, owner) => this._ownerAppeared(connection, owner),
            () => this._forget());
    }

    disable() {
        if (this._watch)
            Gio.bus_unwatch_name(this._watch);
        this._watch = 0;
        this._forget();
        this._tracker = null;
    }

    _ownerAppeared(connection, owner) {
        this._forget();
        this._connection = connection;
        this._owner = owner;
        this._cancellable = new Gio.Cancellable();
        // Windows are watched from now on, so that the program's own is
        // seen whenever it comes.
        this._displaySignals = [
            global.display.connect('window-created', (display, window) => this._windowCreated(window)),
            global.display.connect('restacked', () => this._sceneChanged()),
            // Monitors added, removed or moved.
            global.display.connect('workareas-changed', () => this._sceneChanged()),
        ];
        this._workspaceSignal = global.workspace_manager.connect('active-workspace-changed',
            () => this._sceneChanged());
        for (const actor of global.get_window_actors())
            this._watchWindow(actor.get_meta_window());
        this._askOwnersProcess();
    }

    _forget() {
        if (this._cancellable)
            this._cancellable.cancel();
        if (this._trackerSignal)
            this._tracker.disconnect(this._trackerSignal);
        for (const id of this._displaySignals)
            global.display.disconnect(id);
        if (this._workspaceSignal)
            global.workspace_manager.disconnect(this._workspaceSignal);
        for (const [window, ids] of this._windowSignals) {
            for (const id of ids)
                window.disconnect(id);
        }
        this._windowSignals.clear();
        for (const [actor, ids] of this._firstFrames) {
            for (const id of ids)
                actor.disconnect(id);
        }
        this._firstFrames.clear();
        this._displaySignals = [];
        this._workspaceSignal = 0;
        this._trackerSignal = 0;
        this._cancellable = null;
        this._connection = null;
        this._owner = null;
        this._pid = 0;
        this._accepted = false;
        this._lastWindowId = null;
        this._lastMonitor = -1;
        this._reportNextMove = false;
        this._staying = null;
    }

    // The bus vouches for the process behind the name; what the owner would
    // say of itself is not asked.
    _askOwnersProcess() {
        const owner = this._owner;
        this._connection.call('org.freedesktop.DBus', '/org/freedesktop/DBus',
            'org.freedesktop.DBus', 'GetConnectionUnixProcessID',
            new GLib.Variant('(s)', [owner]), new GLib.VariantType('(u)'),
            Gio.DBusCallFlags.NONE, -1, this._cancellable,
            (connection, result) => {
                let pid;
                try {
                    [pid] = connection.call_finish(result).deepUnpack();
                } catch (e) {
                    if (!e.matches(Gio.IOErrorEnum, Gio.IOErrorEnum.CANCELLED))
                        logError(e, 'Quillmere: cannot learn which process owns its bus name');
                    return;
                }
                if (owner !== this._owner || !(pid > 0))
                    return;
                const why = whyNotQuillmere(pid, installedPrograms(this._folder));
                if (why) {
                    log(`Quillmere: process ${pid} owns ${PROGRAM_NAME}, but ${why}; telling it nothing`);
                    return;
                }
                this._pid = pid;
                for (const actor of global.get_window_actors())
                    this._considerWindow(actor.get_meta_window());
            });
    }

    _windowCreated(window) {
        this._watchWindow(window);
        this._considerWindow(window);
    }

    // Each window's changes that can put another window under a resting
    // pointer.
    _watchWindow(window) {
        if (!window || this._windowSignals.has(window))
            return;
        const changed = () => this._sceneChanged();
        this._windowSignals.set(window, [
            window.connect('position-changed', changed),
            window.connect('size-changed', changed),
            window.connect('notify::minimized', changed),
            window.connect('shown', () => {
                this._considerWindow(window);
                this._sceneChanged();
            }),
            window.connect('unmanaged', () => {
                for (const id of this._windowSignals.get(window) || [])
                    window.disconnect(id);
                this._windowSignals.delete(window);
            }),
        ]);
        // A new window counts under the pointer once it shows a picture,
        // which may come after it was placed and said to be shown. An actor
        // destroyed before its first frame takes its handlers with it.
        const actor = window.get_compositor_private();
        if (actor && !this._firstFrames.has(actor)) {
            this._firstFrames.set(actor, [
                actor.connect('first-frame', () => {
                    this._forgetFirstFrame(actor);
                    this._sceneChanged();
                }),
                actor.connect('destroy', () => this._firstFrames.delete(actor)),
            ]);
        }
    }

    _forgetFirstFrame(actor) {
        for (const id of this._firstFrames.get(actor) || [])
            actor.disconnect(id);
        this._firstFrames.delete(actor);
    }

    // A native window of the checked process: from the first one with the
    // program's app id on, the program is told. Each is kept above once the
    // shell has placed and shown it; its 'shown' brings it here again.
    _considerWindow(window) {
        if (!this._pid || !isProgramWindow(window, this._pid))
            return;
        if (!this._accepted && window.get_wm_class() === PROGRAM_APP_ID)
            this._accept();
        const actor = window.get_compositor_private();
        if (this._accepted && actor && actor.visible && !window.is_above()) {
            window.make_above();
            log(`Quillmere: keeping a window of process ${this._pid} above the others`);
        }
    }

    _accept() {
        this._accepted = true;
        this._trackerSignal = this._tracker.connect('position-invalidated', () => this._moved());
        this._check(true);
    }

    // The program takes a new window only once the pointer has moved since
    // it last took one: after a change under a resting pointer, the next
    // move is reported as well.
    // Runs at every pointer move, so it does as little as it can.
    _moved() {
        if (!this._reportNextMove && this._staying) {
            const [x, y] = global.get_pointer();
            if (contains(this._staying, x, y))
                return;
        }
        const always = this._reportNextMove;
        this._reportNextMove = false;
        this._check(always);
    }

    _sceneChanged() {
        this._staying = null;
        if (this._check(false))
            this._reportNextMove = true;
    }

    // Sends a report when the answer differs from the last one, or always;
    // says whether the window differs.
    _check(always) {
        if (!this._accepted)
            return false;
        const [x, y, modifiers] = global.get_pointer();
        const window = windowAt(x, y);
        const windowId = window ? window.get_id() : 0;
        const monitor = global.display.get_current_monitor();
        this._staying = stayingArea(window, x, y, global.display.get_monitor_geometry(monitor));
        const changed = windowId !== this._lastWindowId;
        if (!always && !changed && monitor === this._lastMonitor)
            return false;
        this._lastWindowId = windowId;
        this._lastMonitor = monitor;
        this._send(describe(x, y, modifiers, window));
        return changed;
    }

    // Queued without waiting for any reply, so that the shell's main loop
    // never blocks on the program, and addressed to the checked owner
    // alone.
    _send(report) {
        const message = Gio.DBusMessage.new_method_call(this._owner, PROGRAM_PATH,
            PROGRAM_INTERFACE, 'Report');
        message.set_body(new GLib.Variant('(a{sv})', [report]));
        message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED | Gio.DBusMessageFlags.NO_AUTO_START);
        try {
            this._connection.send_message(message, Gio.DBusSendMessageFlags.NONE);
        } catch (e) {
            logError(e, 'Quillmere: cannot report to the program');
        }
    }
}
