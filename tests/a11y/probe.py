#!/usr/bin/python3
"""probe.py - see a Qt (or any AT-SPI) desktop program the way a screen reader does.

Runs COMMAND inside a private, headless accessibility stack and prints what a
screen reader can learn from it over AT-SPI - and, with --orca, what the real
Orca screen reader says:

  Xvfb (free display found via -displayfd; keyboard layout 'de' via setxkbmap)
    + openbox (no key bindings; gives focus to new windows and back to the
      parent when a dialog closes - without a WM keys get lost after a dialog)
  private D-Bus session bus (dbus-daemon --session --nofork)
    -> AT-SPI bus (at-spi-bus-launcher --launch-immediately --a11y=1 --screen-reader=1;
       it starts the a11y dbus-daemon, which activates at-spi2-registryd)
  [--orca: Orca 43 in-process with its speech recorded, see ORCA_LAUNCHER]
  COMMAND with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb

Then it
  1. waits until the program is on the AT-SPI desktop (matched by PID),
  2. dumps its accessible tree: role, name, states, plus text, value, key
     binding, relations (labelled by ...), position (2/3), selected rows,
  3. prints the focus - as a screen reader tracks it: the source of the last
     focus event (Qt 6.4 leaves stale 'focused' states in the tree),
  4. for every step of --keys/--key: presses the key (xdotool; or AT-SPI's
     generateKeyboardEvent with --keysynth atspi), waits until the program's
     events stop, prints those events (focus, selection, state and name
     changes, windows), the focus afterwards, any new top-level window (e.g.
     a modal QMessageBox) with its texts and buttons, closed windows, what the
     program printed, and with --orca what Orca said,
  5. lists all menu items with the key bindings they expose,
  6. stops everything it started (by PID; it is a child subreaper, so
     daemonised helpers stay its descendants) - also on --timeout, SIGTERM,
     Ctrl+C - and removes its temporary directory.

Usage (Debian's /usr/bin/python3 has pyatspi; the script re-executes itself
with it when started by another python):

  ./probe.py [options] -- COMMAND [ARGS...]

  ./probe.py --keys 'Down,F2,Escape,ctrl+s' -- ./demo-app/build/a11ydemo
  ./probe.py --orca --json out.json --keys 'Down,Tab' -- ./demo-app/build/a11ydemo --fixes

Steps use xdotool key syntax: Down, Up, Tab, shift+Tab, Return, Escape, F2,
ctrl+s, alt+d, space, BackSpace.  Special steps: 'type:Text' types text,
'sleep:1.5' waits (events still recorded), 'tree' dumps the tree again.
Use --key (repeatable) for a step that contains a comma.

Output: human-readable on stdout (lines start with '== ', 'EVENT', 'FOCUS',
'ORCA SAYS', 'APP|' for the program's own output); --json FILE has the same
data for tests (see tests/test_demo_a11y.py).

Exit status: 0 ok; 2 usage; 3 a tool is missing or the stack failed to start
(or COMMAND cannot be started); 4 COMMAND never appeared on the AT-SPI desktop
(exited, or accessibility not switched on); 5 overall --timeout reached.

Needs (Debian 12): xvfb x11-xkb-utils dbus at-spi2-core python3-pyatspi xdotool
openbox x11-utils; for --orca also orca (scripts/install-deps.sh --test).

Kalvora's copy, used by orca_flows.py: --plan gives each step the texts Orca must have
spoken before the step counts as done (it then waits until speech falls quiet, no fixed
sleeps); Orca speaks its own words (roles, states) in German (de_DE.UTF-8), as it does for
Kalvora's users.
"""

import argparse
import ctypes
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SYSTEM_PYTHON = "/usr/bin/python3"

DEFAULT_EVENTS = [
    "focus:",
    "object:state-changed:focused",
    "object:state-changed:selected",
    "object:state-changed:checked",
    "object:state-changed:expanded",
    "object:state-changed:active",
    "object:selection-changed",
    "object:active-descendant-changed",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:property-change:accessible-value",
    "object:value-changed",
    "object:text-caret-moved",
    "object:announcement",
    "window:activate",
    "window:deactivate",
    "window:create",
    "window:destroy",
]


class ProbeTimeout(BaseException):
    """BaseException so that no 'except Exception' in a helper swallows it."""


TIMED_OUT = False


class ProbeError(Exception):
    def __init__(self, msg, code):
        super().__init__(msg)
        self.code = code


def log(msg):
    print(msg, flush=True)


# --------------------------------------------------------------------------
# process management (everything by PID)
# --------------------------------------------------------------------------

def become_subreaper():
    """Orphaned descendants (daemonised helpers) get re-parented to us, so we
    can find them by walking /proc and reap them."""
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        PR_SET_CHILD_SUBREAPER = 36
        libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    except Exception:
        pass


def descendants(root_pid):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
            ppid = int(stat[stat.rindex(")") + 2:].split()[1])
        except (OSError, ValueError, IndexError):
            continue
        children.setdefault(ppid, []).append(int(entry))
    out, todo = [], [root_pid]
    while todo:
        pid = todo.pop()
        for c in children.get(pid, []):
            out.append(c)
            todo.append(c)
    return out


def proc_name(pid):
    try:
        with open("/proc/%d/comm" % pid) as f:
            return f.read().strip()
    except OSError:
        return "?"


def reap_all():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


class Stack:
    """The headless accessibility stack plus the program under test."""

    def __init__(self, args):
        self.args = args
        self.procs = []  # (label, Popen) in start order
        self.env = dict(os.environ)
        self.timing = {}
        self.t0 = time.monotonic()
        self.app = None
        self.app_output = []
        self.app_output_lock = threading.Lock()
        self.tmpdir = tempfile.mkdtemp(prefix="a11yprobe-")
        self.before_cleanup = []  # callables run after the processes stopped
        os.chmod(self.tmpdir, 0o700)

    def mark(self, what):
        self.timing[what] = round(time.monotonic() - self.t0, 3)

    def _spawn(self, label, argv, **kw):
        p = subprocess.Popen(argv, env=kw.pop("env", self.env), **kw)
        self.procs.append((label, p))
        return p

    @staticmethod
    def _read_line_from_fd(fd, timeout, what):
        deadline = time.monotonic() + timeout
        buf = b""
        while b"\n" not in buf:
            left = deadline - time.monotonic()
            if left <= 0:
                raise ProbeError("%s did not report readiness within %.0fs" % (what, timeout), 3)
            r, _, _ = select.select([fd], [], [], left)
            if r:
                chunk = os.read(fd, 4096)
                if not chunk:
                    raise ProbeError("%s exited before it was ready" % what, 3)
                buf += chunk
        return buf.split(b"\n", 1)[0].decode().strip()

    def start_xvfb(self):
        if self.args.display:  # an existing display: leave its keyboard map alone
            self.env["DISPLAY"] = self.args.display
            self.mark("xvfb_ready")
            return
        r, w = os.pipe()
        self._spawn("Xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0",
                              self.args.screen, "-nolisten", "tcp", "-noreset"],
                    pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        try:
            num = self._read_line_from_fd(r, 15, "Xvfb")
        finally:
            os.close(r)
        self.env["DISPLAY"] = ":" + num
        if self.args.xkb_layout:
            # Xvfb starts with a US map: xdotool then types umlauts through a
            # remapped spare keycode and capitals come out lower-case (Ü -> ü).
            r = subprocess.run(["setxkbmap", "-layout", self.args.xkb_layout], env=self.env,
                               capture_output=True, text=True, timeout=10)
            if r.returncode != 0:
                raise ProbeError("setxkbmap %s failed: %s" % (self.args.xkb_layout,
                                                            r.stderr.strip()), 3)
        self.mark("xvfb_ready")

    OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard></keyboard>
  <mouse><context name="Client"><mousebind button="Left" action="Press">
    <action name="Focus"/><action name="Raise"/></mousebind></context></mouse>
