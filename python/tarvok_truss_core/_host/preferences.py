"""Stand-in for the add-on preferences.

One module-level object carries the four preferences the scene builder reads;
a host or a script changes them in place, for example::

    from tarvok_truss_core._host import preferences
    preferences.PREFERENCES.materials_option = "ON"
"""

from types import SimpleNamespace

PREFERENCES = SimpleNamespace(
    materials_option="OFF",
    lumber_texture="NO",
    lumber_color=None,
    gypsum_color=None,
)


def get_preferences(context):
    """The add-on preferences (the same object on every call)."""
    return PREFERENCES
