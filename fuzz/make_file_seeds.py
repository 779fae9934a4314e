#!/usr/bin/env python3
"""Seeds for the stored-file fuzz targets, cut from the test project.

    fuzz/make_file_seeds.py [project] [seeds folder]

From the project (tests/data/projects/Flying Title.vqa by default) it writes, under the seeds
folder (fuzz/seeds by default):
  project/      the settings, a scene of one member of each kind and the blocks after the scene;
  object_file/  object files: top-level member blocks as the object export writes them;
  swatch/       swatch files of each kind, behind the kind byte fuzz_swatch reads first.
"""
import os
import sys


def blocks(lines):
    """The member blocks directly inside "begin SceneX", each as its lines, in order."""
    found, current, depth = [], None, 0
    for line in lines:
        word = line.strip()
        if word.startswith("begin "):
            depth += 1
            if depth == 2:
                current = []
        if current is not None:
            current.append(line[1:] if line.startswith(" ") else line)
        if word.startswith("end "):
            depth -= 1
            if depth == 1 and current is not None:
                found.append((current[0].split()[1], current))
                current = None
    return found


def first_of(found, kind):
    return next(text for name, text in found if name == kind)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(text)


def main():
    project = sys.argv[1] if len(sys.argv) > 1 else "tests/data/projects/Flying Title.vqa"
    seeds = sys.argv[2] if len(sys.argv) > 2 else "fuzz/seeds"
    with open(project, encoding="latin-1") as f:
        lines = f.read().split("\n")
    begin = lines.index("begin SceneX")
    end = lines.index("end SceneX")
    found = blocks(lines[begin:end + 1])
    kinds = ["CameraX", "MaterialX", "ObjectXStyle", "ObjectP", "LightX"]
    chosen = {kind: first_of(found, kind) for kind in kinds}

    def text(*parts):
        return ("\n".join(line for part in parts for line in part) + "\n").encode("latin-1")

    def indented(block):
        return [" " + line for line in block]

    scene = ["begin SceneX"] + [l for k in kinds for l in indented(chosen[k])] + ["end SceneX"]
    write(os.path.join(seeds, "project", "small.vqa"),
          text(lines[:begin], scene, [l for l in lines[end + 1:] if l]))

    write(os.path.join(seeds, "object_file", "styled_object.vqo"),
          text(chosen["MaterialX"], chosen["ObjectXStyle"], chosen["ObjectP"]))
    write(os.path.join(seeds, "object_file", "object.vqo"), text(chosen["ObjectP"]))

    def swatch(kind_byte, *members, head=()):
        body = text(list(head), ["begin SceneX"], *[indented(m) for m in members], ["end SceneX"])
        return bytes([kind_byte]) + body

    lights = [b for name, b in found if name == "LightX"][:2]
    write(os.path.join(seeds, "swatch", "material"), swatch(0, chosen["MaterialX"]))
    write(os.path.join(seeds, "swatch", "object_style"),
          swatch(1, chosen["MaterialX"], chosen["ObjectXStyle"],
                 head=['Description "Brushed"', "UseDefaultScene 1", "NeedsUpdate 0"]))
    write(os.path.join(seeds, "swatch", "light"), swatch(2, chosen["LightX"]))
    write(os.path.join(seeds, "swatch", "lighting_style"),
          swatch(3, *lights, head=['Description "Two lights"']))


if __name__ == "__main__":
    main()
