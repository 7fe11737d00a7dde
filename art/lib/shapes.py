"""Building blocks the model scripts share: materials by colour, bevelled boxes, cylinders,
spheres and cones parented under one empty per model, vertex-colour shading, and the export.

A script builds its family (one .glb holding several models, each an empty at the origin with
its parts below it) and ends with export(). Blender's axes: +z up, the model's front towards -y,
which the glTF exporter turns into +z forward, +y up."""

import math
import random
import sys

import bpy

_materials = {}


def out_path():
    """The .glb path given after '--' on the command line."""
    argv = sys.argv
    if "--" not in argv or argv.index("--") + 1 >= len(argv):
        raise SystemExit("usage: blender -b --factory-startup --python SCRIPT -- OUT.glb")
    return argv[argv.index("--") + 1]


def reset(seed):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    _materials.clear()
    random.seed(seed)


def _linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def material(colour):
    """One material per colour (sRGB hex), so a model has few draw batches."""
    if colour in _materials:
        return _materials[colour]
    m = bpy.data.materials.new(colour)
    m.use_nodes = True
    bsdf = m.node_tree.nodes.get("Principled BSDF")
    r, g, b = (_linear(c) for c in hex_rgb(colour))
    bsdf.inputs["Base Color"].default_value = (r, g, b, 1.0)
    bsdf.inputs["Roughness"].default_value = 0.8
    _materials[colour] = m
    return m


def root(name):
    """The empty every part of one model hangs under."""
    o = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(o)
    return o


def point(name, parent, loc):
    """A named empty content hangs things on (a tool, cargo, an arc target)."""
    o = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(o)
    o.parent = parent
    o.location = loc
    return o


def _finish(o, name, parent, colour, bevel, segments, shade=0.0):
    o.name = name
    bpy.ops.object.transform_apply(location=False, rotation=True, scale=True)
    o.data.materials.append(material(colour))
    if bevel > 0:
        m = o.modifiers.new("Bevel", "BEVEL")
        m.width = bevel
        m.segments = segments
        m.limit_method = "ANGLE"
    if shade > 0:
        noise(o, shade)
    if parent is not None:
        loc = o.location.copy()
        o.parent = parent
        o.location = loc
    return o


def box(name, parent, size, loc, colour, bevel=0.04, segments=2, rot=(0, 0, 0), shade=0.0):
    bpy.ops.mesh.primitive_cube_add(size=1, location=loc, rotation=rot)
    o = bpy.context.active_object
    o.scale = size
    return _finish(o, name, parent, colour, bevel, segments, shade)


def cylinder(name, parent, radius, depth, loc, colour, rot=(0, 0, 0), sides=16, bevel=0.0,
             radius2=None, shade=0.0):
    if radius2 is None:
        bpy.ops.mesh.primitive_cylinder_add(vertices=sides, radius=radius, depth=depth,
                                            location=loc, rotation=rot)
    else:
        bpy.ops.mesh.primitive_cone_add(vertices=sides, radius1=radius, radius2=radius2,
                                        depth=depth, location=loc, rotation=rot)
    o = bpy.context.active_object
    bpy.ops.object.shade_smooth()
    o.data.use_auto_smooth = True
    o.data.auto_smooth_angle = math.radians(40)
    return _finish(o, name, parent, colour, bevel, 1, shade)


def sphere(name, parent, radius, loc, colour, scale=(1, 1, 1), subdivisions=2, shade=0.0):
    bpy.ops.mesh.primitive_ico_sphere_add(subdivisions=subdivisions, radius=radius, location=loc)
    o = bpy.context.active_object
    o.scale = scale
    bpy.ops.object.shade_smooth()
    return _finish(o, name, parent, colour, 0, 1, shade)


def torus(name, parent, major, minor, loc, colour, rot=(0, 0, 0), around=20, across=8):
    bpy.ops.mesh.primitive_torus_add(major_radius=major, minor_radius=minor, major_segments=around,
                                     minor_segments=across, location=loc, rotation=rot)
    o = bpy.context.active_object
    bpy.ops.object.shade_smooth()
    return _finish(o, name, parent, colour, 0, 1)


def noise(o, amount):
    """Vertex colours a little lighter or darker at random, so a surface is not one flat colour;
    darker towards the bottom, which reads as a soft contact shade."""
    mesh = o.data
    layer = mesh.vertex_colors.new(name="Col")
    zs = [v.co.z for v in mesh.vertices]
    lo, hi = min(zs), max(zs)
    span = max(hi - lo, 1e-6)
    shade = {}
    for v in mesh.vertices:
        up = (v.co.z - lo) / span
        shade[v.index] = max(0.0, min(1.0, 1.0 - amount + amount * (0.5 * up + random.random())))
    for poly in mesh.polygons:
        for li in poly.loop_indices:
            s = shade[mesh.loops[li].vertex_index]
            layer.data[li].color = (s, s, s, 1.0)


def export(path):
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_apply=True,
                              export_yup=True, export_texcoords=False, export_normals=True,
                              export_colors=True, export_morph=True, export_morph_normal=False,
                              export_animations=False, export_cameras=False,
                              export_lights=False, export_materials="EXPORT")


