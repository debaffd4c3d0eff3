#!/usr/bin/env python3
"""Every message id the studio shows must be in the string table it links.

Lists the ids passed to the calls that show or load a string-table text
(MessageBoxById, MessageBoxByIdArg, AskYesNoById, ShowEffectMessage,
EffectText, LoadResString, LoadResText, and the track model's
ShowTrackMessage, ShowTrackMessageArg, TrackText and ReportWave) in the
studio's sources, resolves named ids through the constants and #defines of
the sources, and checks each against the STRINGTABLE entries of the studio's
resource script and the scripts and .inc files it includes. An id computed
at run time (a parameter, a sum) is not checked; a call whose id is a
literal or a named constant is.

usage: check-message-ids.py <source root> [--list]
Exit status 1 when an id is missing.
"""
import os
import re
import sys

# The studio's folders (the shell extension is a library of its own with
# its own table; the tests and tools link their own scripts).
STUDIO_FOLDERS = ["app", "common", "engine", "fxoffline", "mfc", "mixer", "model", "render", "rooms", "sdk", "util"]

# Calls that show (or load for showing) a string-table text, with the index
# of the argument that holds the id.
CALLS = {
    "MessageBoxById": 0,
    "MessageBoxByIdArg": 0,
    "AskYesNoById": 0,
    "ShowEffectMessage": 0,
    "EffectText": 0,
    "LoadResString": 0,
    "LoadResText": 1,
    "ShowTrackMessage": 0,
    "ShowTrackMessageArg": 0,
    "TrackText": 0,
    "ReportWave": 1,
}

# Ids whose texts are still being added to a string table: reported, not
# failed, while they are missing; once defined, the note asks for them to be
# taken off this list.
PENDING = set()

SOURCE_EXTENSIONS = (".cpp", ".h", ".inc")
CALL_RE = re.compile(r"\b(" + "|".join(CALLS) + r")\s*\(")
CONSTANT_RE = re.compile(r"\b(?:constexpr|const)\s+(?:UINT|unsigned(?:\s+int)?|int|WORD|DWORD)\s+(\w+)\s*=\s*(\d+)\s*[;,]")
DEFINE_RE = re.compile(r"^\s*#\s*define\s+(\w+)\s+(\d+)\b", re.M)
ENTRY_RE = re.compile(r'^\s*(?:(\w+)\s+"|(?:\w+_STRING)\s*\(\s*(\w+)\s*,)', re.M)
INCLUDE_RE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
COMMENT_RE = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def source_files(root):
    for folder in STUDIO_FOLDERS:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if name.endswith(SOURCE_EXTENSIONS):
                    yield os.path.join(base, name)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def constants_of(text):
    found = {}
    for name, value in CONSTANT_RE.findall(text):
        found[name] = int(value)
    for name, value in DEFINE_RE.findall(text):
        found[name] = int(value)
    return found


def arguments(text, start):
    """The top-level arguments of the call whose "(" is at text[start - 1]."""
    depth, current, out = 0, [], []
    for ch in text[start:]:
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            if depth == 0:
                out.append("".join(current).strip())
                return out
            depth -= 1
        elif ch == "," and depth == 0:
            out.append("".join(current).strip())
            current = []
            continue
        current.append(ch)
    return None


def top_level_index(text, ch):
    """Where ch first occurs outside brackets in text, or -1."""
    depth = 0
    for i, c in enumerate(text):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == ch and depth == 0:
            return i
    return -1


def encloses(text):
    """True when the "(" that starts text is closed by its last character."""
    depth = 0
    for i, c in enumerate(text):
        depth += (c == "(") - (c == ")")
        if depth == 0:
            return i == len(text) - 1
    return False


def id_choices(argument):
    """The id expressions an argument picks from: both sides of a ?: choice.
    A choice inside brackets (part of a sum, say) is computed at run time."""
    argument = argument.strip()
    while argument.startswith("(") and encloses(argument):
        argument = argument[1:-1].strip()
    question = top_level_index(argument, "?")
    if question >= 0:
        choices = argument[question + 1:]
        colon = top_level_index(choices, ":")
        if colon >= 0:
            return [choices[:colon].strip(), choices[colon + 1:].strip()]
    return [argument]


