#!/usr/bin/env python3
"""Writes the two GUI page files, resources/gui/frontend.xml and resources/gui/ingame.xml.

The page reader is token based, so the files are written in its safe form: one tag per
line, a blank before every ">" and "/>", no XML declaration, comments only inside the
root element, and no double quote or ">" inside attribute values.

Positions are fractions of the window and are worked out here from pixel positions at
800 x 600; text sizes are the toolkit's 26.6 units (about 64 to 200 for normal text). The
toolkit scales pictures and text with the window, so a page that fits 800 x 600 fits
every window size.
The pictures named here come from tools/make_gui_art.py.
"""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
W, H = 800.0, 600.0

BONE = (245, 236, 214)
INK = (26, 20, 40)
PUMPKIN = (246, 132, 24)
PUMPKIN_LIGHT = (255, 182, 84)
NIGHT = (26, 34, 78)
NIGHT_DEEP = (14, 18, 44)
MOON = (250, 244, 210)
# Dialog titles on the bone dialog face: dark enough to read, still a pumpkin colour.
RUST = (150, 60, 0)

# Dark enough that text stays readable over the lit houses of the 3D street behind.
PANEL = {"bgcolor": "%d,%d,%d" % NIGHT_DEEP, "bgalpha": "215"}

# Clear pictures from tools/make_gui_art.py. Boxes have no padding of their own, so a
# panel keeps its content off its edges with a border of SPACER (10 x 10). A label is
# as high as its text, and text with descenders is higher, so a table ends every
# row with a clear label of ROW_SMALL (1 x 16): all its rows are then equally high,
# and with its cells at the top of their rows the baselines line up; ROW_FIELD (1 x 30)
# does the same for rows as high as a field. Text is never
# put over a clear picture: it is blended in and would stay as clear as the picture.
SPACER = "spacer.png"
ROW_SMALL = "row-small.png"
ROW_FIELD = "row-field.png"
PAD = 10

CAPTION = 120   # button captions and field text
BODY = 104      # labels
SMALL = 90      # dense tables
TITLE = 220     # page titles


def num(v):
    s = ("%.4f" % v).rstrip("0").rstrip(".")
    return s if s not in ("", "-0") else "0"


def px(x, y):
    return {"x": num(x / W), "y": num(y / H)}


def text(s, size, colour=BONE):
    """A text value: the words, their size and colour."""
    for bad in '"#>':
        assert bad not in s, s
    return "%s@%d#%d,%d,%d" % (s.replace("@", "@@"), size, colour[0], colour[1], colour[2])


class Node:
    def __init__(self, tag, attrs, children=()):
        self.tag, self.attrs, self.children = tag, attrs, list(children)

    def lines(self, depth=0):
        pad = "  " * depth
        attrs = "".join(' %s="%s"' % (k, v) for k, v in self.attrs.items())
        for k, v in self.attrs.items():
            assert '"' not in v and ">" not in v, (k, v)
        if not self.children:
            assert self.attrs, self.tag  # "<X />" without attributes would not read back
            return [pad + "<%s%s />" % (self.tag, attrs)]
        out = [pad + "<%s%s >" % (self.tag, attrs)]
        for c in self.children:
            out += c.lines(depth + 1)
        out.append(pad + "</%s>" % self.tag)
        return out


class Comment:
    def __init__(self, words):
        assert "--" not in words
        self.words = words

    def lines(self, depth=0):
        return ["  " * depth + "<!-- %s -->" % self.words]


def where(at):
    return px(*at) if at else {}


def label(name, words=None, size=BODY, colour=BONE, images=None, at=None):
    a = {"name": name}
    a.update(where(at))
    if words is not None:
        a["text"] = text(words, size, colour)
    if images:
        a["images"] = images
    return Node("ZBLABEL", a)


BUTTONS = {
    "big": ("button", INK),       # 220 x 44
    "mid": ("midbutton", INK),    # 160 x 38
    "key": ("keybutton", BONE),   # 280 x 34
}


