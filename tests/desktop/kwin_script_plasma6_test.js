// The KWin script against a stand-in workspace whose names are those of a
// real KWin 6: read from the scripting headers of the KWin that a root holds
// (tools/desktop-root.sh puts them under /usr/src/kwin), so that the stand-in
// follows the KWin the end-to-end tests run. It offers what KWin offers to a
// script and nothing else, and refuses what KWin refuses:
//
// - a name the headers do not give reads as undefined, as in KWin;
// - an object of the wrong class, a number or a string where a method takes
//   an object throws a TypeError, as QJSEngine does (numbers, strings and
//   enums are converted, null and undefined pass as no object);
// - a read-only property cannot be written.
//
// Which windows lie where, and what the methods answer, is the stand-in's
// own model of a session: two outputs and two virtual desktops.
//
//     node kwin_script_plasma6_test.js SCRIPT KWIN_SOURCE
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const vm = require("vm");

// ---- KWin's names, from its headers ----------------------------------------

// Comments and string literals out, so that neither can look like code.
function stripComments(text) {
    return text.replace(/\/\*[\s\S]*?\*\/|\/\/[^\n]*|"(?:[^"\\\n]|\\.)*"/g, (m) =>
        m.startsWith('"') ? '""' : m.startsWith("/*") ? m.replace(/[^\n]/g, " ") : ""
    );
}

// The text from an opening bracket to its partner.
function balanced(text, start, open, close) {
    let depth = 0;
    for (let i = start; i < text.length; ++i) {
        if (text[i] === open) {
            ++depth;
        } else if (text[i] === close && --depth === 0) {
            return i;
        }
    }
    throw new Error("unbalanced " + open + " at " + start);
}

// Splits at commas outside <>, () and {}.
function splitTopLevel(text) {
    const parts = [];
    let depth = 0;
    let current = "";
    for (const c of text) {
        if ("<({".includes(c)) {
            ++depth;
        } else if (">)}".includes(c)) {
            --depth;
        }
        if (c === "," && depth === 0) {
            parts.push(current);
            current = "";
        } else {
            current += c;
        }
    }
    if (current.trim()) {
        parts.push(current);
    }
    return parts.map((p) => p.trim());
}

// A parameter's type, its name and default dropped.
function parameter(text) {
    const optional = /=/.test(text.replace(/<[^>]*>|\([^)]*\)/g, ""));
    let declaration = text.replace(/\s*=[^=][\s\S]*$/, "").trim();
    // The last word is a name unless it is all there is after the type.
    const named = declaration.match(/^([\s\S]*?[\w>*&\s])\s*\b([a-zA-Z_]\w*)$/);
    if (named && /\w/.test(named[1]) && !/^(const|unsigned|signed)$/.test(named[1].trim())) {
        declaration = named[1];
    }
    return { type: normalType(declaration), optional };
}

function normalType(type) {
    return type
        .replace(/\bconst\b|&/g, "")
        .replace(/\bKWin::/g, "")
        .replace(/\s+/g, "")
        .trim();
}

function parseMethod(statement) {
    const open = statement.indexOf("(");
    if (open < 0) {
        return null;
    }
    const head = statement.slice(0, open).trim();
    const nameMatch = head.match(/([~\w]+)$/);
    if (!nameMatch || /^(operator|Q_PROPERTY|Q_ENUM)/.test(nameMatch[1])) {
        return null;
    }
    const close = balanced(statement, open, "(", ")");
    const params = splitTopLevel(statement.slice(open + 1, close)).map(parameter);
    if (params.length === 1 && params[0].type === "void") {
        params.length = 0;
    }
    return { name: nameMatch[1], params };
}

function parseProperty(body) {
    // Q_PROPERTY(Type name READ getter [WRITE setter] ...)
    const words = body.split(/\s+(?=READ\b|WRITE\b|MEMBER\b|NOTIFY\b|CONSTANT\b|FINAL\b)/);
    const declaration = words[0].trim().match(/^([\s\S]*?)\s*\b(\w+)$/);
    return {
        name: declaration[2],
        type: normalType(declaration[1]),
        writable: /\b(WRITE|MEMBER)\b/.test(body),
    };
}

