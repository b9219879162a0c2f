// Tells Quillmere which window lies under the pointer. Shared by both forms
// of the extension: the build puts each form's imports in front of it and
// its entry point after it, so it names Clutter, Gio, GLib, Meta and the
// shell's global, and nothing else.

const PROGRAM_NAME = 'example.quillmere.Quillmere';
const PROGRAM_PATH = '/example/quillmere/Quillmere';
const PROGRAM_INTERFACE = 'example.quillmere.WindowReports1';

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

// Reports to the program while it owns its bus name, and keeps its
// windows above the others. Changes no other window.
class QuillmereReporter {
    constructor() {
        this._watch = 0;
        this._connection = null;
        this._owner = null;
        this._programPid = 0;
        this._cancellable = null;
        this._tracker = null;
        this._displaySignals = [];
        this._trackerSignal = 0;
        this._lastWindowId = null;
        this._lastMonitor = -1;
        this._reportNextMove = false;
        this._waitingToShow = new Map();  // window -> its handlers until shown
    }

    enable() {
        this._tracker = cursorTracker();
        this._watch = Gio.bus_watch_name(Gio.BusType.SESSION, PROGRAM_NAME,
            Gio.BusNameWatcherFlags.NONE,
            (connection, name, owner) => this._programAppeared(connection, owner),
            () => this._programVanished());
    }

    disable() {
        if (this._watch)
            Gio.bus_unwatch_name(this._watch);
        this._watch = 0;
        this._programVanished();
        this._tracker = null;
    }

    _programAppeared(connection, owner) {
        this._programVanished();
        this._connection = connection;
        this._owner = owner;
        this._cancellable = new Gio.Cancellable();
        this._trackerSignal = this._tracker.connect('position-invalidated',
            () => this._moved());
        // A window that closes, is raised or is minimised under a resting
        // pointer changes the answer as much as a move does.
        this._displaySignals = [
            global.display.connect('restacked', () => this._restacked()),
            global.display.connect('window-created', (display, window) => this._keepAboveIfOurs(window)),
        ];
        this._askProgramPid();
        this._check(true);
    }

    _programVanished() {
        if (this._cancellable)
            this._cancellable.cancel();
        if (this._trackerSignal)
            this._tracker.disconnect(this._trackerSignal);
        for (const id of this._displaySignals)
            global.display.disconnect(id);
        this._displaySignals = [];
        for (const [window, ids] of this._waitingToShow) {
            for (const id of ids)
                window.disconnect(id);
        }
        this._waitingToShow.clear();
        this._trackerSignal = 0;
        this._cancellable = null;
        this._connection = null;
        this._owner = null;
        this._programPid = 0;
        this._lastWindowId = null;
        this._lastMonitor = -1;
        this._reportNextMove = false;
    }

    // The bus vouches for the process behind the name; what the program
    // would say of itself is not asked.
    _askProgramPid() {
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
                        logError(e, 'Quillmere: cannot learn the program\'s process');
                    return;
                }
                if (owner !== this._owner || pid <= 0)
                    return;
                this._programPid = pid;
                for (const actor of global.get_window_actors())
                    this._keepAboveIfOurs(actor.get_meta_window());
            });
    }

    _keepAboveIfOurs(window) {
        if (!window || !this._programPid || window.get_pid() !== this._programPid)
            return;
        // The state is set once the shell has placed and shown the window.
        const actor = window.get_compositor_private();
        if (!actor || !actor.visible) {
            if (!this._waitingToShow.has(window)) {
                const stopWaiting = () => {
                    for (const id of this._waitingToShow.get(window))
                        window.disconnect(id);
                    this._waitingToShow.delete(window);
                };
                this._waitingToShow.set(window, [
                    window.connect('shown', () => {
                        stopWaiting();
                        this._keepAboveIfOurs(window);
                    }),
                    window.connect('unmanaged', stopWaiting),
                ]);
            }
            return;
        }
        if (!window.is_above())
            window.make_above();
    }

    // The program takes a new window only once the pointer has moved: after
    // a change under a resting pointer, the next move is reported as well,
    // or the program would keep describing a window that has gone.
    _moved() {
        const always = this._reportNextMove;
        this._reportNextMove = false;
        this._check(always);
    }

    _restacked() {
        const before = this._lastWindowId;
        this._check(false);
        if (this._lastWindowId !== before)
            this._reportNextMove = true;
    }

    _check(always) {
        if (!this._connection)
            return;
        const [x, y, modifiers] = global.get_pointer();
        const window = windowAt(x, y);
        const windowId = window ? window.get_id() : 0;
        const monitor = global.display.get_current_monitor();
        if (!always && windowId === this._lastWindowId && monitor === this._lastMonitor)
            return;
        this._lastWindowId = windowId;
        this._lastMonitor = monitor;
        this._send(describe(x, y, modifiers, window));
    }

    // Queued without waiting for any reply: the shell's main loop never
    // blocks on the program.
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
