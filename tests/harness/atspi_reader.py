#!/usr/bin/python3
"""Reads a window the way a Linux screen reader does, over AT-SPI, and
prints it in the line format of the Windows side's msaa_probe.exe (one line
per readable thing, fields separated by tabs):

  atspi_reader.py tree TITLE
    client  LEFT TOP WIDTH HEIGHT      the window on screen
    window  ROLE NAME                  the window itself
    child   KIND ROLE NAME DESCRIPTION SHORTCUT VALUE STATES BOX HIT
      (every object inside it, depth first; KIND is always object; STATES
       the AT-SPI state names joined by commas; BOX: LEFT TOP WIDTH HEIGHT
       on screen; HIT: the name of what the window finds at BOX's middle)

  atspi_reader.py press TITLE NAME
    (nothing)                          the window's button of that name is
                                       pressed through its action, as a
                                       reader's or a switch user's "press"

  atspi_reader.py events COUNT
    ready                              once the listener is registered
    valuechange  NAME TEXT             for each of the next COUNT text
                                       insertions, with the inserted text

Runs under Debian's /usr/bin/python3, which has the AT-SPI bindings (gi);
the session bus is the one in DBUS_SESSION_BUS_ADDRESS. Exit code 1: no
such window or button, or no events within a minute.
"""

import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

SCREEN = Atspi.CoordType.SCREEN
# get_*_iface, deprecated in 2.46, are the calls that older versions have.
warnings.simplefilter("ignore", DeprecationWarning)


def field(text):
    return " ".join((text or "").replace("\t", " ").splitlines())


def emit(*fields):
    print("\t".join(fields), flush=True)


def box_of(node):
    try:
        extents = node.get_component_iface().get_extents(SCREEN)
    except (AttributeError, GLib.Error):
        return None
    return extents.x, extents.y, extents.width, extents.height


def box_field(box):
    return " ".join(str(v) for v in box) if box else ""


def text_of(node):
    text = node.get_text_iface()
    if text is None:
        return ""
    return text.get_text(0, text.get_character_count())


def shortcut_of(node):
    action = node.get_action_iface()
    if action is None or action.get_n_actions() == 0:
        return ""
    return action.get_key_binding(0)


def states_of(node):
    states = node.get_state_set().get_states()
    return ",".join(Atspi.StateType(s).value_nick for s in states)


def hit_at(window, box):
    if not box:
        return ""
    component = window.get_component_iface()
    x, y = box[0] + box[2] // 2, box[1] + box[3] // 2
    node = component.get_accessible_at_point(x, y, SCREEN)
    # Down to the innermost object there, as a reader's mouse tracking does.
    while node is not None:
        inner = node.get_component_iface()
        deeper = inner.get_accessible_at_point(x, y, SCREEN) if inner else None
        if deeper is None or deeper == node:
            break
        node = deeper
    return node.get_name() if node is not None else ""


def find_window(title, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for a in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(a)
            if application is None:
                continue
            for w in range(application.get_child_count()):
                window = application.get_child_at_index(w)
                if window is not None and window.get_name() == title:
                    return window
        time.sleep(0.1)
    return None


def tree(title):
    window = find_window(title)
    if window is None:
        return 1
    emit("client", box_field(box_of(window)))
    emit("window", window.get_role_name(), field(window.get_name()))
    pending = [window.get_child_at_index(i)
               for i in range(window.get_child_count())]
    while pending:
        node = pending.pop(0)
        if node is None:
            continue
        box = box_of(node)
        emit("child", "object", node.get_role_name(), field(node.get_name()),
             field(node.get_description()), field(shortcut_of(node)),
             field(text_of(node)), states_of(node), box_field(box),
             field(hit_at(window, box)))
        pending[:0] = [node.get_child_at_index(i)
                       for i in range(node.get_child_count())]
    return 0


def press(title, name):
    window = find_window(title)
    pending = [window] if window is not None else []
    while pending:
        node = pending.pop(0)
        if node is None:
            continue
        if node.get_role_name() == "push button" and node.get_name() == name:
            action = node.get_action_iface()
            return 0 if action is not None and action.do_action(0) else 1
        pending += [node.get_child_at_index(i)
                    for i in range(node.get_child_count())]
    return 1


def events(count):
    seen = []

    def on_insert(event):
        emit("valuechange", field(event.source.get_name()),
             field(event.any_data))
        seen.append(event)
        if len(seen) == count:
            Atspi.event_quit()

    listener = Atspi.EventListener.new(on_insert)
    listener.register("object:text-changed:insert")
    emit("ready")
    GLib.timeout_add_seconds(60, lambda: Atspi.event_quit() or False)
    Atspi.event_main()
    return 0 if len(seen) == count else 1


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "tree":
        return tree(sys.argv[2])
    if len(sys.argv) == 4 and sys.argv[1] == "press":
        return press(sys.argv[2], sys.argv[3])
    if len(sys.argv) == 3 and sys.argv[1] == "events":
        return events(int(sys.argv[2]))
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
