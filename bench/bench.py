#!/usr/bin/env python3
"""Measures one build of the server (native, or the Windows build under Wine) and
prints the table of several such measurements. Standard library only.

  bench.py measure --build NAME --bin DIR [--wine LOADER] --out FILE [parameters]
  bench.py table FILE...

Every measurement runs the real server in a fresh working folder under a temporary
folder, with the virtual printer at zero delay. Under Wine the environment of
scripts/wine-env is expected (bench/run sets it up): a warm wineserver of the prefix
in WINEPREFIX and the COM virtual printer registered there.
"""

import argparse
import ctypes
import http.client
import json
import math
import os
import random
import select
import shutil
import statistics
import struct
import socket
import subprocess
import sys
import tempfile
import threading
import time

# Parameters; each can be overridden by the option of the same name (--drops 20).
PARAMETERS = {
    "drops": 40,  # receipts dropped per pick-up latency measurement
    "stale": "0,1000,10000",  # stale files in Bonuri for the latency measurements
    "receipts": 50,  # receipts printed back to back for the CPU per receipt
    "cpu_stale": "0,10000",  # stale files for the CPU per receipt runs
    "idle_seconds": 30.0,  # idle CPU measured over this long
    "idle_stale": "0,10000",
    "settle": 0.3,  # seconds after an archived receipt before the next drop (its close pause is 250 ms)
    "jitter": 0.05,  # plus up to this much, so drops fall anywhere in the server's pass
    "converter_lines": 10000,
    "converter_runs": 5,
    "http_receipts": 50,  # receipts posted, and as many dropped as native files, one at a time
    "status_seconds": 5.0,  # GET /status asked back to back for this long per client count
    "status_clients": "1,4",
    "timeout": 90.0,  # seconds a server may take to start or a receipt to be printed
}

# Without a measurement of the pauses: the 2 x 25 ms the server waits before it reads a
# native file (ProcessNativeFile).
PAUSES_BEFORE_READ_MS = 50.0

CONFIGURATION = [
    "ServerDir=Bonuri",
    "ServerFile=*.txt,*.bon,*.inp",
    "Fprwin=FprWin",
    "FprwinFile=",  # every file of the folder is a FprWin file
    "NoteDir=Note",
    "MsgTimeout=-1",  # no message boxes: logged, never waited for
    "StatusTime=-5000",
    "ServerRaspuns=raspuns.txt",
]

RECEIPT = ["V|Paine alba|1|2.50|2|0|0|0", "V|Apa minerala 2L|2|4,20|1|-10|0|0", "P|0|10"]
FPRWIN_RECEIPT = [
    "ZEKA",
    "*Paine alba 00000250200000200011 ",
    "*Apa minerala 00000420200000100022 ",
    "R 0          00000000",
]


def log(text):
    print(f"bench: {text}", file=sys.stderr, flush=True)


def crlf(lines):
    return "".join(line + "\r\n" for line in lines).encode("ascii")


# ---------------------------------------------------------------------------
# inotify through ctypes: the event times of the printer's state and the archive.

IN_MOVED_TO = 0x80
IN_CREATE = 0x100
_EVENT = struct.Struct("iIII")


class Inotify:
    def __init__(self):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        self.poller = select.poll()
        self.poller.register(self.fd, select.POLLIN)

    def watch(self, path, mask=IN_MOVED_TO):
        wd = self.libc.inotify_add_watch(self.fd, os.fsencode(path), mask)
        if wd < 0:
            raise OSError(ctypes.get_errno(), f"inotify_add_watch {path}")
        return wd

    def events(self, timeout):
        """(time read, wd, mask, name) of the events within timeout seconds; [] when none."""
        if not self.poller.poll(max(0, int(timeout * 1000))):
            return []
        data = os.read(self.fd, 1 << 16)
        now = time.monotonic()
        events, offset = [], 0
        while offset < len(data):
            wd, mask, _cookie, length = _EVENT.unpack_from(data, offset)
            name = data[offset + _EVENT.size : offset + _EVENT.size + length].rstrip(b"\0").decode(errors="replace")
            events.append((now, wd, mask, name))
            offset += _EVENT.size + length
        return events

    def close(self):
        os.close(self.fd)


# ---------------------------------------------------------------------------
# Programs of a build, natively or under Wine.

TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """utime + stime of a process (all its threads), in seconds."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def status_kib(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def wineserver_pid():
    """The wineserver of our prefix (it works for every Wine process of the prefix)."""
    prefix = os.environ.get("WINEPREFIX", "")
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/comm") as f:
                if not f.read().strip().startswith("wineserver"):
                    continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                if f"WINEPREFIX={prefix}".encode() in f.read().split(b"\0"):
                    return int(entry)
        except OSError:
            continue
    return None


class Build:
    def __init__(self, name, bin_dir, wine):
        self.name = name
        self.bin = os.path.abspath(bin_dir)
        self.wine = wine
        self.env = dict(os.environ)
        if wine:
            self.env["LC_ALL"] = os.environ.get("ZORVANE_WINE_LOCALE", "ro_RO.UTF-8")

    def program(self, name):
        path = os.path.join(self.bin, name)
        if self.wine and not name.endswith(".dat"):
            path += ".exe"
        return path

    def command(self, path, args=()):
        # Address randomization off, as scripts/wine-env starts Wine (setarch execs Wine).
        return (["setarch", "-R", self.wine] if self.wine else []) + [path] + list(args)

    def run(self, name, args, cwd):
        result = subprocess.run(
            self.command(self.program(name), args),
            cwd=cwd,
            env=self.env,
            stdin=subprocess.DEVNULL,
            capture_output=True,
            text=True,
        )
        if result.returncode != 0:
            raise RuntimeError(f"{name} {' '.join(args)} ended with {result.returncode}: {result.stderr.strip()}")
        return result.stdout


class Server:
    """The server running its operator loop in a working folder."""

    def __init__(self, build, folder):
        self.build = build
        # Under Wine the loader runs the program in its own process: its pid is the server's.
        self.process = subprocess.Popen(
            build.command(build.program("zorvane.dat")),
            cwd=folder,
            env=build.env,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            start_new_session=True,
        )
        self.pid = self.process.pid
        self.helper = wineserver_pid() if build.wine else None
        if build.wine and self.helper is None:
            raise RuntimeError("no wineserver runs for WINEPREFIX; start it with scripts/wine-env first")

    def alive(self):
        return self.process.poll() is None

    def cpu(self):
        """(server, wineserver) CPU seconds so far."""
        return cpu_seconds(self.pid), cpu_seconds(self.helper) if self.helper else 0.0

    def peak_kib(self):
        return status_kib(self.pid, "VmHWM")

    def stop(self):
        # A Wine process ends at once on SIGTERM, like a program ended by the task manager.
        self.process.terminate()
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


# ---------------------------------------------------------------------------
# Working folders and drops.


class Installation:
    """A fresh working folder with its configuration, input folders, stale files and a
    reset virtual printer."""

    def __init__(self, build, root, name, stale=0, configuration=()):
        self.build = build
        self.folder = os.path.join(root, name)
        os.makedirs(self.folder)
        with open(os.path.join(self.folder, "Zorvane.ini"), "wb") as f:
            f.write(crlf(CONFIGURATION + list(configuration)))
        for sub in ("Bonuri", "FprWin"):
            os.makedirs(os.path.join(self.folder, sub))
        for n in range(1, stale + 1):
            with open(os.path.join(self.folder, "Bonuri", f"stale{n:05d}.dat"), "wb") as f:
                f.write(b"old\r\n")
        # A printer in use: with a Z report made, the first archive does not wait 2 s
        # for the printer to count one (ZFolderName).
        build.run("vprinter", ["--folder", "vprinter", "reset", "--z", "1"], self.folder)
        build.run("vprinter", ["--folder", "vprinter", "fault", "clear"], self.folder)
        self.server = None
        self.done_folder = None
        self.drops = 0

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def drop(self, into, name, content):
        """Written beside the input folder and renamed into it; the time of the rename."""
        temporary = self.path(f"{name}.drop")
        with open(temporary, "wb") as f:
            f.write(content)
        start = time.monotonic()
        os.rename(temporary, self.path(into, name))
        return start

    def start(self, timeout):
        """Starts the server and waits until a first receipt is archived."""
        self.server = Server(self.build, self.folder)
        self.drop("Bonuri", "warmup.txt", crlf(RECEIPT))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            done = self.path("Bonuri", "done")
            for period in os.listdir(done) if os.path.isdir(done) else []:
                if any("warmup" in name and name.endswith(".txt") for name in os.listdir(os.path.join(done, period))):
                    self.done_folder = os.path.join(done, period)
                    return
            if not self.server.alive():
                raise RuntimeError(f"the server in {self.folder} ended at start; see its log.log")
            time.sleep(0.02)
        raise RuntimeError(f"the server in {self.folder} printed nothing within {timeout} s; see its log.log")

    def stop(self):
        if self.server:
            self.server.stop()


def open_or_closed_since(state_text, documents_before):
    """True when the printer's state shows an open receipt, or more closed documents
    than before the drop (an open seen too late to catch)."""
    lines = state_text.splitlines()
    if any(line.startswith("open\t") for line in lines):
        return True
    return sum(line.startswith("doc\t") for line in lines) > documents_before


def read_state(installation):
    try:
        with open(installation.path("vprinter", "state.txt"), encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def documents(installation):
    return sum(line.startswith("doc\t") for line in read_state(installation).splitlines())


def events_until(watcher, deadline, late):
    """The watcher's events as they come until the monotonic deadline, then
    RuntimeError(late)."""
    while True:
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise RuntimeError(late)
        yield from watcher.events(remaining)


def drop_and_wait(installation, watcher, state_wd, done_wd, into, content, timeout):
    """Drops one receipt; (drop → opened on the printer, drop → archived) in seconds
    (the first None when the printer was not watched)."""
    installation.drops += 1
    stem = f"r{installation.drops:04d}x"
    before = documents(installation) if state_wd is not None else 0
    start = installation.drop(into, stem + ".txt", content)
    opened = None
    late = f"{stem} not printed within {timeout} s in {installation.folder}"
    for when, wd, _mask, name in events_until(watcher, start + timeout, late):
        if wd == state_wd and name == "state.txt" and opened is None:
            if open_or_closed_since(read_state(installation), before):
                opened = when - start
        elif wd == done_wd and stem in name and name.endswith(".txt"):
            if state_wd is not None and opened is None:
                raise RuntimeError(f"{stem} archived without an open receipt seen on the printer")
            return opened, when - start


# ---------------------------------------------------------------------------
# The measurements.


def percentile(samples, fraction):
    ordered = sorted(samples)
    return ordered[max(0, math.ceil(fraction * len(ordered)) - 1)]


def measure_latency(build, root, p, label, stale, into, content):
    inst = Installation(build, root, f"latency-{label}", stale)
    log(f"{build.name}: pick-up latency, {label} ({p['drops']} drops)")
    watcher = Inotify()
    try:
        inst.start(p["timeout"])
        state_wd = watcher.watch(inst.path("vprinter"))
        done_wd = watcher.watch(inst.done_folder)
        opened, archived = [], []
        for _ in range(p["drops"]):
            time.sleep(p["settle"] + random.uniform(0, p["jitter"]))
            o, a = drop_and_wait(inst, watcher, state_wd, done_wd, into, content, p["timeout"])
            opened.append(o * 1000)
            archived.append(a * 1000)
        peak = inst.server.peak_kib()
    finally:
        watcher.close()
        inst.stop()
    return {"opened_ms": opened, "archived_ms": archived, "peak_kib": peak}


def measure_cpu(build, root, p, stale):
    inst = Installation(build, root, f"cpu-{stale}", stale)
    log(f"{build.name}: CPU per receipt, {stale} stale files ({p['receipts']} receipts)")
    watcher = Inotify()
    try:
        inst.start(p["timeout"])
        done_wd = watcher.watch(inst.done_folder)
        time.sleep(1)  # the warm-up receipt's close
        cpu_before = inst.server.cpu()
        start = time.monotonic()
        walls, marks = [], [sum(cpu_before)]
        for _ in range(p["receipts"]):
            walls.append(drop_and_wait(inst, watcher, None, done_wd, "Bonuri", crlf(RECEIPT), p["timeout"])[1] * 1000)
            marks.append(sum(inst.server.cpu()))
        wall = time.monotonic() - start
        time.sleep(0.3)  # the last receipt's close, 250 ms after its archive
        cpu_after = inst.server.cpu()
        peak = inst.server.peak_kib()
    finally:
        watcher.close()
        inst.stop()
    n = p["receipts"]
    # The virtual printer keeps the day's journal in the state file it reads and rewrites
    # on every call, so a receipt costs more the more receipts the day holds.
    part = max(1, n // 5)
    return {
        "first_ms": (marks[part] - marks[0]) * 1000 / part,
        "last_ms": (marks[n] - marks[n - part]) * 1000 / part,
        "part": part,
        "server_ms": (cpu_after[0] - cpu_before[0]) * 1000 / n,
        "wineserver_ms": (cpu_after[1] - cpu_before[1]) * 1000 / n,
        "wall_ms": wall * 1000 / n,
        "archived_ms": walls,
        "peak_kib": peak,
    }


def measure_idle(build, root, p, stale):
    inst = Installation(build, root, f"idle-{stale}", stale)
    log(f"{build.name}: idle CPU, {stale} stale files ({p['idle_seconds']} s)")
    try:
        inst.start(p["timeout"])
        time.sleep(1)
        cpu_before, start = inst.server.cpu(), time.monotonic()
        time.sleep(p["idle_seconds"])
        cpu_after, wall = inst.server.cpu(), time.monotonic() - start
        peak = inst.server.peak_kib()
    finally:
        inst.stop()
    return {
        "server_pct": (cpu_after[0] - cpu_before[0]) * 100 / wall,
        "wineserver_pct": (cpu_after[1] - cpu_before[1]) * 100 / wall,
        "peak_kib": peak,
    }


def measure_wine_alone(build, root):
    """The peak memory of a Windows test program that only waits, under Wine: what Wine's
    loader and core libraries take of any program."""
    log(f"{build.name}: memory of Wine alone")
    release = os.path.join(root, "wine-alone.release")
    process = subprocess.Popen(
        build.command(build.program("hold_mutex"), ["zorvane-bench-wine-alone", release, "20000"]),
        cwd=root,
        env=build.env,
        stdin=subprocess.DEVNULL,
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    try:
        time.sleep(3)
        return status_kib(process.pid, "VmHWM")
    finally:
        open(release, "w").close()
        try:
            process.wait(20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def measure_converters(build, p):
    log(f"{build.name}: converter throughput")
    out = build.run(
        "converter_bench",
        ["--lines", str(p["converter_lines"]), "--runs", str(p["converter_runs"])],
        tempfile.gettempdir(),
    )
    rates = {}
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 4:
            rates[fields[0]] = float(fields[3])
    return rates


# ---------------------------------------------------------------------------
# The HTTP interface.

HTTP_TOKEN = "bench-token"
HTTP_RECEIPT = json.dumps(
    {
        "items": [
            {"name": "Paine alba", "quantity": 1, "price": 2.5, "vat": 2},
            {"name": "Apa minerala 2L", "quantity": 2, "price": 4.2, "vat": 1},
        ],
        "payments": [{"type": 0}],
    }
)
ANSWER_FILE = "raspuns.txt"  # ServerRaspuns


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def http_call(connection, method, path, body=None, key=None):
    """(status, body) of one request on a connection (opened again when the server closed it)."""
    headers = {"Authorization": f"Bearer {HTTP_TOKEN}"}
    if body is not None:
        headers["Content-Type"] = "application/json"
    if key is not None:
        headers["Idempotency-Key"] = key
    connection.request(method, path, body=body, headers=headers)
    response = connection.getresponse()
    return response.status, response.read()


def wait_for_health(port, inst, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
        try:
            if http_call(connection, "GET", "/health")[0] == 200:
                return
        except (OSError, http.client.HTTPException):
            pass
        finally:
            connection.close()
        if not inst.server.alive():
            raise RuntimeError(f"the server in {inst.folder} ended; see its log.log")
        time.sleep(0.05)
    raise RuntimeError(f"no answer on port {port} within {timeout} s; see {inst.folder}/log.log")


def post_receipt(port, key, timeout):
    """Seconds from the POST to its 200, on a new connection as a till would open."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    try:
        start = time.monotonic()
        status, body = http_call(connection, "POST", "/receipts", HTTP_RECEIPT, key)
        elapsed = time.monotonic() - start
    finally:
        connection.close()
    if status != 200:
        raise RuntimeError(f"POST /receipts {key}: {status} {body.decode(errors='replace')}")
    return elapsed


