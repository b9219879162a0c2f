// The KWin script under the names Plasma 6 gives its scripting (windowList,
// windowAdded, workspace.stackingOrder, screenOrder, desktops as objects),
// which cannot run here: a stand-in workspace written from KWin 6's
// scripting documentation, and nothing of Plasma 5.27's names, so that the
// script fails loudly should it reach for one.
//
//     node kwin_script_plasma6_test.js SCRIPT
"use strict";
const assert = require("assert");
const fs = require("fs");
const vm = require("vm");

const source = fs.readFileSync(process.argv[2], "utf8");

function signal() {
    const handlers = [];
    return { connect: (f) => handlers.push(f), emit: (...a) => handlers.forEach((f) => f(...a)) };
}

// A session: two outputs, the primary one second in the list of screens but
// first in screenOrder, and two virtual desktops.
function session() {
    const desktops = [{ id: "desk-1" }, { id: "desk-2" }];
    const primary = { name: "DP-1", geometry: { x: 0, y: 0, width: 1920, height: 1080 } };
    const left = { name: "HDMI-1", geometry: { x: -1280, y: 0, width: 1280, height: 1024 } };
    const calls = [];
    const stacking = [];
    const workspace = {
        cursorPos: { x: 5, y: 5 },
        currentDesktop: desktops[0],
        screens: [left, primary],
        screenOrder: [primary, left],
        stackingOrder: stacking,
        windowList: () => stacking.slice().reverse(),
        screenAt: (p) => (p.x < 0 ? left : primary),
        windowAdded: signal(),
        windowRemoved: signal(),
        cursorPosChanged: signal(),
    };
    let nextId = 1;
    const s = {
        workspace,
        desktops,
        calls,
        reports: () => calls.filter((c) => c.method === "Report").map((c) => c.args[0]),
        // Opens a window on top, as KWin does.
        open(properties) {
            const w = Object.assign(
                {
                    internalId: "{0000-" + nextId++ + "}",
                    caption: "",
                    resourceClass: "",
                    frameGeometry: { x: 0, y: 0, width: 100, height: 100 },
                    minimized: false,
                    hidden: false,
                    deleted: false,
                    onAllDesktops: false,
                    desktops: [desktops[0]],
                    pid: 4000,
                    keepAbove: false,
                },
                properties
            );
            stacking.push(w);
            workspace.windowAdded.emit(w);
            return w;
        },
        close(w) {
            stacking.splice(stacking.indexOf(w), 1);
            w.deleted = true;
            workspace.windowRemoved.emit(w);
        },
        move(x, y) {
            workspace.cursorPos = { x, y };
            workspace.cursorPosChanged.emit();
        },
        load(programPid) {
            const context = {
                workspace,
                KWin: {},
                print: () => {},
                callDBus(service, path, iface, method, ...rest) {
                    const callback = typeof rest[rest.length - 1] === "function" ? rest.pop() : null;
                    calls.push({ service, path, iface, method, args: rest });
                    if (method === "ProcessId" && callback) {
                        callback(programPid);
                    }
                },
            };
            vm.runInNewContext(source, context, { filename: "kwin_window_reports.js" });
        },
    };
    return s;
}

const tests = {
    "reports at start with the primary output from screenOrder"() {
        const s = session();
        s.load(0);
        const [first] = s.reports();
        assert.deepStrictEqual(
            [first.primaryLeft, first.primaryTop, first.primaryWidth, first.primaryHeight],
            [0, 0, 1920, 1080]
        );
        assert.strictEqual(first.kind, "none");
        assert.strictEqual(s.calls[0].service, "example.quillmere.Quillmere");
        assert.strictEqual(s.calls[0].path, "/example/quillmere/Quillmere");
        assert.strictEqual(s.calls[0].iface, "example.quillmere.WindowReports1");
    },

    "the top-most shown window on the current desktop decides"() {
        const s = session();
        const area = { x: 100, y: 100, width: 300, height: 200 };
        s.open({ caption: "bottom", frameGeometry: area });
        s.open({ caption: "everywhere", frameGeometry: area, onAllDesktops: true, desktops: [] });
        s.open({ caption: "minimised", frameGeometry: area, minimized: true });
        s.open({ caption: "other desktop", frameGeometry: area, desktops: [s.desktops[1]] });
        s.open({ caption: "hidden", frameGeometry: area, hidden: true });
        s.load(0);
        s.move(150, 150);
        assert.strictEqual(s.reports().at(-1).title, "everywhere");
        s.workspace.currentDesktop = s.desktops[1];
        s.move(151, 150);
        assert.strictEqual(s.reports().at(-1).title, "other desktop");
    },

    "describes a window with its frame rounded and its kind"() {
        const s = session();
        s.open({
            caption: "Native",
            resourceClass: "org.example.native",
            frameGeometry: { x: 10.5, y: 20.25, width: 300.5, height: 200 },
        });
        s.open({
            caption: "Through XWayland",
            resourceClass: "xterm",
            windowId: 0x40000c,
            frameGeometry: { x: 500, y: 20, width: 300, height: 200 },
        });
        s.load(0);
        s.move(50, 50);
        const wayland = s.reports().at(-1);
        assert.deepStrictEqual(
            [wayland.kind, wayland.x11Window, wayland.class, wayland.left, wayland.top],
            ["wayland", 0, "org.example.native", 11, 20]
        );
        assert.deepStrictEqual([wayland.width, wayland.height], [301, 200]);
        s.move(600, 50);
        const x11 = s.reports().at(-1);
        assert.deepStrictEqual([x11.kind, x11.x11Window, x11.title], ["x11", 0x40000c, "Through XWayland"]);
        assert.notStrictEqual(x11.id, wayland.id);
    },

    "reports once per change of window or of output"() {
        const s = session();
        s.open({ frameGeometry: { x: 0, y: 0, width: 100, height: 100 } });
        // The pointer starts on the window.
        s.load(0);
        const atStart = s.reports().length;
        for (let x = 10; x < 90; x += 10) {
            s.move(x, 50);
        }
        assert.strictEqual(s.reports().length, atStart);
        // Onto the desktop, then onto the other output's desktop.
        s.move(500, 500);
        s.move(-500, 500);
        s.move(-501, 500);
        assert.strictEqual(s.reports().length, atStart + 2);
        assert.strictEqual(s.reports().at(-1).pointerX, -500);
    },

    "a window closing under the pointer gives way, and the next move is told"() {
        const s = session();
        const area = { x: 0, y: 0, width: 200, height: 200 };
        s.open({ caption: "below", frameGeometry: area });
        const top = s.open({ caption: "top", frameGeometry: area });
        s.load(0);
        s.move(50, 50);
        s.close(top);
        assert.strictEqual(s.reports().at(-1).title, "below");
        const count = s.reports().length;
        s.move(51, 50);
        s.move(52, 50);
        assert.strictEqual(s.reports().length, count + 1);
    },

    "keeps only the program's own Wayland windows above"() {
        const s = session();
        const own = s.open({ pid: 777 });
        const x11 = s.open({ pid: 777, windowId: 0x200001 });
        const other = s.open({ pid: 778 });
        s.load(777);
        const later = s.open({ pid: 777 });
        assert.deepStrictEqual(
            [own.keepAbove, x11.keepAbove, other.keepAbove, later.keepAbove],
            [true, false, false, true]
        );
    },
};

let failed = 0;
for (const [name, test] of Object.entries(tests)) {
    try {
        test();
        console.log("ok   " + name);
    } catch (error) {
        failed++;
        console.log("FAIL " + name + "\n" + error.stack);
    }
}
process.exit(failed ? 1 : 0);