</openbox_config>
"""

    def start_wm(self):
        """A window manager gives focus to new windows and back to the parent
        when a dialog closes - without one keys go nowhere after a dialog."""
        wm = self.args.wm
        if wm == "auto":  # an existing display (--display) is assumed to have its own
            wm = "openbox" if shutil.which("openbox") and not self.args.display else "none"
        self.wm = wm
        if wm == "none":
            return
        rc = os.path.join(self.tmpdir, "openbox-rc.xml")
        with open(rc, "w") as f:
            f.write(self.OPENBOX_RC)  # no key bindings: every key reaches the program
        env = dict(self.env)
        env["XDG_CONFIG_HOME"] = os.path.join(self.tmpdir, "xdg-config")
        self._spawn("openbox", ["openbox", "--sm-disable", "--config-file", rc], env=env,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            r = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                               capture_output=True, text=True, timeout=5)
            if "window id" in r.stdout:
                break
            time.sleep(0.05)
        else:
            raise ProbeError("openbox did not start", 3)
        self.mark("wm_ready")

    def start_dbus(self):
        r, w = os.pipe()
        self._spawn("dbus-daemon(session)",
                    ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                     "--print-address=%d" % w],
                    pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        try:
            addr = self._read_line_from_fd(r, 15, "dbus-daemon")
        finally:
            os.close(r)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = addr
        self.env["XDG_RUNTIME_DIR"] = self.tmpdir
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        self.env.setdefault("LANG", "C.UTF-8")
        self.mark("dbus_ready")

    def start_atspi(self):
        self._spawn("at-spi-bus-launcher",
                    ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately",
                     "--a11y=%d" % (self.args.atspi_status == "on"),
                     "--screen-reader=%d" % (self.args.atspi_status == "on")],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Wait until the launcher owns org.a11y.Bus, then ask it for the a11y bus
        # address (asking earlier would D-Bus-activate a second launcher).
        from gi.repository import Gio, GLib
        conn = Gio.DBusConnection.new_for_address_sync(
            self.env["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        deadline = time.monotonic() + 15
        address = None
        while time.monotonic() < deadline:
            owned = conn.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                   "org.freedesktop.DBus", "NameHasOwner",
                                   GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                   Gio.DBusCallFlags.NONE, 2000, None).unpack()[0]
            if owned:
                address = conn.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                         "GetAddress", None, None,
                                         Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
                if address:
                    break
            time.sleep(0.05)
        conn.close_sync(None)
        if not address:
            raise ProbeError("at-spi-bus-launcher did not provide an a11y bus", 3)
        self.a11y_bus = address
        self.mark("atspi_bus_ready")

    def enter_env(self):
        """Make this process (pyatspi/libatspi) use the private buses."""
        for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[k] = self.env[k]
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)

    def app_env(self):
        env = dict(self.env)
        if not self.args.no_qt_force:
            # the only switch Qt 6.4 reads (QT_ACCESSIBILITY is not used by Qt 6)
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env.setdefault("QT_QPA_PLATFORM", "xcb")
        for kv in self.args.env:
            k, _, v = kv.partition("=")
            env[k] = v
        return env

    def start_app(self, command):
        def pump(stream):
            for raw in iter(stream.readline, b""):
                line = raw.decode("utf-8", "replace").rstrip("\n")
                with self.app_output_lock:
                    self.app_output.append(line)
                if not self.args.quiet_app:
                    log("APP| " + line)
            stream.close()

        try:
            self.app = self._spawn("app", command, env=self.app_env(), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        except OSError as e:
            raise ProbeError("cannot start %s: %s" % (command[0], e), 3)
        threading.Thread(target=pump, args=(self.app.stdout,), daemon=True).start()
        self.mark("app_started")

    def take_app_output(self):
        """All lines the program printed so far (a copy)."""
        with self.app_output_lock:
            return list(self.app_output)

    def stop(self):
        """Stop everything we started, newest first; then any descendants left."""
        me = os.getpid()
        for label, p in reversed(self.procs):
            if p.poll() is None:
                try:
                    p.terminate()
                    p.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    p.kill()
                    try:
                        p.wait(timeout=2)
                    except subprocess.TimeoutExpired:
                        log("WARN| could not kill %s (pid %d)" % (label, p.pid))
        for sig in (signal.SIGTERM, signal.SIGKILL):
            left = [pid for pid in descendants(me) if pid != me]
            if not left:
                break
            for pid in left:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            deadline = time.monotonic() + 2
            while time.monotonic() < deadline:
                reap_all()
                if not [pid for pid in descendants(me) if pid != me]:
                    break
                time.sleep(0.05)
        reap_all()
        for fn in self.before_cleanup:
            try:
                fn()
            except Exception as e:
                log("WARN| %r" % e)
        shutil.rmtree(self.tmpdir, ignore_errors=True)


# --------------------------------------------------------------------------
# AT-SPI helpers (pyatspi imported lazily, after the buses are up)
# --------------------------------------------------------------------------

pyatspi = None
GLib = None


def import_atspi():
    global pyatspi, GLib
    import pyatspi as _p
    from gi.repository import GLib as _g
    pyatspi, GLib = _p, _g
    pyatspi.setTimeout(5000, 15000)


def pump(seconds):
    ctx = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not ctx.iteration(False):
            time.sleep(0.01)
        if TIMED_OUT:  # an exception raised inside a GI callback is swallowed
            raise ProbeTimeout()


def safe(fn, default=None):
    try:
        return fn()
    except Exception:
        return default


def states_of(obj):
    st = safe(lambda: obj.getState().getStates(), [])
    return sorted(pyatspi.stateToString(s) for s in st)


def interfaces_of(obj):
    return safe(lambda: list(obj.get_interfaces()), []) or []


def text_of(obj, limit=2000):
    if "Text" not in interfaces_of(obj):
        return None
    t = safe(lambda: obj.queryText())
    if t is None:
        return None
    n = safe(lambda: t.characterCount, 0)
    return safe(lambda: t.getText(0, min(n, limit)))


def value_of(obj):
    if "Value" not in interfaces_of(obj):
        return None
    v = safe(lambda: obj.queryValue())
    return safe(lambda: v.currentValue) if v else None


def actions_of(obj):
    if "Action" not in interfaces_of(obj):
        return []
    a = safe(lambda: obj.queryAction())
    if a is None:
        return []
    out = []
    for i in range(safe(lambda: a.nActions, 0)):
        out.append({"name": safe(lambda: a.getName(i), ""),
                    "keybinding": safe(lambda: a.getKeyBinding(i), "")})
    return out


def relations_of(obj):
    out = {}
    for rel in safe(lambda: obj.getRelationSet(), []) or []:
        rtype = safe(lambda: pyatspi.relationToString(rel.getRelationType()),
                     str(safe(lambda: rel.getRelationType())))
        names = []
        for i in range(safe(lambda: rel.getNTargets(), 0)):
            tgt = safe(lambda: rel.getTarget(i))
            if tgt is not None:
                names.append("[%s] %s" % (safe(tgt.getRoleName, "?"), safe(lambda: tgt.name, "")))
        out[rtype] = names
    return out


def describe(obj, full=True):
    """Everything a screen reader would typically use when presenting obj."""
    d = {
        "role": safe(obj.getRoleName, "?"),
        "name": safe(lambda: obj.name, ""),
        "states": states_of(obj),
    }
    desc = safe(lambda: obj.description, "")
    if desc:
        d["description"] = desc
    if not full:
        return d
    parent = safe(lambda: obj.parent)
    if parent is not None and d["role"] in ("list item", "menu item", "check menu item",
                                              "radio menu item", "page tab", "tree item",
                                              "table cell", "radio button"):
        d["position"] = [safe(lambda: obj.getIndexInParent(), -1) + 1,
                         safe(lambda: parent.childCount, 0)]
        d["parent"] = "[%s] %s" % (safe(parent.getRoleName, "?"), safe(lambda: parent.name, ""))
    txt = text_of(obj)
    if txt is not None and txt != d["name"]:
        d["text"] = txt
    val = value_of(obj)
    if val is not None:
        d["value"] = val
    if "Selection" in interfaces_of(obj) and d["role"] in (
            "list", "list box", "table", "tree table", "tree", "combo box", "page tab list"):
        sel = safe(lambda: obj.querySelection())
        n = safe(lambda: sel.nSelectedChildren, 0) if sel else 0
        names = []
        for i in range(min(n, 5)):
            c = safe(lambda: sel.getSelectedChild(i))
            if c is not None:
                names.append(safe(lambda: c.name, ""))
        d["selected"] = names
    elif "Table" in interfaces_of(obj):  # Qt 6.4 item views: Table, no Selection
        tbl = safe(lambda: obj.queryTable())
        rows = (safe(lambda: tbl.getSelectedRows(), []) or []) if tbl else []
        d["selected"] = [safe(lambda: tbl.getAccessibleAt(r, 0).name, "") for r in rows[:5]]
    acts = actions_of(obj)
    keys = [a["keybinding"] for a in acts if a["keybinding"]]
    if keys:
        d["keybinding"] = keys[0]
    if acts:
        d["actions"] = [a["name"] for a in acts]
    rels = relations_of(obj)
    if rels:
        d["relations"] = rels
    attrs = safe(lambda: obj.getAttributes(), []) or []
    if attrs:
        d["attributes"] = list(attrs)
    return d


def fmt(d):
    s = "[%s] %r" % (d["role"], d["name"])
    if d.get("states") is not None:
        s += " {%s}" % ",".join(d["states"])
    for key in ("description", "text", "value", "keybinding", "selected"):
        if key in d:
            s += " %s=%r" % (key, d[key])
    if "position" in d:
        s += " pos=%d/%d" % tuple(d["position"])
    for rt, tg in d.get("relations", {}).items():
        s += " %s=%s" % (rt, tg)
    return s


def walk(obj, max_nodes=5000, max_children=300, depth=0, max_depth=60, counter=None):
    """Nested dict of the subtree (describe() + children)."""
    if counter is None:
        counter = [0]
    counter[0] += 1
    node = describe(obj)
    n = safe(lambda: obj.childCount, 0)
    kids = []
    if depth < max_depth:
        for i in range(min(n, max_children)):
            if counter[0] >= max_nodes:
                kids.append({"role": "...", "name": "(node limit reached)", "states": []})
                break
            c = safe(lambda: obj.getChildAtIndex(i))
            if c is not None:
                kids.append(walk(c, max_nodes, max_children, depth + 1, max_depth, counter))
        if n > max_children:
            kids.append({"role": "...", "name": "(%d more children)" % (n - max_children),
                         "states": []})
    if kids:
        node["children"] = kids
    return node


def print_tree(node, indent="  ", level=0, out=None):
    lines = [] if out is None else out
    lines.append(indent * level + fmt(node))
    for c in node.get("children", []):
        print_tree(c, indent, level + 1, lines)
    return lines


def find_all(obj, pred, only_showing=False, max_nodes=20000):
    """Objects in the subtree for which pred(obj, states) holds."""
    res, todo, seen = [], [obj], 0
    while todo and seen < max_nodes:
        o = todo.pop()
        seen += 1
        st = states_of(o)
        if pred(o, st):
            res.append(o)
        if only_showing and o is not obj and "showing" not in st:
            continue
        n = safe(lambda: o.childCount, 0)
        for i in reversed(range(n)):
            c = safe(lambda: o.getChildAtIndex(i))
            if c is not None:
                todo.append(c)
    return res


def focused_in_tree(app):
    """All showing objects with state 'focused'.  NB: with Qt 6.4 this is NOT
    a reliable way to find the focus (list items keep 'focused' while another
    widget has the focus, a QTextEdit's viewport filler is 'focused'), so the
    probe reports the focus from events, as a screen reader does."""
    return find_all(app, lambda o, st: "focused" in st and
                    safe(o.getRoleName, "") not in ("frame", "dialog", "alert", "window"),
                    only_showing=True)


def current_focus(events, app):
    """The focus as a screen reader sees it (last focus event); falls back to
    the deepest object with the focused state when no event came yet."""
    f = events.focus_obj
    if f is not None and "defunct" not in states_of(f):
        return f, "event"
    hits = focused_in_tree(app)
    return (hits[-1], "tree") if hits else (None, None)


# Whether report_focus also lists every object with the state 'focused' (a walk over the
# whole tree: seconds per key in a program with long lists).
FOCUS_TREE = True


def report_focus(events, app, prefix=""):
    f, how = current_focus(events, app)
    d = describe(f) if f is not None else None
    log(prefix + "FOCUS " + ("(from %s) %s" % (how, fmt(d)) if d else "(nothing focused)"))
    in_tree = [describe(o, full=False) for o in focused_in_tree(app)] if FOCUS_TREE else []
    if d and [x for x in in_tree if (x["role"], x["name"]) != (d["role"], d["name"])]:
        log(prefix + "  objects with state 'focused' in the tree: " +
            "; ".join("[%s] %r" % (x["role"], x["name"]) for x in in_tree))
    return d, in_tree


def toplevels(app):
    out = []
    for i in range(safe(lambda: app.childCount, 0)):
        c = safe(lambda: app.getChildAtIndex(i))
        if c is not None:
            out.append(c)
    return out


def toplevel_key(obj):
    return safe(lambda: obj.path, None) or "%s:%s" % (safe(obj.getRoleName), safe(lambda: obj.name))


def find_app(pid, name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(safe(lambda: desktop.childCount, 0)):
        a = safe(lambda: desktop.getChildAtIndex(i))
        if a is None:
            continue
        apid = safe(lambda: a.get_process_id(), -1)
        if apid == pid or (name and safe(lambda: a.name) == name) or \
                (apid > 0 and apid in descendants(pid)):
            return a
    return None


# --------------------------------------------------------------------------
# key synthesis
# --------------------------------------------------------------------------

_xlib = None
MOD_MASKS = {"shift": 1 << 0, "ctrl": 1 << 2, "control": 1 << 2, "alt": 1 << 3,
             "mod1": 1 << 3, "super": 1 << 6, "mod4": 1 << 6}


def keysym(name):
    global _xlib
    if _xlib is None:
        _xlib = ctypes.CDLL("libX11.so.6")
        _xlib.XStringToKeysym.restype = ctypes.c_ulong
        _xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
    sym = _xlib.XStringToKeysym(name.encode())
    if not sym:
        raise ValueError("unknown key name %r" % name)
    return sym


def x_focus_window(stack, pid, title=None):
    """Give X keyboard focus to the program's top-level window (there is no
    window manager under Xvfb to do it).  Returns the window id or None."""
    env = stack.env
    before = subprocess.run(["xdotool", "getwindowfocus"], env=env, capture_output=True,
                            text=True, timeout=5).stdout.strip()
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                       capture_output=True, text=True, timeout=5)
    wids = r.stdout.split()
    if title:
        for w in wids:
            name = subprocess.run(["xdotool", "getwindowname", w], env=env, capture_output=True,
                                  text=True, timeout=5).stdout.strip()
            if name == title:
                wids = [w]
                break
    if not wids:
        return before, None
    subprocess.run(["xdotool", "windowfocus", "--sync", wids[0]], env=env, timeout=5,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return before, wids[0]


def send_key(stack, step, method):
    if method == "xdotool" and step.startswith(("down:", "up:")):
        # a key held down (down:alt) or let go (up:alt) as a step of its own
        verb = "keydown" if step.startswith("down:") else "keyup"
        subprocess.run(["xdotool", verb, step.split(":", 1)[1]], env=stack.env, check=True,
                       timeout=10)
        return
    if method == "xdotool":
        subprocess.run(["xdotool", "key", "--delay", "30", step], env=stack.env, check=True,
                       timeout=10)
        return
    from gi.repository import Atspi
    *mods, key = step.split("+")
    mask = 0
    for m in mods:
        mask |= MOD_MASKS[m.lower()]
    if mask:
        Atspi.generate_keyboard_event(mask, None, Atspi.KeySynthType.LOCKMODIFIERS)
    try:
        Atspi.generate_keyboard_event(keysym(key), None, Atspi.KeySynthType.SYM)
    finally:
        if mask:
            Atspi.generate_keyboard_event(mask, None, Atspi.KeySynthType.UNLOCKMODIFIERS)


def map_characters(stack, text):
    """Gives every character of text that is not plain ASCII a keycode of its own, kept for
    the rest of the run. Otherwise xdotool binds a spare keycode for each such character and
    takes it back right after the key: a program that reads the keyboard map late (a loaded
    machine) then sees the key without its character, and the character is lost."""
    mapped = stack.__dict__.setdefault("mapped_characters", set())
    wanted = [c for c in dict.fromkeys(text) if ord(c) > 0x7E and c not in mapped]
    if not wanted:
        return
    r = subprocess.run(["xmodmap", "-pke"], env=stack.env, capture_output=True, text=True,
                       check=True, timeout=10)
    free = []
    for line in r.stdout.splitlines():
        parts = line.split("=", 1)
        if len(parts) == 2 and parts[0].split()[0] == "keycode" and not parts[1].strip():
            free.append(int(parts[0].split()[1]))
    free.sort(reverse=True)
    expressions = []
    for c in wanted:
        if not free:
            break
        expressions += ["-e", "keycode %d = U%04X" % (free.pop(0), ord(c))]
        mapped.add(c)
    if expressions:
        subprocess.run(["xmodmap"] + expressions, env=stack.env, check=True, timeout=10)


def type_text(stack, text, method):
    if method == "xdotool":
        map_characters(stack, text)
        subprocess.run(["xdotool", "type", "--delay", str(stack.args.type_delay), text],
                       env=stack.env, check=True, timeout=60)
    else:
        from gi.repository import Atspi
        Atspi.generate_keyboard_event(0, text, Atspi.KeySynthType.STRING)


# --------------------------------------------------------------------------
# event recording
# --------------------------------------------------------------------------

class EventLog:
    """Records events of the program; tracks the focus the way a screen reader
    does: the source of the last focused(1) / focus: event."""

    def __init__(self, app_pid_fn):
        self.events = []
        self.app_pid_fn = app_pid_fn
        self.t0 = time.monotonic()
        self.focus_obj = None
        self.active_window = None
        self.wanted = list(DEFAULT_EVENTS)  # types that are recorded (others only tracked)

    def __call__(self, ev):
        try:
            src = ev.source
            pid = safe(lambda: src.get_process_id(), -1)
            want = self.app_pid_fn()
            if want is not None and pid not in want:
                return
            rec = {
                "t": round(time.monotonic() - self.t0, 3),
                "type": ev.type,
                "detail1": ev.detail1,
                "detail2": ev.detail2,
                "source": describe(src, full=False),
            }
            data = ev.any_data
            if data is not None and not isinstance(data, (int, float)):
                if hasattr(data, "getRoleName"):
                    if data != src:
                        rec["any_data"] = describe(data, full=False)
                else:
                    rec["any_data"] = str(data)
            elif data:
                rec["any_data"] = data
            if (ev.type.startswith("object:state-changed:focused") and ev.detail1 == 1) or \
                    ev.type.startswith("focus:"):
                self.focus_obj = src
            elif ev.type.startswith("window:activate"):
                self.active_window = src
            if ev.type in self.wanted or any(ev.type.startswith(w) for w in self.wanted):
                self.events.append(rec)
        except Exception as e:  # never let a callback kill the probe
            self.events.append({"type": "probe-error", "error": repr(e)})

    def take(self):
        out, self.events = self.events, []
        return out


def fmt_event(e):
    if e.get("type") == "probe-error":
        return "EVENT probe-error %s" % e.get("error")
    s = "EVENT %-40s d1=%s %s" % (e["type"], e["detail1"], fmt(e["source"]))
    if "any_data" in e:
        ad = e["any_data"]
        s += "  data=" + (fmt(ad) if isinstance(ad, dict) else repr(ad))
    return s


def wait_quiet(events, minimum, quiet, maximum):
    """Pump the main loop at least `minimum` s, then until no new event for
    `quiet` s (at most `maximum` s)."""
    start = time.monotonic()
    pump(minimum)
    last_n, last_change = len(events.events), time.monotonic()
    while time.monotonic() - start < maximum:
        pump(0.05)
        if len(events.events) != last_n:
            last_n, last_change = len(events.events), time.monotonic()
        elif time.monotonic() - last_change >= quiet:
            break


def wait_after_key(events, orca, t_sent, minimum, quiet, maximum, until=()):
    """After a key sent at t_sent (time.monotonic()): pump at least `minimum` s, then until
    the program's events, Orca's speech and Orca's own work (its debug log) have all been
    still for `quiet` s and Orca said every text of `until`; at most `maximum` s after the
    key was sent (not after Orca's echo of it: Qt hands Orca only the release of a key that
    triggers a menu shortcut). Returns whether all of `until` was said."""
    pump(minimum)
    last = (len(events.events), orca.log_sizes())
    since = t_sent
    while True:
        now = time.monotonic()
        current = (len(events.events), orca.log_sizes())
        if current != last:
            last, since = current, now
        elif now - since >= quiet:
            said = orca.peek_text() if until else ""
            if all(u in said for u in until):
                return True
        if now - t_sent >= maximum:
            return not until or all(u in orca.peek_text() for u in until)
        pump(0.05)


# --------------------------------------------------------------------------
# Orca (optional): the real screen reader, its utterances recorded
# --------------------------------------------------------------------------

# Runs Orca in-process like /usr/bin/orca does, but (1) it also writes every
# utterance as one JSON line to SPEECHLOG (wrapping orca.speech._speak,
# speakKeyEvent and speakCharacter - the points where Orca logs
# "SPEECH OUTPUT"), (2) its debug log is line-buffered, (3) it skips
# --replace / the "another Orca is running" check, which kill or refuse because
# of ANY Orca of the same user on the machine, (4) private preferences.
ORCA_LAUNCHER = r"""
import json, sys, time
prefs, logfile, speechlog = sys.argv[1], sys.argv[2], sys.argv[3]
sys.argv = ["orca"]
from orca import debug
debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(logfile, "w", buffering=1, encoding="utf-8")
out = open(speechlog, "w", buffering=1, encoding="utf-8")
from orca import speech, settings