def shown_ids(root, global_constants, ambiguous):
    """(path, line, name, id) for every call with an id known at build time."""
    for path in source_files(root):
        text = COMMENT_RE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), read(path))
        local = constants_of(text)
        for match in CALL_RE.finditer(text):
            args = arguments(text, match.end())
            index = CALLS[match.group(1)]
            if args is None or len(args) <= index:
                continue
            # A declaration or definition of the function itself.
            if re.search(r"\b(?:UINT|int|unsigned)\s+\w+$", args[index]):
                continue
            line = text.count("\n", 0, match.start()) + 1
            for choice in id_choices(args[index]):
                choice = re.sub(r"^\((.*)\)$", r"\1", choice).strip()
                choice = re.sub(r"^static_cast<\w+>\((.*)\)$", r"\1", choice).strip()
                if re.fullmatch(r"\d+u?", choice):
                    yield path, line, choice, int(choice.rstrip("u"))
                elif re.fullmatch(r"\w+", choice):
                    if choice in local:
                        yield path, line, choice, local[choice]
                    elif choice in global_constants and choice not in ambiguous:
                        yield path, line, choice, global_constants[choice]


# The studio's one resource script; the libraries' scripts count only where
# it includes them.
STUDIO_SCRIPT = os.path.join("app", "VelmaroLimited.rc")


def table_ids(root, path, constants, seen=None):
    """The ids of the STRINGTABLE blocks of a script and what it includes."""
    seen = seen if seen is not None else set()
    if path in seen or not os.path.exists(path):
        return set()
    seen.add(path)
    text = COMMENT_RE.sub("", read(path))
    ids = set()
    in_table = path.endswith(".inc")
    for line in text.splitlines():
        stripped = line.strip()
        if stripped.startswith("STRINGTABLE"):
            in_table = True
            continue
        if in_table and stripped == "END" and not path.endswith(".inc"):
            in_table = False
            continue
        include = INCLUDE_RE.match(line)
        if include and (in_table or include.group(1).endswith(".rc")):
            ids |= table_ids(root, os.path.join(root, include.group(1)), constants, seen)
            continue
        if not in_table:
            continue
        entry = ENTRY_RE.match(line)
        if not entry:
            continue
        name = entry.group(1) or entry.group(2)
        if name.isdigit():
            ids.add(int(name))
        elif name in constants:
            ids.add(constants[name])
    return ids


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    root = argv[1]
    listing = "--list" in argv[2:]
    global_constants, ambiguous = {}, set()
    for path in source_files(root):
        for name, value in constants_of(read(path)).items():
            if name in global_constants and global_constants[name] != value:
                ambiguous.add(name)
            global_constants[name] = value
    defined = table_ids(root, os.path.join(root, STUDIO_SCRIPT), global_constants)

    missing, pending_seen, checked = [], set(), 0
    for path, line, name, value in shown_ids(root, global_constants, ambiguous):
        checked += 1
        where = f"{os.path.relpath(path, root)}:{line}"
        if listing:
            print(f"{where}: {name} = {value}{'' if value in defined else '  (missing)'}")
        if value in defined:
            continue
        if value in PENDING:
            pending_seen.add(value)
            continue
        missing.append(f"{where}: message {value} ({name}) is shown, but no string table of the studio defines it")
    for text in missing:
        print(text)
    if pending_seen:
        print("note: still to come in the offline effects' table: " + ", ".join(map(str, sorted(pending_seen))))
    landed = sorted(PENDING & defined)
    if landed:
        print("note: now defined, drop from PENDING in tools/check-message-ids.py: " + ", ".join(map(str, landed)))
    print(f"{checked} message ids checked against {len(defined)} string-table entries")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