def button(name, caption=None, style="big", at=None, clicked=None, pictures=None, size=CAPTION):
    a = {"name": name}
    a.update(where(at))
    if pictures is None:
        stem, colour = BUTTONS[style]
        pictures = [stem + "-up.png", stem + "-down.png", stem + "-over.png"]
        if caption is not None:
            a["text"] = text(caption, size, colour)
    elif caption is not None:
        a["text"] = text(caption, size, BONE)
    a["imagesUp"], a["imagesDown"], a["imagesOver"] = pictures
    if clicked:
        a["clicked"] = clicked
    return Node("ZBPUSHBUTTON", a)


def small_button(name, kind, at=None):
    return button(name, pictures=[kind + "-up.png", kind + "-down.png", kind + "-over.png"], at=at)


FIELDS = {"wide": "field", "number": "numfield", "chat": "chatfield"}


def line_edit(name, max_chars, style="wide", at=None, activated=None):
    stem = FIELDS[style]
    a = {"name": name}
    a.update(where(at))
    a["maxChars"] = str(max_chars)
    a["text"] = text("", CAPTION, INK)
    a["images"] = stem + ".png"
    a["imagesOver"] = stem + "-over.png"
    if activated:
        a["activated"] = activated
    return Node("ZBLINEEDIT", a)


def box(tag, name, children, spacing=0.01, align=None, at=None):
    a = {"name": name}
    a.update(where(at))
    a["spacing"] = num(spacing)
    if align:
        a["align"] = align
    return Node(tag, a, children)


def vbox(name, children, **kw):
    return box("ZBVBOX", name, children, **kw)


def hbox(name, children, **kw):
    kw.setdefault("align", "middle")
    return box("ZBHBOX", name, children, **kw)


def grid(name, columns, children, row_gap=0.006, column_gap=0.015, at=None,
         halign=None, valign="middle"):
    rows = (len(children) + columns - 1) // columns
    a = {"name": name}
    a.update(where(at))
    a.update({"cellsWide": str(columns), "cellsHigh": str(rows),
              "cellSpacingWidth": num(column_gap), "cellSpacingHeight": num(row_gap)})
    if halign:
        a["HAlignment"] = halign
    if valign:
        a["VAlignment"] = valign
    return Node("ZBGRID", a, children)


def panel(name, content, at=None, right=True):
    """The night-blue panel `name` around `content`, with a clear border of PAD pixels:
    a column of spacer, a row (spacer, content, spacer), spacer. A table brings its own
    room on the right (the gap before its row column)."""
    def spacer(side):
        return label("%s %s pad lbl" % (name, side), images=SPACER)
    row = hbox(name + " pad hbox", [spacer("left"), content] + ([spacer("right")] if right else []),
               spacing=0)
    node = vbox(name, [spacer("top"), row, spacer("bottom")], spacing=0, at=at)
    node.attrs.update(PANEL)
    return node


