#!/usr/bin/env python3
"""Side-by-side measurements of the client against baselines, in one run.

  start-up to first frame and RSS after it: client vs an empty Qt Quick window (offscreen and
  on the X display this runs under); idle CPU over 60 s on the home page, window shown and
  hidden; press-to-"Started" (a "connect" over the terminal-control socket until "status" reads
  "Started") vs bare `libcore run` to control-ready.

Run under a display:  xvfb-run -a python3 bench/ui_bench.py build
"""
import json, os, shutil, socket, statistics, subprocess, sys, tempfile, time, urllib.request

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
bin_dir = os.path.join(build, "bin")
runs = int(os.environ.get("BENCH_RUNS", "9"))
idle_seconds = int(os.environ.get("BENCH_IDLE_SECONDS", "60"))


def start_backend(data):
    p = subprocess.Popen([os.path.join(bin_dir, "orvane-backend"), "--port", "0", "--data", data,
                          "--trial-minutes", "1440"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    base = p.stdout.readline().split()[-1]
    return p, base


def client_env(base, platform, profile):
    env = dict(os.environ)
    for d in ("config", "data", "run"):
        os.makedirs(os.path.join(profile, d), exist_ok=True)
    os.chmod(os.path.join(profile, "run"), 0o700)
    os.makedirs(os.path.join(profile, "config", "Orvane"), exist_ok=True)
    with open(os.path.join(profile, "config", "Orvane", "Orvane.conf"), "w") as f:
        f.write("[General]\nuserConsentAccepted=1\n")
    env.update({
        "XDG_CONFIG_HOME": os.path.join(profile, "config"), "XDG_DATA_HOME": os.path.join(profile, "data"),
        "XDG_RUNTIME_DIR": os.path.join(profile, "run"), "QT_QPA_PLATFORM": platform, "ORVANE_LOG": "off",
        "ORVANE_API_BASE": base + "/api", "ORVANE_HOST_FILE_URL": base + "/host_bl.txt",
        "ORVANE_TRACE_URL": base + "/cdn-cgi/trace", "ORVANE_FAKE_MACOS_DIR": os.path.join(profile, "macos"),
        "PATH": os.path.join(root, "tests/fixtures/fake-macos") + ":" + os.environ["PATH"],
        "ORVANE_NETWORKSETUP_PATH": os.path.join(root, "tests/fixtures/fake-macos/networksetup"),
        "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent",
    })
    if platform == "offscreen":
        # Headless: with a display at hand the offscreen platform would also probe it for GLX.
        env.pop("DISPLAY", None)
    os.makedirs(env["ORVANE_FAKE_MACOS_DIR"], exist_ok=True)
    return env


def first_frame(cmd, env, labels=("first-frame",)):
    """Runs cmd until it has reported each label; returns {label: (ms, RSS KiB)}."""
    env = dict(env, ORVANE_REPORT_FIRST_FRAME="1")
    # Timed here, from just before the process is made to the report's arrival: the process's
    # own start time is only known to 10 ms.
    start = time.monotonic()
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    seen = {}
    for line in p.stdout:
        parts = line.split()
        if len(parts) == 3 and parts[0] in labels:
            seen[parts[0]] = ((time.monotonic() - start) * 1000, int(parts[2]))
            if len(seen) == len(labels):
                p.terminate(); p.wait(10)
                return seen
    raise RuntimeError("no %s from %s" % (labels, cmd[0]))


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def idle_cpu(env, hidden, seconds):
    env = dict(env, ORVANE_REPORT_FIRST_FRAME="1")
    if hidden:
        env["ORVANE_START_HIDDEN"] = "1"
    p = subprocess.Popen([os.path.join(bin_dir, "orvane")], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         env=env, text=True)
    if hidden:
        time.sleep(5)
    else:
        p.stdout.readline()
    time.sleep(3)  # start-up work (device login, configuration fetch) settles
    c0, t0 = cpu_seconds(p.pid), time.monotonic()
    time.sleep(seconds)
    c1, t1 = cpu_seconds(p.pid), time.monotonic()
    p.terminate(); p.wait(10)
    return 100.0 * (c1 - c0) / (t1 - t0)


def ctl(env, command):
    """One terminal-control exchange over the client's socket, without starting `orvane ctl`."""
    with socket.socket(socket.AF_UNIX) as s:
        s.connect(os.path.join(env["XDG_RUNTIME_DIR"], "orvane-ctl.sock"))
        s.sendall(command.encode() + b"\n")
        out = b""
        while True:
            chunk = s.recv(4096)
            if not chunk:
                return out.decode()
            out += chunk


def press_to_started(env):
    """Sends "connect" and polls "status" until it reads "Started": the moment the button would
    show it. The press itself goes on (system proxy, selector, delay test) after that."""
    import threading
    result = {}
    presser = threading.Thread(target=lambda: result.update(out=ctl(env, "connect")))
    t = time.monotonic()
    presser.start()
    while "status: Started" not in ctl(env, "status"):
        if not presser.is_alive() and "status: Started" not in result.get("out", ""):
            raise RuntimeError("connect failed: " + result.get("out", ""))
        time.sleep(0.002)
    elapsed = (time.monotonic() - t) * 1000
    presser.join()
    return elapsed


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


def main():
    tmp = tempfile.mkdtemp(prefix="orvane-bench-")
    backend, base = start_backend(os.path.join(tmp, "backend"))
    try:
        print("== start-up to first frame, median of %d (ms, RSS KiB) ==" % runs)
        for platform in ("offscreen", "xcb"):
            client, empty = [], []
            for i in range(runs):
                env = client_env(base, platform, os.path.join(tmp, "p-%s-%d" % (platform, i)))
                client.append(first_frame([os.path.join(bin_dir, "orvane")], env, ("first-frame", "home-frame")))
                empty.append(first_frame([os.path.join(bin_dir, "bench_empty_window")], env)["first-frame"])
            em, er = statistics.median(e[0] for e in empty), statistics.median(e[1] for e in empty)
            for label in ("first-frame", "home-frame"):
                cm = statistics.median(c[label][0] for c in client)
                cr = statistics.median(c[label][1] for c in client)
                print("%-9s client %-11s %5.0f ms %7.0f KiB | empty window %5.0f ms %7.0f KiB | ratio time %.2f, RSS %.2f"
                      % (platform, label, cm, cr, em, er, cm / em, cr / er))

        print("== idle CPU on the home page, disconnected, %d s (xcb) ==" % idle_seconds)
        env = client_env(base, "xcb", os.path.join(tmp, "cpu"))
        print("shown  %.2f %% of a core" % idle_cpu(env, False, idle_seconds))
        print("hidden %.3f %% of a core" % idle_cpu(env, True, idle_seconds))

        print("== press-to-Started vs bare libcore to control-ready, median of %d (ms) ==" % runs)
        env = client_env(base, "offscreen", os.path.join(tmp, "connect"))
        app = subprocess.Popen([os.path.join(bin_dir, "orvane")], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, env=env)
        time.sleep(6)
        presses, bare = [], []
        config = None
        for i in range(runs):
            presses.append(press_to_started(env))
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
            ok = control_ready()
            bare.append((time.monotonic() - t) * 1000)
            core.terminate(); core.wait(10)
            if not ok:
                raise RuntimeError("bare core did not answer")
            time.sleep(0.5)
        app.terminate(); app.wait(10)
        pm, bm = statistics.median(presses), statistics.median(bare)
        print("press %.0f ms | bare libcore %.0f ms | ratio %.2f" % (pm, bm, pm / bm))
    finally:
        backend.terminate()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
