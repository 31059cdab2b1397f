#!/usr/bin/env python3
"""Two machines, one data folder, two real Syncthings: both change the same safe at once.

Machine A and machine B each have a data folder, synced by a Syncthing of their own on
loopback (syncthing_pair.py). A makes the safe and its first accounts; once B has them, both
add accounts (import) and edit one (edit) at nearly the same moment. Whatever conflict copies
Syncthing leaves are merged with quillmark-cli merge, on one machine a round, until none is
left. Then each folder must hold every account of both sides, and check must find no problem.
The log says what each side did and held, by account names only.

    sync_test.py QUILLMARK_CLI WORKDIR
Exit status 77 (skipped) when syncthing is not installed.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

SKIPPED = 77
SAFE = "Shared"
SAFE_PASSWORD = "gate"  # the safe's own password, typed on standard input; never printed
ROUNDS = 6


def log(text):
    print(text, flush=True)


class Machine:
    """A data folder and the quillmark-cli that works in it, with a home of its own."""

    def __init__(self, name, cli, root):
        self.name, self.cli = name, cli
        self.folder = os.path.join(root, "data-" + name)
        self.home = os.path.join(root, "home-" + name)
        os.makedirs(self.folder)
        os.makedirs(self.home)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("QUILLMARK_PASSPHRASE", "QUILLMARK_DATA", "DISPLAY",
                                 "WAYLAND_DISPLAY")}
        self.env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_RUNTIME_DIR=self.home, QT_QPA_PLATFORM="offscreen",
                        LC_ALL="C.UTF-8",
                        DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(self.home, "no-bus"))

    def start(self, *args, stdin=""):
        process = subprocess.Popen([self.cli, "--data", self.folder] + list(args),
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True, env=self.env)
        process.stdin.write(stdin)
        process.stdin.close()
        process.stdin = None  # given whole: the command runs on at once
        return process

    def run(self, *args, stdin="", expect=(0,)):
        process = self.start(*args, stdin=stdin)
        out, err = process.communicate(timeout=60)
        self.tell(args, process.returncode, err)
        if process.returncode not in expect:
            raise AssertionError("%s: quillmark-cli %s ended with %d: %s"
                                 % (self.name, args[0], process.returncode, err.strip()))
        return out

    def tell(self, args, code, err):
        shown = " ".join(a if not a.endswith(".csv") else os.path.basename(a) for a in args)
        log("  %s$ quillmark-cli %s  -> %d" % (self.name, shown, code))
        for line in err.strip().splitlines():
            if not line.startswith("Password for safe"):
                log("  %s   %s" % (self.name, line))

    def csv(self, name, rows):
        """A CSV file of accounts to import; the passwords are made up here and never shown."""
        path = os.path.join(self.home, name)
        with open(path, "w") as f:
            f.write("Title,Username,Password\n")
            for title in rows:
                f.write("%s,%s,%s-pw-%s\n" % (title, self.name, title.lower(), self.name))
        return path

    def accounts(self):
        out = self.run("show", SAFE, stdin=SAFE_PASSWORD + "\n")
        return out.splitlines()

    def conflict_copies(self):
        return sorted(n for n in os.listdir(self.folder)
                      if ".sync-conflict-" in n or "conflicted copy" in n)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if not shutil.which("syncthing"):
        print("SKIPPED: syncthing is not installed (the Debian package syncthing; "
              "tools/deps.sh installs it)")
        return SKIPPED
    import syncthing_pair

    cli = os.path.abspath(sys.argv[1])
    os.makedirs(sys.argv[2], exist_ok=True)
    root = tempfile.mkdtemp(prefix="sync-test-", dir=os.path.abspath(sys.argv[2]))
    a, b = Machine("A", cli, root), Machine("B", cli, root)
    started = time.monotonic()
    with syncthing_pair.Pair(root, a.folder, b.folder) as pair:
        log("Two Syncthings connected on loopback (%.0f s)." % (time.monotonic() - started))

        log("A makes the safe and its first accounts:")
        a.run("create", SAFE, "--owner", "Ann", stdin=SAFE_PASSWORD + "\n" + SAFE_PASSWORD + "\n")
        a.run("import", SAFE, a.csv("first.csv", ["Mail", "Bank"]), stdin=SAFE_PASSWORD + "\n")
        pair.settle()
        log("B has them: %s" % ", ".join(b.accounts()))

        log("Both change the safe at nearly the same moment:")
        pending = [(m, m.start("import", SAFE, m.csv("mine.csv", rows), stdin=SAFE_PASSWORD + "\n"),
                    ("import", SAFE, "mine.csv"))
                   for m, rows in ((a, ["Shop-A", "Train-A"]), (b, ["Shop-B", "Cinema-B"]))]
        for machine, process, args in pending:
            _, err = process.communicate(timeout=60)
            machine.tell(args, process.returncode, err)
            assert process.returncode == 0, err
        edits = [(a, ("edit", SAFE, "Mail", "--url", "https://mail.a.example")),
                 (b, ("edit", SAFE, "Bank", "--remarks", "changed on B"))]
        pending = [(m, m.start(*args, stdin=SAFE_PASSWORD + "\n"), args) for m, args in edits]
        for machine, process, args in pending:
            _, err = process.communicate(timeout=60)
            machine.tell(args, process.returncode, err)
            assert process.returncode == 0, err

        for round_number in range(1, ROUNDS + 1):
            pair.rescan()
            pair.settle()
            copies = a.conflict_copies()
            log("Settled (round %d): conflict copies %s" % (round_number,
                                                            ", ".join(copies) or "none"))
            if not copies:
                break
            # One machine merges what the tool left; the other gets the result by sync.
            (a if round_number % 2 else b).run("merge")
        else:
            raise AssertionError("conflict copies were still left after %d rounds" % ROUNDS)

        expected = {"Mail", "Bank", "Shop-A", "Train-A", "Shop-B", "Cinema-B"}
        held = {}
        for machine in (a, b):
            held[machine.name] = machine.accounts()
            log("%s's folder holds: %s" % (machine.name, ", ".join(held[machine.name])))
            missing = expected - set(held[machine.name])
            assert not missing, "%s lacks %s" % (machine.name, ", ".join(sorted(missing)))
            assert not machine.conflict_copies(), machine.conflict_copies()
            machine.run("check")
        assert held["A"] == held["B"], "the two folders hold different accounts"
    log("Done in %.0f s: each folder holds every account of both sides, no conflict copy is "
        "left." % (time.monotonic() - started))
    shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
