#!/usr/bin/python3
"""The window as a screen reader reads it, over AT-SPI: the real application on a private X
display, its accessibility bridge on, against a real demo server. The tree is walked with the
Python AT-SPI bindings, page by page, and the pages are moved through with the reader's own
actions. Started inside `dbus-run-session`; every process it starts is stopped at the end.

Usage: screen_reader_test.py --app PATH --server PATH
"""

import argparse
import ctypes
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

# The bindings call the action's name deprecated but give nothing in its place.
warnings.filterwarnings("ignore", message=".*get_action_name is deprecated", category=DeprecationWarning)

WHOLE_RUN_SECONDS = 150
failures = []


class TimeUp(Exception):
    pass


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def wait_for(what, seconds=30.0):
    """What `what` returns once it is something, None after `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = what()
        except GLib.Error:
            found = None
        if found:
            return found
        time.sleep(0.2)
    return None


# -- The processes ----------------------------------------------------------------------------

def stop_with_this_process():
    """In a child before it runs: it is sent SIGTERM if this script dies without stopping it."""
    libc = ctypes.CDLL(None, use_errno=True)
    pr_set_pdeathsig = 1
    libc.prctl(pr_set_pdeathsig, signal.SIGTERM)


class Processes:
    def __init__(self):
        self.started = []

    def start(self, arguments, **options):
        process = subprocess.Popen(arguments, preexec_fn=stop_with_this_process, **options)
        self.started.append(process)
        return process

    def stop_all(self):
        for process in reversed(self.started):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(5)


def start_accessibility_bus(processes):
    processes.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def answering():
        # The launcher's name may be owned before the bus it gives out takes connections: ready
        # once a connection to that bus opens, as the reader's and the application's will.
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                  GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 2000, None)
        address = reply.unpack()[0]
        if not address:
            return False
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        Gio.DBusConnection.new_for_address_sync(address, flags, None, None).close_sync(None)
        return True

    if not wait_for(answering, 20):
        raise RuntimeError("the accessibility bus did not start")


def start_display(processes):
    read_end, write_end = os.pipe()
    processes.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                    pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("the X server did not start")
        number += chunk
    os.close(read_end)
    return ":" + number.decode().strip()


def start_server(processes, server, folder):
    process = processes.start([server, "--port", "0", "--db", os.path.join(folder, "demo.sqlite"),
                               "--outbox", os.path.join(folder, "outbox"), "--guest-login", "INVIT",
                               "--guest-password", "SB24"],
                              stdout=subprocess.PIPE, stderr=open(os.path.join(folder, "server.log"), "w"))
    first = process.stdout.readline().decode()
    found = re.search(r"listening on http://127\.0\.0\.1:(\d+)/", first)
    if not found:
        raise RuntimeError("the demo server said: " + first)
    return int(found.group(1))


def start_application(processes, app, display, port, folder):
    settings = os.path.join(folder, "solbargo.ini")
    with open(settings, "w") as out:
        out.write(f"Host=127.0.0.1\nPort={port}\nProtocol=http\nGuestLogin=INVIT\nGuestPassword=SB24\n")
    home = os.path.join(folder, "home")
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       SOLBARGO_CONFIG=settings, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                       XDG_DATA_HOME=home + "/.local/share", XDG_CACHE_HOME=home + "/.cache",
                       XDG_RUNTIME_DIR=folder)
    processes.start([app], env=environment, stderr=open(os.path.join(folder, "app.log"), "w"))


# -- Reading the tree -------------------------------------------------------------------------

def role(node):
    return node.get_role_name()


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def focusable(node):
    return node.get_state_set().contains(Atspi.StateType.FOCUSABLE)


def said(node):
    """What a reader says of a node: its role and its name."""
    return f"{role(node)} « {node.get_name()} »"


def shown_nodes(node, roles_not_entered=("list", "table")):
    """Every node shown under `node`, in the tree's order, without the items of lists."""
    found = []
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is None or not showing(child):
            continue
        found.append(child)
        if role(child) not in roles_not_entered:
            found.extend(shown_nodes(child))
    return found


