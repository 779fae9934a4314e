#!/usr/bin/env python3
"""Measures what the program costs while nothing happens, and how many X windows it makes.

  bench/idle_cpu.py [program] [--project FILE | --new] [--seconds S] [--settle S] [--runs N]

program defaults to build/release/app/tolbrent (then build/dev/app/tolbrent); the project defaults
to tests/data/projects/Flying Title.vqa, copied into a fresh home folder. Each run starts a virtual
X server of its own (Xvfb, 1280x1024x24, a free display number), starts the program on it as a user
would (fresh HOME, the project on the command line), waits for its painted frame window and then
--settle seconds (default 5) for the start-up to end, and reads the process's CPU time (utime +
stime of /proc/PID/stat, in clock ticks) at the start and the end of --seconds (default 10) with
the pointer still and nothing playing. It prints the ticks, the share of one core, and the
top-level windows of the X server's root (xwininfo -root -children, the count
of its lines, as a user would run it) before the start and after it. Exit status 1 when a run's
share of a core is 1 % or more.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup_time import Screen  # noqa: E402  (the painted-frame test of the start-up benchmark)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")
LIMIT = 0.01  # of one core


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # After the name: state is field 3, utime 14 and stime 15 (1-based, as proc(5) counts).
    return int(fields[11]) + int(fields[12])


def root_children_lines(display):
    out = subprocess.run(["xwininfo", "-root", "-children"], env=dict(os.environ, DISPLAY=display),
                         capture_output=True, text=True, check=True).stdout
    return len(out.splitlines())


class VirtualDisplay:
    """An Xvfb on a display number it chooses itself (-displayfd)."""

    def __enter__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise SystemExit("idle_cpu: Xvfb did not start")
        self.name = ":" + number
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait()


def one_run(program, project, seconds, settle):
    with VirtualDisplay() as display:
        os.environ["DISPLAY"] = display.name
        screen = Screen()
        home = tempfile.mkdtemp(prefix="tolbrent-idle-")
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/.local/share",
                   XDG_CONFIG_HOME=home + "/.config", NO_AT_BRIDGE="1",
                   GSETTINGS_BACKEND="memory", GDK_BACKEND="x11", DISPLAY=display.name)
        args = [program]
        if project:
            os.makedirs(home + "/Projects")
            copy = os.path.join(home, "Projects", os.path.basename(project))
            shutil.copy(project, copy)
            args.append(copy)
        else:
            args.append("--new")
        process = None
        try:
            before = root_children_lines(display.name)
            process = subprocess.Popen(args, env=env, cwd=home, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + 60
            frame = 0
            while time.monotonic() < deadline:
                frame = frame or screen.frame_of(process.pid, None)
                if frame and screen.painted(frame):
                    break
                if process.poll() is not None:
                    raise SystemExit("idle_cpu: the program ended early (%d)" % process.returncode)
                time.sleep(0.02)
            else:
                raise SystemExit("idle_cpu: no painted frame window within 60 s")
            time.sleep(settle)
            after = root_children_lines(display.name)
            start = cpu_ticks(process.pid)
            time.sleep(seconds)
            used = cpu_ticks(process.pid) - start
            return used, before, after
        finally:
            if process and process.poll() is None:
                process.kill()
                process.wait()
            shutil.rmtree(home, ignore_errors=True)


def take_option(args, name, default):
    if name not in args:
        return default
    i = args.index(name)
    value = args[i + 1]
    del args[i:i + 2]
    return value


def main():
    args = sys.argv[1:]
    seconds = float(take_option(args, "--seconds", 10))
    settle = float(take_option(args, "--settle", 5))
    runs = int(take_option(args, "--runs", 1))
    project = take_option(args, "--project", ROOT + "/tests/data/projects/Flying Title.vqa")
    if "--new" in args:
        args.remove("--new")
        project = None
    program = args[0] if args else next(
        (p for p in (ROOT + "/build/release/app/tolbrent", ROOT + "/build/dev/app/tolbrent")
         if os.path.exists(p)), None)
    if not program or not os.path.exists(program):
        raise SystemExit("idle_cpu: no program built (cmake --build --preset release)")
    worst = 0.0
    for n in range(runs):
        used, before, after = one_run(os.path.abspath(program), project, seconds, settle)
        share = used / TICKS / seconds
        worst = max(worst, share)
        print("run %d: %d ticks of CPU in %g s idle (%.2f %% of a core); "
              "xwininfo -root -children: %d lines before the start, %d after" %
              (n + 1, used, seconds, share * 100, before, after))
    print("program: %s" % program)
    print("project: %s" % (project or "--new"))
    print("clock ticks per second: %d" % TICKS)
    print("command: %s" % " ".join([os.path.relpath(__file__, os.getcwd())] + sys.argv[1:]))
    sys.exit(0 if worst < LIMIT else 1)


if __name__ == "__main__":
    main()
