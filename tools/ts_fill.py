#!/usr/bin/env python3
"""Fills unfinished translations of i18n/quorvel_en.ts from a tab-separated file.

Each line of the input holds: context <TAB> Korean source <TAB> English text.
A context of "*" matches every context. Entries already translated are kept unless --force is given.
Usage: tools/ts_fill.py [--force] translations.tsv [i18n/quorvel_en.ts]
"""
import sys
import xml.etree.ElementTree as ET


def main(argv):
    force = "--force" in argv
    args = [a for a in argv if a != "--force"]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    ts_path = args[1] if len(args) > 1 else "i18n/quorvel_en.ts"
    table = {}
    with open(args[0], encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) != 3:
                print(f"{args[0]}:{n}: expected 3 tab-separated fields", file=sys.stderr)
                return 1
            table[(parts[0], parts[1].replace("\\n", "\n"))] = parts[2].replace("\\n", "\n")

    tree = ET.parse(ts_path)
    filled = missing = 0
    for ctx in tree.getroot().iter("context"):
        name = ctx.findtext("name")
        for msg in ctx.iter("message"):
            src = msg.findtext("source")
            tr = msg.find("translation")
            if tr is None:
                continue
            done = tr.get("type") not in ("unfinished",) and (tr.text or "")
            if done and not force:
                continue
            text = table.get((name, src), table.get(("*", src)))
            if text is None:
                missing += 1
                continue
            tr.text = text
            tr.attrib.pop("type", None)
            filled += 1
    ET.indent(tree, space="    ")
    with open(ts_path, "wb") as f:
        f.write(b'<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        tree.write(f, encoding="utf-8", xml_declaration=False)
        f.write(b"\n")
    print(f"filled {filled}, still unfinished {missing}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