def archived_http_file(inst, timeout):
    """The native file the HTTP interface wrote for a receipt, from the archive."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for name in os.listdir(inst.done_folder):
            if "[HTTP]" in name and name.endswith(".txt"):
                with open(os.path.join(inst.done_folder, name), "rb") as f:
                    return f.read()
        time.sleep(0.02)
    raise RuntimeError(f"no archived [HTTP] file in {inst.done_folder} within {timeout} s")


def drain(watcher):
    while watcher.events(0):
        pass


def wait_for_answer(watcher, answer_wd, start, timeout):
    """Seconds from start to the answer file replaced in the working folder."""
    for when, wd, _mask, name in events_until(watcher, start + timeout, f"no {ANSWER_FILE} within {timeout} s"):
        if wd == answer_wd and name == ANSWER_FILE:
            return when - start


def status_rate(port, clients, seconds):
    """GET /status back to back from clients threads, each on its own keep-alive
    connection, for seconds: (answered 200 per second, other answers and errors)."""
    counts = [(0, 0)] * clients
    ready = threading.Barrier(clients + 1)
    until = [0.0]

    def client(index):
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
        answered = failed = 0
        ready.wait()
        while time.monotonic() < until[0]:
            try:
                if http_call(connection, "GET", "/status")[0] == 200:
                    answered += 1
                else:
                    failed += 1
            except (OSError, http.client.HTTPException):
                failed += 1
                connection.close()
        connection.close()
        counts[index] = (answered, failed)

    threads = [threading.Thread(target=client, args=(i,)) for i in range(clients)]
    for thread in threads:
        thread.start()
    start = time.monotonic()
    until[0] = start + seconds
    ready.wait()
    for thread in threads:
        thread.join()
    wall = time.monotonic() - start
    return sum(c[0] for c in counts) / wall, sum(c[1] for c in counts)


def measure_http(build, root, p):
    """The same receipt posted to POST /receipts (until its 200) and dropped as a native
    file (until its answer file), one at a time and in turn on one server, so the
    printer's growing day weighs on both alike; then GET /status under load."""
    port = free_port()
    configuration = [f"HttpPort={port}", f"HttpToken={HTTP_TOKEN}", f"HttpWait={int(p['timeout'] * 1000)}"]
    inst = Installation(build, root, "http", 0, configuration)
    n = p["http_receipts"]
    log(f"{build.name}: HTTP path against the file path ({n} receipts each), port {port}")
    watcher = Inotify()
    try:
        inst.start(p["timeout"])
        wait_for_health(port, inst, p["timeout"])
        answer_wd = watcher.watch(inst.folder)
        post_receipt(port, "bench-first", p["timeout"])
        native = archived_http_file(inst, p["timeout"])  # the lines a post prints
        posted, dropped, posted_answer = [], [], []
        for i in range(n):
            time.sleep(p["settle"] + random.uniform(0, p["jitter"]))
            drain(watcher)
            start = inst.drop("Bonuri", f"f{i:04d}x.txt", native)
            dropped.append(wait_for_answer(watcher, answer_wd, start, p["timeout"]) * 1000)
            time.sleep(p["settle"] + random.uniform(0, p["jitter"]))
            drain(watcher)
            start = time.monotonic()
            posted.append(post_receipt(port, f"bench-{i:04d}", p["timeout"]) * 1000)
            posted_answer.append(wait_for_answer(watcher, answer_wd, start, p["timeout"]) * 1000)
        time.sleep(1)
        status = {}
        for clients in counts(p["status_clients"]):
            log(f"{build.name}: GET /status, {clients} client(s) ({p['status_seconds']} s)")
            rate, failed = status_rate(port, clients, p["status_seconds"])
            status[str(clients)] = {"per_second": rate, "failed": failed}
        peak = inst.server.peak_kib()
    finally:
        watcher.close()
        inst.stop()
    return {
        "posted_ms": posted,
        "dropped_ms": dropped,
        "posted_answer_ms": posted_answer,
        "status": status,
        "peak_kib": peak,
    }