def record(kind, text):
    if not settings.silenceSpeech:
        out.write(json.dumps({"t": time.time(), "kind": kind, "text": text},
                             ensure_ascii=False) + "\n")

_speak, _key, _char = speech._speak, speech.speakKeyEvent, speech.speakCharacter
def wrapped_speak(text, acss, interrupt):
    record("speech", text)
    return _speak(text, acss, interrupt)
def wrapped_key(event, acss=None):
    record("key", ("%s %s" % (event.getKeyName(), event.getLockingStateString())).strip())
    return _key(event, acss)
def wrapped_char(character, acss=None):
    record("char", character)
    return _char(character, acss)
speech._speak, speech.speakKeyEvent, speech.speakCharacter = wrapped_speak, wrapped_key, wrapped_char

# No real speech output: with a speech-dispatcher audio module installed and no
# sound device, Orca can block inside a speak call and fall silent for good.
class _NullServer:
    def getInfo(self): return ["null", "null"]
    def __getattr__(self, name): return lambda *a, **k: None
def null_init_server(module_name, server_info):
    speech._speechserver = _NullServer()
speech._initSpeechServer = null_init_server

from orca import orca
manager = orca.getSettingsManager()
manager.activate(prefs, {})
sys.path.insert(0, manager.getPrefsDir())
debug.println(debug.LEVEL_INFO, "PROBE: launching Orca", True)
sys.exit(orca.main())
"""


# The language Orca speaks in: Debian's orca carries its German translation; the locale must
# be generated (scripts/install-deps.sh --test does it).
ORCA_LOCALE = "de_DE.UTF-8"


def locale_present(name):
    """Whether the C library knows the locale (else Orca falls back to English unasked)."""
    r = subprocess.run(["locale", "-a"], capture_output=True, text=True, timeout=10)
    wanted = name.lower().replace("utf-8", "utf8")
    return any(l.strip().lower().replace("utf-8", "utf8") == wanted for l in r.stdout.split())


class Orca:
    """The real Orca screen reader.  What it says is taken from inside Orca
    (see ORCA_LAUNCHER) and Orca talks to a null speech server, so no audio
    device or speech-dispatcher is needed and none can block it."""

    def __init__(self, stack):
        self.stack = stack
        self.proc = None
        self.debug_file = os.path.join(stack.tmpdir, "orca-debug.out")
        self.speech_file = os.path.join(stack.tmpdir, "orca-speech.jsonl")
        self.pos = 0

    def start(self):
        if not locale_present(ORCA_LOCALE):
            raise ProbeError("the locale %s is missing (scripts/install-deps.sh --test "
                             "generates it)" % ORCA_LOCALE, 3)
        home = os.path.join(self.stack.tmpdir, "orca-home")
        prefs = os.path.join(home, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        env = dict(self.stack.env)
        env.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "GSETTINGS_BACKEND": "memory",
            "PYTHONDONTWRITEBYTECODE": "1",
            # Orca's own words (roles, states) in German, whatever the machine's language:
            # what Kalvora's users hear, and what the flows compare.
            "LANG": ORCA_LOCALE,
            "LC_ALL": ORCA_LOCALE,
        })
        env.pop("LANGUAGE", None)
        self.stderr = open(os.path.join(self.stack.tmpdir, "orca-stderr.txt"), "w")
        self.proc = self.stack._spawn(
            "orca", [SYSTEM_PYTHON, "-c", ORCA_LAUNCHER, prefs, self.debug_file,
                     self.speech_file],
            env=env, stdin=subprocess.DEVNULL, stdout=self.stderr, stderr=self.stderr)

    def _unread(self, whole_lines):
        """The records Orca wrote since the last read_new, and the bytes they take (only
        complete lines when whole_lines: a line being written is left for later)."""
        try:
            with open(self.speech_file, "rb") as f:
                f.seek(self.pos)
                data = f.read()
        except OSError:
            return [], 0
        if whole_lines:
            data = data[:data.rfind(b"\n") + 1]
        records = []
        for line in data.decode("utf-8", "replace").splitlines():
            try:
                records.append(json.loads(line))
            except ValueError:
                continue
        return records, len(data)

    def read_new(self, since=None):
        """Utterances since the last call: list of {"kind", "text"}; with `since` (a
        time.time() value: when the key was sent) each also has "after", the seconds from
        then until Orca said it."""
        records, size = self._unread(True)
        self.pos += size
        out = []
        for rec in records:
            u = {"kind": rec["kind"], "text": rec["text"]}
            if since is not None and "t" in rec:
                u["after"] = round(rec["t"] - since, 3)
            out.append(u)
        return out

    def log_sizes(self):
        """The sizes of Orca's speech log and debug log: while either grows, Orca is still
        speaking or still handling the program's events."""
        sizes = []
        for path in (self.speech_file, self.debug_file):
            try:
                sizes.append(os.path.getsize(path))
            except OSError:
                sizes.append(0)
        return tuple(sizes)

    def wait_ready(self, timeout):
        """Ready once Orca logged that it starts listening to the registry."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            pump(0.2)
            if self.proc.poll() is not None:
                raise ProbeError("Orca exited with %s" % self.proc.returncode, 3)
            try:
                with open(self.debug_file, encoding="utf-8", errors="replace") as f:
                    if "ORCA: Starting registry" in f.read():
                        return True
            except OSError:
                pass
        return False

    def peek_text(self):
        """Everything Orca spoke since the last read_new (not consumed), as one string."""
        records, _ = self._unread(False)
        return " | ".join(rec["text"] for rec in records if rec.get("kind") == "speech")

    def wait_quiet(self, quiet, maximum, until=()):
        """Orca speaks asynchronously: wait until its speech log is still and, when `until`
        names texts, every one of them was spoken (at most `maximum` seconds)."""
        start = time.monotonic()
        size, since = -1, time.monotonic()
        while time.monotonic() - start < maximum:
            pump(0.05)
            n = os.path.getsize(self.speech_file) if os.path.exists(self.speech_file) else 0
            if n != size:
                size, since = n, time.monotonic()
            elif time.monotonic() - since >= quiet:
                if not until:
                    return
                said = self.peek_text()
                if all(u in said for u in until):
                    return

    def copy_logs(self, prefix):
        for src, suffix in ((self.debug_file, ".debug.txt"), (self.speech_file, ".speech.jsonl")):
            if os.path.exists(src):
                shutil.copyfile(src, prefix + suffix)


def fmt_speech(u):
    return "ORCA %s: %r" % ("SAYS" if u["kind"] == "speech" else "ECHO(%s)" % u["kind"],
                            u["text"])


# --------------------------------------------------------------------------
# main
# --------------------------------------------------------------------------

def parse_args(argv):
    if "--" in argv:
        i = argv.index("--")
        opts, command = argv[:i], argv[i + 1:]
    else:
        opts, command = argv, []
    p = argparse.ArgumentParser(
        prog="probe.py", usage="%(prog)s [options] -- COMMAND [ARGS...]",
        description=__doc__.split("\n\n")[0])
    p.add_argument("--keys", default="", help="comma-separated key steps (xdotool syntax), "
                   "e.g. 'Down,Down,F2,Escape'; also type:TEXT, sleep:SEC, tree")
    p.add_argument("--key", action="append", default=[], help="one key step (repeatable; "
                   "use for steps containing commas)")
    p.add_argument("--plan", metavar="FILE",
                   help="JSON file with the steps and what Orca must have said before a step "
                        "counts as done: {\"start_until\": [TEXT...], \"steps\": [{\"key\": "
                        "STEP, \"until\": [TEXT...]}]}; with --orca a step then waits until "
                        "every TEXT was spoken and speech fell quiet; the run stops at a step "
                        "whose TEXTs were not all spoken within --key-max of its key")
    p.add_argument("--keysynth", choices=["xdotool", "atspi"], default="xdotool")
    p.add_argument("--type-delay", type=int, default=None, metavar="MS",
                   help="delay between characters of a type: step (xdotool); default 30, "
                        "150 with --orca (faster typing makes Qt 6.4's synchronous key "
                        "snooping time out: 'QSpiApplication::keyEventError NoReply')")
    p.add_argument("--events", default=",".join(DEFAULT_EVENTS),
                   help="comma-separated AT-SPI event types to record ('object:' = all object "
                        "events)")
    p.add_argument("--startup-timeout", type=float, default=30,
                   help="seconds to wait for the program on the AT-SPI desktop")
    p.add_argument("--timeout", type=float, default=180, help="hard limit for the whole run")
    p.add_argument("--settle", type=float, default=0.5,
                   help="seconds to let the program settle after it appeared")
    p.add_argument("--key-min", type=float, default=0.3, help="min. seconds to wait after a key")
    p.add_argument("--key-quiet", type=float, default=0.4,
                   help="after a key, wait until no event came for this long")
    p.add_argument("--key-max", type=float, default=3.0,
                   help="max. seconds to wait after a key is sent")
    p.add_argument("--no-tree", action="store_true", help="do not dump the tree at start")
    p.add_argument("--no-menus", action="store_true",
                   help="do not list the menu items at start (walking a big program's tree "
                        "takes seconds)")
    p.add_argument("--no-focus-tree", action="store_true",
                   help="after each key, report the focus from events only, without listing "
                        "every object with the state 'focused'")
    p.add_argument("--tree-after-each", action="store_true", help="dump the tree after each key")
    p.add_argument("--max-nodes", type=int, default=5000)
    p.add_argument("--max-children", type=int, default=300)
    p.add_argument("--json", metavar="FILE", help="write everything as JSON to FILE")
    p.add_argument("--display", help="use this existing X display instead of starting Xvfb")
    p.add_argument("--screen", default="1280x1024x24", help="Xvfb screen geometry")
    p.add_argument("--xkb-layout", default="de",
                   help="keyboard layout set on the Xvfb display ('' = leave US); "
                        "needed for typing capital umlauts")
    p.add_argument("--app-name", help="also accept an AT-SPI application of this name")
    p.add_argument("--env", action="append", default=[], metavar="K=V",
                   help="extra environment for the program (repeatable)")
    p.add_argument("--no-qt-force", action="store_true",
                   help="do not set QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1")
    p.add_argument("--atspi-status", choices=["on", "off"], default="on",
                   help="org.a11y.Status IsEnabled/ScreenReaderEnabled as announced by "
                        "at-spi-bus-launcher (Qt also switches itself on when these are true)")
    p.add_argument("--wm", choices=["auto", "openbox", "none"], default="auto",
                   help="window manager under Xvfb (auto: openbox if installed)")
    p.add_argument("--no-x-focus", action="store_true",
                   help="with --wm none: do not give X keyboard focus to the program's "
                        "window at start")
    p.add_argument("--quiet-app", action="store_true", help="do not echo the program's output")
    p.add_argument("--orca", action="store_true",
                   help="also run Orca and print what it speaks after each key")
    p.add_argument("--orca-startup", type=float, default=20,
                   help="seconds to wait for Orca to start")
    p.add_argument("--orca-logs", metavar="PREFIX",
                   help="with --orca: keep Orca's debug log and speech log as "
                        "PREFIX.debug.txt / PREFIX.speech.jsonl")
    a = p.parse_args(opts)
    if not command:
        p.print_usage(sys.stderr)
        sys.stderr.write("probe.py: error: no COMMAND given after --\n")
        sys.exit(2)
    if a.type_delay is None:
        a.type_delay = 150 if a.orca else 30
    steps = [k.strip() for k in a.keys.split(",") if k.strip()] if a.keys else []
    steps += a.key
    a.until = [[] for _ in steps]
    a.start_until = []
    if a.plan:
        with open(a.plan, encoding="utf-8") as f:
            plan = json.load(f)
        a.start_until = list(plan.get("start_until", []))
        for st in plan.get("steps", []):
            steps.append(st["key"])
            a.until.append(list(st.get("until", [])))
    a.steps = steps
    a.command = command
    return a


def run(args, stack, result):
    stack.start_xvfb()
    stack.start_wm()
    stack.start_dbus()
    stack.start_atspi()
    stack.enter_env()
    import_atspi()
    stack.mark("pyatspi_ready")

    app_pids = []
    events = EventLog(lambda: app_pids or None)
    types = [t.strip() for t in args.events.split(",") if t.strip()]
    events.wanted = list(types)
    for t in ("object:state-changed:focused", "focus:", "window:activate"):
        if t not in types:
            types.append(t)
    pyatspi.Registry.registerEventListener(events, *types)

    orca = None
    if args.orca:
        orca = Orca(stack)
        if args.orca_logs:
            stack.before_cleanup.append(lambda: orca.copy_logs(args.orca_logs))
        orca.start()
        # let Orca attach to the registry before the program starts
        if not orca.wait_ready(args.orca_startup):
            log("WARN| Orca did not report readiness within %.0fs" % args.orca_startup)
        pump(0.5)
        stack.mark("orca_ready")
        said = orca.read_new()
        result["orca_start_speech"] = said
        for x in said:
            log("  " + fmt_speech(x))

    stack.start_app(args.command)
    app_pids.append(stack.app.pid)

    app = None
    deadline = time.monotonic() + args.startup_timeout
    while time.monotonic() < deadline:
        if stack.app.poll() is not None:
            raise ProbeError("program exited with %s before it appeared on the AT-SPI desktop"
                             % stack.app.returncode, 4)
        app = find_app(stack.app.pid, args.app_name)
        if app is not None and any("showing" in states_of(w) for w in toplevels(app)):
            break
        app = None
        pump(0.1)
    if app is None:
        raise ProbeError("program did not appear on the AT-SPI desktop within %.0fs"
                         % args.startup_timeout, 4)
    app_pid = safe(lambda: app.get_process_id(), stack.app.pid)
    if app_pid not in app_pids:
        app_pids.append(app_pid)
    stack.mark("app_on_atspi_desktop")
    if not args.no_x_focus and stack.wm == "none":
        wins = [w for w in toplevels(app) if "showing" in states_of(w)]
        before, wid = x_focus_window(stack, app_pid, safe(lambda: wins[0].name) if wins else None)
        result["x_focus"] = {"before": before, "window": wid}
        log("== X FOCUS was %s, gave it to window %s" % (before, wid))
    pump(args.settle)
    stack.mark("settled")

    log("== TIMING (s since probe start): %s" % json.dumps(stack.timing))
    log("== APPLICATION %r pid=%s toolkit=%s %s" % (
        safe(lambda: app.name), app_pid, safe(lambda: app.get_toolkit_name()),
        safe(lambda: app.get_toolkit_version())))
    result["application"] = {"name": safe(lambda: app.name), "pid": app_pid,
                             "toolkit": safe(lambda: app.get_toolkit_name()),
                             "toolkit_version": safe(lambda: app.get_toolkit_version())}

    if not args.no_tree:
        tree = walk(app, args.max_nodes, args.max_children)
        result["tree"] = tree
        log("== TREE")
        for line in print_tree(tree):
            log(line)

    startup_events = events.take()
    result["startup_events"] = startup_events
    log("== EVENTS DURING START-UP (%d)" % len(startup_events))
    for e in startup_events:
        log("  " + fmt_event(e))

    result["initial_focus"], result["initial_focused_in_tree"] = report_focus(events, app, "== ")
    if orca:
        orca.wait_quiet(args.key_quiet, args.startup_timeout, args.start_until)
        said = orca.read_new()
        result["orca_app_start_speech"] = said
        for x in said:
            log("  " + fmt_speech(x))

    menus = [] if args.no_menus else find_all(app, lambda o, st: safe(o.getRoleName, "") in (
        "menu item", "check menu item", "radio menu item", "menu"))
    result["menus"] = [describe(m) for m in menus]
    log("== MENU ITEMS (%d)" % len(menus))
    for m in result["menus"]:
        log("  " + fmt(m) + (" actions=%s" % m.get("actions") if m.get("actions") else ""))

    known = {toplevel_key(w) for w in toplevels(app)}
    result["steps"] = []
    for step, until in zip(args.steps, args.until):
        rec = {"step": step}
        result["steps"].append(rec)  # appended first: kept even on timeout
        log("== STEP %r" % step)
        out_before = len(stack.take_app_output())
        if step.startswith("sleep:"):
            wait_quiet(events, float(step[6:]), args.key_quiet, float(step[6:]) + args.key_max)
        elif step == "tree":
            rec["tree"] = walk(app, args.max_nodes, args.max_children)
            for line in print_tree(rec["tree"]):
                log(line)
        else:
            # Timed from the moment the key is sent.
            t_key, t_key_wall = time.monotonic(), time.time()
            if step.startswith("type:"):
                type_text(stack, step[5:], args.keysynth)
            else:
                send_key(stack, step, args.keysynth)
            if orca:
                rec["heard"] = wait_after_key(events, orca, t_key, args.key_min, args.key_quiet,
                                              args.key_max, until)
            else:
                wait_quiet(events, args.key_min, args.key_quiet, args.key_max)
            rec["waited"] = round(time.monotonic() - t_key, 3)
        rec["events"] = events.take()
        for e in rec["events"]:
            log("  " + fmt_event(e))
        exited = stack.app.poll() is not None
        if exited:
            rec["app_exit"] = stack.app.returncode
            log("  PROGRAM EXITED with %s" % stack.app.returncode)
        else:
            rec["focus"], rec["focused_in_tree"] = report_focus(events, app, "  ")
            aw = events.active_window
            rec["active_window"] = describe(aw, full=False) if aw is not None else None
            wins = toplevels(app)
            now = {toplevel_key(w): w for w in wins}
            rec["new_windows"] = []
            for key, w in now.items():
                if key in known:
                    continue
                t = walk(w, args.max_nodes, args.max_children)
                rec["new_windows"].append(t)
                log("  NEW WINDOW")
                for line in print_tree(t, level=2):
                    log(line)
            rec["closed_windows"] = [k for k in known if k not in now]
            for k in rec["closed_windows"]:
                log("  WINDOW CLOSED %s" % k)
            known = set(now)
            if args.tree_after_each and step != "tree":
                rec["tree"] = walk(app, args.max_nodes, args.max_children)
                for line in print_tree(rec["tree"], level=1):
                    log(line)
        if orca:
            if "waited" not in rec:  # sleep: or tree: also waits for Orca to fall quiet
                orca.wait_quiet(args.key_quiet, args.key_max, until)
            rec["orca_speech"] = orca.read_new(t_key_wall if "waited" in rec else None)
            spoken = [u["after"] for u in rec["orca_speech"]
                      if u["kind"] == "speech" and "after" in u]
            if spoken:
                # From the key to Orca's first and last word for it.
                rec["speech_after"] = [min(spoken), max(spoken)]
            for x in rec["orca_speech"]:
                log("  " + fmt_speech(x))
        rec["app_output"] = stack.take_app_output()[out_before:]
        if exited:
            break
        if rec.get("heard") is False:
            # The step failed already: Orca did not say what it must within --key-max; the
            # rest of the flow would only wait as long again for every key.
            log("== STOPPED: Orca did not say %r within %.0fs" % (until, args.key_max))
            break
    result["timing"] = stack.timing


def main():
    import importlib.util
    if importlib.util.find_spec("pyatspi") is None and os.path.exists(SYSTEM_PYTHON) and \
            os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)  # e.g. started by a pyenv python
    args = parse_args(sys.argv[1:])
    global FOCUS_TREE
    FOCUS_TREE = not args.no_focus_tree
    needed = [("dbus-daemon", "dbus"), ("/usr/libexec/at-spi-bus-launcher", "at-spi2-core")]
    if not args.display:
        needed += [("Xvfb", "xvfb"), ("setxkbmap", "x11-xkb-utils")]
    if args.wm == "openbox" or (args.wm == "auto" and not args.display and shutil.which("openbox")):
        needed += [("openbox", "openbox"), ("xprop", "x11-utils")]
    if args.keysynth == "xdotool" or args.wm == "none":
        needed += [("xdotool", "xdotool")]
    if args.orca:
        needed += [("orca", "orca")]
    if importlib.util.find_spec("pyatspi") is None:
        sys.stderr.write("probe.py: pyatspi not importable (apt-get install python3-pyatspi; "
                         "run with /usr/bin/python3)\n")
        sys.exit(3)
    missing = [pkg for tool, pkg in needed if not shutil.which(tool)]
    if missing:
        sys.stderr.write("probe.py: missing tools; apt-get install %s\n" % " ".join(missing))
        sys.exit(3)
    become_subreaper()
    stack = Stack(args)
    result = {"command": args.command, "steps": []}
    code = 0

    def on_alarm(signum, frame):
        global TIMED_OUT
        TIMED_OUT = True
        raise ProbeTimeout()

    def watchdog():
        # last resort if the main thread is stuck inside a C call
        time.sleep(args.timeout + 30)
        log("ERROR| watchdog: probe stuck after timeout, killing everything")
        for pid in descendants(os.getpid()):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        shutil.rmtree(stack.tmpdir, ignore_errors=True)
        os._exit(5)

    threading.Thread(target=watchdog, daemon=True).start()

    def on_term(signum, frame):
        raise KeyboardInterrupt()

    signal.signal(signal.SIGALRM, on_alarm)
    signal.signal(signal.SIGTERM, on_term)
    signal.setitimer(signal.ITIMER_REAL, args.timeout)
    try:
        run(args, stack, result)
    except ProbeTimeout:
        log("ERROR| overall timeout of %.0fs reached" % args.timeout)
        code = 5
    except ProbeError as e:
        log("ERROR| %s" % e)
        code = e.code
    except KeyboardInterrupt:
        log("ERROR| interrupted")
        code = 130
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        t = time.monotonic()
        if stack.app is not None:
            result["app_exit"] = stack.app.poll()
        stack.stop()
        result["cleanup_seconds"] = round(time.monotonic() - t, 3)
        time.sleep(0.05)
        result["app_output"] = stack.take_app_output()
        result["timing"] = stack.timing
        result["exit_code"] = code
        left = [(p, proc_name(p)) for p in descendants(os.getpid())]
        result["leftover_processes"] = left
        result["started_processes"] = [(label, p.pid) for label, p in stack.procs]
        log("== CLEANUP %.2fs, leftover processes: %s" % (result["cleanup_seconds"], left or "none"))
        if args.json:
            with open(args.json, "w", encoding="utf-8") as f:
                json.dump(result, f, ensure_ascii=False, indent=1)
    sys.exit(code)


if __name__ == "__main__":
    main()
