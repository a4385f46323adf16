#!/usr/bin/env python3
"""The program's CPU share while a board floods the line at 1920 bytes a
second (19200 baud, every bit time used): while idle, and while a command
runs. A board of this script's own on a pseudo-terminal answers PC Connect
until the flood starts; the program runs under a virtual X server of its
own, and "PC Connect" is clicked through the X test extension to start
commands. The figures are the whole process's user and system time
(/proc/PID/stat) over each window's wall-clock time.

    python3 tests/bench/chatty_board_cpu.py [BUILD_DIR] [--developer]

--developer: with vntfug.dat in the program folder, so the byte monitor
logs every byte received while idle.
"""

import ctypes
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

BYTES_PER_SECOND = 1920
PIECE_SECONDS = 0.016  # a USB adapter's latency timer: one piece every 16 ms
WINDOW_SECONDS = 10.0
DISPLAY = ":93"
PANEL_WIDTH = 131  # the button panel on the window's right edge
PC_CONNECT = (5 + 57, 104 + 12)  # the centre of "PC Connect" in the panel


class Board(threading.Thread):
    """Answers PC Connect and Stop until told to flood; then sends bytes at
    line speed and answers nothing."""

    def __init__(self, master):
        super().__init__(daemon=True)
        self.master = master
        self.flooding = False
        self.stopped = False
        self.heard_while_flooding = b""  # the commands' codes: 1 PC Connect, 4 Stop

    def run(self):
        os.set_blocking(self.master, False)
        next_piece = time.monotonic()
        while not self.stopped:
            try:
                heard = os.read(self.master, 4096)
            except BlockingIOError:
                heard = b""
            except OSError:
                return
            if self.flooding:
                self.heard_while_flooding += heard
                # Words of a read that never ends: 8C 80 again and again.
                os.write(self.master, b"\x8c\x80" * int(BYTES_PER_SECOND * PIECE_SECONDS / 2))
                next_piece += PIECE_SECONDS
                time.sleep(max(0.0, next_piece - time.monotonic()))
                continue
            for byte in heard:
                if byte == 1:
                    os.write(self.master, b"\x01\x17")
                elif byte == 4:
                    os.write(self.master, b"\x04")
            next_piece = time.monotonic()
            time.sleep(0.005)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks  # utime + stime


def window_of(title):
    tree = subprocess.run(["xwininfo", "-root", "-tree", "-display", DISPLAY], capture_output=True, text=True).stdout
    for line in tree.splitlines():
        if f'"{title}"' in line:
            window = line.split()[0]
            info = subprocess.run(["xwininfo", "-id", window, "-display", DISPLAY], capture_output=True, text=True).stdout
            values = dict(re.findall(r"^\s*(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s+(-?\d+)", info, re.M))
            if int(values.get("Width", "0")) > 200:
                return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]))
    return None


def click(x, y):
    x11 = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    display = x11.XOpenDisplay(DISPLAY.encode())
    xtst.XTestFakeMotionEvent(ctypes.c_void_p(display), 0, x, y, 0)
    xtst.XTestFakeButtonEvent(ctypes.c_void_p(display), 1, True, 0)
    xtst.XTestFakeButtonEvent(ctypes.c_void_p(display), 1, False, 0)
    x11.XFlush(ctypes.c_void_p(display))
    x11.XCloseDisplay(ctypes.c_void_p(display))


def share(pid, seconds, during=None):
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    while time.monotonic() - start < seconds:
        if during:
            during()
        time.sleep(0.05)
    return (cpu_seconds(pid) - start_cpu) / (time.monotonic() - start)


def main():
    build = next((a for a in sys.argv[1:] if not a.startswith("--")), "build")
    developer = "--developer" in sys.argv
    folder = tempfile.mkdtemp(prefix="vantrel-cpu-")
    xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = None
    try:
        # The program, its codes file and the demo catalogue, as the run command prepares them.
        shutil.copy(os.path.join(build, "bin", "vantrel"), folder)
        shutil.copy(os.path.join(build, "bin", "OCM.dat"), folder)
        demo = os.path.join(build, "demo_catalogue")
        for name in os.listdir(demo):
            shutil.copy(os.path.join(demo, name), folder)
        if developer:
            open(os.path.join(folder, "vntfug.dat"), "w").close()
        master, slave = os.openpty()
        os.symlink(os.ttyname(slave), os.path.join(folder, "COM1"))
        board = Board(master)
        board.start()
        time.sleep(1)
        env = dict(os.environ, DISPLAY=DISPLAY, QT_QPA_PLATFORM="xcb")
        program = subprocess.Popen([os.path.join(folder, "vantrel")], cwd=folder, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(4)  # started, PC Connect answered
        place = window_of("Vantrel - v081022")
        if place is None:
            sys.exit("the program's window did not show")
        x, y, width = place
        button = (x + width - PANEL_WIDTH + PC_CONNECT[0], y + PC_CONNECT[1])
        quiet = share(program.pid, 3.0)
        board.flooding = True
        time.sleep(1)
        idle = share(program.pid, WINDOW_SECONDS)
        # A click every 2.5 s: each PC Connect takes the flood for an invalid
        # reply, and the Stop after it ends once it has taken a stop's worth.
        last = [0.0]

        def press():
            if time.monotonic() - last[0] >= 2.5:
                click(*button)
                last[0] = time.monotonic()

        heard_before = len(board.heard_while_flooding)
        command = share(program.pid, WINDOW_SECONDS, press)
        board.stopped = True
        sent = board.heard_while_flooding[heard_before:]
        mode = "developer mode (byte monitor on)" if developer else "normal mode"
        print(f"vantrel CPU share, one core = 100 %, {mode}, flood of {BYTES_PER_SECOND} bytes/s:")
        print(f"  quiet line, idle:            {quiet * 100:5.1f} %")
        print(f"  flooded, idle:               {idle * 100:5.1f} %")
        print(f"  flooded, commands running:   {command * 100:5.1f} %"
              f"  ({sent.count(1)} PC Connect and {sent.count(4)} Stop sent in {WINDOW_SECONDS:.0f} s)")
    finally:
        if program:
            program.kill()
            program.wait()
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