def measure_pauses(build, root):
    """The fixed pauses of one receipt, slept on a test clock in process."""
    folder = os.path.join(root, "pauses")
    os.makedirs(folder)
    out = build.run("receipt_pauses", [], folder)
    values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return {key: float(value) for key, value in values.items()}


def machine_times():
    """(busy, steal, total) jiffies of all cores, from /proc/stat."""
    with open("/proc/stat") as f:
        values = [int(x) for x in f.readline().split()[1:]]
    idle = values[3] + values[4]
    steal = values[7] if len(values) > 7 else 0
    return sum(values[:8]) - idle - steal, steal, sum(values[:8])


def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def counts(text):
    return [int(x) for x in str(text).split(",") if x.strip()]


def measure(args):
    p = {key: getattr(args, key) for key in PARAMETERS}
    build = Build(args.build, args.bin, args.wine)
    root = tempfile.mkdtemp(prefix=f"zorvane-bench-{args.build}-")
    results = {"build": args.build, "label": args.label or args.build, "wine": bool(args.wine), "parameters": p}
    load_before, times_before = load_average(), machine_times()
    try:
        results["converters"] = measure_converters(build, p)
        results["pauses"] = measure_pauses(build, root)
        results["latency"] = {}
        for stale in counts(p["stale"]):
            receipt = crlf(RECEIPT)
            results["latency"][str(stale)] = measure_latency(build, root, p, f"{stale}", stale, "Bonuri", receipt)
        results["latency"]["fprwin"] = measure_latency(build, root, p, "fprwin", 0, "FprWin", crlf(FPRWIN_RECEIPT))
        results["cpu"] = {str(stale): measure_cpu(build, root, p, stale) for stale in counts(p["cpu_stale"])}
        results["idle"] = {str(stale): measure_idle(build, root, p, stale) for stale in counts(p["idle_stale"])}
        results["http"] = measure_http(build, root, p)
        if build.wine:
            results["wine_alone_kib"] = measure_wine_alone(build, root)
        times = [after - before for after, before in zip(machine_times(), times_before)]
        results["machine"] = {
            "cores": os.cpu_count(),
            "load_before": load_before,
            "load_after": load_average(),
            "busy_pct": times[0] * 100 / times[2] if times[2] else 0,
            "steal_pct": times[1] * 100 / times[2] if times[2] else 0,
        }
    finally:
        if args.keep:
            log(f"working folders kept in {root}")
        else:
            shutil.rmtree(root, ignore_errors=True)
    with open(args.out, "w") as f:
        json.dump(results, f, indent=1)


