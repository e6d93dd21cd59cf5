# Writes a Mesh as a Wavefront OBJ with one `usemtl` group per material group,
# plus the small .mtl that names those groups. Standard library only.
#
# The engine imports OBJ as right-handed and mirrors x (and swaps two corners)
# on the way in; this writer does the same on the way out, so a model built in
# the engine's axes arrives exactly as built. The importer only tells groups
# apart when their names resolve in an mtllib, so every OBJ names one.


def _num(v, digits=4):
    text = "%.*f" % (digits, v)
    text = text.rstrip("0").rstrip(".") if "." in text else text
    return "0" if text in ("-0", "") else text


def write_mtl(path, names):
    lines = ["# Material groups of the helicopter meshes; colours live in content/Materials."]
    for name in names:
        lines += ["newmtl " + name, "Kd 1 1 1", ""]
    path.write_text("\n".join(lines), encoding="utf-8")


def write_obj(path, mesh, mtllib, title):
    positions, normals, uvs = {}, {}, {}
    pos_list, nrm_list, uv_list = [], [], []

    def index(table, items, key):
        found = table.get(key)
        if found is None:
            items.append(key)
            found = table[key] = len(items)
        return found

    body = []
    for name, tris in mesh.groups.items():
        if not tris:
            continue
        body.append("usemtl " + name)
        for tri in tris:
            corners = []
            for p, n, uv, col in tri:
                pk = (_num(-p[0]), _num(p[1]), _num(p[2]), _num(col[0], 3), _num(col[1], 3),
                      _num(col[2], 3))
                nk = (_num(-n[0], 3), _num(n[1], 3), _num(n[2], 3))
                tk = (_num(uv[0], 3), _num(uv[1], 3))
                corners.append("%d/%d/%d" % (index(positions, pos_list, pk),
                                             index(uvs, uv_list, tk),
                                             index(normals, nrm_list, nk)))
            a, b, c = corners
            body.append("f %s %s %s" % (a, c, b))
    out = ["# " + title, "# Made by tools/make_models; edit the generator, not this file.",
           "mtllib " + mtllib]
    out += ["v " + " ".join(k) for k in pos_list]
    out += ["vt " + " ".join(k) for k in uv_list]
    out += ["vn " + " ".join(k) for k in nrm_list]
    out += body
    path.write_text("\n".join(out) + "\n", encoding="utf-8")
