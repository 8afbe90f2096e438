#!/usr/bin/env python3
"""Checks a sweep plot against the sweep it draws.

    check-sweep-svg.py SWEEP.svg SWEEP.json

The plot must be well-formed XML, self-contained (no outside references),
with four panels (temperature and loss, Shutdown and Regulation), each with
its axes, axis titles with units and every core's name; one mark per design,
a dot for a design that breaks no limit and a cross or a hollow triangle for
one that does, a ring around each core Calculate Core chooses, and the 90 °C
limit as a line in both temperature panels.
"""
import json
import sys
import xml.etree.ElementTree as ET

NS = {"svg": "http://www.w3.org/2000/svg"}
PANELS = {
    "temperature-shutdown": ("Shutdown", "Total temperature (\u00b0C)"),
    "temperature-regulation": ("Regulation", "Total temperature (\u00b0C)"),
    "loss-shutdown": ("Shutdown", "Total loss (W, logarithmic)"),
    "loss-regulation": ("Regulation", "Total loss (W, logarithmic)"),
}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def texts(element):
    return ["".join(t.itertext()) for t in element.iter("{%s}text" % NS["svg"])]


def main(svg_path, json_path):
    tree = ET.parse(svg_path)  # raises on anything that is not well-formed
    root = tree.getroot()
    sweep = json.load(open(json_path, encoding="utf-8"))
    cores = sorted({row["coreName"] for row in sweep["rows"]})

    check(root.tag == "{%s}svg" % NS["svg"], "the root is <svg>")
    raw = open(svg_path, encoding="utf-8").read()
    for outside in ("href", "url(", "@import", "<script"):
        check(outside not in raw, "nothing from outside: found " + outside)
    all_texts = texts(root)
    check(any(t.startswith("Zentrik core sweep") for t in all_texts), "a title")
    check("Shutdown" in all_texts and "Regulation" in all_texts, "the two column headings")

    for panel_id, (type_name, y_title) in PANELS.items():
        panel = root.find(".//svg:g[@id='%s']" % panel_id, NS)
        check(panel is not None, "panel " + panel_id)
        if panel is None:
            continue
        where = panel_id + ": "
        panel_texts = texts(panel)
        check(y_title in panel_texts, where + "y axis title with its unit")
        check(any(t.startswith("Core") for t in panel_texts), where + "x axis title")
        core_labels = [t for t in panel_texts if t in cores]
        check(sorted(core_labels) == cores, where + "every core named once along the x axis")
        numbers = [t for t in panel_texts if t.replace(".", "", 1).isdigit()]
        check(len(numbers) >= 3, where + "values along the y axis")
        axes = [l for l in panel.findall("svg:line", NS) if l.get("stroke-width") == "1.5"]
        check(len(axes) == 2, where + "an x and a y axis")

        rows = [r for r in sweep["rows"] if r["calculationType"] == type_name]
        marks = [g for g in panel.findall("svg:g", NS) if g.find("svg:title", NS) is not None]
        check(len(marks) == len(rows), where + "one mark per design (%d, %d designs)" % (len(marks), len(rows)))
        named = {}
        for mark in marks:
            named["".join(mark.find("svg:title", NS).itertext())] = mark
        for row in rows:
            stack = row["coresToStack"]
            prefix = "%s, %d %s, %s:" % (row["coreName"], stack, "core" if stack == 1 else "cores", type_name)
            found = [m for t, m in named.items() if t.startswith(prefix)]
            check(len(found) == 1, where + "a mark for " + prefix)
            if len(found) != 1:
                continue
            mark = found[0]
            dot = mark.find("svg:circle[@r='3.2']", NS) is not None
            triangle = any(p.get("d", "").endswith(" z") for p in mark.findall("svg:path", NS))
            passes = row["passes"]
            check(dot == passes and (passes or triangle or mark.find("svg:path", NS) is not None),
                  where + prefix + " marked as " + ("passing" if passes else "failing"))
            ring = mark.find("svg:circle[@r='7']", NS) is not None
            check(ring == row["calculateCoreChoice"], where + prefix + " ringed only as Calculate Core's choice")

        if panel_id.startswith("temperature"):
            dashed = [l for l in panel.findall("svg:line", NS) if l.get("stroke-dasharray")]
            check(len(dashed) == 1, where + "the temperature limit as one dashed line")
            check("90 \u00b0C limit" in panel_texts, where + "the limit's label")

    for failure in failures:
        print("check-sweep-svg: missing: " + failure, file=sys.stderr)
    print("check-sweep-svg: %s, %d designs, %d checks failed" % (svg_path, len(sweep["rows"]), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