# ---------------------------------------------------------------------------
# The table.


def ms(value):
    return f"{value:.1f}" if abs(value) < 100 else f"{value:.0f}"


class Row:
    """One line of the table: a label, a goal, and per build a text, a number for the
    ratio (None: no ratio) and whether the goal was met (None: no goal)."""

    def __init__(self, label, goal, cell, ratio_note=""):
        self.label, self.goal, self.cell, self.ratio_note = label, goal, cell, ratio_note


def latency_cell(key):
    def cell(r):
        data = r.get("latency", {}).get(key)
        if not data:
            return None
        samples = data["opened_ms"]
        median, p99 = statistics.median(samples), percentile(samples, 0.99)
        pauses = pauses_before_open_ms(r, key)
        net_median, net_p99 = median - pauses, p99 - pauses
        text = f"{ms(median)} / {ms(p99)} (net {ms(net_median)} / {ms(net_p99)})"
        return text, net_median, net_median <= 5

    return cell


def cpu_cell(key):
    def cell(r):
        data = r.get("cpu", {}).get(key)
        if not data:
            return None
        total = data["server_ms"] + data["wineserver_ms"]
        text = ms(total)
        if r["wine"]:
            text += f" ({ms(data['server_ms'])} + wineserver {ms(data['wineserver_ms'])})"
        if "first_ms" in data:
            text += f"; first {data['part']}: {ms(data['first_ms'])}, last {data['part']}: {ms(data['last_ms'])}"
        return text, total, total <= 0.02 * pauses_ms(r)

    return cell


