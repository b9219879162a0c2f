// Runs inside KWin and tells Quillmere which window lies under the pointer.
//
// Each pointer move is looked at; a report goes out only when the top-most
// window there, or the output under the pointer, is another than last time,
// and once at start. It sets keepAbove on Quillmere's own native Wayland
// windows, found by process id, and changes nothing else.
//
// Written for Plasma 5.27 and Plasma 6: the first section picks whichever
// names the running KWin has. The script keeps no window objects between
// events, only ids and numbers, so that a closed window leaves nothing
// behind, and loading it twice or unloading it at any time is harmless.

var quillmere = {
    service: "example.quillmere.Quillmere",
    path: "/example/quillmere/Quillmere",
    iface: "example.quillmere.WindowReports1",
};

// ---- Plasma 5.27 and 6 -----------------------------------------------------

function allWindows() {
    // Plasma 6 renamed clientList to windowList.
    if (typeof workspace.windowList === "function") {
        return workspace.windowList();
    }
    return workspace.clientList();
}

function windowSignal(plasma6, plasma5) {
    return workspace[plasma6] !== undefined ? workspace[plasma6] : workspace[plasma5];
}

function isOnCurrentDesktop(window) {
    if (window.onAllDesktops) {
        return true;
    }
    // 5.27 numbers desktops; Plasma 6 gives objects and a list per window.
    var current = workspace.currentDesktop;
    if (typeof current === "number") {
        return window.desktop === current;
    }
    var desktops = window.desktops || [];
    for (var i = 0; i < desktops.length; ++i) {
        if (current && desktops[i] && desktops[i].id === current.id) {
            return true;
        }
    }
    return false;
}

// The primary output's rectangle. Plasma 6 lists outputs by priority in
// screenOrder, the first being the primary; 5.27's scripting names outputs
// only by index, and index 0 is the first of KWin's outputs.
function primaryRect() {
    var order = workspace.screenOrder;
    if (order !== undefined && order !== null && order.length > 0) {
        return order[0].geometry;
    }
    return workspace.clientArea(KWin.ScreenArea, 0, workspace.currentDesktop);
}

// Something that changes when the pointer crosses to another output.
function outputKey(point) {
    var output = workspace.screenAt(point);
    if (output === null || output === undefined) {
        return "";
    }
    return typeof output === "number" ? String(output) : String(output.name);
}

// ---- Finding the window ----------------------------------------------------

function isShown(window) {
    return !window.deleted && !window.minimized && !window.hidden && isOnCurrentDesktop(window);
}

function contains(rect, point) {
    return point.x >= rect.x && point.x < rect.x + rect.width &&
        point.y >= rect.y && point.y < rect.y + rect.height;
}

function holds(window, point, excluded) {
    return window && contains(window.frameGeometry, point) && isShown(window) &&
        String(window.internalId) !== excluded;
}

// The top-most shown window whose frame holds the point; excluded is the id
// of a window on its way out that may still be listed. This runs on every
// pointer move, so it reads as few properties as it can.
function windowAt(point, excluded) {
    // Plasma 6 keeps the stacking order on the workspace, bottom first.
    var stacked = workspace.stackingOrder;
    if (stacked !== undefined && stacked !== null) {
        for (var i = stacked.length - 1; i >= 0; --i) {
            if (holds(stacked[i], point, excluded)) {
                return stacked[i];
            }
        }
        return null;
    }
    // 5.27 numbers each window's place in it instead.
    var best = null;
    var bestOrder = -1;
    var windows = allWindows();
    for (var j = 0; j < windows.length; ++j) {
        var window = windows[j];
        if (holds(window, point, excluded) && window.stackingOrder > bestOrder) {
            best = window;
            bestOrder = window.stackingOrder;
        }
    }
    return best;
}

// Titles can be any length; the program shows 249 characters, and the
// message need not carry a megabyte. A surrogate pair is never split.
function bounded(text) {
    var limit = 1024;
    text = text === undefined || text === null ? "" : String(text);
    if (text.length <= limit) {
        return text;
    }
    var code = text.charCodeAt(limit - 1);
    return text.substring(0, code >= 0xd800 && code <= 0xdbff ? limit - 1 : limit);
}

// ---- Reports ---------------------------------------------------------------

var lastWindowId = null;
var lastOutput = null;
var ownPid = 0;
// Set when a window closed under the resting pointer. The program looks at
// a window anew only once the pointer has moved, so the next move is
// reported even within the same window.
var reportNextMove = false;

function describe(point, window) {
    var primary = primaryRect();
    // One object: callDBus drops arguments after the ninth, an object goes
    // as one a{sv}.
    var report = {
        pointerX: Math.round(point.x),
        pointerY: Math.round(point.y),
        primaryLeft: Math.round(primary.x),
        primaryTop: Math.round(primary.y),
        primaryWidth: Math.round(primary.width),
        primaryHeight: Math.round(primary.height),
        kind: "none",
    };
    if (window) {
        var frame = window.frameGeometry;
        // windowId exists on X11 windows only.
        var x11Window = window.windowId ? Number(window.windowId) : 0;
        report.kind = x11Window ? "x11" : "wayland";
        report.id = String(window.internalId);
        report.x11Window = x11Window;
        report.title = bounded(window.caption);
        report["class"] = bounded(window.resourceClass);
        report.left = Math.round(frame.x);
        report.top = Math.round(frame.y);
        report.width = Math.round(frame.width);
        report.height = Math.round(frame.height);
    }
    return report;
}

function report(force, excluded) {
    var point = workspace.cursorPos;
    var window = windowAt(point, excluded);
    var windowId = window ? String(window.internalId) : "";
    var output = outputKey(point);
    if (!force && windowId === lastWindowId && output === lastOutput) {
        return;
    }
    lastWindowId = windowId;
    lastOutput = output;
    callDBus(quillmere.service, quillmere.path, quillmere.iface, "Report", describe(point, window));
}

function onPointerMoved() {
    var force = reportNextMove;
    reportNextMove = false;
    report(force, "");
}

// A window that closes under a resting pointer: the next one down is the
// answer now, though the pointer has not moved.
function onWindowRemoved(window) {
    if (window && String(window.internalId) === lastWindowId) {
        report(true, lastWindowId);
        reportNextMove = true;
    }
}

// ---- Keeping Quillmere above ----------------------------------------------

// Only native Wayland windows: their process id comes from the socket and
// cannot be forged, while any X11 client may write another's into
// _NET_WM_PID. With this binding the program's window is a Wayland one.
function keepAboveIfOwn(window) {
    if (ownPid > 0 && window && !window.windowId && window.pid === ownPid && !window.keepAbove) {
        window.keepAbove = true;
    }
}

function onProcessId(pid) {
    var number = Number(pid);
    if (!(number > 0)) {
        return;
    }
    ownPid = number;
    allWindows().forEach(keepAboveIfOwn);
}

windowSignal("windowAdded", "clientAdded").connect(keepAboveIfOwn);
windowSignal("windowRemoved", "clientRemoved").connect(onWindowRemoved);
workspace.cursorPosChanged.connect(onPointerMoved);
callDBus(quillmere.service, quillmere.path, quillmere.iface, "ProcessId", onProcessId);
report(true, "");