def table(name, columns, cells, row_gap=0.004, column_gap=0.015, at=None):
    """A grid of SMALL text labels, `columns` wide, and a last column of clear row labels."""
    kids = []
    for row in range(0, len(cells), columns):
        kids += cells[row:row + columns]
        kids.append(label("%s row %d lbl" % (name, row // columns), images=ROW_SMALL))
    return grid(name, columns + 1, kids, row_gap=row_gap, column_gap=column_gap, at=at,
                valign="top")


def radio(name, checked=False):
    a = {"name": name}
    if checked:
        a["defaultChecked"] = "true"
    return Node("ZBRADIOBUTTON", a)


def radio_group(name, choices):
    """A row of radio buttons with their captions, alone in a box of its own so that
    checking one unchecks only its own group."""
    kids = []
    for rb, caption in choices:
        kids.append(radio(rb))
        kids.append(label(rb + " caption lbl", caption, SMALL))
    return hbox(name, kids, spacing=0.008)


def dialog(name, title, body, buttons):
    a = {"name": name, "title": text(title, 150, RUST), "text": text(body, BODY, INK)}
    return Node("ZBDIALOG", a, buttons)


def closing_dialog(name, title, body, caption="OK"):
    """A message box whose button closes it through the page file's own connection."""
    return dialog(name, title, body, [button(name + " close pb", caption, "mid", clicked=name)])


def help_dialog(page, lines):
    name = page.lower() + " - help dlg"
    return closing_dialog(name, "Help", "\\".join(lines), "Close")


def page(name, help_lines, children):
    return Node("ZBPAGE", {"name": name}, [help_dialog(name, help_lines)] + children)


def title(page_id, words, at=(24, 14)):
    return label(page_id + " - title lbl", words, TITLE, PUMPKIN, at=at)


def loading_page(name, words, left):
    """`left` centres the panel, which is as wide as its text and its border."""
    pid = name.lower()
    return page(name, ["The street is getting ready.", "It only takes a moment."], [
        panel(pid + " - vbox", vbox(pid + " - text vbox", [
            label(pid + " - lantern lbl", images="lantern.png"),
            label(pid + " - text lbl", words, 160, BONE),
        ], spacing=0.02, align="center"), at=(left - PAD, 210)),
    ])


def write(path, title_words, default, pages, note):
    root = Node("ZBGUI", {"name": title_words, "default": default},
                [Comment(note)] + pages)
    full = os.path.join(ROOT, "resources", "gui", path)
    with open(full, "w", newline="\n") as f:
        f.write("\n".join(root.lines()) + "\n")


NOTE = "written by tools/make_gui_pages.py, change the generator and run it again"

CHARACTER_NAMES = [("tomboy", "Tomboy"), ("greaser", "Greaser"), ("cowboy", "Cowboy"),
                   ("schoolgirl", "Schoolgirl")]
PROFILE_CHARACTERS = [("raravevo", "Tomboy"), ("dive", "Greaser"), ("vivod", "Cowboy"),
                      ("diruzi", "Schoolgirl")]
ACTIONS = [("forward", "Forward"), ("backward", "Backward"), ("left", "Left"),
           ("right", "Right"), ("gag", "Throw gag"), ("search", "Search"), ("boost", "Boost"),
           ("chat", "Chat"), ("rotright", "Turn left"), ("rotleft", "Turn right")]
# The rotright binding turns the view to the left (its default, the mouse moving left, does
# that), the rotleft one to the right: the captions say what a player sees them do.


# ---------------------------------------------------------------------------
def tollmere():
    tiles = [("top left", "splash-topleft.png", (0, 0)), ("top right", "splash-topright.png", (400, 0)),
             ("bottom left", "splash-bottomleft.png", (0, 300)),
             ("bottom right", "splash-bottomright.png", (400, 300))]
    return page("Tollmere", ["Press any key to go on."],
                [label("tollmere - %s lbl" % n, images=img, at=at) for n, img, at in tiles])


def main_page():
    buttons = [("main - single pb", "Play"), ("main - demo pb", "Quick Match"),
               ("main - auto_play pb", "Watch a Match"), ("main - options pb", "Options"),
               ("main - credits pb", "Credits"), ("main - quit pb", "Quit")]
    return page("Main", [
        "Play: pick a profile, then host or join.",
        "Quick Match: jump in as one of four kids.",
        "Watch a Match: the computer plays itself.",
        "Collect your plark list, dodge the gags.",
    ], [
        label("frames per second", "", SMALL, at=(8, 8)),
        panel("main - main vbox", vbox("main - buttons vbox",
             [label("main - logo lbl", images="logo.png")] +
             [button(n, c) for n, c in buttons] +
             [label("main - hint lbl", "Press F1 on any page for help", SMALL)],
             spacing=0.014, align="center"), at=(155, 66)),
    ])


def demo_page():
    columns = []
    for c, caption in CHARACTER_NAMES:
        columns.append(vbox("demo - %s vbox" % c, [
            label("demo - %s picture lbl" % c, images=c + "small.png"),
            button("demo - %s pb" % c, caption, "mid"),
        ], spacing=0.012, align="center"))
    return page("Demo", [
        "Pick a kid and a match starts at once,",
        "with computer players to beat.",
    ], [
        title("demo", "Quick Match"),
        label("demo - hint lbl", "Who goes out trick-or-treating tonight?", BODY, at=(24, 70)),
        panel("demo - characters vbox", hbox("demo - characters hbox", columns, spacing=0.02),
              at=(46, 210)),
        button("demo - back pb", "Back", at=(24, 540)),
    ])


def credits_page():
    lines = [
        ("credits - game lbl", "Porchlark", 200, PUMPKIN),
        ("credits - tagline lbl", "A Halloween party game of porches and pranks", BODY, BONE),
        ("credits - made by lbl", "Made by the Porchlark team", 150, PUMPKIN_LIGHT),
        ("credits - work lbl", "Design, code, pictures and sounds:", BODY, BONE),
        ("credits - team lbl", "the Porchlark team", BODY, BONE),
        ("credits - thanks lbl", "Thanks for playing, and mind the cream pies!", BODY, MOON),
    ]
    return page("Credits", ["Back returns to the main menu."], [
        credits_panel(lines),
        button("credits - back pb", "Back", at=(24, 540)),
    ])


def credits_panel(lines):
    """Its lines sit right in the panel, where the look-ups find them; the logo row
    and the last line carry the spacers of the border."""
    def spacer(side):
        return label("credits - %s pad lbl" % side, images=SPACER)
    logo_row = vbox("credits - logo vbox", [
        spacer("top"),
        hbox("credits - logo hbox", [spacer("left"), label("credits - logo lbl", images="logo.png"),
                                     spacer("right")], spacing=0),
    ], spacing=0)
    texts = [label(n, words, size, col) for n, words, size, col in lines]
    last = vbox("credits - last vbox", [texts.pop(), spacer("bottom")], spacing=0,
                align="center")
    node = vbox("credits - text vbox", [logo_row] + texts + [last], spacing=0.02,
                align="center", at=(155, 80))
    node.attrs.update(PANEL)
    return node


def profsel_page():
    stats = [
        ("profsel - rank lbl", "Rank"),
        ("profsel - total rounds played lbl", "Rounds played"),
        ("profsel - total rounds won lbl", "Won / lost / %"),
    ] + [("profsel - rounds wonlost %s lbl" % c, "%s won / played" % n) for c, n in PROFILE_CHARACTERS] + [
        ("profsel - total items obtained lbl", "Items found"),
        ("profsel - total items collected lbl", "Items dropped off"),
        ("profsel - total gags pulled lbl", "Gags / hits / a throw"),
        ("profsel - total gagged lbl", "Times gagged"),
        ("profsel - total play time lbl", "Play time"),
    ] + [("profsel - total play time %s lbl" % c, "%s play time" % n) for c, n in PROFILE_CHARACTERS] + [
        ("profsel - total gold items obtained lbl", "Gold items found"),
        ("profsel - total gold items collected lbl", "Gold items dropped off"),
        ("profsel - searches lbl", "Searches / found / %"),
    ] + [("profsel - search percentage %s lbl" % c, "%s search time" % n) for c, n in PROFILE_CHARACTERS] + [
        ("profsel - tricks activated lbl", "Tricks / treats"),
    ]
    cells = []
    for lid, caption in stats:
        cells.append(label(lid.replace(" lbl", " caption lbl"), caption, SMALL, PUMPKIN_LIGHT))
        cells.append(label(lid, "0", SMALL))
    return page("Profsel", [
        "Pick your profile in the list.",
        "Host starts a lobby, Join finds one.",
        "New makes a profile, Delete removes it.",
    ], [
        title("profsel", "Profiles"),
        panel("profsel - profiles panel vbox", vbox("profsel - profiles vbox", [
            Node("ZBLISTBOX", {"name": "profsel - profiles lb", "choicesAtOnce": "10",
                               "imagesChoiceBG": "listrow.png",
                               "imagesChoiceSelectedBG": "listrow-selected.png"}),
            hbox("profsel - edit hbox", [
                button("profsel - create pb", "New", "mid"),
                button("profsel - delete pb", "Delete", "mid"),
            ], spacing=0.01),
            button("profsel - keys pb", "Key Bindings", "mid"),
        ], spacing=0.015), at=(20, 62)),
        # 24 rows of 16 pixels: the last one stays above the buttons at the bottom.
        panel("profsel - stats panel vbox",
              table("profsel - stats grid", 2, cells, row_gap=0.004, column_gap=0.02),
              at=(392, 62), right=False),
        hbox("profsel - go hbox", [
            button("profsel - back pb", "Back"),
            button("profsel - host pb", "Host"),
            button("profsel - join pb", "Join"),
        ], spacing=0.02, at=(24, 540)),
    ])


def profsetup_page():
    return page("Profsetup", [
        "Type a name for your profile,",
        "then press OK.",
    ], [
        closing_dialog("profsetup - invalid name dlg", "No name",
                       "A profile needs a name.\\Type one and press OK."),
        title("profsetup", "New Profile"),
        panel("profsetup - panel vbox", vbox("profsetup - form vbox", [
            label("profsetup - name caption lbl", "Your name", CAPTION),
            line_edit("profsetup - name le", 16),
            button("profsetup - ok pb", "OK", "mid"),
        ], spacing=0.02, align="center"), at=(240, 200)),
        button("profsetup - back pb", "Back", at=(24, 540)),
    ])


def options_page():
    def caption(key, words):
        return label("options - %s caption lbl" % key, words, BODY, PUMPKIN_LIGHT)

    rows = [
        ("resolution", "Resolution", radio_group("options - resolution hbox", [
            ("options - 1024 rb", "1024 x 768"), ("options - 800 rb", "800 x 600"),
            ("options - 640 rb", "640 x 480")])),
        ("detail", "Model detail", radio_group("options - detail hbox", [
            ("options - high rb", "High"), ("options - medium rb", "Medium"),
            ("options - low rb", "Low")])),
        ("particles", "Particles", radio_group("options - particles hbox", [
            ("options - on rb", "On"), ("options - off rb", "Off")])),
        ("fullscreen", "Full screen", radio_group("options - fullscreen hbox", [
            ("options - fs on rb", "On"), ("options - fs off rb", "Off")])),
        ("interpolation", "Smooth motion", radio_group("options - interpolation hbox", [
            ("options - int on rb", "On"), ("options - int off rb", "Off")])),
        ("mipmapping", "Mip-mapping", radio_group("options - mipmapping hbox", [
            ("options - mip on rb", "On"), ("options - mip off rb", "Off")])),
        ("music", "Music volume", line_edit("options - music volume le", 10, "number")),
        ("effects", "Effects volume", line_edit("options - effects volume le", 10, "number")),
        ("host port", "Host port", line_edit("options - host port le", 10, "number")),
        ("client port", "Client port", line_edit("options - client port le", 10, "number")),
        ("udp port", "UDP port", line_edit("options - udp port le", 10, "number")),
        ("network", "Network speed", Node("ZBCOMBOBOX", {
            "name": "options - network update speed cb", "imagesBase": "combo-base.png",
            "imagesChoices": "combo-choices.png"},
            [Node("OPTION", {"text": t}) for t in ("Low", "Medium", "High")])),
    ]
    # Every cell stands in a box with a clear strut of a field's height, each in the middle
    # of its box, and the cells keep to the top of their rows: captions and controls line
    # up in rows of one height, and the open network-speed list grows its row downwards
    # without moving its caption.
    def cell(name, content):
        strut = label(name + " strut lbl", images=ROW_FIELD)
        return hbox(name + " row hbox", [strut, content], spacing=0)
    cells = []
    for key, words, control in rows:
        cells += [cell("options - %s caption" % key, caption(key, words)),
                  cell("options - %s control" % key, control)]
    return page("Options", [
        "Changes take effect at once.",
        "The next match uses the resolution.",
        "Volumes run from 0 to 100.",
    ], [
        # Higher than other titles: the panel below needs room for the open list above the
        # Back button.
        title("options", "Options", at=(24, 6)),
        panel("options - settings panel vbox",
              grid("options - settings grid", 2, cells, row_gap=0, column_gap=0.03,
                   valign="top"),
              at=(60, 46)),
        button("options - back pb", "Back", at=(24, 540)),
    ])


def keybinding_page():
    cells = []
    for key, words in ACTIONS:
        cells.append(label("keys - %s caption lbl" % key, words, BODY, PUMPKIN_LIGHT))
        cells.append(button("options - %s pb" % key, "Click to set", "key", size=BODY))
    return page("Keybinding", [
        "Click an action, then press the key,",
        "button or move that should do it.",
    ], [
        title("keys", "Key Bindings"),
        label("keys - hint lbl", "Click an action, then press its new key", BODY, at=(24, 70)),
        panel("keys - bindings panel vbox",
              grid("keys - bindings grid", 2, cells, row_gap=0.01, column_gap=0.03),
              at=(140, 104)),
        button("keys - back pb", "Back", at=(24, 540)),
    ])


def join_page():
    return page("Join", [
        "Type the host's name or address,",
        "then press Join or Enter.",
    ], [
        closing_dialog("join - no address dlg", "No address",
                       "Type the host's name or address,\\then press Join."),
        title("join", "Join a Game"),
        panel("join - panel vbox", vbox("join - form vbox", [
            label("join - host caption lbl", "Host name or address", CAPTION),
            line_edit("join - host le", 64),
            button("join - join pb", "Join", "mid"),
        ], spacing=0.02, align="center"), at=(240, 200)),
        button("join - back pb", "Back", at=(24, 540)),
    ])


def lobby_page():
    rows = []
    for n in range(8):
        rows.append(hbox("lobby - slot %d hbox" % n, [
            button("lobby - slot %d character pb" % n,
                   pictures=["tomboymini.png", "tomboymini.png", "tomboymini.png"]),
            button("lobby - slot %d rank pb" % n,
                   pictures=["tinyrank.png", "tinyrank.png", "tinyrank.png"]),
            button("lobby - slot %d boot pb" % n,
                   pictures=["bootup.png", "bootdown.png", "bootover.png"]),
            label("lobby - slot %d name lbl" % n, "Open", BODY),
        ], spacing=0.006))
    grades = []
    for key, words in (("speed", "Speed"), ("gag", "Gags"), ("intel", "Smarts"),
                       ("boost", "Boost"), ("inv", "Pockets")):
        grades += [
            label("lobby - local player %s caption lbl" % key, words, SMALL, PUMPKIN_LIGHT),
            label("lobby - local player %s bar lbl" % key, images="fgrade.png"),
            label("lobby - local player %s grade lbl" % key, "F", SMALL),
        ]
    grades_table = table("lobby - local player grades grid", 3, grades, row_gap=0.004,
                         column_gap=0.012)
    # A last row, one pixel high, keeps the letters' column as wide as the widest grade
    # from the start, so that the panel has room for it.
    grades_table.children += [label("lobby - local player grades room %d lbl" % n)
                              for n in range(2)]
    grades_table.children += [label("lobby - local player grades room lbl",
                                    images="grade-room.png"),
                              label("lobby - local player grades room 3 lbl")]
    grades_table.attrs["cellsHigh"] = str(len(grades_table.children) // 4)
    characters = [radio("lobby - local player %s pb" % c) for c, _ in CHARACTER_NAMES]
    return page("Lobby", [
        "Pick a kid and a colour on the right.",
        "The host opens slots or adds computer players,",
        "sets the number of items and presses Go.",
        "Type in the box below the chat to talk.",
    ], [
        closing_dialog("lobby - players not ready dlg", "Not yet",
                       "One or more players are not ready."),
        closing_dialog("lobby - not enough players dlg", "Not enough players",
                       "A match needs at least two players."),
        closing_dialog("lobby - no more slots dlg", "Lobby full", "There are no more open slots."),
        dialog("lobby - join deny dlg", "Could not join", "Reason: Unknown",
               [button("lobby - join deny dlg ok pb", "OK", "mid")]),
        dialog("lobby - booted dlg", "Booted", "The host took you out of the lobby.",
               [button("lobby - booted dlg ok pb", "OK", "mid")]),
        dialog("lobby - server quit dlg", "Host gone", "The host has left the game.",
               [button("lobby - server quit dlg ok pb", "OK", "mid")]),
        title("lobby", "Lobby", at=(20, 10)),
        panel("lobby - players panel vbox", vbox("lobby - players column vbox", [
            label("lobby - players caption lbl", "Players", CAPTION, PUMPKIN_LIGHT),
            vbox("lobby - players vbox", rows, spacing=0.008),
            hbox("lobby - slots hbox", [
                button("lobby - add ai pb", "Add Computer", "mid", size=BODY),
                button("lobby - open slot pb", "Open Slot", "mid", size=BODY),
            ], spacing=0.01),
        ], spacing=0.012), at=(20, 56)),
        panel("lobby - local player panel vbox", vbox("lobby - local player vbox", [
            hbox("lobby - local player id hbox", [
                label("lobby - local player rank lbl", "1", SMALL, INK, images="tinyrank.png"),
                label("lobby - local player name lbl", "Player", CAPTION, PUMPKIN_LIGHT),
            ], spacing=0.01),
            hbox("lobby - local player characters hbox", characters, spacing=0.01),
            hbox("lobby - local player color hbox", [
                small_button("lobby - local player color left pb", "arrowleft"),
                label("lobby - local player color lbl", "Color: Main 1", BODY),
                small_button("lobby - local player color right pb", "arrowright"),
            ], spacing=0.01),
            grades_table,
            # The count stands in a box of its own width, so that a count of another width
            # moves no button.
            hbox("lobby - items hbox", [
                label("lobby - items lbl", "Items:", BODY, PUMPKIN_LIGHT),
                label("lobby - item count lbl", "10", BODY, INK, images="countbox.png"),
                small_button("lobby - item less pb", "minus"),
                small_button("lobby - item more pb", "plus"),
            ], spacing=0.01),
        ], spacing=0.012), at=(410, 56)),
        panel("lobby - chat panel vbox", vbox("lobby - chat vbox", [
            Node("ZBLISTBOX", {"name": "lobby - chat messages lb", "choicesAtOnce": "5",
                               "wrap": "true", "imagesChoiceBG": "chatrow.png",
                               "imagesChoiceSelectedBG": "chatrow-selected.png"}),
            line_edit("lobby - chat input le", 120, "chat"),
        ], spacing=0.008), at=(410, 366)),
        button("lobby - back pb", "Back", at=(20, 544)),
        button("lobby - go pb", "Go", at=(560, 544)),
    ])


def stats_page():
    # One throw hits every player in reach: hits a throw, not a share that could pass 100 %.
    headers = ["Player", "Hits a throw", "Searches won", "Search time", "Items found",
               "Dropped off"]
    suffixes = ["name", "gag success", "search percentage", "search time", "items obtained",
                "items collected"]
    cells = [label("stats - %s header lbl" % s, h, SMALL, PUMPKIN_LIGHT)
             for s, h in zip(suffixes, headers)]
    for n in range(8):
        cells += [label("stats - player %d %s lbl" % (n, s), "", SMALL) for s in suffixes]
    return page("Stats", ["The match is over: here is how everyone did.",
                          "OK goes back to the lobby."], [
        title("stats", "Match Results"),
        panel("stats - results panel vbox",
              table("stats - results grid", 6, cells, row_gap=0.012, column_gap=0.02),
              at=(30, 80), right=False),
        button("stats - ok pb", "OK", at=(290, 540)),
    ])


def frontend():
    pages = [main_page(), tollmere(), demo_page(), credits_page(), profsel_page(),
             profsetup_page(), options_page(), join_page(), lobby_page(), keybinding_page(),
             loading_page("Loading Game", "Getting the street ready...", 220),
             loading_page("Loading Initial", "Loading the neighbourhood...", 192), stats_page()]
    write("frontend.xml", "Porchlark front end", "Main", pages, NOTE)


# ---------------------------------------------------------------------------
def countdown_page():
    return page("Countdown", ["The match starts when the count reaches zero.",
                              "Read your plark list while you wait."], [
        label("countdown - get ready lbl", "Get ready!", TITLE, PUMPKIN, at=(300, 150)),
        vbox("countdown - countdown vbox", [
            label("countdown - number text", "5", 1000, PUMPKIN),
        ], align="center", at=(348, 220)),
    ])


def ingame_page():
    # Pictures and text follow the window alike, so the HUD takes the same share of every
    # window; it is laid out here in pixels of a 640 x 480 one (pictures at 0.8 of their
    # size): the minimap in the bottom-left corner with the chat above it; in the
    # bottom-right corner, from the bottom up, the inventory in two rows of slots, the boost
    # bar and the gag with the time. The middle stays clear: the character stands there,
    # with the floor spot it runs onto just in front of it.
    def at640(x, y):
        return (x * W / 640.0, y * H / 480.0)
    right = 392
    slots = [label("ingame - inventory %d" % n, images="hud-no-item.png") for n in range(15)]
    # Each chat line sits on a night plate of its own, as large as its text (none while
    # the line is empty), so that it reads over the lamps and the lit houses.
    def plated(name, colour=BONE):
        node = hbox(name + " plate hbox", [label(name, "", BODY, colour)], spacing=0)
        node.attrs.update(PANEL)
        return node
    chat = [plated("ingame - chat message %d" % n) for n in range(5)]
    return page("In-Game", [
        "Search the stations for the items on your plark list",
        "and drop them off in the box in the middle.",
        "Knock on doors for treats, pick up gags and throw them.",
        "Escape pauses the game.",
    ], [
        vbox("ingame - chat vbox", chat + [plated("ingame - chat buffer", MOON)],
             spacing=0.004, at=at640(8, 150)),
        label("ingame - minimap lbl", images="minimap.png", at=at640(8, 280)),
        # The gag's lower edge stays well above the boost bar: the effect timer icons
        # stand halfway between the two.
        panel("ingame - gag panel vbox", hbox("ingame - gag hbox", [
            label("ingame - cur gag lbl", images="gag-none.png"),
            vbox("ingame - time vbox", [
                label("ingame - time caption lbl", "Time", BODY, PUMPKIN_LIGHT),
                label("ingame - cur time lbl", "0", 160, BONE),
            ], spacing=0.006, align="center"),
        ], spacing=0.02), at=at640(right, 240)),
        Node("ZBPROGRESSBAR", dict(
            [("name", "ingame - boost progbar")] + list(px(*at640(right, 366)).items()) +
            [("percentage", "1"), ("imagesPB", "boostbar.png"), ("imagesBG", "boostbar-bg.png")])),
        grid("ingame - inventory grid", 8, slots, row_gap=0.004, column_gap=0.002,
             at=at640(right, 397)),
    ])


def pause_page():
    figures = [("pause - stats name lbl", "Player"), ("pause - stats gag lbl", "Hits a throw"),
               ("pause - stats search per value lbl", "Searches won"),
               ("pause - stats search time value lbl", "Search time")]
    cells = []
    for lid, words in figures:
        cells += [label(lid.replace(" lbl", " caption lbl"), words, SMALL, PUMPKIN_LIGHT),
                  label(lid, "NA", SMALL)]
    keys = []
    for key, words in ACTIONS:
        keys += [label("pause - %s caption lbl" % key, words, SMALL, PUMPKIN_LIGHT),
                 label("pause - %s value lbl" % key, "", SMALL)]
    return page("Pause", ["Resume goes back to the match.",
                          "Quit Match ends it for you."], [
        label("pause - paused lbl", "Game Paused", TITLE, PUMPKIN, at=(250, 30)),
        panel("pause - figures panel vbox",
              table("pause - figures grid", 2, cells, row_gap=0.008, column_gap=0.015),
              at=(60, 110), right=False),
        panel("pause - keys panel vbox",
              table("pause - keys grid", 2, keys, row_gap=0.008, column_gap=0.015),
              at=(430, 110), right=False),
        hbox("pause - buttons hbox", [
            button("pause- resume pb", "Resume"),
            button("pause- quit pb", "Quit Match"),
        ], spacing=0.03, at=(170, 520)),
    ])


def ingame():
    pages = [countdown_page(), ingame_page(), pause_page(),
             loading_page("Loading Initial", "Loading the neighbourhood...", 192)]
    write("ingame.xml", "Porchlark match", "Countdown", pages, NOTE)


if __name__ == "__main__":
    frontend()
    ingame()
