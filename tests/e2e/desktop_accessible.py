# SPDX-License-Identifier: GPL-3.0-or-later
"""The screen-reader's view of the window, for desktop_accessible.sh: polls
the AT-SPI tree of the application while the play goes on and writes what
it saw as JSON lines (the message, the choice rows, the pointed item), then,
at the choice, opens the game menu with Esc and records its items.
    desktop_accessible.py OUT.jsonl WINDOW_ID STOP_FILE"""
import json, os, subprocess, sys, time
import pyatspi

out_path, window_id, stop_file = sys.argv[1:4]

def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name in ("window_player", "polmea"):
            return a
    return None

def walk(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for i in range(node.childCount):
        try:
            yield from walk(node.getChildAtIndex(i), depth + 1)
        except Exception:
            pass

def snapshot(a):
    seen = {"message": "", "rows": [], "pointed": ""}
    for n in walk(a):
        try:
            desc, name, role = n.description, n.name, n.getRoleName()
        except Exception:
            continue
        if desc == "メッセージ":
            seen["message"] = name
        elif desc == "選択肢" and name:
            seen["rows"].append(name)
        elif desc == "ポインタの下":
            seen["pointed"] = name
    return seen

def read_menu():
    """The game menu's items. A popup menu is no child of the application's
    tree: a screen reader meets it through the focus its items take, so
    this does the same: Esc opens the menu, Down reaches its first item,
    and the focused item's menu is read from there."""
    from gi.repository import GLib
    items = []
    def focused(event):
        if items or not event.detail1:
            return
        try:
            if event.source.getRoleName() not in ("menu item", "check menu item"):
                return
            menu = event.source.parent
            for i in range(menu.childCount):
                c = menu.getChildAtIndex(i)
                if c is not None and c.name:
                    items.append(c.name)
        except Exception:
            pass
    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    def keys(seq):
        for k in seq:
            subprocess.run(["xdotool", "key", "--window", window_id, k], check=False)
            time.sleep(0.4)
        return False
    GLib.timeout_add(200, lambda: keys(["Escape", "Down"]))
    GLib.timeout_add(4000, lambda: (pyatspi.Registry.stop(), False)[1])
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(focused, "object:state-changed:focused")
    subprocess.run(["xdotool", "key", "Escape"], check=False)
    return items

with open(out_path, "w") as out:
    end = time.time() + 200
    menu_done = False
    while time.time() < end and not os.path.exists(stop_file):
        a = app()
        if a is None:
            time.sleep(0.2)
            continue
        s = snapshot(a)
        out.write(json.dumps(s, ensure_ascii=False) + "\n")
        out.flush()
        if s["rows"] and not menu_done:
            out.write(json.dumps({"menu": read_menu(), "opened": True}, ensure_ascii=False) + "\n")
            out.flush()
            menu_done = True
        time.sleep(0.1)
