"""Stand-ins for the add-on's host modules, for running the package headless.

The add-on ships its own ``_host`` package in this place; these modules hold
only what the package's planners read of it.
"""