def grid_mesh(name, parent, sx, sy, nx, ny, loc, height_fn, colour_fn, fill_fn=None):
    """A ny-by-nx grid of quads sx by sy, its vertex heights from height_fn(u, v) (u, v in
    -1..1), each face one colour from colour_fn(i, j) (sRGB hex), and optionally a shape key
    "fill" with heights from fill_fn(u, v). No modifiers, so the shape key survives export."""
    verts, faces = [], []
    for j in range(ny + 1):
        for i in range(nx + 1):
            u, v = i / nx * 2 - 1, j / ny * 2 - 1
            verts.append((u * sx / 2, v * sy / 2, height_fn(u, v)))
    for j in range(ny):
        for i in range(nx):
            a = j * (nx + 1) + i
            faces.append((a, a + 1, a + nx + 2, a + nx + 1))
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(verts, [], faces)
    mesh.update()
    o = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(o)
    o.location = loc
    o.parent = parent
    mesh.materials.append(material("#ffffff"))
    layer = mesh.vertex_colors.new(name="Col")
    for poly in mesh.polygons:
        i, j = poly.index % nx, poly.index // nx
        r, g, b = (_linear(c) for c in hex_rgb(colour_fn(i, j)))
        for li in poly.loop_indices:
            layer.data[li].color = (r, g, b, 1.0)
    for poly in mesh.polygons:
        poly.use_smooth = True
    if fill_fn is not None:
        o.shape_key_add(name="Basis", from_mix=False)
        key = o.shape_key_add(name="fill", from_mix=False)
        for k, (x, y, z) in enumerate(verts):
            u, v = x / (sx / 2), y / (sy / 2)
            key.data[k].co.z = fill_fn(u, v)
    return o


def _outward_object(name, mesh, parent, loc):
    """Links a hand-built mesh as an object under parent at loc, its faces turned outwards
    (from_pydata keeps whatever winding the lists had)."""
    o = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(o)
    o.location = loc
    o.parent = parent
    bpy.context.view_layer.objects.active = o
    o.select_set(True)
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.mesh.normals_make_consistent(inside=False)
    bpy.ops.object.mode_set(mode="OBJECT")
    o.select_set(False)
    return o


def hull(name, parent, length, beam, height, colour, deck_colour, band_colour, sections=14):
    """A boat hull: round bilges, a raked pointed bow at -y, a flat transom at +y, a deck at
    `height` and a band along the sheer; the keel at z = 0."""
    rows = []
    ring = 9  # points from the port sheer round the bottom to the starboard sheer
    for s_i in range(sections + 1):
        t = s_i / sections  # 0 stern .. 1 bow
        y = length / 2 - t * length
        taper = 1.0 if t < 0.55 else max(0.0, 1 - ((t - 0.55) / 0.45) ** 1.6)
        half = beam / 2 * (0.9 + 0.1 * math.sin(min(t, 0.55) / 0.55 * math.pi / 2)) * taper
        keel = 0.0 if t < 0.7 else (t - 0.7) / 0.3 * height * 0.55
        pts = []
        for k in range(ring):
            a = math.pi * k / (ring - 1)  # 0 port sheer .. pi starboard sheer
            x = -math.cos(a) * max(half, 0.02)
            depth = math.sin(a) ** 0.6
            z = height - (height - keel) * depth
            pts.append((x, y, z))
        rows.append(pts)
    verts = [p for row in rows for p in row]
    faces = []
    for s_i in range(sections):
        for k in range(ring - 1):
            a = s_i * ring + k
            b = (s_i + 1) * ring + k
            faces.append((a, b, b + 1, a + 1))
    # Transom and deck.
    faces.append(tuple(reversed(range(ring))))
    deck_start = len(verts)
    for s_i in range(sections + 1):
        verts.append(rows[s_i][0])
        verts.append(rows[s_i][-1])
    deck_faces = []
    for s_i in range(sections):
        a = deck_start + 2 * s_i
        deck_faces.append((a, a + 1, a + 3, a + 2))
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(verts, [], faces + deck_faces)
    mesh.update()
    mesh.materials.append(material(colour))
    mesh.materials.append(material(deck_colour))
    for poly in mesh.polygons[len(faces):]:
        poly.material_index = 1
    for poly in mesh.polygons[:len(faces) - 1]:
        poly.use_smooth = True
    o = _outward_object(name, mesh, parent, (0, 0, 0))
    mesh.use_auto_smooth = True
    mesh.auto_smooth_angle = math.radians(50)
    # A rubbing strake just below the sheer.
    box(name + " Band", parent, (beam * 1.0, length * 0.53, 0.22), (0, length * 0.235, height - 0.25),
        band_colour, bevel=0.08)
    return o


def prism(name, parent, width, depth, height, loc, colour, shade=0.0):
    """A gable roof: a triangle `width` wide and `height` high across x, run along y."""
    w, d = width / 2, depth / 2
    verts = [(-w, -d, 0), (w, -d, 0), (0, -d, height), (-w, d, 0), (w, d, 0), (0, d, height)]
    faces = [(0, 1, 2), (5, 4, 3), (0, 2, 5, 3), (1, 4, 5, 2), (0, 3, 4, 1)]
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(verts, [], faces)
    mesh.update()
    mesh.materials.append(material(colour))
    o = _outward_object(name, mesh, parent, loc)
    if shade > 0:
        noise(o, shade)
    return o