def find_shown(root, wanted_role, name):
    for node in shown_nodes(root):
        if role(node) == wanted_role and node.get_name() == name:
            return node
    return None


def press(node, action="Press"):
    names = [node.get_action_name(i) for i in range(node.get_n_actions())]
    if check(action in names, f"{said(node)} offers {action} (it offers {names})"):
        node.do_action(names.index(action))


def check_page(window, page, expected):
    """Each control expected is shown with that role and name, and every control that the
    keyboard reaches has a name."""
    shown = shown_nodes(window)
    told = [said(node) for node in shown]
    print(f"== {page}: a reader is told", flush=True)
    for node in shown:
        if focusable(node) or node.get_name():
            print(f"   {said(node)}" + (f" ({node.get_description()})" if node.get_description() else ""),
                  flush=True)
    for wanted in expected:
        check(wanted in told, f"{page}: {wanted} is shown (among {told})")
    for node in shown:
        if focusable(node):
            check(node.get_name() != "", f"{page}: a control the keyboard reaches has no name: {role(node)}")


def application():
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_name() == "Solbargo":
            return app
    return None


def main_window(app):
    for index in range(app.get_child_count()):
        window = app.get_child_at_index(index)
        if window is not None and window.get_name() == "Solbargo":
            return window
    return None


def dialog_saying(app, text):
    """The message box shown whose texts hold `text`."""
    for index in range(app.get_child_count()):
        box = app.get_child_at_index(index)
        if box is None or role(box) not in ("alert", "dialog") or not showing(box):
            continue
        texts = [box.get_name(), box.get_description()] + [node.get_name() for node in shown_nodes(box)]
        if any(text in t for t in texts):
            return box
    return None


def type_into(field, text):
    check(field.set_text_contents(text), f"{said(field)} takes a text")


def move(window, control, mark):
    """Presses `control`, then waits until the page showing the node `mark` (role, name) has
    slid in and the control's page has gone. That node, or None."""
    press(control)
    arrived = wait_for(lambda: not showing(control) and find_shown(window, *mark))
    check(arrived is not None, f"{said(control)} leads to the page showing {mark[0]} « {mark[1]} »")
    return arrived


def read_message_box(app, text, button):
    """The message box saying `text` is read, then closed with its button of that name."""
    box = wait_for(lambda: dialog_saying(app, text))
    if not check(box is not None, f"the message box « {text} » is read"):
        return
    print(f"== message box: a reader is told {said(box)}, "
          + ", ".join(said(node) for node in shown_nodes(box) if node.get_name()), flush=True)
    check(role(box) == "alert", f"the message box is an alert: {said(box)}")
    press(find_shown(box, "push button", button))
    check(wait_for(lambda: dialog_saying(app, text) is None, 10), f"the message box « {text} » closes")


# -- The keyboard ---------------------------------------------------------------------------

def keys(display, *names):
    """Types the keys on the X display, as the keyboard does (XTest)."""
    subprocess.run(["xdotool", "key", "--delay", "100", *names], env=dict(os.environ, DISPLAY=display),
                   check=True, timeout=20)


def focus_window(display, window):
    """Gives the window the keyboard (there is no window manager on the display to do it)."""
    found = subprocess.run(["xdotool", "search", "--name", "^Solbargo$"], env=dict(os.environ, DISPLAY=display),
                           capture_output=True, text=True, timeout=20)
    for window_id in found.stdout.split():
        subprocess.run(["xdotool", "windowfocus", window_id], env=dict(os.environ, DISPLAY=display),
                       capture_output=True, timeout=20)
    return check(wait_for(lambda: window.get_state_set().contains(Atspi.StateType.ACTIVE), 10),
                 "the window takes the keyboard")


def focused(window):
    """What a reader says of the control that has the focus."""
    for node in shown_nodes(window):
        if node.get_state_set().contains(Atspi.StateType.FOCUSED):
            return said(node)
    return "nothing"


def tab_walk(display, window, start, count):
    """What a reader says as Tab goes from `start` through `count` controls."""
    press(start, "SetFocus")
    heard = [wait_for(lambda: focused(window) if focused(window) == said(start) else None, 5) or focused(window)]
    for _ in range(count):
        before = heard[-1]
        keys(display, "Tab")
        heard.append(wait_for(lambda: focused(window) if focused(window) != before else None, 5) or before)
    print("   Tab: " + " → ".join(heard), flush=True)
    return heard