def pauses_before_open_ms(r, key):
    """The fixed pauses between a drop and the printer opening its receipt."""
    name = "fprwin_open_ms" if key == "fprwin" else "native_open_ms"
    return r.get("pauses", {}).get(name, PAUSES_BEFORE_READ_MS)


def pauses_ms(r):
    return r.get("pauses", {}).get("receipt_ms", 300.0)


def wall_cell(key):
    def cell(r):
        data = r.get("cpu", {}).get(key)
        if not data:
            return None
        return f"{ms(data['wall_ms'])} (median drop → archived {ms(statistics.median(data['archived_ms']))})", data[
            "wall_ms"
        ], None

    return cell


def stale_cost_cell(r):
    cpu = r.get("cpu", {})
    if "0" not in cpu or "10000" not in cpu:
        return None
    added = (cpu["10000"]["wall_ms"] / cpu["0"]["wall_ms"] - 1) * 100
    return f"{added:+.1f} %", None, added <= 5


def pauses_cell(r):
    data = r.get("pauses")
    if not data:
        return None
    text = f"{ms(data['receipt_ms'])} (an empty loop pass: {ms(data['pass_ms'])}"
    if "native_open_ms" in data:
        text += f"; before the printer opens: {ms(data['native_open_ms'])}, FprWin {ms(data['fprwin_open_ms'])}"
    return text + ")", None, None


