#!/usr/bin/python3
"""Reads an SVG file with an XML parser and prints its zones, readings and texts, one per line:
"zone ID LOWER UPPER" for each element with an id and data-lower-um, then "reading VIEW GAUGE UM
E BAR" for each element of class "reading" (BAR: "bar" when it holds the lines of a bar of ±U,
else "-"), then "label TEXT" for each text element, in document order, and last "title TEXT".
Fails when the file is no XML or its root is no SVG 1.1 element."""

import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"

root = ET.parse(sys.argv[1]).getroot()
if root.tag != SVG + "svg" or root.get("version") != "1.1":
    sys.exit("not an SVG 1.1 document: " + root.tag)
for element in root.iter():
    if element.get("data-lower-um") is not None:
        print("zone", element.get("id"), element.get("data-lower-um"), element.get("data-upper-um"))
for element in root.iter():
    if "reading" in (element.get("class") or "").split():
        print("reading", element.get("data-view"), element.get("data-gauge"), element.get("data-um"),
              element.get("data-e-mm"), "bar" if element.find(SVG + "line") is not None else "-")
for element in root.iter(SVG + "text"):
    print("label", element.text)
print("title", root.find(SVG + "title").text)