# -- The pages --------------------------------------------------------------------------------

SIGN_OUT = ("link", "Se déconnecter")


def read_search_results(display, window):
    """Words typed in the categories page's search, Return: the results page, its items read as
    they show, each under its category."""
    press(find_shown(window, "text", "Rechercher un article"), "SetFocus")
    subprocess.run(["xdotool", "type", "--delay", "100", "fibre"], env=dict(os.environ, DISPLAY=display), check=True,
                   timeout=20)
    keys(display, "Return")
    results = wait_for(lambda: not find_shown(window, *SIGN_OUT) and find_shown(window, "list", "Articles trouvés"), 20)
    if not check(results is not None, "Return in the search opens its results"):
        return
    status = re.compile(r"^\d+ articles? trouvés?$")
    check(wait_for(lambda: any(role(n) == "label" and status.match(n.get_name()) for n in shown_nodes(window)), 30),
          "the count of articles found is read")
    check_page(window, "search results page",
               ["push button « Retour »", "label « « fibre » »", "text « Rechercher un article »",
                "list « Articles trouvés »"])
    item_text = re.compile(r"^[^,]+, [A-Z0-9]+, .*fibre.*, Stock: \S+, P\.U: [0-9., \u202f]+ €$", re.IGNORECASE)
    print("== search results items:", flush=True)
    check(results.get_child_count() > 0, "the search finds articles")
    for index in range(min(results.get_child_count(), 3)):
        item = results.get_child_at_index(index)
        print(f"   {said(item)}", flush=True)
        check(role(item) == "list item" and item_text.match(item.get_name()) is not None,
              f"result {index} reads what it shows: {said(item)}")
    heard = tab_walk(display, window, find_shown(window, "push button", "Retour"), 2)
    check(heard == ["push button « Retour »", "text « Rechercher un article »", "list « Articles trouvés »"],
          f"Tab follows the results: {heard}")
    check(results.get_description() == "Entrée : ouvrir l'article", f"the results say their key: {said(results)}")
    keys(display, "Return")
    if check(wait_for(lambda: find_shown(window, "push button", "AJOUTER AU PANIER")) is not None,
             "Return on the results opens the article"):
        move(window, find_shown(window, "push button", "Retour"), ("list", "Articles trouvés"))
    move(window, find_shown(window, "push button", "Retour"), SIGN_OUT)