def idle_cell(key):
    def cell(r):
        data = r.get("idle", {}).get(key)
        if not data:
            return None
        total = data["server_pct"] + data["wineserver_pct"]
        text = f"{total:.2f} %"
        if r["wine"]:
            text += f" ({data['server_pct']:.2f} + wineserver {data['wineserver_pct']:.2f})"
        return text, total, total <= 0.5

    return cell


def peak_kib(r):
    peaks = [d["peak_kib"] for group in ("latency", "cpu", "idle") for d in r.get(group, {}).values()]
    return max(peaks) if peaks else None


def memory_cell(r):
    peak = peak_kib(r)
    if peak is None:
        return None
    base = r.get("wine_alone_kib")
    if not base:
        return f"{peak / 1024:.1f} MiB", peak, peak <= 16 * 1024
    own = peak - base
    return f"{peak / 1024:.1f} MiB (Wine alone {base / 1024:.1f}, the server's own {own / 1024:.1f})", own, own <= 16 * 1024


def converter_cell(key):
    def cell(r):
        rate = r.get("converters", {}).get(key)
        if rate is None:
            return None
        return f"{rate:,.0f}".replace(",", " "), 1 / rate if rate else None, rate >= 100000

    return cell


def http_added_cell(r):
    data = r.get("http")
    if not data:
        return None
    posted, dropped = statistics.median(data["posted_ms"]), statistics.median(data["dropped_ms"])
    added = posted - dropped
    text = f"{ms(added)} (POST → 200 {ms(posted)}, drop → answer file {ms(dropped)})"
    return text, None, added <= 5


def status_cell(clients):
    def cell(r):
        data = r.get("http", {}).get("status", {}).get(clients)
        if not data:
            return None
        rate, failed = data["per_second"], data["failed"]
        text = f"{rate:.0f}" + (f" ({failed} failed)" if failed else "")
        return text, 1 / rate if rate else None, rate >= 100 and not failed

    return cell


CONVERTERS = [
    ("datecs", "Datecs"),
    ("fiscalwire", "FiscalWire"),
    ("karat", "Karat fixed-position"),
    ("rompos", "ROMPOS"),
    ("fiscalnet", "FiscalNet"),
    ("native-check", "native check and mapping"),
]


def rows():
    result = [
        Row(
            "Pick-up latency, drop → printer opens, median / p99 ms, 0 stale files",
            "net median ≤ 5 ms",
            latency_cell("0"),
        ),
        Row("… 1 000 stale files in Bonuri", "net median ≤ 5 ms", latency_cell("1000")),
        Row("… 10 000 stale files in Bonuri", "net median ≤ 5 ms", latency_cell("10000")),
        Row("… FprWin drop (converted, then printed)", "net median ≤ 5 ms", latency_cell("fprwin")),
        Row("Server CPU per receipt, ms", "≤ 2 % of the fixed pauses (≤ 6 ms)", cpu_cell("0")),
        Row("… with 10 000 stale files", "≤ 6 ms", cpu_cell("10000")),
        Row("Wall time per receipt back to back, ms", "", wall_cell("0")),
        Row("… with 10 000 stale files", "", wall_cell("10000")),
        Row("10 000 stale files add to the wall time", "≤ 5 %", stale_cost_cell),
        Row("Fixed pauses per receipt, ms (test clock, in process)", "", pauses_cell),
        Row("Idle CPU, % of one core, 0 stale files", "≤ 0.5 %", idle_cell("0")),
        Row("… 10 000 stale files", "≤ 0.5 %", idle_cell("10000")),
        Row("Peak resident memory (VmHWM)", "≤ 16 MiB", memory_cell),
        Row("HTTP path, added latency, median ms", "≤ 5 ms", http_added_cell),
        Row("GET /status, requests/s, 1 client", "≥ 100, none failed", status_cell("1")),
        Row("… 4 concurrent clients", "≥ 100, none failed", status_cell("4")),
    ]
    for key, name in CONVERTERS:
        result.append(Row(f"{name}, lines/s", "≥ 100 000", converter_cell(key)))
    return result


