#!/usr/bin/env python3
"""200 connect/disconnect cycles through `orvane ctl` with the real core, by hand (not in CI).

Against the reference backend, on the real GNOME proxy settings (kept in a key file inside a
throw-away profile) or the KDE ones (kioslaverc there, read with KDE's own kreadconfig). After
every cycle: the press said "Started", the release "Stopped", no core is left running and the
desktop proxy is off again. Reports the client's resident memory after cycle 20 and after the
last one.

  python3 bench/soak.py build [gnome|kde]   # CYCLES=200 by default
It takes the core's fixed local ports: run it when no test is running.
"""
import os, shutil, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchlib import children_named, client_env, ctl, require_core, resident_kib, start_backend

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
bin_dir = os.path.join(build, "bin")
desktop = sys.argv[2] if len(sys.argv) > 2 else "gnome"
cycles = int(os.environ.get("CYCLES", "200"))
# What the desktop's own tool reads for the proxy when it leads to the core, and when it is off
# (a fresh KDE profile has no ProxyType at all, and gets none back).
POINTED, OFF = {"gnome": ("'manual'", ("'none'",)), "kde": ("1", ("", "0"))}[desktop]


def orvane_ctl(env, *args):
    done = subprocess.run([os.path.join(bin_dir, "orvane"), "ctl", *args], env=env,
                          capture_output=True, text=True, timeout=120)
    return done.returncode, done.stdout


def proxy_mode(env):
    if desktop == "kde":
        tool = ["kreadconfig5", "--file", "kioslaverc", "--group", "Proxy Settings", "--key", "ProxyType"]
    else:
        tool = ["gsettings", "get", "org.gnome.system.proxy", "mode"]
    return subprocess.run(tool, env=env, capture_output=True, text=True).stdout.strip()


def main():
    require_core(bin_dir)
    tmp = tempfile.mkdtemp(prefix="orvane-soak-")
    backend, base = start_backend(bin_dir, os.path.join(tmp, "backend"))
    env = client_env(base, "offscreen", os.path.join(tmp, "profile"), desktop_proxy=desktop)
    client = subprocess.Popen([os.path.join(bin_dir, "orvane")], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, env=env)
    failures, rss, cores_seen = [], {}, 0
    try:
        deadline = time.monotonic() + 30
        while True:  # the device account is signed in and its configuration is at hand
            try:
                if "member: yes" in ctl(env, "account"):
                    break
            except OSError:
                pass
            if time.monotonic() > deadline:
                raise RuntimeError("the client did not sign in within 30 s")
            time.sleep(0.2)
        # A sign-in ends any running connection a second later, by design: the cycles start
        # once that moment has passed, or the first ones race it.
        time.sleep(1.5)
        started = time.monotonic()
        for cycle in range(1, cycles + 1):
            code, out = orvane_ctl(env, "connect")
            if code != 0 or "status: Started" not in out:
                failures.append("cycle %d connect: exit %d, %s" % (cycle, code, out.strip()))
            cores_seen = max(cores_seen, len(children_named(client.pid, "libcore")))
            if proxy_mode(env) != POINTED:
                failures.append("cycle %d: connected but the desktop proxy reads %s" % (cycle, proxy_mode(env)))
            code, out = orvane_ctl(env, "disconnect")
            if code != 0 or "status: Stopped" not in out:
                failures.append("cycle %d disconnect: exit %d, %s" % (cycle, code, out.strip()))
            left = children_named(client.pid, "libcore")
            if left:
                failures.append("cycle %d: %d core(s) left running" % (cycle, len(left)))
            if proxy_mode(env) not in OFF:
                failures.append("cycle %d: disconnected but the desktop proxy reads %s" % (cycle, proxy_mode(env)))
            if cycle in (20, cycles) or cycle % 50 == 0:
                rss[cycle] = resident_kib(client.pid)
                print("cycle %3d  RSS %6d KiB  %5.1f s" % (cycle, rss[cycle], time.monotonic() - started), flush=True)
        growth = 100.0 * (rss[cycles] - rss[20]) / rss[20] if 20 in rss else float("nan")
        print("== %d cycles: %d failures, at most %d core(s) at once, cores left %d, proxy mode %s" %
              (cycles, len(failures), cores_seen, len(children_named(client.pid, "libcore")), proxy_mode(env)))
        print("== RSS after cycle 20 %d KiB, after cycle %d %d KiB: %+.1f %%" %
              (rss.get(20, 0), cycles, rss[cycles], growth))
        for failure in failures[:20]:
            print("  " + failure)
        return 1 if failures or growth > 5.0 else 0
    finally:
        client.terminate()
        client.wait(30)
        backend.terminate()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