// One class body: its properties, the methods a script may call (public
// slots, public invokable or scriptable methods), its signals and enums.
function parseClassBody(className, body) {
    const cls = { properties: new Map(), methods: new Map(), signals: new Map(), enums: new Map() };
    const exposedEnums = new Set();
    const enums = new Map();
    let section = "private";
    let i = 0;
    const label = /^(?:(public|protected|private)(?:\s+(Q_SLOTS|slots))?|(Q_SIGNALS|signals))\s*:(?!:)/;
    while (i < body.length) {
        const rest = body.slice(i);
        const space = rest.match(/^\s+/);
        if (space) {
            i += space[0].length;
            continue;
        }
        const access = rest.match(label);
        if (access) {
            section = access[3] ? "signals" : access[1] + (access[2] ? " slots" : "");
            i += access[0].length;
            continue;
        }
        // Qt's macros that end without a semicolon.
        const macro = rest.match(/^(Q_[A-Z_]+)\b\s*/);
        if (macro && !/^Q_(INVOKABLE|SCRIPTABLE)$/.test(macro[1])) {
            let end = i + macro[0].length;
            if (body[end] === "(") {
                const close = balanced(body, end, "(", ")");
                const inside = body.slice(end + 1, close);
                if (macro[1] === "Q_PROPERTY") {
                    const property = parseProperty(inside);
                    cls.properties.set(property.name, property);
                } else if (macro[1] === "Q_ENUM") {
                    exposedEnums.add(inside.trim());
                }
                end = close + 1;
            }
            i = body[end] === ";" ? end + 1 : end;
            continue;
        }
        // A declaration, up to its semicolon or through its body.
        let j = i;
        let depth = 0;
        let block = null;
        for (; j < body.length; ++j) {
            const c = body[j];
            if (c === "(" || c === "<") {
                ++depth;
            } else if (c === ")" || c === ">") {
                // Never below zero: "->" and "operator>" are no brackets.
                depth = Math.max(0, depth - 1);
            } else if (c === "{" && depth === 0) {
                const close = balanced(body, j, "{", "}");
                block = body.slice(j + 1, close);
                j = close;
                if (body.slice(j + 1).match(/^\s*;/)) {
                    j = body.indexOf(";", j + 1);
                }
                break;
            } else if (c === ";" && depth === 0) {
                break;
            }
        }
        const statement = body.slice(i, block === null ? j : body.indexOf("{", i)).trim();
        i = j + 1;
        const enumMatch = statement.match(/^enum\s+(?:class\s+)?(\w+)/);
        if (enumMatch && block !== null) {
            let next = 0;
            const values = new Map();
            for (const entry of splitTopLevel(block)) {
                const [name, value] = entry.split("=").map((s) => s.trim());
                // Plain numbers and shifts; a value naming another is left out.
                if (value !== undefined && /^[-\dxa-fA-F\s<|()]+$/.test(value)) {
                    next = Number(new Function("return " + value)());
                }
                values.set(name, next++);
            }
            enums.set(enumMatch[1], values);
            continue;
        }
        if (/^(class|struct|union|friend|using|typedef|template)\b/.test(statement)) {
            continue;
        }
        const invokable = /\bQ_(INVOKABLE|SCRIPTABLE)\b/.test(statement);
        const method = parseMethod(statement.replace(/\bQ_(INVOKABLE|SCRIPTABLE)\b/, ""));
        if (!method || method.name === className || method.name.startsWith("~")) {
            continue;
        }
        const target =
            section === "signals"
                ? cls.signals
                : section === "public slots" || (invokable && section === "public")
                ? cls.methods
                : null;
        if (target) {
            target.set(method.name, (target.get(method.name) || []).concat([method.params]));
        }
    }
    for (const name of exposedEnums) {
        if (enums.has(name)) {
            cls.enums.set(name, enums.get(name));
        }
    }
    return cls;
}

