#!/usr/bin/python3
# Builds the helicopter bodies: their meshes (content/Meshes/Helicopters), their
# materials (content/Materials/Helicopter) and their templates
# (content/Prefabs/Bodies); and the meshes of the ring and the gem
# (content/Meshes/Game). Relies on bodies.py, pickups.py and the Python 3
# standard library.
#
# Run from anywhere after changing a design:
#     tools/make_models/make_models.py
# The output depends only on this folder's code, so a re-run without changes
# leaves every file byte for byte the same.
#
# Each body gets its own material files: HelicopterSkin recolours the shared
# materials of its cabin, so two bodies sharing files would share colours.
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import bodies  # noqa: E402
import pickups  # noqa: E402
import geometry as g  # noqa: E402
import objfile  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"
MESHES = "Meshes/Helicopters"
PICKUP_MESHES = "Meshes/Game"
MATERIALS = "Materials/Helicopter"
PREFABS = "Prefabs/Bodies"
MTL = "Parts.mtl"

MATERIAL_OF_GROUP = {
    "body": "Body",
    "window": "Window",
    "landing": "Landing",
    "windshield": "Windshield",
    "blades": "Blades",
    "rotor": "Rotor",
}

# A faint glow keeps glass bright on the shadowed side; paint and metal stay plain.
EMISSION = {"window": [0.05, 0.07, 0.09], "windshield": [0.05, 0.07, 0.09]}

BOUNCE = "Materials/Bounce"
PIECE_MASS = 0.5

# Rotor speed factor over 5 x the body's tilt (quaternion z): faster when nose up.
ROTATION_SPEED = {"keys": [[-5, 0.8, 0.04, 0.04], [0, 1, 0.05, 0.05], [5, 1.3, 0.06, 0.06]]}


def rounded(v, digits=4):
    if isinstance(v, float):
        r = round(v, digits)
        return 0.0 if r == 0 else r
    if isinstance(v, (list, tuple)):
        return [rounded(x, digits) for x in v]
    if isinstance(v, dict):
        return {k: rounded(x, digits) for k, x in v.items()}
    return v


def dumps(value, indent=0):
    """JSON with short number arrays kept on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [pad + "  " + json.dumps(k) + ": " + dumps(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        flat = json.dumps(value, ensure_ascii=False)
        if len(flat) <= 80 and not any(isinstance(v, dict) for v in value):
            return flat
        items = [pad + "  " + dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def write_text(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def used_groups(mesh):
    return [name for name, tris in mesh.groups.items() if tris]


def material_paths(heli, groups):
    return ["%s/%s/%s" % (MATERIALS, heli.name, MATERIAL_OF_GROUP[n]) for n in groups]


def write_mesh(heli, part, mesh):
    folder = CONTENT / MESHES / heli.name
    folder.mkdir(parents=True, exist_ok=True)
    objfile.write_obj(folder / (part + ".obj"), mesh, MTL, "%s: %s" % (heli.name, part))
    return "%s/%s/%s" % (MESHES, heli.name, part)


def renderer_components(heli, part, mesh):
    return [
        {"type": "MeshFilter", "mesh": write_mesh(heli, part, mesh)},
        {"type": "MeshRenderer", "materials": material_paths(heli, used_groups(mesh))},
    ]


def piece_object(heli, piece, by_name):
    parent = by_name.get(piece.parent)
    parent_pivot = parent.pivot if parent else (0.0, 0.0, 0.0)
    local = piece.mesh.translated(g.mul(piece.pivot, -1.0))
    components = renderer_components(heli, piece.name, local)
    if piece.spin:
        components.append({"type": "SpinBehaviour", "direction": list(piece.spin)})
    if piece.collider:
        # Authored inert already (the skin makes them so too): a piece rides along
        # until the crash frees it, and bounces off the walls when it does.
        lo, hi = local.bounds()
        size = piece.collider_size or g.sub(hi, lo)
        components.append({"type": "Rigidbody", "isKinematic": True, "useGravity": False,
                           "mass": PIECE_MASS, "angularDrag": 0.5})
        components.append({"type": "BoxCollider", "enabled": False, "material": BOUNCE,
                           "center": list(g.mul(g.add(lo, hi), 0.5)), "size": list(size)})
    obj = {"name": piece.name, "transform": {"position": list(g.sub(piece.pivot, parent_pivot))},
           "components": components}
    children = [piece_object(heli, c, by_name) for c in heli.pieces if c.parent == piece.name]
    if children:
        obj["children"] = children
    return obj


def body_template(heli):
    groups = used_groups(heli.body)
    if groups != bodies.BODY_GROUPS:
        raise SystemExit("%s: cabin groups %s, expected %s" % (heli.name, groups,
                                                               bodies.BODY_GROUPS))
    by_name = {p.name: p for p in heli.pieces}
    body = {"name": "Body", "components": renderer_components(heli, "Body", heli.body)}
    body_children = [piece_object(heli, p, by_name) for p in heli.pieces if p.parent == "Body"]
    if body_children:
        body["children"] = body_children
    skin = {"type": "HelicopterSkin", "rotationSpeedCurve": ROTATION_SPEED}
    skin.update(heli.colours)
    children = [body]
    children += [piece_object(heli, p, by_name) for p in heli.pieces if p.parent is None]
    children.append({"name": "TrailHandle", "transform": {"position": list(heli.trail)}})
    return {"name": heli.name, "components": [skin], "children": children}


COLOUR_OF_MATERIAL = {
    "Body": "bodyColor",
    "Window": "windowColor",
    "Windshield": "windowColor",
    "Landing": "landingColor",
    "Blades": "bladeColor",
    "Rotor": "rotorColor",
}


# A cool rim on every part, so dark and olive bodies read against every stage colour.
RIM = [0.85, 0.95, 1.0, 0.9]


def write_materials(heli):
    for group, name in MATERIAL_OF_GROUP.items():
        mat = {"shader": "Shaders/Standard", "color": heli.colours[COLOUR_OF_MATERIAL[name]]}
        mat["colors"] = {"_RimColor": RIM}
        if group in EMISSION:
            mat["colors"]["_EmissionColor"] = EMISSION[group]
        write_text(CONTENT / MATERIALS / heli.name / (name + ".json"), dumps(rounded(mat)) + "\n")


def main():
    for design in bodies.DESIGNS:
        heli = design()
        (CONTENT / MESHES / heli.name).mkdir(parents=True, exist_ok=True)
        objfile.write_mtl(CONTENT / MESHES / heli.name / MTL, list(MATERIAL_OF_GROUP))
        write_materials(heli)
        template = body_template(heli)
        write_text(CONTENT / PREFABS / (heli.name + ".json"), dumps(rounded(template)) + "\n")
        print("%s: %d cabin triangles, %d pieces" % (
            heli.name, sum(len(t) for t in heli.body.groups.values()), len(heli.pieces)))
    folder = CONTENT / PICKUP_MESHES
    folder.mkdir(parents=True, exist_ok=True)
    objfile.write_mtl(folder / MTL, ["ring", "centre", "gem"])
    for name, mesh in (("Ring", pickups.ring()), ("Gem", pickups.gem())):
        objfile.write_obj(folder / (name + ".obj"), mesh, MTL, name)
        print("%s: %d triangles" % (name, sum(len(t) for t in mesh.groups.values())))


if __name__ == "__main__":
    main()