def visit(app, display):
    window = wait_for(lambda: main_window(app))
    if not check(window is not None, "the window is in the tree"):
        return

    login = wait_for(lambda: find_shown(window, "push button", "Se Connecter"))
    check_page(window, "login page", [
        "link « Qui sommes nous ? »", "text « Login »", "password text « Mot de passe »",
        "push button « Afficher le login »", "push button « Afficher le mot de passe »",
        "push button « Se Connecter »", "link « Je souhaite devenir client »", "link « Continuer sans compte »"])
    # The reveal buttons are reached by Tab and say their keys.
    for name in ("Afficher le login", "Afficher le mot de passe"):
        reveal = find_shown(window, "push button", name)
        check(focusable(reveal) and reveal.get_description().startswith("Espace maintenu"),
              f"{said(reveal)} is reached by Tab and says its keys: {reveal.get_description()!r}")

    # A refused sign-in: its message box is read, and closed with the reader's press.
    type_into(find_shown(window, "text", "Login"), "personne")
    type_into(find_shown(window, "password text", "Mot de passe"), "faux")
    press(login)
    read_message_box(app, "Les identifiants sont éronnés", "OK")

    if not move(window, find_shown(window, "link", "Continuer sans compte"), SIGN_OUT):
        return
    categories = [
        "link « Déjà commandés »", "link « Se déconnecter »", "text « Rechercher un article »",
        "link « Mes commandes »", "link « Commande rapide »", "push button « Panier »",
        "push button « Câble réseau »", "push button « Fibre optique »", "push button « Electricité »",
        "push button « Audiovisuel »", "push button « Connectivité »", "push button « Multimédia »",
        "push button « Réseau »", "push button « Vidéosurveillance »", "push button « Autres »"]
    check_page(window, "categories page", categories)
    keyboard = focus_window(display, window)
    if keyboard:
        heard = tab_walk(display, window, find_shown(window, "link", "Déjà commandés"),
                         len(categories) - 1)
        check(heard == categories, f"Tab follows the categories page as it reads: {heard}")

    if keyboard:
        read_search_results(display, window)

    articles = move(window, find_shown(window, "push button", "Fibre optique"), ("list", "Articles"))
    if articles is not None:
        check(wait_for(lambda: articles.get_child_count() > 0) is not None, "the article list is filled")
        check_page(window, "article list", [
            "push button « Retour »", "label « Fibre optique »", "push button « Actualiser »",
            "push button « Premier »", "push button « Précédent »", "push button « Suivant »",
            "push button « Dernier »", "text « Rechercher dans la liste »", "list « Articles »"])
        check(articles.get_description().startswith("Entrée : ouvrir l'article"),
              f"the list says its keys: {articles.get_description()!r}")
        # Each item reads what it shows: reference, designation, stock, price, the sheet's mark.
        item_text = re.compile(r"^[A-Z0-9]+, .+, Stock: \S+, P\.U: [0-9., \u202f]+ €(, \[ FT \])?$")
        print("== article list items:", flush=True)
        for index in range(min(articles.get_child_count(), 4)):
            item = articles.get_child_at_index(index)
            print(f"   {said(item)}", flush=True)
            check(role(item) == "list item", f"item {index} is a list item: {said(item)}")
            check(item_text.match(item.get_name()) is not None, f"item {index} reads what it shows: {said(item)}")
        first = articles.get_child_at_index(0).get_name().split(", ")[0]
        if keyboard:
            # From the search, Tab goes to the list, and Return opens the article selected.
            heard = tab_walk(display, window, find_shown(window, "text", "Rechercher dans la liste"), 1)
            check(heard[-1] == "list « Articles »", f"Tab goes from the search to the list: {heard}")
            keys(display, "Return")
            add = wait_for(lambda: find_shown(window, "push button", "AJOUTER AU PANIER"))
            if check(add is not None, "Return on the list opens the article"):
                detail = ["push button « Retour »", "push button « AJOUTER AU PANIER »", "spin button « Quantité »"]
                check_page(window, "article detail", detail + [f"label « {first} »", "label « Quantité »"])
                heard = tab_walk(display, window, find_shown(window, "push button", "Retour"), 2)
                check(heard == detail, f"Tab follows the detail page as it reads: {heard}")
                # The note said as the article goes into the basket, for a moment.
                press(add)
                check(wait_for(lambda: find_shown(window, "label", "Ajouté au panier"), 10) is not None,
                      "the note « Ajouté au panier » is read")
                check(wait_for(lambda: not showing(add) and find_shown(window, "list", "Articles")) is not None,
                      "back on the article list")
        move(window, find_shown(window, "push button", "Retour"), SIGN_OUT)

    # The pages the categories page's links open, each left with its "Retour".
    linked = [
        ("Mes commandes", ("list", "Commandes"), "history page",
         ["push button « Retour »", "label « Mes commandes »", "list « Commandes »",
          "label « Aucune commande envoyée depuis cet ordinateur »"]),
        ("Commande rapide", ("text", "Lignes à commander"), "quick order page",
         ["push button « Retour »", "text « Lignes à commander »", "push button « Ouvrir un fichier… »",
          "push button « Vérifier »", "list « Lignes vérifiées »", "push button « Ajouter au panier »"]),
        ("Déjà commandés", ("list", "Articles déjà commandés"), "bought before page",
         ["push button « Retour »", "label « Déjà commandés »", "text « Rechercher dans la liste »",
          "list « Articles déjà commandés »"]),
    ]
    for link, mark, page, expected in linked:
        if move(window, find_shown(window, "link", link), mark):
            check_page(window, page, expected)
            move(window, find_shown(window, "push button", "Retour"), SIGN_OUT)

    basket = move(window, find_shown(window, "push button", "Panier"), ("list", "Lignes du panier"))
    if basket:
        reading = ["push button « Retour »", "link « Commande rapide »", "text « Réf. de commande »",
                   "list « Lignes du panier »", "push button « Vider le panier »", "push button « COMMANDER »"]
        check_page(window, "basket page", reading)
        if keyboard and check(basket.get_child_count() == 1, "the article added is in the basket"):
            line = basket.get_child_at_index(0)
            print(f"== basket line: {said(line)}", flush=True)
            check(role(line) == "list item" and line.get_name().startswith(first + ", ")
                  and "P.U:" in line.get_name(), f"the line reads what it shows: {said(line)}")
            heard = tab_walk(display, window, find_shown(window, "push button", "Retour"), len(reading) - 1)
            check(heard == reading, f"Tab follows the basket page as it reads: {heard}")
        # A question is read with its answers.
        press(find_shown(window, "push button", "Vider le panier"))
        read_message_box(app, "Supprimer le panier ?", "Non")
        if keyboard and focus_window(display, window):
            read_order_preview(display, window, first)


