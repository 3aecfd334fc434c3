"""The sixty levels as recipes: a name for the level's character, where the
ground starts (a share of the level's height range), the height plan (the
ground's height at the end of each segment, data metres above the start, or
above the end of the first segment where that is held as written),
the design of each segment, and how its modules are used. Six chapters, six
kinds of place: meadows, foothills, the quarry, the cliffs, the ruins and
the mountains."""


class Recipe:
    def __init__(self, name, start, plan, designs, modules=None):
        self.name = name
        self.start = start
        self.plan = plan
        self.designs = designs
        # 'overhead' slabs to pass under, 'rocks' floating high above,
        # 'mounds' to drive over, 'bridges' over the ground's trenches.
        self.modules = modules


R = Recipe

RECIPES = {
    # Meadows.
    1: R("rolling meadow", 0, [0, 1.4, -0.6, 1.4, 1.4], ["pinned", "rolling", "valley", "rolling", "flat"]),
    2: R("gentle valley", 0.45, [0, 1, 1, 2, 2], ["valley", "flat", "valley", "rolling", "flat"]),
    3: R("hay-bale humps", 0.4, [1, 0, 2, 1, 1], ["washboard", "rolling", "washboard", "rolling", "flat"]),
    4: R("riverbank terraces", 0.7, [-2, -1, -3, -3, -5], ["stairs", "rolling", "stairs", "valley", "stairs"]),
    5: R("long climb to the cliff top", 0.5, [5, 11, 14, 20, 20], ["climb", "climb", "rolling", "climb", "pinned"]),
    6: R("twin hills", 0.35, [4, 0, 4, 0, 0], ["climb", "stairs", "climb", "stairs", "flat"]),
    7: R("orchard rollers", 0.45, [1, 0, 1, 0, 0], ["rolling", "rolling", "rolling", "rolling", "flat"]),
    8: R("ridge walk", 0.3, [5, 10, 10, 6, 4], ["climb", "climb", "rolling", "stairs", "flat"]),
    9: R("sand dunes", 0.35, [1, 0, 1, 0, 0], ["rolling", "rolling", "rolling", "rolling", "flat"]),
    10: R("marsh boardwalk", 0.4, [0, 0.5, 0, 0], ["notches", "washboard", "notches", "flat"]),
    # Foothills.
    11: R("cobbled lane", 0.4, [0.5, 0, 1, 1], ["washboard", "washboard", "rolling", "flat"]),
    12: R("foothill steps", 0.6, [-3, -2, -5, -4, -7], ["stairs", "rolling", "stairs", "rolling", "stairs"]),
    13: R("brook crossings", 0.45, [0, 1, 1, 0, 0], ["notches", "rolling", "notches", "valley", "notches"]),
    14: R("switchback climb", 0.3, [6, 3, 9, 6, 6], ["climb", "stairs", "climb", "stairs", "flat"]),
    15: R("river flats", 0.4, [0, 1, 0, 0], ["flat", "rolling", "rolling", "flat"]),
    16: R("the stone arch", 0.4, [0, 2, 1, 3, 2], ["flat", "rolling", "valley", "rolling", "flat"], "overhead"),
    17: R("four shelters", 0.4, [0, 1, 1, 2, 2], ["flat", "rolling", "flat", "rolling", "flat"], "overhead"),
    18: R("quarry road", 0.4, [0, 0, 2, 2, 2], ["flat", "flat", "rolling", "washboard", "flat"], "mounds"),
    19: R("windy ridge", 0.3, [5, 10, 11, 8, 5], ["climb", "climb", "rolling", "stairs", "stairs"], "rocks"),
    20: R("hanging rocks", 0.35, [0, 1, 1, 2, 2], ["flat", "valley", "rolling", "valley", "flat"], "rocks"),
    # The quarry.
    21: R("canyon floor", 0.3, [0, 0, 1, 0, 0], ["flat", "valley", "rolling", "valley", "flat"], "overhead"),
    22: R("rockfall", 0.6, [0, -4, -3, -7, -7], ["flat", "stairs", "rolling", "stairs", "flat"], "rocks"),
    23: R("terraced hillside", 0.5, [0, -4, 2, -2, -6], ["flat", "stairs", "climb", "stairs", "stairs"], "overhead"),
    24: R("overhangs", 0.35, [0, 1, 0, 1, 1], ["flat", "rolling", "valley", "rolling", "flat"], "overhead"),
    25: R("gravel pits", 0.4, [0, 0, 1, 1, 1], ["gaps", "gaps", "rolling", "gaps", "flat"], "bridges"),
    26: R("high mesa", 0.3, [0, 8, 6, 4, 0], ["flat", "climb", "ledges", "ledges", "stairs"], "rocks"),
    27: R("canyon rim", 0.4, [0, 0, 1, 1, 1], ["flat", "valley", "valley", "rolling", "flat"], "overhead"),
    28: R("quarry steps", 0.7, [0, -4, -8, -12, -16], ["flat", "stairs", "stairs", "stairs", "stairs"], "mounds"),
    29: R("pillar garden", 0.35, [0, 1, 1, 2, 2], ["flat", "rolling", "notches", "rolling", "flat"], "rocks"),
    30: R("switchbacks", 0.3, [0, 7, 3, 10, 6], ["flat", "climb", "stairs", "climb", "stairs"], "overhead"),
    # The cliffs.
    31: R("cliff road", 0.5, [0, 0, 0, 0, -4], ["flat", "gaps", "gaps", "gaps", "stairs"], "bridges"),
    32: R("three drops", 0.7, [0, -5, -4, -9, -9], ["flat", "stairs", "ledges", "stairs", "flat"], "rocks"),
    33: R("the high plateau", 0.3, [0, 7, 8, 6, 1], ["flat", "climb", "rolling", "ledges", "stairs"], "rocks"),
    34: R("ledge hopping", 0.6, [0, -2, -4, -6, -10], ["flat", "ledges", "ledges", "ledges", "stairs"], "mounds"),
    35: R("bare peaks", 0.4, [0, 6, 2, 7, 3], ["flat", "climb", "stairs", "climb", "stairs"], "rocks"),
    36: R("washboard bluffs", 0.6, [0, 0, -2, -2, -6], ["flat", "washboard", "ledges", "washboard", "stairs"], "overhead"),
    37: R("overhang drops", 0.6, [0, -5, -7, -12, -12], ["flat", "stairs", "ledges", "stairs", "flat"], "overhead"),
    38: R("gorge", 0.5, [0, 0, 0, 0, 0], ["flat", "gaps", "gaps", "gaps", "flat"], "bridges"),
    39: R("bluffs", 0.55, [0, -2, -1, -3, -7], ["flat", "ledges", "rolling", "ledges", "stairs"], "mounds"),
    40: R("descent by ledges", 0.8, [0, -3, -8, -11, -16], ["flat", "ledges", "stairs", "ledges", "stairs"], "rocks"),
    # The ruins.
    41: R("low ceiling", 0.35, [0, 0, 0, 0, 0], ["flat", "rolling", "flat", "washboard", "flat"], "overhead"),
    42: R("broken aqueduct", 0.45, [0, 0, 0, 0, 0], ["flat", "gaps", "gaps", "gaps", "flat"], "bridges"),
    43: R("cave mouth", 0.55, [0, -4, -4, -8, -8], ["flat", "stairs", "flat", "stairs", "flat"], "overhead"),
    44: R("fallen columns", 0.45, [0, 0, 0, 0, -3], ["flat", "washboard", "flat", "flat", "stairs"], "mounds"),
    45: R("collapsed bridge", 0.5, [0, 0, 0, 0, 0], ["gaps", "gaps", "gaps", "gaps", "flat"], "bridges"),
    46: R("tunnels", 0.35, [0, 0, 0, 0, 0], ["flat", "rolling", "flat", "rolling", "flat"], "overhead"),
    47: R("lintels", 0.45, [0, 0, 0, 0, 0], ["flat", "washboard", "flat", "notches", "flat"], "overhead"),
    48: R("hall of slabs", 0.4, [0, 0, 0, 0, 0], ["flat", "rolling", "flat", "rolling", "flat"], "overhead"),
    49: R("the great arch", 0.6, [0, -4, -4, -8, -8], ["flat", "stairs", "flat", "stairs", "flat"], "overhead"),
    50: R("catacombs", 0.5, [0, 0, 0, 0, 0], ["gaps", "gaps", "gaps", "gaps", "flat"], "bridges"),
    # The mountains.
    51: R("mountain pass", 0.6, [0, 6, 2, 8, 4], ["flat", "climb", "stairs", "climb", "stairs"], "rocks"),
    52: R("falling slabs", 0.45, [0, 1, -3, -4, -4], ["flat", "rolling", "stairs", "flat", "flat"], "overhead"),
    53: R("scree slope", 0.8, [0, -5, -10, -15, -20], ["flat", "stairs", "stairs", "stairs", "stairs"], "rocks"),
    54: R("summit ridge", 0.6, [0, 6, 6, 2, -3], ["flat", "climb", "rolling", "stairs", "stairs"], "overhead"),
    55: R("avalanche chute", 0.85, [0, -6, -12, -18, -24], ["flat", "stairs", "stairs", "stairs", "stairs"], "rocks"),
    56: R("glacier steps", 0.7, [0, 0, 0, 0, -5], ["gaps", "gaps", "gaps", "gaps", "stairs"], "bridges"),
    57: R("cornice", 0.6, [0, -2, -1, -4, -8], ["flat", "ledges", "rolling", "ledges", "stairs"], "overhead"),
    58: R("rock garden", 0.6, [0, 0, -4, -4, -8], ["flat", "notches", "stairs", "notches", "stairs"], "rocks"),
    59: R("the long descent", 0, [-3.6, -3.6, -3.6, -3.6, -3.6], ["pinned", "runout", "flat", "flat", "flat"], "overhead"),
    60: R("the last mountain", 0.75, [0, -3, -8, -11, -16], ["flat", "ledges", "stairs", "ledges", "stairs"], "overhead"),
}
