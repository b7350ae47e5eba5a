#!/usr/bin/env python3
"""What the user waits for and what the client costs at rest, side by side with baselines in one run.

  headline: the home page drawn (its first frame, button ready) and the resident memory then,
            against an empty Qt Quick window's first frame (+ the 100 ms the connection state
            waits by design); memory at rest, five seconds later (signing in, the configuration
            and the node list have arrived), against the empty window's five seconds after its
            first frame; memory after every page was opened and closed once, and a second's
            rest;
  press:    "connect" pressed to the client reporting "Started", against bare `libcore run` to
            its control interface answering; with the stand-ins for the macOS tools (three
            networksetup runs), with the GNOME proxy settings (GSettings in a key file) and
            with the KDE ones (KDE's config tools);
  idle CPU: window shown and disconnected, shown and connected (the ripple runs), hidden.

The client reports its own moments (ORVANE_REPORT_FIRST_FRAME): nothing polls its UI thread.
Build the release tree first (cmake --preset release && cmake --build build-release), then, under
a display for the xcb figures:
  xvfb-run -a python3 bench/ui_bench.py build-release
The press and the connected idle figure take the core's fixed local ports: run it when no test runs.
"""
import os, shutil, signal, socket, statistics, subprocess, sys, tempfile, threading, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchlib import client_env, ctl, require_core, resident_kib, start_backend

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-release")
bin_dir = os.path.join(build, "bin")
runs = int(os.environ.get("BENCH_RUNS", "9"))
idle_seconds = int(os.environ.get("BENCH_IDLE_SECONDS", "60"))
SPECIFIED_WAIT_MS = 100  # the connection state's start-up wait, part of what the user sees
REST_SECONDS = 5  # the client reports "home-rest" this long after the home page
launched = []  # every process started here, so that none outlives a run that fails


class Client:
    """The client (or the baseline), its reports read as they come: "<label> <ms> <RSS KiB>"."""

    def __init__(self, cmd, env):
        self.start = time.monotonic()
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     env=dict(env, ORVANE_REPORT_FIRST_FRAME="1"), text=True)
        launched.append(self.proc)

    def wait_for(self, label, timeout=60):
        """(ms from launch as seen here, RSS KiB, the client's own figure) of the next `label`."""
        end = time.monotonic() + timeout
        for line in self.proc.stdout:
            parts = line.split()
            if len(parts) == 3 and parts[0] == label:
                return (time.monotonic() - self.start) * 1000, int(parts[2]), float(parts[1])
            if time.monotonic() > end:
                break
        raise RuntimeError("no %s from %s" % (label, self.proc.args[0]))

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)


def summary(values):
    return "%6.0f (%.0f–%.0f)" % (statistics.median(values), min(values), max(values))


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cpu_share(pid, seconds):
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100.0 * (cpu_seconds(pid) - c0) / (time.monotonic() - t0)