// Every class with a QObject base in the files, by name.
function parseHeaders(files) {
    const classes = new Map();
    for (const file of files) {
        const text = stripComments(fs.readFileSync(file, "utf8")).replace(/^\s*#.*$/gm, "");
        const head = /\bclass\s+(?:KWIN_EXPORT\s+)?(\w+)\s*(?:final\s*)?:\s*public\s+([\w:]+)[^;{]*\{/g;
        let match;
        while ((match = head.exec(text))) {
            const open = match.index + match[0].length - 1;
            const close = balanced(text, open, "{", "}");
            const cls = parseClassBody(match[1], text.slice(open + 1, close));
            cls.base = match[2].replace(/^KWin::/, "");
            classes.set(match[1], cls);
        }
    }
    return classes;
}

// A class with what it inherits, the base's names first.
function flatten(classes, name) {
    const chain = [];
    for (let c = name; classes.has(c); c = classes.get(c).base) {
        chain.unshift(c);
    }
    if (chain.length === 0) {
        throw new Error("KWin's headers give no class " + name);
    }
    const merged = { chain: chain.slice().reverse(), properties: new Map(), methods: new Map(),
                     signals: new Map(), enums: new Map() };
    for (const c of chain) {
        const cls = classes.get(c);
        for (const key of ["properties", "signals", "enums"]) {
            cls[key].forEach((v, k) => merged[key].set(k, v));
        }
        cls.methods.forEach((v, k) => merged.methods.set(k, v));
    }
    return merged;
}

// ---- Values as QJSEngine passes them ----------------------------------------

const standIns = new WeakMap();
let objects = 0;

function isObject(value) {
    return value !== null && typeof value === "object";
}

// Whether a method of KWin takes the value for a parameter of this type.
function accepts(type, value) {
    if (type.endsWith("*")) {
        const className = type.slice(0, -1);
        if (value === null || value === undefined) {
            return true;
        }
        const standIn = standIns.get(value);
        return standIn !== undefined && (className === "QObject" || standIn.chain.includes(className));
    }
    if (/^(QList|QVector)</.test(type) || type === "QStringList") {
        return Array.isArray(value);
    }
    const fields = {
        QPoint: ["x", "y"], QPointF: ["x", "y"], QSize: ["width", "height"],
        QSizeF: ["width", "height"], QRect: ["x", "y", "width", "height"],
        QRectF: ["x", "y", "width", "height"], Rect: ["x", "y", "width", "height"],
        RectF: ["x", "y", "width", "height"],
    }[type];
    if (fields) {
        return isObject(value) && fields.every((f) => typeof value[f] === "number");
    }
    // Numbers, enums, strings and booleans are converted.
    return true;
}

function defaultOf(type) {
    if (type.endsWith("*")) {
        return null;
    }
    if (/^(QList|QVector)</.test(type) || type === "QStringList") {
        return [];
    }
    if (type === "bool") {
        return false;
    }
    if (type === "QString") {
        return "";
    }
    if (/^(int|uint|qreal|double|float|q?u?int\d*|qu?longlong)$/.test(type)) {
        return 0;
    }
    if (/^Q?RectF?$/.test(type)) {
        return { x: 0, y: 0, width: 0, height: 0 };
    }
    if (/^QPointF?$/.test(type)) {
        return { x: 0, y: 0 };
    }
    return null;
}

// A signal as scripts see it: connect and disconnect take functions.
function makeSignal(name) {
    const handlers = [];
    const signal = function () {
        handlers.slice().forEach((f) => f.apply(null, arguments));
    };
    signal.connect = (f) => {
        if (typeof f !== "function") {
            throw new Error("Function.prototype.connect: target is not a function");
        }
        handlers.push(f);
    };
    signal.disconnect = (f) => {
        const at = handlers.indexOf(f);
        if (at >= 0) {
            handlers.splice(at, 1);
        }
    };
    signal.signalName = name;
    return signal;
}

// An object of a class of KWin's: its values and methods come from the
// model, its names from the headers. The model may give nothing that the
// class lacks.
function standIn(names, className, values, methods) {
    const cls = flatten(names, className);
    for (const key of Object.keys(values)) {
        if (!cls.properties.has(key)) {
            throw new Error("the stand-in gives " + className + "." + key + ", which KWin's headers lack");
        }
    }
    for (const key of Object.keys(methods)) {
        if (!cls.methods.has(key)) {
            throw new Error("the stand-in gives " + className + "." + key + "(), which KWin's headers lack");
        }
    }
    const signals = new Map();
    // As QJSEngine prints a QObject: KWin::Window(0x55acb35adb40).
    const printed = "KWin::" + className + "(0x" + (0x55acb3000000 + ++objects * 0x40).toString(16) + ")";
    const added = { toString: () => printed };
    const target = {};
    const proxy = new Proxy(target, {
        get(_, name) {
            if (typeof name !== "string") {
                return undefined;
            }
            if (cls.properties.has(name)) {
                return name in values ? values[name] : defaultOf(cls.properties.get(name).type);
            }
            if (cls.signals.has(name)) {
                if (!signals.has(name)) {
                    signals.set(name, makeSignal(name));
                }
                return signals.get(name);
            }
            if (cls.methods.has(name)) {
                return (...args) => call(className, name, cls.methods.get(name), methods[name], args);
            }
            return added[name];
        },
        set(_, name, value) {
            if (cls.properties.has(name)) {
                if (!cls.properties.get(name).writable) {
                    throw new TypeError('Cannot assign to read-only property "' + name + '"');
                }
                values[name] = value;
            } else {
                added[name] = value;
            }
            return true;
        },
        has(_, name) {
            return cls.properties.has(name) || cls.signals.has(name) || cls.methods.has(name) ||
                name in added;
        },
    });
    standIns.set(proxy, { chain: cls.chain, className });
    return proxy;
}

// A call as QJSEngine makes it: among the overloads with no more
// parameters required than arguments given, one must take every argument;
// arguments beyond its parameters are dropped.
function call(className, name, overloads, implementation, args) {
    const possible = overloads.filter((p) => p.filter((q) => !q.optional).length <= args.length);
    if (possible.length === 0) {
        throw new Error(overloads.length > 1 ? "Unable to determine callable overload." : "Insufficient arguments");
    }
    const chosen = possible.find((p) => p.every((q, i) => i >= args.length || accepts(q.type, args[i])));
    if (!chosen) {
        throw new TypeError("Passing incompatible arguments to C++ functions from JavaScript is not allowed.");
    }
    if (!implementation) {
        throw new Error("the stand-in does not model " + className + "." + name + "()");
    }
    return implementation(...args.slice(0, chosen.length));
}

// ---- A session: two outputs, two virtual desktops, windows -----------------

const source = fs.readFileSync(process.argv[2], "utf8");
// The unique bus name the program hands the script as its only listener.
const programBusName = ":1.42";
const kwinSource = process.argv[3];
const headerFiles = [
    "src/scripting/workspace_wrapper.h",
    "src/window.h",
    "src/x11window.h",
    "src/waylandwindow.h",
    "src/xdgshellwindow.h",
    "src/core/output.h",
    "src/virtualdesktops.h",
].map((f) => path.join(kwinSource, f));
const kwin = parseHeaders(headerFiles);

function rectIn(rect, point) {
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y &&
        point.y < rect.y + rect.height;
}

// screenOrder as given, or empty, as a KWin 6 may list it.
function session({ screenOrder = true } = {}) {
    // The classes of outputs and desktops as the workspace gives them
    // (Output in KWin 6.3, LogicalOutput later).
    const workspaceNames = flatten(kwin, "QtScriptWorkspaceWrapper");
    const classOf = (property) =>
        workspaceNames.properties.get(property).type.replace(/^QList<(\w+)\*>$|^(\w+)\*$/, "$1$2");
    const desktops = [1, 2].map((n) =>
        standIn(kwin, classOf("currentDesktop"), { id: "desk-" + n, x11DesktopNumber: n, name: "Desktop " + n }, {})
    );
    const output = (name, geometry) => standIn(kwin, classOf("screens"), { name, geometry }, {});
    // The primary output is second among the outputs but first in screenOrder.
    const left = output("HDMI-1", { x: -1280, y: 0, width: 1280, height: 1024 });
    const primary = output("DP-1", { x: 0, y: 0, width: 1920, height: 1080 });
    const stacking = [];
    const calls = [];
    const values = {
        cursorPos: { x: 5, y: 5 },
        currentDesktop: desktops[0],
        desktops,
        screens: [left, primary],
        screenOrder: screenOrder ? [primary, left] : [],
        get stackingOrder() {
            return stacking.slice();
        },
    };
    // Where KWin has a current desktop per output (6.7 and later), an
    // output may show another than the global one; the model takes a
    // window as shown where its own output shows one of its desktops.
    const desktopOn = new Map();
    const currentOn = (o) => desktopOn.get(o) || values.currentDesktop;
    const shown = (w) =>
        !w.minimized && !w.hidden && (w.onAllDesktops || w.desktops.includes(currentOn(w.output)));
    const methods = {
        windowList: () => stacking.slice(),
        screenAt: (p) => [primary, left].find((o) => rectIn(o.geometry, p)) || null,
        windowAt: (p, count = 1) =>
            stacking.slice().reverse().filter((w) => shown(w) && rectIn(w.frameGeometry, p)).slice(0, count),
        clientArea: (option, where, desktop) =>
            where && desktop ? where.geometry : { x: 0, y: 0, width: 0, height: 0 },
    };
    const perOutput = workspaceNames.methods.has("currentDesktopForScreen");
    if (perOutput) {
        methods.currentDesktopForScreen = currentOn;
    }
    const workspace = standIn(kwin, "QtScriptWorkspaceWrapper", values, methods);
    let nextId = 1;
    const s = {
        workspace,
        desktops,
        primary,
        left,
        calls,
        errors: [],
        reports: () => calls.filter((c) => c.method === "Report").map((c) => c.args[0]),
        perOutput,
        showOn(o, desktop) {
            desktopOn.set(o, desktop);
        },
        // Opens a window on top, as KWin does: a native one, or with x11 an
        // XWayland one, each of KWin's own class for it.
        open(properties, { x11 = false } = {}) {
            const window = standIn(
                kwin,
                x11 ? "X11Window" : "XdgToplevelWindow",
                Object.assign(
                    {
                        internalId: "{0000-" + nextId++ + "}",
                        frameGeometry: { x: 0, y: 0, width: 100, height: 100 },
                        desktops: [desktops[0]],
                        pid: 4000,
                        output: primary,
                    },
                    properties
                ),
                {}
            );
            stacking.push(window);
            workspace.windowAdded(window);
            return window;
        },
        close(window) {
            stacking.splice(stacking.indexOf(window), 1);
            workspace.windowRemoved(window);
        },
        move(x, y) {
            values.cursorPos = { x, y };
            workspace.cursorPosChanged();
        },
        load(programPid) {
            const enums = {};
            flatten(kwin, "QtScriptWorkspaceWrapper").enums.forEach((e) =>
                e.forEach((value, name) => (enums[name] = value))
            );
            const context = {
                workspace,
                KWin: enums,
                print: () => {},
                console: { log: () => {}, warn: () => {}, error: () => {} },
                callDBus(service, objectPath, iface, method, ...rest) {
                    const callback = typeof rest[rest.length - 1] === "function" ? rest.pop() : null;
                    calls.push({ service, path: objectPath, iface, method, args: rest });
                    // The bus vouches for the program's process.
                    if (service === "org.freedesktop.DBus" &&
                        method === "GetConnectionUnixProcessID" && callback) {
                        callback(rest[0] === programBusName ? programPid : 0);
                    }
                },
            };
            // As the program hands it over: its unique name in front.
            const named = "var programBusName = " + JSON.stringify(programBusName) + ";\n";
            vm.runInNewContext(named + source, context, { filename: path.basename(process.argv[2]) });
        },
    };
    return s;
}

// ---- The stand-in itself ------------------------------------------------------

const tests = {
    "the stand-in offers KWin's names and refuses what KWin refuses"() {
        const s = session();
        const w = s.open({ caption: "A" });
        const x11 = s.open({ caption: "B" }, { x11: true });
        assert.match(String(x11), /^KWin::X11Window\(0x[0-9a-f]+\)$/);
        // Names of KWin 5 and invented ones are not there.
        for (const name of ["clientList", "clientAdded", "clientRemoved", "activeClient"]) {
            assert.strictEqual(s.workspace[name], undefined, name);
        }
        assert.strictEqual(typeof s.workspace.windowList, "function");
        assert.strictEqual(typeof s.workspace.cursorPosChanged.connect, "function");
        // What KWin 6.3 answered to these calls, tried in it.
        const refused = [
            () => s.workspace.clientArea(7, 0, s.desktops[0]),
            () => s.workspace.clientArea(7, s.desktops[0], s.primary),
            () => s.workspace.clientArea(7, s.primary, 1),
            () => s.workspace.screenAt(5),
            () => s.workspace.screenAt("a"),
            () => s.workspace.raiseWindow(s.primary),
            () => s.workspace.sendClientToScreen(null, 0),
        ];
        refused.forEach((f, i) => assert.throws(f, TypeError, "call " + i));
        assert.throws(() => s.workspace.screenAt(), /Insufficient arguments/);
        assert.throws(() => s.workspace.clientArea(7), /callable overload/);
        assert.throws(() => { s.workspace.cursorPos = { x: 1, y: 1 }; }, TypeError);
        assert.throws(() => { w.pid = 5; }, TypeError);
        assert.throws(() => s.workspace.cursorPosChanged.connect(5));
        // And took these.
        assert.deepStrictEqual(s.workspace.clientArea("7", s.primary, s.desktops[0]), s.primary.geometry);
        assert.deepStrictEqual(s.workspace.clientArea(7, undefined, s.desktops[0]).width, 0);
        assert.strictEqual(s.workspace.screenAt({ x: -5, y: 5 }), s.left);
        assert.strictEqual(s.workspace.windowAt({ x: 5, y: 5 }, 2, 3).length, 2);
        w.keepAbove = true;
        assert.strictEqual(w.keepAbove, true);
        // Nor can the stand-in give a name of its own.
        assert.throws(() => s.open({ inventedId: 0x400001 }, { x11: true }), /lack/);
    },
};

// ---- The script under KWin 6's names -----------------------------------------

Object.assign(tests, {
    "reports at start with the primary output from screenOrder"() {
        const s = session();
        s.load(0);
        const [first] = s.reports();
        assert.deepStrictEqual(
            [first.primaryLeft, first.primaryTop, first.primaryWidth, first.primaryHeight],
            [0, 0, 1920, 1080]
        );
        assert.strictEqual(first.kind, "none");
        const sent = s.calls.find((c) => c.method === "Report");
        assert.strictEqual(sent.service, programBusName);
        assert.strictEqual(sent.path, "/example/quillmere/Quillmere");
        assert.strictEqual(sent.iface, "example.quillmere.WindowReports1");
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

    "describes native and XWayland windows with their frames rounded and their kinds"() {
        const s = session();
        s.open({
            caption: "Native",
            resourceClass: "org.example.native",
            frameGeometry: { x: 10.5, y: 20.25, width: 300.5, height: 200 },
        });
        s.open(
            { caption: "Through XWayland", resourceClass: "xterm",
              frameGeometry: { x: 500, y: 20, width: 300, height: 200 } },
            { x11: true }
        );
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
        assert.deepStrictEqual([x11.kind, x11.title], ["x11", "Through XWayland"]);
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

    "keeps only the program's own native windows above"() {
        const s = session();
        const own = s.open({ pid: 777 });
        // Any X11 client may claim the program's process id.
        const x11 = s.open({ pid: 777 }, { x11: true });
        const other = s.open({ pid: 778 });
        s.load(777);
        const later = s.open({ pid: 777 });
        const laterX11 = s.open({ pid: 777 }, { x11: true });
        assert.deepStrictEqual(
            [own.keepAbove, x11.keepAbove, other.keepAbove, later.keepAbove, laterX11.keepAbove],
            [true, false, false, true, false]
        );
    },

    "where each output shows its own desktop, the one under the pointer counts"() {
        const s = session();
        if (!s.perOutput) {
            return "this KWin has one current desktop for all outputs";
        }
        s.open({ caption: "left, desktop 2", output: s.left, desktops: [s.desktops[1]],
                 frameGeometry: { x: -1000, y: 100, width: 400, height: 300 } });
        s.showOn(s.left, s.desktops[1]);
        s.load(0);
        s.move(-900, 200);
        assert.strictEqual(s.reports().at(-1).title, "left, desktop 2");
    },

    "finds the primary output with a call KWin takes where screenOrder is empty"() {
        const s = session({ screenOrder: false });
        s.load(0);
        const [first] = s.reports();
        assert.ok(first, "no report at start");
        assert.strictEqual(first.kind, "none");
    },
});

let failed = 0;
for (const [name, test] of Object.entries(tests)) {
    try {
        const skipped = test();
        console.log((skipped ? "--   " : "ok   ") + name + (skipped ? ": " + skipped : ""));
    } catch (error) {
        failed++;
        console.log("FAIL " + name + "\n" + error.stack);
    }
}
process.exit(failed ? 1 : 0);
