#!/usr/bin/python3
"""A desktop panel's side of the StatusNotifierItem protocol, on the session bus, for tests.

  status_notifier_host.py host ITEMS     the watcher with a host registered: every item that
                                         registers is written to ITEMS ("SERVICE PATH")
  status_notifier_host.py menu SERVICE PATH        the item's menu, a line "ID LABEL" an entry
  status_notifier_host.py click SERVICE PATH LABEL the entry of that label chosen, as a panel
                                                   does when the user picks it
  status_notifier_host.py activate SERVICE PATH    a click on the icon
"""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"


class Watcher(dbus.service.Object):
    def __init__(self, bus, items_file):
        self.items = []
        self.items_file = items_file
        self.name = dbus.service.BusName(WATCHER, bus)
        super().__init__(self.name, "/StatusNotifierWatcher")

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # An item names its bus name (its path is then the usual one) or only its path.
        if service.startswith("/"):
            name, path = sender, service
        else:
            name, path = service, "/StatusNotifierItem"
        self.items.append(name + path)
        with open(self.items_file, "a") as out:
            out.write(f"{name} {path}\n")
        self.StatusNotifierItemRegistered(name + path)

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    # Written out whole: the one dbus-python makes leaves the properties out, and Qt reads
    # them only when the description names them.
    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, out_signature="s")
    def Introspect(self):
        return f"""<node>
  <interface name="{WATCHER}">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get"><arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="v" direction="out"/></method>
    <method name="GetAll"><arg type="s" direction="in"/><arg type="a{{sv}}" direction="out"/></method>
  </interface>
</node>"""

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {
            "IsStatusNotifierHostRegistered": True,
            "ProtocolVersion": dbus.Int32(0),
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
        }


def menu_of(bus, service, path):
    item = bus.get_object(service, path)
    menu_path = item.Get(ITEM, "Menu", dbus_interface=dbus.PROPERTIES_IFACE)
    return dbus.Interface(bus.get_object(service, menu_path), MENU)


def entries(menu):
    _, (_, _, children) = menu.GetLayout(0, -1, dbus.Array([], signature="s"))
    for child in children:
        ident, properties, _ = child
        label = str(properties.get("label", ""))
        if label:
            yield int(ident), label.replace("&", "")


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    command = sys.argv[1]
    if command == "host":
        # Serves while the loop runs; kept by the bus name it holds.
        Watcher(bus, sys.argv[2])
        GLib.MainLoop().run()
    elif command == "menu":
        for ident, label in entries(menu_of(bus, sys.argv[2], sys.argv[3])):
            print(ident, label)
    elif command == "click":
        menu = menu_of(bus, sys.argv[2], sys.argv[3])
        chosen = [ident for ident, label in entries(menu) if label == sys.argv[4]]
        if not chosen:
            sys.exit(f"no entry {sys.argv[4]!r}")
        menu.Event(chosen[0], "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0))
    elif command == "activate":
        item = dbus.Interface(bus.get_object(sys.argv[2], sys.argv[3]), ITEM)
        item.Activate(0, 0)
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main()
