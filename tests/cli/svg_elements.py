#!/usr/bin/python3
"""Reads an SVG file with an XML parser and prints its zones and readings, one per line:
"zone ID LOWER UPPER" for each element with an id and data-lower-um, then "reading GAUGE UM" for
each element of class "reading", in document order. Fails when the file is no XML or its root is
no SVG 1.1 element."""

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
        print("reading", element.get("data-gauge"), element.get("data-um"))