def control_ready(port=33564, timeout=10.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            with socket.create_connection(("127.0.0.1", port), 0.2) as s:
                s.sendall(b"GET / HTTP/1.0\r\n\r\n")
                if s.recv(12).startswith(b"HTTP/"):
                    return True
        except OSError:
            pass
        time.sleep(0.002)
    return False


def wait_signed_in(env, timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            if "member: yes" in ctl(env, "account"):
                return
        except OSError:
            pass
        time.sleep(0.2)
    raise RuntimeError("the client did not sign in")


def headline(base, tmp, platform):
    home, empty, tour, home_rest, empty_rest = [], [], [], [], []
    for i in range(runs):
        env = client_env(base, platform, os.path.join(tmp, "h-%s-%d" % (platform, i)))
        client = Client([os.path.join(bin_dir, "orvane")], dict(env, ORVANE_BENCH_TOUR="1"))
        home.append(client.wait_for("home-frame")[:2])
        home_rest.append(client.wait_for("home-rest")[1])
        tour.append(client.wait_for("tour-done")[1])
        client.stop()
        baseline = Client([os.path.join(bin_dir, "bench_empty_window")], env)
        empty.append(baseline.wait_for("first-frame")[:2])
        time.sleep(REST_SECONDS)
        empty_rest.append(resident_kib(baseline.proc.pid))
        baseline.stop()
    hm, hr = statistics.median(h[0] for h in home), statistics.median(h[1] for h in home)
    em, er = statistics.median(e[0] for e in empty), statistics.median(e[1] for e in empty)
    tr = statistics.median(tour)
    hrr, err = statistics.median(home_rest), statistics.median(empty_rest)
    print("%s, %d runs: median (min–max)" % (platform, runs))
    print("  home page drawn   %s ms | empty window %s ms + %d ms | ratio %.2f (target 1.30)"
          % (summary([h[0] for h in home]), summary([e[0] for e in empty]), SPECIFIED_WAIT_MS,
             hm / (em + SPECIFIED_WAIT_MS)))
    print("  memory, home      %s KiB | empty window %s KiB | ratio %.2f (target 1.50)"
          % (summary([h[1] for h in home]), summary([e[1] for e in empty]), hr / er))
    print("  memory, at rest   %s KiB | empty window %s KiB | ratio %.2f (target 1.50)"
          % (summary(home_rest), summary(empty_rest), hrr / err))
    print("  memory, all pages %s KiB | ratio %.2f (target 1.70)" % (summary(tour), tr / err))


def press(base, tmp, desktop_proxy):
    env = client_env(base, "offscreen", os.path.join(tmp, "press-" + desktop_proxy), desktop_proxy)
    client = Client([os.path.join(bin_dir, "orvane")], env)
    client.wait_for("home-frame")
    wait_signed_in(env)
    presses, bare = [], []
    config = None
    for i in range(runs):
        pressed = time.monotonic()
        answer = {}
        presser = threading.Thread(target=lambda: answer.update(out=ctl(env, "connect")))
        presser.start()
        # The client's own clock (CLOCK_MONOTONIC, as time.monotonic here) of the moment.
        started_at = client.wait_for("connection-started")[2]
        presses.append(started_at - pressed * 1000)
        presser.join()
        if "status: Started" not in answer.get("out", ""):
            raise RuntimeError("connect failed: " + answer.get("out", ""))
        if config is None:
            for dirpath, _, files in os.walk(env["XDG_DATA_HOME"]):
                if "config.json" in files:
                    config = os.path.join(dirpath, "config.json")
            shutil.copy(config, os.path.join(tmp, "bare.json"))
        ctl(env, "disconnect")
        time.sleep(0.5)
        t = time.monotonic()
        core = subprocess.Popen([os.path.join(bin_dir, "libcore"), "run", "-c", os.path.join(tmp, "bare.json")],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=tmp)
        launched.append(core)
        ok = control_ready()
        bare.append((time.monotonic() - t) * 1000)
        core.terminate(); core.wait(10)
        if not ok:
            raise RuntimeError("bare core did not answer")
        time.sleep(0.5)
    client.stop()
    print("  press → Started (%-5s) %s ms | bare libcore %s ms | ratio %.2f (target 1.50)"
          % (desktop_proxy, summary(presses), summary(bare), statistics.median(presses) / statistics.median(bare)))


def idle(base, tmp, platform):
    env = client_env(base, platform, os.path.join(tmp, "idle-shown"))
    client = Client([os.path.join(bin_dir, "orvane")], env)
    client.wait_for("home-frame")
    wait_signed_in(env)
    time.sleep(3)  # start-up work (device login, configuration fetch) settles
    shown = cpu_share(client.proc.pid, idle_seconds)
    if "status: Started" not in ctl(env, "connect"):
        raise RuntimeError("connect failed")
    time.sleep(3)  # the delay test after connecting settles
    connected = cpu_share(client.proc.pid, idle_seconds)
    ctl(env, "disconnect")
    client.stop()
    env = client_env(base, platform, os.path.join(tmp, "idle-hidden"))
    client = Client([os.path.join(bin_dir, "orvane")], dict(env, ORVANE_START_HIDDEN="1"))
    wait_signed_in(env)
    time.sleep(3)
    hidden = cpu_share(client.proc.pid, idle_seconds)
    client.stop()
    print("  idle CPU (%s, %d s): shown %.2f %% (target 1), connected %.2f %% (target 2), hidden %.3f %% (target 0.0)"
          % (platform, idle_seconds, shown, connected, hidden))


def main():
    # Ended by a signal, the run still cleans up below.
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, lambda *_: sys.exit(1))
    require_core(bin_dir)
    tmp = tempfile.mkdtemp(prefix="orvane-bench-")
    backend, base = start_backend(bin_dir, os.path.join(tmp, "backend"))
    try:
        print("== the home page, against an empty Qt Quick window ==")
        platforms = ["offscreen"] + (["xcb"] if os.environ.get("DISPLAY") else [])
        for platform in platforms:
            headline(base, tmp, platform)
        print("== press and idle ==")
        for desktop_proxy in ("macos", "gnome", "kde"):
            press(base, tmp, desktop_proxy)
        idle(base, tmp, platforms[-1])
    finally:
        for proc in launched:
            if proc.poll() is None:
                proc.terminate()  # a connected client clears its proxy and stops its core first
                try:
                    proc.wait(10)
                except subprocess.TimeoutExpired:
                    proc.kill()
        backend.terminate()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
