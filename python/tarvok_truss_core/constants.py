"""Add-on constants the package records (stand-in for the add-on's own module)."""

ADDON_VERSION_STRING = "0.1.0"
