#!/usr/bin/python3
"""Reads results-site pages back for the tests and prints what they hold as JSON.

readsite.py strict FILE...  parses each file with html5lib's strict HTML5 parser
readsite.py dom FILE...     reads DOMs that Chromium dumped (not checked for strictness)

Per file: the parse error (or null), lang, title, the number of script elements, the
meta refresh, the links and every table with its class, data-heat, header and body cells
(texts exactly as parsed) and the link of each body cell.
"""
import json
import sys

import html5lib
from html5lib import treebuilders

NS = "{http://www.w3.org/1999/xhtml}"


def text(el):
    return "".join(el.itertext())


def read(path, strict):
    with open(path, "rb") as f:
        data = f.read()
    parser = html5lib.HTMLParser(strict=strict, tree=treebuilders.getTreeBuilder("etree"))
    try:
        doc = parser.parse(data, transport_encoding="utf-8" if strict else None)
    except html5lib.html5parser.ParseError as e:
        return {"error": str(e) or "parse error", "tables": []}
    root = doc
    out = {"error": None, "lang": root.get("lang"), "tables": [], "links": []}
    title = root.find(".//%stitle" % NS)
    out["title"] = text(title) if title is not None else None
    out["scripts"] = len(root.findall(".//%sscript" % NS))
    out["refresh"] = None
    for meta in root.iter("%smeta" % NS):
        if (meta.get("http-equiv") or "").lower() == "refresh":
            out["refresh"] = meta.get("content")
    out["viewport"] = any(m.get("name") == "viewport" for m in root.iter("%smeta" % NS))
    out["charset"] = any((m.get("charset") or "").lower() == "utf-8" for m in root.iter("%smeta" % NS))
    out["stylesheets"] = [l.get("href") for l in root.iter("%slink" % NS)]
    out["links"] = [a.get("href") for a in root.iter("%sa" % NS)]
    for table in root.iter("%stable" % NS):
        t = {"class": table.get("class"), "heat": table.get("data-heat"), "head": [], "rows": [],
             "hrefs": []}
        thead = table.find("%sthead" % NS)
        if thead is not None:
            for tr in thead.iter("%str" % NS):
                t["head"].append([text(c) for c in tr if c.tag in (NS + "th", NS + "td")])
        tbody = table.find("%stbody" % NS)
        if tbody is not None:
            for tr in tbody.findall("%str" % NS):
                cells = [c for c in tr if c.tag in (NS + "th", NS + "td")]
                t["rows"].append([text(c) for c in cells])
                hrefs = []
                for c in cells:
                    a = c.find("%sa" % NS)
                    hrefs.append(a.get("href") if a is not None else None)
                t["hrefs"].append(hrefs)
        out["tables"].append(t)
    return out


def main():
    mode = sys.argv[1]
    result = {}
    for path in sys.argv[2:]:
        result[path] = read(path, mode == "strict")
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
