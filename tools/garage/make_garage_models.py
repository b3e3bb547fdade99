#!/usr/bin/env python3
"""The garage's 3D content: models 1 and 2 of every part of every drone model (next to model 0,
which the drone templates were made with) and the hangar the garage shows the drones in.

Every part is built from the runtime's meshes (Box, Sphere, Cylinder, Cone, Capsule, Wedge); each
model of a part differs from the others in shape, not only in colour.

    tools/garage/make_garage_models.py            # writes assets/Resources/Parts/*/*/{1,2}.yaml
                                                  # and assets/Resources/Garage/Hangar.yaml
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
MAT = "Resources/Drones/Materials/{}.mat"


def fmt(v):
    return "[" + ", ".join(("%g" % x) for x in v) + "]"


def piece(name, mesh, pos, scale, mat, rot=(0, 0, 0), shadows=True):
    return dict(name=name, mesh=mesh, pos=pos, scale=scale, mat=mat, rot=rot, shadows=shadows)


def write_template(path, comment, root, pieces, material_path=MAT, root_components=""):
    lines = ["# " + comment, "# Written by tools/garage/make_garage_models.py; do not edit by hand.",
             "name: " + root]
    if root_components:
        lines.append(root_components.rstrip("\n"))
    lines.append("children:")
    for p in pieces:
        lines.append("  - name: " + p["name"])
        lines.append("    position: " + fmt(p["pos"]))
        if any(p["rot"]):
            lines.append("    rotation: " + fmt(p["rot"]))
        lines.append("    scale: " + fmt(p["scale"]))
        lines.append("    components:")
        lines.append("      - type: MeshFilter")
        lines.append("        mesh: " + p["mesh"])
        lines.append("      - type: MeshRenderer")
        lines.append("        material: " + material_path.format(p["mat"]))
        if not p["shadows"]:
            lines.append("        castShadows: false")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote", os.path.relpath(path, ASSETS))


# ---- kamikaze drones (0: olive, 1: desert) ----------------------------------------------------

def kamikaze(skin):
    P = piece
    parts = {}
    parts["Body"] = {
        1: ("Boxy fuselage with cheek tanks", "BoxHull", [
            P("Hull", "Box", (0, 0, 0), (0.42, 0.38, 2.1), skin),
            P("LeftCheek", "Capsule", (-0.26, -0.06, -0.1), (0.16, 0.6, 0.16), skin, rot=(90, 0, 0)),
            P("RightCheek", "Capsule", (0.26, -0.06, -0.1), (0.16, 0.6, 0.16), skin, rot=(90, 0, 0)),
            P("Hatch", "Box", (0, 0.2, 0.3), (0.26, 0.04, 0.5), "Charcoal")]),
        2: ("Slim capsule fuselage with a dorsal fin", "FinnedHull", [
            P("Hull", "Capsule", (0, 0, 0), (0.3, 1.15, 0.3), skin, rot=(90, 0, 0)),
            P("DorsalFin", "Box", (0, 0.32, -0.7), (0.05, 0.42, 0.6), "Signal"),
            P("Keel", "Box", (0, -0.2, -0.2), (0.06, 0.14, 1.2), "Charcoal")]),
    }
    parts["Engine"] = {
        1: ("Ring cowling with exhaust stubs", "RingEngine", [
            P("Ring", "Cylinder", (0, 0, 0), (0.42, 0.08, 0.42), "Steel", rot=(90, 0, 0)),
            P("Core", "Cylinder", (0, 0, 0), (0.22, 0.24, 0.22), "Charcoal", rot=(90, 0, 0)),
            P("LeftStub", "Cylinder", (-0.22, -0.1, 0.05), (0.06, 0.12, 0.06), "Charcoal"),
            P("RightStub", "Cylinder", (0.22, -0.1, 0.05), (0.06, 0.12, 0.06), "Charcoal")]),
        2: ("Finned engine block", "FinnedEngine", [
            P("Block", "Box", (0, 0, 0), (0.34, 0.3, 0.4), "Charcoal"),
            P("Fin1", "Box", (0, 0.19, 0.1), (0.38, 0.04, 0.04), "Steel"),
            P("Fin2", "Box", (0, 0.19, -0.02), (0.38, 0.04, 0.04), "Steel"),
            P("Fin3", "Box", (0, 0.19, -0.14), (0.38, 0.04, 0.04), "Steel")]),
    }
    parts["Head"] = {
        1: ("Round nose with a chin camera", "RoundNose", [
            P("Dome", "Sphere", (0, 0, 0.1), (0.38, 0.38, 0.7), skin),
            P("ChinCamera", "Box", (0, -0.17, 0.22), (0.14, 0.1, 0.16), "Canopy")]),
        2: ("Wedge nose with antennas", "WedgeNose", [
            P("Wedge", "Wedge", (0, 0, 0.25), (0.4, 0.34, 0.6), "Signal"),
            P("LeftAntenna", "Cylinder", (-0.12, 0.3, 0.05), (0.02, 0.22, 0.02), "Charcoal"),
            P("RightAntenna", "Cylinder", (0.12, 0.3, 0.05), (0.02, 0.22, 0.02), "Charcoal")]),
    }
    parts["Proppler"] = {
        1: ("Three-blade propeller with a spinner", "ThreeBlade", [
            P("Spinner", "Cone", (0, 0, -0.08), (0.18, 0.2, 0.18), "Signal", rot=(-90, 0, 0)),
            P("Blade1", "Box", (0, 0.26, 0), (0.08, 0.52, 0.03), "Charcoal"),
            P("Blade2", "Box", (0.225, -0.13, 0), (0.08, 0.52, 0.03), "Charcoal", rot=(0, 0, 120)),
            P("Blade3", "Box", (-0.225, -0.13, 0), (0.08, 0.52, 0.03), "Charcoal", rot=(0, 0, -120))]),
        2: ("Ducted four-blade fan", "DuctedFan", [
            P("Duct", "Cylinder", (0, 0, 0), (1.05, 0.08, 1.05), "Steel", rot=(90, 0, 0)),
            P("Hub", "Sphere", (0, 0, 0), (0.14, 0.14, 0.14), "Charcoal"),
            P("BladesA", "Box", (0, 0, 0), (0.9, 0.07, 0.03), "Charcoal"),
            P("BladesB", "Box", (0, 0, 0), (0.07, 0.9, 0.03), "Charcoal")]),
    }
    parts["Wing-Middle"] = {
        1: ("Saddle fairing with marker lights", "Saddle", [
            P("Saddle", "Box", (0, 0, 0), (0.5, 0.06, 0.6), "Charcoal"),
            P("LeftLight", "Sphere", (-0.22, 0.05, 0.2), (0.07, 0.07, 0.07), "Signal"),
            P("RightLight", "Sphere", (0.22, 0.05, 0.2), (0.07, 0.07, 0.07), "Signal")]),
        2: ("Antenna mast", "Mast", [
            P("Mast", "Cylinder", (0, 0.18, 0), (0.05, 0.18, 0.05), "Charcoal"),
            P("Dome", "Sphere", (0, 0.38, 0), (0.16, 0.08, 0.16), "White")]),
    }
    parts["Wings"] = {
        1: ("Straight glider wing with winglets", "StraightWing", [
            P("LeftWing", "Box", (-0.95, 0, 0), (1.8, 0.05, 0.45), skin),
            P("RightWing", "Box", (0.95, 0, 0), (1.8, 0.05, 0.45), skin),
            P("LeftWinglet", "Box", (-1.85, 0.15, -0.05), (0.04, 0.32, 0.35), "Signal"),
            P("RightWinglet", "Box", (1.85, 0.15, -0.05), (0.04, 0.32, 0.35), "Signal")]),
        2: ("Sharply swept wing with drooped tips", "SweptWing", [
            P("LeftWing", "Box", (-0.6, 0, -0.35), (1.25, 0.05, 0.5), skin, rot=(0, -45, 0)),
            P("RightWing", "Box", (0.6, 0, -0.35), (1.25, 0.05, 0.5), skin, rot=(0, 45, 0)),
            P("LeftTip", "Box", (-1.05, -0.14, -0.8), (0.04, 0.3, 0.4), "Charcoal"),
            P("RightTip", "Box", (1.05, -0.14, -0.8), (0.04, 0.3, 0.4), "Charcoal"),
            P("Canards", "Box", (0, 0, 0.9), (0.9, 0.04, 0.18), "Charcoal")]),
    }
    for side, sign in (("LeftFlap", -1), ("RightFlap", 1)):
        parts[side] = {
            1: (side + " split flap: two short surfaces", "Split" + side, [
                P("Inner", "Box", (-sign * 0.12, 0, -0.1), (0.26, 0.04, 0.2), "Signal"),
                P("Outer", "Box", (sign * 0.16, 0, -0.1), (0.26, 0.04, 0.2), "Charcoal")]),
            2: (side + " long tapered flap with a tip plate", "Long" + side, [
                P("Surface", "Box", (0, 0, -0.08), (0.7, 0.03, 0.16), "Signal"),
                P("TipPlate", "Box", (sign * 0.36, 0.04, -0.08), (0.03, 0.14, 0.2), "Charcoal")]),
        }
    return parts


# ---- quadcopter (2) ---------------------------------------------------------------------------

def quadcopter():
    P = piece
    return {
        "Body": {
            1: ("Round hub frame on long skids", "HubFrame", [
                P("Hub", "Cylinder", (0, 0, 0), (0.8, 0.12, 0.8), "Slate"),
                P("Cap", "Sphere", (0, 0.1, 0), (0.5, 0.2, 0.5), "Slate"),
                P("LeftSkid", "Box", (-0.3, -0.32, 0), (0.05, 0.05, 1.0), "Charcoal"),
                P("RightSkid", "Box", (0.3, -0.32, 0), (0.05, 0.05, 1.0), "Charcoal"),
                P("LeftStrut", "Box", (-0.3, -0.18, 0), (0.04, 0.26, 0.04), "Charcoal"),
                P("RightStrut", "Box", (0.3, -0.18, 0), (0.04, 0.26, 0.04), "Charcoal")]),
            2: ("Armoured diamond frame with bumpers", "ArmouredFrame", [
                P("Core", "Box", (0, 0, 0), (0.62, 0.26, 0.62), "Olive", rot=(0, 45, 0)),
                P("Dome", "Sphere", (0, 0.16, 0), (0.36, 0.22, 0.36), "Canopy"),
                P("FrontBumper", "Capsule", (0, -0.05, 0.5), (0.08, 0.4, 0.08), "Charcoal", rot=(0, 0, 90)),
                P("RearBumper", "Capsule", (0, -0.05, -0.5), (0.08, 0.4, 0.08), "Charcoal", rot=(0, 0, 90))]),
        },
        "Head": {
            1: ("Twin camera pods", "TwinCameras", [
                P("Mount", "Box", (0, -0.04, 0.1), (0.4, 0.06, 0.14), "Charcoal"),
                P("LeftCamera", "Sphere", (-0.15, -0.14, 0.12), (0.16, 0.16, 0.16), "Canopy"),
                P("RightCamera", "Sphere", (0.15, -0.14, 0.12), (0.16, 0.16, 0.16), "Canopy")]),
            2: ("Rack of three bomblets", "BombRack", [
                P("Rack", "Box", (0, -0.08, -0.1), (0.5, 0.05, 0.3), "Charcoal"),
                P("Bomb1", "Capsule", (-0.16, -0.2, -0.1), (0.1, 0.16, 0.1), "Signal", rot=(90, 0, 0)),
                P("Bomb2", "Capsule", (0, -0.2, -0.1), (0.1, 0.16, 0.1), "Signal", rot=(90, 0, 0)),
                P("Bomb3", "Capsule", (0.16, -0.2, -0.1), (0.1, 0.16, 0.1), "Signal", rot=(90, 0, 0))]),
        },
    }


# ---- UCAV (3) ---------------------------------------------------------------------------------

def ucav():
    P = piece
    return {
        "Body": {
            1: ("Blended flat fuselage", "BlendedBody", [
                P("Hull", "Box", (0, 0, 0), (1.0, 0.32, 3.2), "Slate"),
                P("Spine", "Capsule", (0, 0.18, 0.2), (0.4, 1.1, 0.3), "Slate", rot=(90, 0, 0)),
                P("Belly", "Box", (0, -0.2, -0.2), (0.5, 0.1, 1.8), "Charcoal")]),
            2: ("Faceted stealth fuselage", "FacetedBody", [
                P("Upper", "Wedge", (0, 0.05, 0.2), (0.9, 0.5, 3.0), "Charcoal"),
                P("Lower", "Box", (0, -0.18, -0.1), (0.8, 0.16, 2.6), "Charcoal"),
                P("Stripe", "Box", (0, 0.12, -1.0), (0.95, 0.02, 0.2), "Signal")]),
        },
        "Head": {
            1: ("Pointed radome", "PointedRadome", [
                P("Radome", "Cone", (0, 0, 0.3), (0.5, 0.8, 0.45), "White", rot=(90, 0, 0)),
                P("Pitot", "Cylinder", (0, 0, 0.85), (0.03, 0.2, 0.03), "Charcoal", rot=(90, 0, 0))]),
            2: ("Flat wedge nose with a sensor turret", "WedgeNose", [
                P("Nose", "Wedge", (0, 0, 0.25), (0.55, 0.35, 0.8), "Charcoal"),
                P("Turret", "Sphere", (0, -0.28, 0.15), (0.3, 0.3, 0.3), "Canopy"),
                P("TurretRing", "Cylinder", (0, -0.16, 0.15), (0.3, 0.03, 0.3), "Charcoal")]),
        },
        "Wings": {
            1: ("Swept wing, four pods and twin fins", "SweptWing", [
                P("LeftWing", "Box", (-1.3, 0, -0.2), (2.6, 0.08, 0.8), "Slate", rot=(0, -22, 0)),
                P("RightWing", "Box", (1.3, 0, -0.2), (2.6, 0.08, 0.8), "Slate", rot=(0, 22, 0)),
                P("LeftPodA", "Cylinder", (-1.1, -0.22, -0.15), (0.12, 0.45, 0.12), "White", rot=(90, 0, 0)),
                P("LeftPodB", "Cylinder", (-1.9, -0.22, -0.45), (0.12, 0.45, 0.12), "White", rot=(90, 0, 0)),
                P("RightPodA", "Cylinder", (1.1, -0.22, -0.15), (0.12, 0.45, 0.12), "White", rot=(90, 0, 0)),
                P("RightPodB", "Cylinder", (1.9, -0.22, -0.45), (0.12, 0.45, 0.12), "White", rot=(90, 0, 0)),
                P("LeftFin", "Box", (-0.45, 0.45, -1.4), (0.05, 0.8, 0.6), "Slate"),
                P("RightFin", "Box", (0.45, 0.45, -1.4), (0.05, 0.8, 0.6), "Slate")]),
            2: ("Flying-wing delta with one tall fin", "DeltaWing", [
                P("LeftWing", "Box", (-1.0, 0, -0.7), (2.2, 0.07, 1.4), "Charcoal", rot=(0, -40, 0)),
                P("RightWing", "Box", (1.0, 0, -0.7), (2.2, 0.07, 1.4), "Charcoal", rot=(0, 40, 0)),
                P("Fin", "Box", (0, 0.6, -1.5), (0.06, 1.1, 0.8), "Charcoal"),
                P("LeftPod", "Capsule", (-1.2, -0.2, -0.5), (0.16, 0.4, 0.16), "Signal", rot=(90, 0, 0)),
                P("RightPod", "Capsule", (1.2, -0.2, -0.5), (0.16, 0.4, 0.16), "Signal", rot=(90, 0, 0))]),
        },
        "Engine": {
            1: ("Twin side-by-side intakes", "TwinIntakes", [
                P("LeftIntake", "Cylinder", (-0.22, 0.1, 0.35), (0.26, 0.35, 0.26), "Charcoal", rot=(90, 0, 0)),
                P("RightIntake", "Cylinder", (0.22, 0.1, 0.35), (0.26, 0.35, 0.26), "Charcoal", rot=(90, 0, 0)),
                P("Nozzle", "Box", (0, 0, -0.35), (0.6, 0.16, 0.3), "Steel")]),
            2: ("Box intake with a flat nozzle", "BoxIntake", [
                P("Intake", "Wedge", (0, 0.12, 0.3), (0.5, 0.3, 0.6), "Charcoal"),
                P("Duct", "Box", (0, 0.05, -0.1), (0.44, 0.22, 0.5), "Slate"),
                P("FlatNozzle", "Box", (0, 0, -0.45), (0.7, 0.08, 0.25), "Steel")]),
        },
    }


def write_parts():
    catalogue = {0: kamikaze("Olive"), 1: kamikaze("Sand"), 2: quadcopter(), 3: ucav()}
    for drone, categories in catalogue.items():
        for category, models in categories.items():
            folder = os.path.join(ASSETS, "Resources", "Parts", str(drone), category)
            if not os.path.exists(os.path.join(folder, "0.yaml")):
                raise SystemExit("no model 0 of %s for drone %d" % (category, drone))
            for index, (comment, root, pieces) in models.items():
                write_template(os.path.join(folder, "%d.yaml" % index),
                               "%s of drone %d, part model %d." % (comment, drone, index), root, pieces)


# ---- the hangar -------------------------------------------------------------------------------

def write_hangar():
    P = piece
    H = "Resources/Garage/Materials/{}.mat"
    # Room enough for the garage camera: it backs off to fit the widest model into the panel's
    # open middle, up to 21 high when it looks down from its steepest angle.
    half, height = 18, 22
    pieces = [
        P("Floor", "Box", (0, -0.1, 0), (2 * half, 0.2, 2 * half), "Floor"),
        P("PadRing", "Cylinder", (0, 0.005, 0), (6.4, 0.01, 6.4), "Stripe", shadows=False),
        P("Pad", "Cylinder", (0, 0.01, 0), (5.8, 0.012, 5.8), "Pad", shadows=False),
        P("Plinth", "Cylinder", (0, 0.2, 0), (2.6, 0.2, 2.6), "Steel"),
        P("Stand", "Cylinder", (0, 0.7, 0), (0.22, 0.3, 0.22), "Steel"),
        P("BackWall", "Box", (0, height / 2, half), (2 * half, height, 0.4), "Wall", shadows=False),
        P("FrontWall", "Box", (0, height / 2, -half), (2 * half, height, 0.4), "Wall", shadows=False),
        P("LeftWall", "Box", (-half, height / 2, 0), (0.4, height, 2 * half), "Wall", shadows=False),
        P("RightWall", "Box", (half, height / 2, 0), (0.4, height, 2 * half), "Wall", shadows=False),
        P("Ceiling", "Box", (0, height + 0.1, 0), (2 * half, 0.2, 2 * half), "Ceiling", shadows=False),
        # The big door of the back wall, with its warning stripes.
        P("Door", "Box", (0, 4, half - 0.25), (12, 8, 0.1), "Door", shadows=False),
        P("DoorStripe", "Box", (0, 0.35, half - 0.3), (12, 0.7, 0.1), "Stripe", shadows=False),
        P("DoorLintel", "Box", (0, 8.2, half - 0.3), (12.6, 0.4, 0.2), "Steel", shadows=False),
    ]
    # Ribs along the walls and light strips under the ceiling, all round the room.
    for i, x in enumerate((-13, -6.5, 6.5, 13)):
        for side, z in (("Back", half - 0.35), ("Front", -half + 0.35)):
            pieces.append(P("%sRib%d" % (side, i), "Box", (x, height / 2, z), (0.5, height, 0.3), "Steel", shadows=False))
        for side, xx in (("Left", -half + 0.35), ("Right", half - 0.35)):
            pieces.append(P("%sRib%d" % (side, i), "Box", (xx, height / 2, x), (0.3, height, 0.5), "Steel", shadows=False))
    for i, x in enumerate((-10, 0, 10)):
        pieces.append(P("Lamp%d" % i, "Box", (x, height - 0.1, 0), (0.5, 0.12, 24), "Lamp", shadows=False))
    for side, (x, z, sx, sz) in {"Back": (0, half - 0.3, 32, 0.1), "Front": (0, -half + 0.3, 32, 0.1),
                                 "Left": (-half + 0.3, 0, 0.1, 32), "Right": (half - 0.3, 0, 0.1, 32)}.items():
        pieces.append(P(side + "Glow", "Box", (x, 9.6, z), (sx, 0.25, sz), "Lamp", shadows=False))
        pieces.append(P(side + "Skirting", "Box", (x, 0.4, z), (sx, 0.8, sz), "Stripe", shadows=False))
    # Crates and a tool cart in the corners.
    for i, (x, z, s, r) in enumerate(((-14.5, 14.5, 1.6, 12), (-12.6, 15, 1.1, -8), (-14.8, 12.4, 1.2, 30),
                                      (14.4, -14.6, 1.5, -20), (12.5, -15, 1.0, 5))):
        pieces.append(P("Crate%d" % i, "Box", (x, s / 2, z), (s, s, s), "Crate", rot=(0, r, 0)))
    pieces += [
        P("CartTop", "Box", (14.5, 1.0, 13.5), (1.4, 0.1, 2.2), "Steel"),
        P("CartBody", "Box", (14.5, 0.55, 13.5), (1.3, 0.8, 2.1), "Signal"),
        P("Barrel0", "Cylinder", (-14.8, 0.6, -14.2), (0.8, 0.6, 0.8), "Door"),
        P("Barrel1", "Cylinder", (-13.7, 0.6, -14.9), (0.8, 0.6, 0.8), "Door"),
    ]
    hangar = os.path.join(ASSETS, "Resources", "Garage", "Hangar.yaml")
    components = ("components:\n  - type: GarageHangar\n    displayPoint: DisplayPoint\n    orbitPivot: OrbitPivot\n"
                  "    wallDistance: %g\n    ceilingHeight: %g\n" % (half - 1, height - 1))
    write_template(hangar, "The hangar of the garage: a lit floor, walls and a display plinth; the drone stands on "
                   "DisplayPoint.", "Hangar", pieces, H, components)
    with open(hangar, "a", encoding="utf-8") as f:
        f.write("  - name: DisplayPoint\n    position: [0, 1.55, 0]\n    rotation: [0, 200, 0]\n")
        f.write("  - name: OrbitPivot\n    position: [0, 0.35, 0]\n")


if __name__ == "__main__":
    write_parts()
    write_hangar()
