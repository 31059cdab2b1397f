#!/usr/bin/env python3
"""Two real Syncthing instances on this machine, each syncing one folder with the other.

Loopback only: no relays, no discovery, no NAT, no usage reports, no upgrades. Used by the
sync test as a module; run by hand it starts a pair on two folders and waits for Ctrl-C:

    python3 syncthing_pair.py WORKDIR FOLDER_A FOLDER_B
"""

import json
import os
import shutil
import socket
import subprocess
import sys
import time
import urllib.request
import xml.etree.ElementTree as ET

FOLDER_ID = "quillmark"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Instance:
    """One Syncthing with its own home, ports and device id."""

    def __init__(self, name, home, folder):
        self.name, self.home, self.folder = name, home, folder
        self.listen_port, self.gui_port = free_port(), free_port()
        self.api_key = "quillmark-test-" + name
        self.process = None
        subprocess.run(["syncthing", "generate", "--home=" + home, "--no-default-folder",
                        "--skip-port-probing"], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        self.device_id = subprocess.run(["syncthing", "serve", "--home=" + home, "--device-id"],
                                        check=True, capture_output=True,
                                        text=True).stdout.strip()

    def configure(self, peer):
        path = os.path.join(self.home, "config.xml")
        tree = ET.parse(path)
        root = tree.getroot()
        gui = root.find("gui")
        gui.find("address").text = "127.0.0.1:%d" % self.gui_port
        gui.find("apikey").text = self.api_key
        options = root.find("options")
        settings = {
            "listenAddress": "tcp://127.0.0.1:%d" % self.listen_port,
            "globalAnnounceEnabled": "false", "localAnnounceEnabled": "false",
            "relaysEnabled": "false", "natEnabled": "false", "startBrowser": "false",
            "urAccepted": "-1", "autoUpgradeIntervalH": "0", "crashReportingEnabled": "false",
            "reconnectionIntervalS": "1",
        }
        for key, value in settings.items():
            element = options.find(key)
            if element is None:
                element = ET.SubElement(options, key)
            element.text = value
        device = ET.SubElement(root, "device", id=peer.device_id, name=peer.name,
                               compression="metadata", introducer="false")
        ET.SubElement(device, "address").text = "tcp://127.0.0.1:%d" % peer.listen_port
        folder = ET.Element("folder", id=FOLDER_ID, label=FOLDER_ID, path=self.folder,
                            type="sendreceive", rescanIntervalS="2", fsWatcherEnabled="true",
                            fsWatcherDelayS="1", ignorePerms="false", autoNormalize="true")
        for device_id in (self.device_id, peer.device_id):
            ET.SubElement(folder, "device", id=device_id)
        ET.SubElement(folder, "maxConflicts").text = "10"
        root.insert(0, folder)
        tree.write(path)

    def start(self, log):
        self.process = subprocess.Popen(
            ["syncthing", "serve", "--home=" + self.home, "--no-browser", "--no-restart",
             "--no-upgrade", "--logflags=0"], stdout=log, stderr=subprocess.STDOUT,
            env=dict(os.environ, STNOUPGRADE="1", STNODEFAULTFOLDER="1"))

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()

    def get(self, path):
        request = urllib.request.Request("http://127.0.0.1:%d%s" % (self.gui_port, path),
                                         headers={"X-API-Key": self.api_key})
        with urllib.request.urlopen(request, timeout=5) as answer:
            return json.load(answer)

    def post(self, path):
        request = urllib.request.Request("http://127.0.0.1:%d%s" % (self.gui_port, path),
                                         data=b"", method="POST",
                                         headers={"X-API-Key": self.api_key})
        with urllib.request.urlopen(request, timeout=5):
            pass

    def answers(self):
        try:
            self.get("/rest/system/ping")
            return True
        except OSError:
            return False

    def connected_to(self, peer):
        connections = self.get("/rest/system/connections")["connections"]
        return connections.get(peer.device_id, {}).get("connected", False)

    def in_sync_with(self, peer):
        """Idle, nothing to fetch, and the peer has everything of ours."""
        status = self.get("/rest/db/status?folder=" + FOLDER_ID)
        if status.get("state") != "idle" or status.get("needTotalItems", 1) != 0:
            return False
        completion = self.get("/rest/db/completion?folder=%s&device=%s"
                              % (FOLDER_ID, peer.device_id))
        return completion.get("completion") == 100 and completion.get("needItems", 1) == 0


def wait_for(what, condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            if condition():
                return
        except OSError:
            pass
        time.sleep(0.2)
    raise TimeoutError("timed out waiting for " + what)


def listing(folder):
    """The data files of a folder, name to bytes; Syncthing's own files left out."""
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name.startswith(".st") or name.startswith(".syncthing") or not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            files[name] = f.read()
    return files


class Pair:
    """Two instances syncing folder_a and folder_b; a context manager."""

    def __init__(self, workdir, folder_a, folder_b):
        self.workdir = workdir
        self.a = Instance("a", os.path.join(workdir, "syncthing-a"), folder_a)
        self.b = Instance("b", os.path.join(workdir, "syncthing-b"), folder_b)
        self.log_path = os.path.join(workdir, "syncthing.log")

    def __enter__(self):
        self.a.configure(self.b)
        self.b.configure(self.a)
        self.log = open(self.log_path, "ab")
        for instance in (self.a, self.b):
            instance.start(self.log)
        wait_for("both instances to answer", lambda: self.a.answers() and self.b.answers(), 60)
        wait_for("the instances to connect",
                 lambda: self.a.connected_to(self.b) and self.b.connected_to(self.a), 60)
        return self

    def __exit__(self, *exc):
        for instance in (self.a, self.b):
            instance.stop()
        self.log.close()

    def rescan(self):
        for instance in (self.a, self.b):
            instance.post("/rest/db/scan?folder=" + FOLDER_ID)

    def settle(self, seconds=120, quiet=3.0):
        """Until both sides are in sync and their folders stay alike for quiet seconds."""
        deadline = time.monotonic() + seconds
        alike_since = None
        while time.monotonic() < deadline:
            try:
                synced = self.a.in_sync_with(self.b) and self.b.in_sync_with(self.a)
            except OSError:
                synced = False
            alike = synced and listing(self.a.folder) == listing(self.b.folder)
            if alike:
                alike_since = alike_since or time.monotonic()
                if time.monotonic() - alike_since >= quiet:
                    return
            else:
                alike_since = None
            time.sleep(0.3)
        raise TimeoutError("the two folders did not settle")


def main():
    if len(sys.argv) != 4 or not shutil.which("syncthing"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    workdir, folder_a, folder_b = (os.path.abspath(p) for p in sys.argv[1:])
    with Pair(workdir, folder_a, folder_b) as pair:
        print("syncing %s <-> %s; Ctrl-C ends" % (folder_a, folder_b))
        try:
            while True:
                pair.settle(seconds=3600)
                time.sleep(1)
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
