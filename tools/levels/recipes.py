"""The sixty levels as recipes: a name for the level's character, the height
plan (the ground's height at the start and at the end of each segment, as a
fraction of the level's height range), the design of each segment, and how
its modules are used. Six chapters, six kinds of place: meadows, foothills,
the quarry, the cliffs, the ruins and the mountains."""


class Recipe:
    def __init__(self, name, plan, designs, modules=None):
        self.name = name
        self.plan = plan
        self.designs = designs
        # 'overhead' slabs to pass under, 'rocks' floating high above, 'mounds'
        # to drive over; one style for all, or one per module.
        self.modules = modules


R = Recipe

RECIPES = {
    # Meadows.
    1: R("rolling meadow", [0.5, 0.63, 0.5, 0.7, 0.55, 0.6], ["pinned", "rolling", "valley", "rolling", "flat"]),
    2: R("gentle valley", [0.6, 0.45, 0.6, 0.4, 0.55, 0.5], ["valley", "flat", "valley", "rolling", "flat"]),
    3: R("hay-bale humps", [0.4, 0.5, 0.45, 0.55, 0.5, 0.45], ["washboard", "rolling", "washboard", "rolling", "flat"]),
    4: R("riverbank terraces", [0.8, 0.7, 0.6, 0.5, 0.4, 0.3], ["stairs", "rolling", "stairs", "valley", "stairs"]),
    5: R("long climb to the cliff top", [0.15, 0.3, 0.5, 0.7, 0.9, 0.95], ["climb", "climb", "rolling", "climb", "pinned"]),
    6: R("twin hills", [0.3, 0.45, 0.35, 0.5, 0.4, 0.35], ["rolling", "valley", "rolling", "valley", "flat"]),
    7: R("orchard rollers", [0.5, 0.55, 0.5, 0.6, 0.5, 0.5], ["rolling", "rolling", "rolling", "rolling", "flat"]),
    8: R("ridge walk", [0.2, 0.45, 0.7, 0.75, 0.5, 0.3], ["climb", "climb", "rolling", "climb", "flat"]),
    9: R("sand dunes", [0.4, 0.5, 0.4, 0.55, 0.45, 0.4], ["rolling", "rolling", "rolling", "rolling", "flat"]),
    10: R("marsh boardwalk", [0.5, 0.45, 0.5, 0.45, 0.5], ["notches", "washboard", "notches", "flat"]),
    # Foothills.
    11: R("cobbled lane", [0.5, 0.55, 0.45, 0.5, 0.5], ["washboard", "washboard", "rolling", "flat"]),
    12: R("foothill steps", [0.85, 0.75, 0.6, 0.5, 0.35, 0.25], ["stairs", "rolling", "stairs", "rolling", "stairs"]),
    13: R("brook crossings", [0.5, 0.45, 0.55, 0.45, 0.5, 0.45], ["notches", "rolling", "notches", "valley", "notches"]),
    14: R("switchback climb", [0.2, 0.45, 0.7, 0.5, 0.75, 0.4], ["climb", "climb", "climb", "climb", "stairs"]),
    15: R("river flats", [0.5, 0.5, 0.55, 0.5, 0.5], ["flat", "rolling", "rolling", "flat"]),
    16: R("the stone arch", [0.4, 0.4, 0.55, 0.45, 0.6, 0.5], ["flat", "rolling", "valley", "rolling", "flat"], "overhead"),
    17: R("four shelters", [0.5, 0.5, 0.55, 0.45, 0.5, 0.45], ["flat", "rolling", "flat", "rolling", "flat"], "overhead"),
    18: R("quarry road", [0.3, 0.3, 0.5, 0.45, 0.6, 0.4], ["flat", "ledges", "rolling", "ledges", "flat"], "mounds"),
    19: R("windy ridge", [0.3, 0.5, 0.7, 0.7, 0.55, 0.4], ["climb", "climb", "rolling", "rolling", "climb"], "rocks"),
    20: R("hanging rocks", [0.5, 0.5, 0.4, 0.55, 0.45, 0.5], ["flat", "valley", "rolling", "valley", "flat"], "rocks"),
    # The quarry.
    21: R("canyon floor", [0.35, 0.35, 0.25, 0.35, 0.25, 0.3], ["flat", "valley", "rolling", "valley", "flat"], "overhead"),
    22: R("rockfall", [0.6, 0.6, 0.45, 0.5, 0.35, 0.3], ["flat", "stairs", "rolling", "stairs", "flat"], "rocks"),
    23: R("terraced hillside", [0.8, 0.8, 0.65, 0.5, 0.35, 0.2], ["flat", "stairs", "stairs", "stairs", "stairs"], "overhead"),
    24: R("overhangs", [0.4, 0.4, 0.35, 0.45, 0.35, 0.4], ["flat", "rolling", "valley", "rolling", "flat"], "overhead"),
    25: R("gravel pits", [0.5, 0.5, 0.45, 0.5, 0.45, 0.45], ["flat", "notches", "flat", "notches", "flat"], "mounds"),
    26: R("high mesa", [0.3, 0.3, 0.55, 0.55, 0.4, 0.3], ["flat", "climb", "ledges", "ledges", "stairs"], "rocks"),
    27: R("canyon rim", [0.5, 0.5, 0.3, 0.45, 0.3, 0.35], ["flat", "valley", "valley", "rolling", "flat"], "overhead"),
    28: R("quarry steps", [0.85, 0.85, 0.7, 0.55, 0.4, 0.25], ["flat", "stairs", "stairs", "stairs", "stairs"], "mounds"),
    29: R("pillar garden", [0.4, 0.4, 0.5, 0.4, 0.5, 0.45], ["flat", "rolling", "notches", "rolling", "flat"], "rocks"),
    30: R("switchbacks", [0.3, 0.3, 0.55, 0.35, 0.6, 0.4], ["flat", "climb", "climb", "climb", "climb"], "overhead"),
    # The cliffs.
    31: R("cliff road", [0.6, 0.6, 0.5, 0.45, 0.35, 0.3], ["flat", "ledges", "rolling", "ledges", "stairs"], "overhead"),
    32: R("three drops", [0.85, 0.85, 0.65, 0.45, 0.3, 0.25], ["flat", "stairs", "ledges", "stairs", "flat"], "rocks"),
    33: R("the high plateau", [0.4, 0.4, 0.6, 0.6, 0.45, 0.3], ["flat", "climb", "rolling", "ledges", "stairs"], "rocks"),
    34: R("ledge hopping", [0.7, 0.7, 0.6, 0.5, 0.4, 0.3], ["flat", "ledges", "ledges", "ledges", "stairs"], "mounds"),
    35: R("bare peaks", [0.6, 0.6, 0.4, 0.55, 0.35, 0.3], ["flat", "climb", "climb", "climb", "climb"], "rocks"),
    36: R("washboard bluffs", [0.6, 0.6, 0.5, 0.45, 0.35, 0.3], ["flat", "washboard", "ledges", "washboard", "stairs"], "overhead"),
    37: R("overhang drops", [0.7, 0.7, 0.55, 0.45, 0.35, 0.25], ["flat", "stairs", "ledges", "stairs", "flat"], "overhead"),
    38: R("gorge", [0.6, 0.6, 0.35, 0.5, 0.3, 0.35], ["flat", "valley", "notches", "valley", "flat"], "overhead"),
    39: R("bluffs", [0.55, 0.55, 0.45, 0.5, 0.4, 0.35], ["flat", "ledges", "rolling", "ledges", "stairs"], "mounds"),
    40: R("descent by ledges", [0.9, 0.9, 0.7, 0.55, 0.4, 0.2], ["flat", "ledges", "stairs", "ledges", "stairs"], "rocks"),
    # The ruins.
    41: R("low ceiling", [0.35, 0.35, 0.3, 0.35, 0.3, 0.3], ["flat", "rolling", "flat", "washboard", "flat"], "overhead"),
    42: R("broken aqueduct", [0.5, 0.5, 0.45, 0.5, 0.45, 0.4], ["flat", "notches", "rolling", "notches", "flat"], "overhead"),
    43: R("cave mouth", [0.6, 0.6, 0.5, 0.45, 0.4, 0.35], ["flat", "stairs", "flat", "stairs", "flat"], "overhead"),
    44: R("fallen columns", [0.45, 0.45, 0.5, 0.45, 0.5, 0.45], ["flat", "washboard", "rolling", "washboard", "flat"], "mounds"),
    45: R("collapsed bridge", [0.6, 0.6, 0.5, 0.55, 0.45, 0.4], ["flat", "notches", "stairs", "notches", "flat"], "overhead"),
    46: R("tunnels", [0.4, 0.4, 0.35, 0.4, 0.35, 0.35], ["flat", "rolling", "flat", "rolling", "flat"], "overhead"),
    47: R("lintels", [0.5, 0.5, 0.45, 0.5, 0.45, 0.45], ["flat", "washboard", "flat", "notches", "flat"], "overhead"),
    48: R("hall of slabs", [0.45, 0.45, 0.4, 0.45, 0.4, 0.4], ["flat", "rolling", "flat", "rolling", "flat"], "overhead"),
    49: R("the great arch", [0.7, 0.7, 0.55, 0.45, 0.4, 0.3], ["flat", "stairs", "valley", "stairs", "flat"], "overhead"),
    50: R("catacombs", [0.5, 0.5, 0.4, 0.45, 0.35, 0.35], ["flat", "stairs", "washboard", "stairs", "flat"], "overhead"),
    # The mountains.
    51: R("mountain pass", [0.75, 0.75, 0.6, 0.65, 0.45, 0.3], ["flat", "stairs", "rolling", "stairs", "stairs"], "rocks"),
    52: R("falling slabs", [0.45, 0.45, 0.35, 0.35, 0.25, 0.25], ["flat", "rolling", "flat", "flat", "flat"], "overhead"),
    53: R("scree slope", [0.9, 0.9, 0.7, 0.5, 0.35, 0.2], ["flat", "ledges", "stairs", "ledges", "stairs"], "rocks"),
    54: R("summit ridge", [0.7, 0.7, 0.75, 0.6, 0.5, 0.35], ["flat", "rolling", "stairs", "stairs", "stairs"], "overhead"),
    55: R("avalanche chute", [0.9, 0.9, 0.65, 0.45, 0.3, 0.2], ["flat", "stairs", "stairs", "stairs", "stairs"], "rocks"),
    56: R("glacier steps", [0.85, 0.85, 0.7, 0.55, 0.4, 0.25], ["flat", "stairs", "stairs", "stairs", "stairs"], "overhead"),
    57: R("cornice", [0.75, 0.75, 0.6, 0.55, 0.4, 0.3], ["flat", "ledges", "rolling", "ledges", "stairs"], "overhead"),
    58: R("rock garden", [0.6, 0.6, 0.5, 0.45, 0.4, 0.35], ["flat", "notches", "stairs", "notches", "stairs"], "rocks"),
    59: R("the long descent", [0.95, 0.5, 0.4, 0.3, 0.2, 0.15], ["pinned", "stairs", "stairs", "stairs", "stairs"], "overhead"),
    60: R("the last mountain", [0.8, 0.8, 0.65, 0.5, 0.35, 0.2], ["flat", "stairs", "ledges", "stairs", "stairs"], "overhead"),
}