def table(args):
    results = []
    for path in args.files:
        with open(path) as f:
            results.append(json.load(f))
    native = next((r for r in results if not r["wine"]), None)
    wine = next((r for r in results if r["wine"]), None)
    ratio = native is not None and wine is not None
    header = ["Measure"] + [r["label"] for r in results] + (["Wine / native"] if ratio else []) + ["Goal"]
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for row in rows():
        cells = [row.cell(r) for r in results]
        texts = []
        for c in cells:
            if c is None:
                texts.append("—")
            else:
                texts.append(c[0] + (" ✗" if c[2] is False else ""))
        if ratio:
            n, w = row.cell(native), row.cell(wine)
            if n and w and n[1] is not None and w[1] is not None and n[1] > 0:
                factor = w[1] / n[1]
                texts.append(f"{factor:.2f}x" + (" ✗" if factor > 2 else ""))
            else:
                texts.append("—")
        lines.append("| " + " | ".join([row.label] + texts + [row.goal]) + " |")
    print("\n".join(lines))
    print()
    print(
        "✗: goal missed (Wine / native: more than 2x). Latency is from the rename of a complete "
        "receipt into the input folder to the printer's state showing it open (inotify on the "
        "printer's folder); net = minus the fixed pauses on the way, measured on the test clock (the "
        "loop's 1 + 2 + 1 ms, 1 ms a file taken, the 2 x 25 ms before the server reads a native file; "
        "FprWin: its conversion's pass and the receipt's); "
        "p99 of few drops is about their maximum. The ratio column compares the net latency, the "
        "CPU, the idle CPU, the memory and the time per line of the converters. CPU is utime + stime "
        "from /proc (10 ms ticks) over the whole run divided by the receipts, the loop's passes "
        "between them included (first and last receipts shown); under Wine it adds the wineserver, "
        "which does the server's system work (files, synchronisation) for it. Memory under Wine: the "
        "server's peak, Wine alone (the peak of a test program that only waits) and the difference, "
        "against which the goal is checked. HTTP: the same receipt posted to POST /receipts (a new "
        "connection each, until its 200) and dropped as a native file (until the answer file is "
        "replaced), in turn, one at a time, on one server; added = the difference of the medians. "
        "GET /status is asked back to back, each client on its own keep-alive connection, through "
        "the operator loop; the ratio column compares the time per request."
    )
    for r in results:
        m = r.get("machine")
        if m:
            print(
                f"\n{r['label']}: the machine during the run: {m['cores']} cores, load average "
                f"{m['load_before']:.1f} → {m['load_after']:.1f}, cores busy {m['busy_pct']:.0f} % "
                f"(this run included), stolen by the host {m['steal_pct']:.0f} %."
            )


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="action", required=True)
    m = sub.add_parser("measure", help="measure one build and write its results (JSON)")
    m.add_argument("--build", required=True, help="the build's name")
    m.add_argument("--label", help="the build's column title")
    m.add_argument("--bin", required=True, help="the build's bin folder")
    m.add_argument("--wine", help="the Wine loader: run the Windows programs under Wine")
    m.add_argument("--out", required=True, help="the results file")
    m.add_argument("--keep", action="store_true", help="keep the working folders")
    for key, value in PARAMETERS.items():
        m.add_argument("--" + key.replace("_", "-"), dest=key, type=type(value), default=value)
    t = sub.add_parser("table", help="print the table of results files")
    t.add_argument("files", nargs="+")
    args = parser.parse_args()
    if args.action == "measure":
        measure(args)
    else:
        table(args)


if __name__ == "__main__":
    main()