def all_names(node):
    """The names of every node under `node`, those of tables and lists included."""
    names = []
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            names.append(child.get_name())
            names.extend(all_names(child))
    return names


def read_order_preview(display, window, reference):
    """From the basket by the keyboard, COMMANDER: the order's page, its document read as a
    document, headed and holding the line ordered."""
    heard = tab_walk(display, window, find_shown(window, "push button", "Vider le panier"), 1)
    check(heard[-1] == "push button « COMMANDER »", f"Tab goes to the order button: {heard}")
    keys(display, "space")
    document = wait_for(lambda: find_shown(window, "document web", ""), 30)
    if not check(document is not None, "the order's document is read as a document"):
        return
    check(wait_for(lambda: find_shown(document, "heading", "BON DE COMMANDE"), 20) is not None,
          "the document's heading « BON DE COMMANDE » is read")
    check(wait_for(lambda: any(reference in name for name in all_names(document)), 10),
          f"the document reads the line ordered, {reference}")
    in_document = shown_nodes(document)
    page = [node for node in shown_nodes(window) if not any(node == n for n in in_document)]
    print("== order preview page: a reader is told", flush=True)
    for node in page:
        if node.get_name():
            print(f"   {said(node)}", flush=True)
    named = [said(node) for node in in_document[:6] if node.get_name().strip()]
    print("   in the document: " + ", ".join(named), flush=True)
    told = [said(node) for node in page]
    expected = ["push button « Retour »", "label « Email »", "link « Connectez-vous pour envoyer une commande »",
                "filler « Bon de commande »", "document web «  »"]
    for wanted in expected:
        check(wanted in told, f"order preview page: {wanted} is shown (among {told})")
    # The document is named by its title, which an order's document has not: the view holding
    # it gives the name. Every other control the keyboard reaches has one.
    for node in page:
        if focusable(node) and role(node) != "document web":
            check(node.get_name() != "", f"order preview page: a control the Tab reaches has no name: {role(node)}")
    move(window, find_shown(window, "push button", "Retour"), ("list", "Lignes du panier"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--server", required=True)
    arguments = parser.parse_args()
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("FAIL: no session bus: run this under dbus-run-session", flush=True)
        return 1

    def time_up(*_):
        raise TimeUp()

    signal.signal(signal.SIGALRM, time_up)
    signal.alarm(WHOLE_RUN_SECONDS)
    processes = Processes()
    try:
        with tempfile.TemporaryDirectory() as folder:
            try:
                start_accessibility_bus(processes)
                display = start_display(processes)
                port = start_server(processes, arguments.server, folder)
                start_application(processes, arguments.app, display, port, folder)
                Atspi.init()
                app = wait_for(application, 60)
                if check(app is not None, "the application is in the accessibility tree"):
                    visit(app, display)
            except TimeUp:
                check(False, f"the run took more than {WHOLE_RUN_SECONDS} s")
            finally:
                signal.alarm(0)
                processes.stop_all()
    except RuntimeError as error:
        check(False, str(error))
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    print("PASSED: every page read as expected", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
