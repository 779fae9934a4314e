#!/usr/bin/env python3
"""Times the program's start and shut-down from outside, as a user sees them, on an X display.

  bench/startup_time.py [program] [--runs N]

program defaults to build/release/app/tolbrent (then build/dev/app/tolbrent), started with --new
(a new empty scene, without the start-up choice). Without DISPLAY the
script runs itself again under xvfb-run (a 1280x1024x24 virtual screen). Each run starts the
program with a fresh home folder and measures:
  start     from the process's start to the first painted frame window: its window is mapped with
            the title "Tolbrent", its menu bar shows text (dark pixels in its first 300 x 24
            pixels) and its client area shows the frame's grey (238, 238, 238), read back from the
            X server with XGetImage;
  shutdown  from the close request (WM_DELETE_WINDOW, as a window manager's close button sends)
            to the process's exit.
It prints each run's figures, the medians, and the exact command. Pin it to a core for steadier
figures: taskset -c 2 bench/startup_time.py.
"""

import ctypes
import ctypes.util
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class XEventClient(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XEventClient), ("pad", ctypes.c_long * 24)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class Screen:
    """The X display, as far as the measurement needs it."""

    def __init__(self):
        x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                           ctypes.POINTER(XWindowAttributes)]
        x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                         ctypes.c_long, ctypes.c_long, ctypes.c_int,
                                         ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_void_p)]
        x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        x.XGetImage.restype = ctypes.c_void_p
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XGetPixel.restype = ctypes.c_ulong
        x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.c_void_p]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(XEvent)]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("startup_time: cannot open the display")
        # Windows come and go while they are looked at: their errors are expected.
        self._ignore = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda d, e: 0)
        x.XSetErrorHandler(ctypes.cast(self._ignore, ctypes.c_void_p))
        self.root = x.XDefaultRootWindow(self.display)
        self.pid_atom = x.XInternAtom(self.display, b"_NET_WM_PID", 0)

    def frame_of(self, pid, title=b"Tolbrent"):
        x = self.x
        x.XSync(self.display, 0)
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not x.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent),
                            ctypes.byref(children), ctypes.byref(count)):
            return 0
        found = 0
        for i in range(count.value):
            w = children[i]
            attributes = XWindowAttributes()
            if not x.XGetWindowAttributes(self.display, w, ctypes.byref(attributes)):
                continue
            if attributes.map_state != 2 or attributes.override_redirect:  # IsViewable
                continue
            if self._pid(w) != pid:
                continue
            name = ctypes.c_char_p()
            # Any title when none is asked for (a project names the frame after itself).
            if x.XFetchName(self.display, w, ctypes.byref(name)) and title in (None, name.value):
                found = w
        if children:
            x.XFree(children)
        return found

    def _pid(self, w):
        x = self.x
        kind, form = ctypes.c_ulong(), ctypes.c_int()
        items, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        pid = -1
        if x.XGetWindowProperty(self.display, w, self.pid_atom, 0, 1, 0, 6, ctypes.byref(kind),
                                ctypes.byref(form), ctypes.byref(items), ctypes.byref(after),
                                ctypes.byref(data)) == 0 and data.value and items.value == 1:
            pid = ctypes.cast(data, ctypes.POINTER(ctypes.c_long))[0]
        if data.value:
            x.XFree(data)
        return pid

    def painted(self, w):
        """The menu bar shows text and the client area the frame's grey."""
        x = self.x
        image = x.XGetImage(self.display, w, 0, 0, 300, 40, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return False
        dark = 0
        for yy in range(0, 24, 2):
            for xx in range(0, 300, 3):
                p = x.XGetPixel(image, xx, yy)
                dark += ((p >> 16) & 255) < 128
        grey = x.XGetPixel(image, 8, 34) & 0xFFFFFF
        x.XDestroyImage(image)
        return dark > 0 and grey == 0xEEEEEE

    def close(self, w):
        x = self.x
        event = XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = w
        event.xclient.message_type = x.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        x.XSendEvent(self.display, w, 0, 0, ctypes.byref(event))
        x.XFlush(self.display)


def one_run(screen, program):
    home = tempfile.mkdtemp(prefix="tolbrent-startup-")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/.local/share",
               XDG_CONFIG_HOME=home + "/.config", NO_AT_BRIDGE="1",
               GSETTINGS_BACKEND="memory", GDK_BACKEND="x11")
    try:
        started = time.monotonic()
        process = subprocess.Popen([program, "--new"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        frame = 0
        deadline = started + 60
        while time.monotonic() < deadline:
            frame = frame or screen.frame_of(process.pid)
            if frame and screen.painted(frame):
                break
            if process.poll() is not None:
                raise SystemExit("startup_time: the program ended early (%d)" % process.returncode)
            time.sleep(0.002)
        else:
            process.kill()
            raise SystemExit("startup_time: no painted frame window within 60 s")
        shown = time.monotonic()
        screen.close(frame)
        code = process.wait(timeout=60)
        ended = time.monotonic()
        if code != 0:
            raise SystemExit("startup_time: the program ended with %d" % code)
        return (shown - started) * 1000.0, (ended - shown) * 1000.0
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    args = sys.argv[1:]
    runs = 10
    if "--runs" in args:
        i = args.index("--runs")
        runs = int(args[i + 1])
        del args[i:i + 2]
    program = args[0] if args else next(
        (p for p in (ROOT + "/build/release/app/tolbrent", ROOT + "/build/dev/app/tolbrent")
         if os.path.exists(p)), None)
    if not program or not os.path.exists(program):
        raise SystemExit("startup_time: no program built (cmake --build --preset release)")
    if not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "--auto-servernum",
                   "--server-args=-screen 0 1280x1024x24 -nolisten tcp",
                   sys.executable, os.path.abspath(__file__), program, "--runs", str(runs)]
        os.execvp("xvfb-run", command)
    screen = Screen()
    starts, shutdowns = [], []
    for n in range(runs):
        start, shutdown = one_run(screen, program)
        starts.append(start)
        shutdowns.append(shutdown)
        print("run %2d: start %7.1f ms   shutdown %7.1f ms" % (n + 1, start, shutdown))
    print("median of %d: start to painted frame %.1f ms, close to exit %.1f ms" %
          (runs, statistics.median(starts), statistics.median(shutdowns)))
    print("program: %s" % program)
    print("command: %s" % " ".join([os.path.relpath(__file__, os.getcwd())] + sys.argv[1:]))
    try:
        with open("/proc/loadavg") as load:
            print("load average: %s" % " ".join(load.read().split()[:3]))
    except OSError:
        pass


if __name__ == "__main__":
    main()
