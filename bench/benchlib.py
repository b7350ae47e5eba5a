"""What the benchmarks share: the reference backend, a throw-away client profile, the control socket."""
import os, socket, subprocess

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def require_core(bin_dir):
    """The client finds its core beside itself; without one every connect fails."""
    if not os.path.exists(os.path.join(bin_dir, "libcore")):
        raise SystemExit("no libcore in %s: scripts/install-core puts it in build/bin; copy it from there" % bin_dir)


def start_backend(bin_dir, data, *extra):
    """Starts the reference backend on a free port; returns (process, base address)."""
    p = subprocess.Popen([os.path.join(bin_dir, "orvane-backend"), "--port", "0", "--data", data,
                          "--trial-minutes", "1440", *extra],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    base = p.stdout.readline().split()[-1]
    return p, base


def client_env(base, platform, profile, desktop_proxy="macos"):
    """A client environment in `profile` against the backend at `base`.

    desktop_proxy "macos": the stand-ins for the macOS tools take the proxy settings;
    "gnome": the real GNOME proxy settings, kept in a key file inside the profile;
    "kde": the real KDE proxy settings (kioslaverc inside the profile, KDE's config tools)."""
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
        "ORVANE_TRACE_URL": base + "/cdn-cgi/trace",
        "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent",
    })
    if desktop_proxy == "macos":
        env.update({
            "ORVANE_FAKE_MACOS_DIR": os.path.join(profile, "macos"),
            "PATH": os.path.join(root, "tests/fixtures/fake-macos") + ":" + os.environ["PATH"],
            "ORVANE_NETWORKSETUP_PATH": os.path.join(root, "tests/fixtures/fake-macos/networksetup"),
        })
        os.makedirs(env["ORVANE_FAKE_MACOS_DIR"], exist_ok=True)
    else:
        env["GSETTINGS_BACKEND"] = "keyfile"
        env.pop("ORVANE_FAKE_MACOS_DIR", None)
        if desktop_proxy == "kde":
            env["XDG_CURRENT_DESKTOP"] = "KDE"
        else:
            env.pop("XDG_CURRENT_DESKTOP", None)
    if platform == "offscreen":
        # Headless: with a display at hand the offscreen platform would also probe it for GLX.
        env.pop("DISPLAY", None)
    return env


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


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def children_named(pid, name):
    """The live processes called `name` whose parent is `pid`."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        comm = stat[stat.index("(") + 1:stat.rindex(")")]
        fields = stat[stat.rindex(")") + 2:].split()
        if comm == name and int(fields[1]) == pid and fields[0] != "Z":
            found.append(int(entry))
    return found
