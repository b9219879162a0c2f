// Runs inside KWin and tells one running Quillmere which window lies under
// the pointer.
//
// The program writes this script anew for each run, with its own unique bus
// name in front as programBusName: reports go to that connection alone,
// which no other process can own, and never to a well-known name that
// anyone could take. The bus, not the program, says which process that is,
// and only that process's native Wayland windows are kept above.
//
// A report goes out once at start, whenever the top-most window under the
// pointer or the output under it changes, whether the pointer moved or a
// window opened, closed, moved or was restacked under a resting pointer.
//
// Written for Plasma 5.27 and Plasma 6: the first section picks whichever
// names the running KWin has. The script keeps no window objects between
// events, only ids and numbers, so that a closed window leaves nothing
// behind, and loading it twice or unloading it at any time is harmless.

var program = {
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

function workspaceSignal(plasma6, plasma5) {
    return workspace[plasma6] !== undefined ? workspace[plasma6] : workspace[plasma5];
}

// The class KWin made the window of, from the wrapper's own name
// ("KWin::X11Window(0x…)"): Plasma 6 no longer tells windowId, and a client
// cannot choose the class its window is given.
function classOf(window) {
    var text = String(window);
    var end = text.indexOf("(");
    return end > 0 ? text.substring(0, end) : text;
}

var x11Classes = ["KWin::X11Window", "KWin::XwaylandWindow", "KWin::X11Client", "KWin::Unmanaged"];

function isX11(window) {
    return Boolean(window.windowId) || x11Classes.indexOf(classOf(window)) >= 0;
}

// The X window id, where KWin still tells it (5.27); 0 where it does not,
// and the program finds the window through XWayland instead.
function x11IdOf(window) {
    var id = Number(window.windowId);
    return id > 0 && id <= 0x7fffffff ? id : 0;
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

function isOnCurrentActivity(window) {
    var activities = window.activities;
    // An empty list means every activity.
    if (!activities || activities.length === 0 || !workspace.currentActivity) {
        return true;
    }
    return activities.indexOf(workspace.currentActivity) >= 0;
}

// The primary output's rectangle. Plasma 6 lists outputs by priority in
// screenOrder, the first being the primary, and every output in screens;
// 5.27's scripting names outputs only by number, and number 0 is the
// first of KWin's outputs. Kept until the outputs change.
var primary = null;

function primaryRect() {
    if (primary === null) {
        primary = copyRect(findPrimaryRect());
    }
    return primary;
}

function findPrimaryRect() {
    var order = workspace.screenOrder;
    if (order && order.length > 0) {
        return order[0].geometry;
    }
    var screens = workspace.screens;
    if (screens && screens.length > 0 && screens[0].geometry) {
        return screens[0].geometry;
    }
    return workspace.clientArea(KWin.ScreenArea, 0, workspace.currentDesktop);
}

// The output under the point: a key that changes when the pointer
// crosses to another output, and its rectangle.
function outputAt(point) {
    var output = workspace.screenAt(point);
    if (output === null || output === undefined) {
        return {key: "", rect: null};
    }
    if (typeof output === "number") {
        return {key: String(output),
            rect: workspace.clientArea(KWin.ScreenArea, output, workspace.currentDesktop)};
    }
    return {key: String(output.name), rect: output.geometry};
}

// ---- Finding the window ----------------------------------------------------

function contains(rect, point) {
    return point.x >= rect.x && point.x < rect.x + rect.width &&
        point.y >= rect.y && point.y < rect.y + rect.height;
}

// 5.27 has no windowAt: the top-most shown window whose frame holds the
// point, by each window's place in the stacking order.
function windowAtByHand(point, excluded) {
    var best = null;
    var bestOrder = -1;
    var windows = allWindows();
    for (var i = 0; i < windows.length; ++i) {
        var window = windows[i];
        if (window.stackingOrder > bestOrder && contains(window.frameGeometry, point) &&
            !window.deleted && !window.minimized && !window.hidden &&
            String(window.internalId) !== excluded && isOnCurrentDesktop(window) &&
            isOnCurrentActivity(window)) {
            best = window;
            bestOrder = window.stackingOrder;
        }
    }
    return best;
}

// The top-most window a person sees at the point; excluded is the id of a
// window on its way out that may still be listed. Plasma 6 answers this
// itself, minding Show Desktop, activities and per-output desktops, but
// counts a frame's invisible resize edges as the window: only a frame that
// holds the point is taken.
function windowAt(point, excluded) {
    if (typeof workspace.windowAt !== "function") {
        return windowAtByHand(point, excluded);
    }
    var asked = 4;
    var found = workspace.windowAt(point, asked);
    for (var i = 0; i < found.length; ++i) {
        if (String(found[i].internalId) !== excluded && contains(found[i].frameGeometry, point)) {
            return found[i];
        }
    }
    // Resize edges of more windows than asked for overlap here.
    return found.length < asked ? null : windowAtByHand(point, excluded);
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

// ---- Where nothing can change -----------------------------------------------

// The windows stacked above the given one, or every window for none:
// whether they are shown does not matter, since a window too many only
// makes the rectangle below smaller.
function windowsAbove(window) {
    var stacked = workspace.stackingOrder;
    if (stacked !== undefined && stacked !== null) {
        if (!window) {
            return stacked;
        }
        var id = String(window.internalId);
        for (var i = stacked.length - 1; i >= 0; --i) {
            if (String(stacked[i].internalId) === id) {
                return stacked.slice(i + 1);
            }
        }
        return null;
    }
    var windows = allWindows();
    var order = window ? window.stackingOrder : -1;
    return windows.filter(function (other) { return other.stackingOrder > order; });
}

function copyRect(rect) {
    return {x: rect.x, y: rect.y, width: rect.width, height: rect.height};
}

// Of the parts of rect that lie beside cut (left, right, above, below),
// the largest that holds the point; null if none does.
function cutAway(rect, cut, point) {
    var right = rect.x + rect.width;
    var bottom = rect.y + rect.height;
    var parts = [
        {x: rect.x, y: rect.y, width: Math.min(cut.x, right) - rect.x, height: rect.height},
        {x: Math.max(cut.x + cut.width, rect.x), y: rect.y,
            width: right - Math.max(cut.x + cut.width, rect.x), height: rect.height},
        {x: rect.x, y: rect.y, width: rect.width, height: Math.min(cut.y, bottom) - rect.y},
        {x: rect.x, y: Math.max(cut.y + cut.height, rect.y), width: rect.width,
            height: bottom - Math.max(cut.y + cut.height, rect.y)},
    ];
    var best = null;
    for (var i = 0; i < parts.length; ++i) {
        var part = parts[i];
        if (part.width > 0 && part.height > 0 && contains(part, point) &&
            (best === null || part.width * part.height > best.width * best.height)) {
            best = part;
        }
    }
    return best;
}

function overlaps(a, b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
        b.y < a.y + a.height;
}

// A rectangle around the point within which the window found there stays
// the answer, and the output too, for as long as no window changes: the
// pointer moving inside it needs no look at the windows at all.
function stayingArea(window, point, output) {
    if (!output.rect) {
        return null;
    }
    var area = copyRect(output.rect);
    if (window) {
        var frame = window.frameGeometry;
        var left = Math.max(area.x, frame.x);
        var top = Math.max(area.y, frame.y);
        area = {x: left, y: top, width: Math.min(area.x + area.width, frame.x + frame.width) - left,
            height: Math.min(area.y + area.height, frame.y + frame.height) - top};
    }
    var above = windowsAbove(window);
    if (above === null) {
        return null;
    }
    for (var i = 0; i < above.length && area !== null; ++i) {
        var other = above[i].frameGeometry;
        if (overlaps(area, other)) {
            area = cutAway(area, other, point);
        }
    }
    return area !== null && contains(area, point) ? area : null;
}

// ---- Reports ---------------------------------------------------------------

var lastWindowId = null;
var lastOutput = null;
// The last few answers, each with the area where it stays (stayingArea):
// the pointer moving back and forth between a few windows needs no look at
// the windows at all. Emptied at any change of the windows.
var known = [];
var knownAtMost = 8;
var programPid = 0;
// Set when the window under a resting pointer changed. The program takes a
// new window only once the pointer has moved since it last took one, as on
// X11, so it must hear of the next move even within the same window.
var reportNextMove = false;

function describe(point, window) {
    var primary = primaryRect();
    var frame = window ? window.frameGeometry : null;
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
        report.kind = isX11(window) ? "x11" : "wayland";
        report.id = String(window.internalId);
        report.x11Window = report.kind === "x11" ? x11IdOf(window) : 0;
        report.title = bounded(window.caption);
        report["class"] = bounded(window.resourceClass);
        report.left = Math.round(frame.x);
        report.top = Math.round(frame.y);
        report.width = Math.round(frame.width);
        report.height = Math.round(frame.height);
    }
    return report;
}

function remember(window, output, point) {
    var area = stayingArea(window, point, output);
    if (area !== null) {
        known.unshift({area: area, window: window, output: output});
        known.length = Math.min(known.length, knownAtMost);
    }
}

function knownAt(point) {
    for (var i = 0; i < known.length; ++i) {
        if (contains(known[i].area, point)) {
            return known[i];
        }
    }
    return null;
}

// Sends a report when the answer differs from the last one sent, or always
// when forced; says whether the window differs.
function send(force, window, output, point) {
    var windowId = window ? String(window.internalId) : "";
    var changed = windowId !== lastWindowId;
    if (!force && !changed && output.key === lastOutput) {
        return false;
    }
    lastWindowId = windowId;
    lastOutput = output.key;
    callDBus(programBusName, program.path, program.iface, "Report", describe(point, window));
    return changed;
}

function report(force, excluded, point) {
    var window = windowAt(point, excluded);
    var output = outputAt(point);
    if (!excluded) {
        remember(window, output, point);
    }
    return send(force, window, output, point);
}

// Runs on every pointer move, so it does as little as it can.
function onPointerMoved() {
    var point = workspace.cursorPos;
    var force = reportNextMove;
    reportNextMove = false;
    var answer = knownAt(point);
    if (answer !== null) {
        send(force, answer.window, answer.output, point);
    } else {
        report(force, "", point);
    }
}

// Something that may change the window under a resting pointer.
function onSceneChanged() {
    known = [];
    if (report(false, "", workspace.cursorPos)) {
        reportNextMove = true;
    }
}

function onOutputsChanged() {
    primary = null;
    onSceneChanged();
}

// A window that closes may still be listed while it fades out.
function onWindowRemoved(window) {
    known = [];
    if (report(false, window ? String(window.internalId) : "", workspace.cursorPos)) {
        reportNextMove = true;
    }
}

// ---- Keeping Quillmere above ----------------------------------------------

// Only the program's native Wayland windows: their process comes from the
// socket and cannot be forged, while any X11 client may write another's
// into _NET_WM_PID. A window of a class not known to be native is never
// taken, so that a renamed class fails safe.
function keepAboveIfOwn(window) {
    if (programPid > 0 && window && classOf(window) === "KWin::XdgToplevelWindow" &&
        window.pid === programPid && !window.keepAbove) {
        window.keepAbove = true;
    }
}

function onProgramPid(pid) {
    var number = Number(pid);
    if (!(number > 0)) {
        return;
    }
    programPid = number;
    allWindows().forEach(keepAboveIfOwn);
}

// ---- Connections -----------------------------------------------------------

// Each window's changes that can put another window under the pointer; the
// names differ between 5.27 and 6, and a name a version lacks is passed by.
var windowChanges = ["frameGeometryChanged", "stackingOrderChanged", "minimizedChanged",
    "hiddenChanged", "windowShown", "windowHidden", "hiddenByShowDesktopChanged",
    "desktopsChanged", "desktopChanged", "activitiesChanged"];

function watch(window) {
    if (!window) {
        return;
    }
    for (var i = 0; i < windowChanges.length; ++i) {
        var signal = window[windowChanges[i]];
        if (signal && typeof signal.connect === "function") {
            signal.connect(onSceneChanged);
        }
    }
}

function onWindowAdded(window) {
    keepAboveIfOwn(window);
    watch(window);
    onSceneChanged();
}

allWindows().forEach(watch);
workspaceSignal("windowAdded", "clientAdded").connect(onWindowAdded);
workspaceSignal("windowRemoved", "clientRemoved").connect(onWindowRemoved);
// Outputs added, removed, moved or scaled: 5.27 and 6 name these apart.
["numberScreensChanged", "screensChanged", "screenOrderChanged",
    "virtualScreenGeometryChanged"].forEach(function (name) {
    var signal = workspace[name];
    if (signal && typeof signal.connect === "function") {
        signal.connect(onOutputsChanged);
    }
});
workspace.currentDesktopChanged.connect(onSceneChanged);
workspace.currentActivityChanged.connect(onSceneChanged);
workspace.cursorPosChanged.connect(onPointerMoved);
callDBus("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
    "GetConnectionUnixProcessID", programBusName, onProgramPid);
report(true, "", workspace.cursorPos);
